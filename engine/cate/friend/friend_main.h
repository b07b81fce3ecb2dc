// The friend module (module 0x0F): the user's friends, notes, requests, per-friend settings,
// groups, fish charms and seals, kept in the user store and asked of the friend server.
// Other modules call its handlers directly with callbacks of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_lock.h"

struct Cecord_Friend;

// Tags of the friend answers that the common tag list has no name for.
namespace friend_tag {
enum : uint16_t {
    Note = 269,
    Index = 693,
    Index_List = 697,
    Spell = 696,
    Heat_Level = 1537,
    Float = 1682,
    Merchant = 1683,
    Extend_Flag = 650,
    Link = 691,
    Flag9 = 1288,
    Notice_Off = 645,
    Black_Value = 708,
    Buy_Price = 283,
    Black = 1669,
    Blocked_By = 1673,
    Circle_Hidden = 1670,
    Activity_Hidden = 1672,
    Setting4 = 1671,
    Setting7 = 1674,
    Word12 = 1686,
    Update_Time = 1687,
    Word28 = 2578,
    Score_Received = 672,
    Score_Sent = 673,
    Create_Time = 1689,
    Heat = 678,
    Seal_Week = 1675,
    Seal_Type = 1676,
    Seal_Value = 1681,
    Seal_Status = 660,
    Kick_Count = 706,
    Note_Time = 656,
    Daily = 651,
    Symbol_Sent = 1677,
    Symbol_Received = 1678,
    Symbol_Type = 786,
    Relation = 679,
    Sound_Off = 32774,
    Vibrate_Off = 282,
    Request_Extra1 = 1539,
    Request_Extra2 = 1540,
    Team_Member = 675,
    Team_Rename = 257,
    Seal_Day = 130,
};
}  // namespace friend_tag

// Statuses the friend module answers with besides the common ones.
enum FriendStatus : uint32_t {
    kStatusFriendNoPlayer = 2,  // the player module cannot be reached
    kStatusNotFriend = 1536,    // the friend is not in the local friend table
    kStatusNoSymbol = 522,      // no fish-charm record on the device
};

class CFriendDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// Request builders: each fills the looper's request packet from the command data and sends
// it with an answer step; they return the request's serial (0: failed at once, the step has
// then run with 0x10066).
class CFriendServer : public CFriendDriver {
public:
    using CFriendDriver::CFriendDriver;
    void On_Ins() override;

    uint32_t Ins_Friend_Ask(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Ack(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Set(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Del(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Reply(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Check(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Max(const CEngRspHandler& cb);
    uint32_t Ins_Friend_UpdateTime(const CEngRspHandler& cb);
    uint32_t Ins_Friend_List_Friend(const CEngRspHandler& cb);
    uint32_t Ins_Friend_List_Note(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Get_Friend(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Get_Note(const CEngRspHandler& cb);
    uint32_t Ins_Friend_List_Code(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Del_All(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Set_Team(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Team_Join(const CEngRspHandler& cb);
    uint32_t Ins_Friend_List_Team(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Get_Team(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Symbol(const CEngRspHandler& cb);
    uint32_t Ins_Friend_List_Symbol(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Symbol_Public(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Seal(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Correct_Seal(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Buy_Seal(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Reset_Rank(const CEngRspHandler& cb);
    uint32_t Ins_Friend_Seal_Detail(const CEngRspHandler& cb);

protected:
    // Clears the request packet and sets instruction, target and parameter.
    void Begin_Ins(uint32_t ins, uint64_t target, uint32_t param = 0);
    // Sends with the common answer step: status into mRsp; with `cb` its answer, else mRsp
    // (with the server's body when `body`).
    uint32_t Send(bool udp, const CEngRspHandler& cb, bool body);
};

class CFriendMain : public CFriendServer {
public:
    using CFriendServer::CFriendServer;
    void On_Cmd() override;
    void On_Push(const void* record, uint32_t len) override;

    // Lists and local data.
    void Cmd_Friend_List_Friend(const CEngRspHandler& cb);
    uint32_t CFriend_Local_List_CFriend(uint32_t kind, uint32_t count, bool firstPass);
    // One page per call; `pages` collects the elements of all pages of this download, so
    // that two downloads under way at once (the first login's and the user's) stay apart.
    void CFriend_List_FromServer(const CEngRspHandler& cb,
                                 const std::shared_ptr<CEngRspData>& pages);
    void Cmd_Friend_List_Note();
    void CFriend_List_Note_FromServer(const CEngRspHandler& cb,
                                      const std::shared_ptr<CEngRspData>& pages);
    void Cmd_Friend_Get_Friend();
    void Cmd_CFriend_Get_Note();
    int CFriend_Local_Get_Friend(uint32_t parts);
    void CFriend_Get_Friend_FromServer(const CEngRspHandler& cb);
    void CFriend_Get_Note_FromServer(const CEngRspHandler& cb);
    void Cmd_Friend_List_Code(const CEngRspHandler& cb);

    // Requests, deletion and settings.
    void Cmd_CFriend_Ask();
    void Cmd_CFriend_Ack();
    void Cmd_CFriend_Reply();
    void Merge_Reply(CEngAskData& copy);
    void Cmd_CFriend_Delete();
    void Cmd_CFriend_Del_All();
    void Cmd_CFriend_Set();
    void Cmd_Friend_Check(const CEngRspHandler& cb);
    void Cmd_Friend_UpdateTime();

    // Groups.
    void Cmd_CFriend_Set_Team();
    void Cmd_CFriend_Team_Join(const CEngRspHandler& cb);
    void Cmd_Friend_List_Team();
    void Cmd_Friend_Get_Team();
    void CFriend_Local_List_Friend_Team();
    int CFriend_Local_Get_Team();
    void CFriend_List_Team_FromServer();
    void CFriend_Get_Team_FromServer(const CEngRspHandler& outer);

    // Fish charms and seals.
    void Cmd_Friend_Symbol();
    void Cmd_Friend_List_Symbol();
    int CFriend_Local_Get_List_Symbol();
    void CFriend_List_Symbol_FromServer(const CEngRspHandler& outer);
    void Cmd_Friend_Symbol_Public();
    void Cmd_Friend_Seal();
    void Cmd_Friend_Seal_Detail();
    int CFriend_Local_Seal_Detail(uint32_t parts);
    void Cmd_Friend_Seal_Detail_FromServer(const CEngRspHandler& outer);

    // The note name card of a friend for the player module (modes 1-3). When the card comes
    // from the server, the callback's result is what that answer posts.
    void CFriend_Get_NoteName(int mode, uint64_t friendCode,
                              const std::function<CEngRspData(const uint8_t card[166])>& cb);

    // One record as its answer TLV: kind 1 local friend, 2 server friend, 3 note, 5 group,
    // 6 fish charm; other kinds give nothing. `parts` applies to kind 1.
    static void FriendRecordToTlv(CDriveTLV& out, const uint8_t* record, int kind, uint32_t parts);
    // The list element of one friend (Algorithms of the friend lists).
    void FriendsTlvToUI(CDriveTLV& out, const Cecord_Friend* record, uint64_t friendCode,
                        uint64_t owner, int mode, bool codeTag55);

private:
    // Adds tag 5 = the user's code when the command lacks it; returns the acting user.
    uint64_t Fill_User();
    // The source-mode frame: 1 device, 2 server, 3 device then server (the device's data as
    // an intermediate answer), 4 the server only when the device had nothing; modes above
    // `maxMode` answer empty. `local` returns whether it found data, `server` the serial.
    template <class Local, class Server>
    void By_Source(uint32_t mode, uint32_t maxMode, Local local, Server server) {
        if (mode == 0 || mode > maxMode) {
            mRsp.Reset();
            return;
        }
        if (mode == 1) {
            local();
        } else if (mode == 2) {
            server();
        } else if (mode == 3) {
            local();
            if (server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
        } else if (!local()) {
            mRsp.m_bPost = 0;
            server();
        }
    }
    void Post_Msg_Del_Target(uint64_t code);
    // Stores a note record (note card and friend table); the note name and its spelling.
    void Store_Note(const uint8_t* note, uint64_t owner, std::string& name, std::string& spell,
                    bool lock);
    // Sums every friend's charm counts once, for a list in element mode 2.
    void Load_Symbol_Sums();
    void Drop_Symbol_Sums() { m_pSymbolSums = nullptr; }
    void Start_Ask_Step(bool ack);
    // Sends the request or acceptance after the name answers gave the index letters.
    void Send_Ask_Or_Ack(bool ack, const CEngAskData& command);

    CTDMutex m_Mutex;
    // Sent and received charm counts per friend.
    using SymbolSums = std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>>;
    SymbolSums m_SymbolSums;
    const SymbolSums* m_pSymbolSums = nullptr;
};

// The heat value of two scores.
uint32_t Friend_Heat(uint32_t received, uint32_t sent);
// 1-26 for a first byte A-Z or a-z, else 0.
uint32_t Friend_Index_Letter(const char* spelling);

// Registers the module under number 0x0F and the user store's record converter.
void Friend_Install();
