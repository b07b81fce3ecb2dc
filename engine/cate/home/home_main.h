// The residence-circle module (module 28): the user's lands and roles in them, a land's
// members, profile and branches, circle messages and who joined which activity. Commands
// answer from the user's store, the servers or both; pushes about the user's circles
// refresh the stored records.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class GTDUser;

// A list of tags of different kinds.
using Home_Tags = std::initializer_list<uint16_t>;

// Tags of the module that have no shared name.
enum : uint16_t {
    kHome_Tag_Land = _Tag_Account,    // land code (5); an array of them in list queries
    kHome_Tag_Person = _Tag_Code,     // person, message or activity code (48)
    kHome_Tag_Extension = 650,        // a record's stored extension
    kHome_Tag_Worker = _Tag_P1,       // 696: all workers; downloaded messages and branches
    kHome_Tag_OneWorker = _Tag_P2,    // 697
    kHome_Tag_Merchants = _Tag_P3,    // 737
    kHome_Tag_OneMerchant = _Tag_P4,  // 738
    kHome_Tag_Resident = 825,         // one resident
    kHome_Tag_Residents = 832,        // residents by selector
    kHome_Tag_Selector = 667,         // resident selector, branch code, area code
    kHome_Tag_Spell = 1290,           // a name's spelling
    kHome_Tag_Sponsor = 2311,         // sponsor code
    kHome_Tag_Title = 839,            // message title
    kHome_Tag_Recommend = 678,        // recommended message code
    kHome_Tag_Person_Kind = 712,      // person kind
    kHome_Tag_Floor = 5377,           // floor, unit, room follow
    kHome_Tag_Unit = 5378,
    kHome_Tag_Room = 5379,
    kHome_Tag_Profile1 = 5380,  // profile values carried to the server
    kHome_Tag_Profile3 = 5381,
    kHome_Tag_Md5 = 34319,                // a picture's MD5 as 32 hex characters
    kHome_Tag_Option = 2565,              // a vote option's text
    kHome_Tag_Filter = 35097,             // list filter of the resident and message lists
    kHome_Tag_WorkerLands = _Tag_Access,  // 35094: lands with a worker record (load chain)
    kHome_Tag_ResidentLands = 35095,      // lands with a resident record (load chain)
    kHome_Tag_Receiver = 124,             // receiver of a pushed message
    kHome_Tag_MsgType = 32785,            // message type of a client notification
};

// Role flags of a residence-list entry.
enum : uint32_t {
    kHome_Member = 1u << 0,
    kHome_Manager = 1u << 1,
    kHome_Role_Resident = 1u << 2,
    kHome_Role_Limited = 1u << 3,  // time-limited operator
    kHome_Role_Operator = 1u << 4,
    kHome_Role_Worker = 1u << 5,
    kHome_Roles = 0x3FCu,  // bits 2-9
    kHome_Flag_Resident = 5,
    kHome_Flag_Worker_Pushed = 34,
    kHome_Flag_Worker_Found = 35,
    kHome_Flag_Limited = 10,
    kHome_Flag_Operator = 18,
};

// Download-mark types of the lists that are downloaded land by land.
enum : int32_t {
    kHome_Mark_Message = 20,  // + message class 1-5; class 6 is 26
    kHome_Mark_Join = 27,
    kHome_Mark_Worker = 30,
    kHome_Mark_Merchant = 31,
    kHome_Mark_Resident = 32,
};

// Event kind of the client notification about the user's circles.
constexpr uint32_t kHome_Notify = 59;
// A pushed message is a 56-byte header and its extension.
constexpr uint32_t kHome_Push_Head = 56;

#pragma pack(push, 1)
// One entry of the stored residence list.
struct Home_Resident_Entry {
    uint64_t nLand;  // 0: an empty slot
    uint32_t nFlag;
    uint32_t nZero;
};
#pragma pack(pop)
static_assert(sizeof(Home_Resident_Entry) == 16);

using Home_Lands = std::map<uint64_t, Home_Resident_Entry>;

// Reads a pushed message into the data of the internal command 0x1C16; false when the module
// does not take it (other classes and types, a burst already queued, shorter than a header).
// `pending` holds the marks of the class-22 types 40-47.
bool Home_Read_Push(const uint8_t* record, uint32_t len, uint8_t pending[8], CDriveTLV& cmd);

// The role kind that answers give a land, from its role flags.
uint8_t Home_Role_Kind(uint32_t flags);

class CHomeDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// The server requests. Each reads the module's current command data, sends one request and
// returns its serial, 0 when it failed at once (the step has then run with 0x10066). Without
// a step the server's status and body are the command's answer.
class CHomeServer : public CHomeDriver {
public:
    using CHomeDriver::CHomeDriver;
    // The direct request path: commands with the server bit go straight to their request.
    void On_Ins() override;

    uint32_t Ins_Resident_Ins_Accept(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Ask(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Reply(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Role(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Info(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetInfo(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_GetInfo(const CEngRspHandler& step);
    uint32_t Ins_Brief_Ins_SearchLand(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetPlayer(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetEntity(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetBranch(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_GetBranch(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Reset(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_RoleWork(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetMessage(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_GetMessage(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Join(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_GetJoin(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Inform(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_Vote(const CEngRspHandler& step);
    uint32_t Ins_Entity_Get_Activity(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetReconment(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_ActivityShow(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetActivity(const CEngRspHandler& step);
    uint32_t Ins_Resident_Ins_SetOrder(const CEngRspHandler& step);

protected:
    // A code of that server field with a random gate, for requests not bound to a land.
    static uint64_t Random_Server_Code(uint32_t server);
    // Clears the request packet and sets its header; the body follows.
    void Begin_Ask(uint32_t ins, uint64_t target, uint32_t param);
    // Sends the prepared packet with the answer wrapper around `step`.
    uint32_t Send(bool allowUdp, const CEngRspHandler& step, bool keepBody = false);
};

class CHomeMain : public CHomeServer {
public:
    using CHomeServer::CHomeServer;
    void On_Cmd() override;
    // Pushed messages of classes 30 and 22 become the internal command 0x1C16.
    void On_Push(const void* record, uint32_t len) override;

    // Residence list.
    // Writes a set of changes into the stored list. merge 0 replaces it; merge 1 merges them
    // in (remove 1 takes the given roles away). Stored lands the changes do not name stay.
    void Save_ResidentList_Local(const Home_Lands& changes, int merge, int remove);
    // Stored entries (with managed only, those with the manager bit).
    void GetManageLands(Home_Lands& out, bool managedOnly);
    // Takes a land out of the stored list; with keep if member a member keeps it, unmanaged.
    void Delete_LivingCode(uint64_t land, bool keepIfMember);
    // Removes every record of a land.
    void Delete_LandData(uint64_t land);

    uint8_t Pending_Mark(int i) const { return m_aPending[i]; }

private:
    GTDUser* User();
    // The generic answer step: the server's status and, on 0, its data.
    CEngRspHandler Step_Plain();
    // Runs a read by the get type: local, server or both.
    using Reader = bool (CHomeMain::*)();
    using Server_Path = void (CHomeMain::*)();
    void Get_By_Type(Reader local, Server_Path server, int kind);
    // Restores the command data from a kept copy (command code and serial included).
    void Restore(const CEngAskData& copy);
    // What a step returns after it sent its next request: nothing to post, or the failure.
    CEngRspData Pending() { return mRsp; }
    uint32_t Mark(int32_t type, uint64_t land);
    void Set_Mark(int32_t type, uint64_t land, uint32_t mark);

    // Residence list.
    bool Get_ResidentList_Local();
    void Get_ResidentList_Server();
    CEngRspData DoLoadLand_Work(CEngAskData copy);
    CEngRspData DoLoadLand_Player(CEngAskData copy);
    CEngRspData ResidentList_Roles(uint32_t status, CEngRetPacket* ret, const CEngAskData& copy);

    // Members, profile, branches.
    bool Get_Resident_Info_Local();
    void Get_Resident_Info_Server();
    void Answer_Members(uint64_t land, uint32_t kinds, uint64_t person, uint32_t selector,
                        bool& allFound);
    bool GetInfo_Local();
    void GetInfo_Server();
    bool GetBranch_Local();
    void GetBranch_Server();
    void Save_Branch_Local(const uint8_t* element, uint32_t len, uint64_t land, bool answer);
    void Save_Member(int table, uint64_t land, const uint8_t* element, uint32_t len);

    // Photos of circle requests.
    void Cmd_With_Photos(int kind);
    CEngRspData UpdatePicMsg(CEngAskData copy, int kind);

    // Circle messages.
    bool Resident_GetMsg_Local();
    void Resident_GetMsg_Server();
    CEngRspData DownLoad_GetMsgByLand(CEngAskData copy);
    void Answer_Messages(CDriveTLV& query, const std::vector<uint64_t>& lands);
    void Cmd_Home_Resident_GetActLands();

    // Membership and activities.
    void Cmd_Home_Resident_Accept();
    void Cmd_Home_Resident_SetJoin();
    void Cmd_Home_Resident_SetReReconment();
    void Cmd_Home_Resident_SetActivity();
    void Swap_Parent_Land();
    bool GetJoin_Local();
    void GetJoin_Server();
    CEngRspData DownLoad_GetJoinByLand(CEngAskData copy);
    void Answer_Joins(uint32_t kind, uint64_t land, uint32_t state, uint64_t activity);

    // Pushes.
    void Cmd_Home_Eg_DoMsg();

    uint8_t m_aPending[8] = {};
};

// Registers the module under number 28.
void Home_Install();
