// The messaging module (module 8): the message channel to the client and the heartbeat
// commands (msg_main), the server requests (msg_server), sending (msg_send), media upload
// and download (msg_media) and pulling what the acknowledgements announce (msg_pull).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_seam.h"

class CDriveTLV;
class CEngAckBase;
class GTDMessage;
struct Cecord_Task;
struct Cecord_Media;
struct Media_Key;
class Gable_Media;

// The UI serial of the registered message channel; 0 when none.
extern std::atomic<uint32_t> gnNotifySerial;

// How the heartbeat of a looper is made and started with its server (the transport's
// heartbeat by default; tests install their own).
using Msg_Ack_Factory =
    std::function<CEngAckBase*(CEngLooper* looper, const std::string& host, uint16_t port)>;
void Msg_Set_Ack_Factory(Msg_Ack_Factory factory);

// The heartbeat (acknowledgement) server of a user: the local server with its ack port
// when one is set, else the second host and port of the user's address entry. 1 found.
int Msg_Ack_Server(uint64_t nUserCode, std::string& host, uint16_t& port);

// Hands the push settings of the active account to its looper, which sends them once to
// its ack server; nothing while that account's looper is closed.
void Msg_Set_Push(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                  uint8_t sound, uint8_t text, const char* appId);

// The 16-byte digest of a media from its 32-byte tag.
void Msg_Tag_Digest(const uint8_t tag[32], uint8_t digest[16]);
// 32 hex digits into 16 bytes; false unless the text is exactly 32 hex digits.
bool Msg_Parse_Md5(const char* text, uint32_t len, uint8_t digest[16]);
// The only file name a media gets: its digest as 32 lower-case hex digits.
std::string Msg_Md5_Name(const uint8_t digest[16]);
// The video file of a digest, relative to the engine root.
std::string Msg_Video_File(const uint8_t digest[16]);

// What a pull's answer needs of its request.
struct Msg_Pull_Context {
    uint8_t side = 0;
    uint64_t target = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    uint64_t placeholder = 0;  // the history-gap placeholder being resolved
    uint8_t retry = 0;         // the pull retries a stored message task
    // One circle post (side 3).
    uint64_t post = 0;
    uint32_t type = 0xFFFFFFFF;
    uint8_t hook = 0;
    uint8_t hand = 0;  // handed back unchanged in the events
};

class CMsgDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
    // Answers the registered channel once more (0x10065) with the event: the TLV gets
    // tag 48 = the user and tag 692 = the kind.
    static void MsgNotify(uint64_t nUserCode, uint32_t nKind, CDriveTLV* pTlv);
};

class CMsgServer : public CMsgDriver {
public:
    using CMsgDriver::CMsgDriver;
    void On_Ins() override;

protected:
    // Each builds one request from mAsk and sends it; the answer goes to `cb`, or, when `cb`
    // is empty, unchanged to the command.
    void Ins_Msg_Set_Letter(const CEngRspHandler& cb);
    void Ins_Msg_Set_Room(const CEngRspHandler& cb);
    void Ins_Msg_Set_Rank(const CEngRspHandler& cb);
    void Ins_Msg_Barb_Read(const CEngRspHandler& cb);
    void Ins_Msg_Set_Media(const CEngRspHandler& cb);
    void Ins_Msg_Set_Append(const CEngRspHandler& cb);
    void Ins_Msg_Get_Media(const CEngRspHandler& cb);
    void Ins_Msg_Get_Owner(const CEngRspHandler& cb);
    void Ins_Msg_Get_Guest(const CEngRspHandler& cb);
    void Ins_Msg_Get_Room(const CEngRspHandler& cb);
    void Ins_Msg_Get_Code(const CEngRspHandler& cb);
    void Ins_Msg_Read(const CEngRspHandler& cb);
    void Ins_Msg_AckPull(const CEngRspHandler& cb);
    void Ins_Chat_Set_Rank_Action(const CEngRspHandler& cb);
    void Ins_Msg_Get_Rank_mark(const CEngRspHandler& cb);
    void Ins_Msg_Get_Tide(const CEngRspHandler& cb);
    void Ins_Msg_Get_Wave(const CEngRspHandler& cb);
    void Ins_Msg_Del_Msg(const CEngRspHandler& cb);
    void Ins_Msg_Del_Room(const CEngRspHandler& cb);

    void Ins_Msg_AckStart();
    void Ins_Msg_AckStop();
    void Ins_Msg_AckSend();
    void Ins_Msg_AckNotify();
    void Ins_Msg_RegisterCB();
    void Ins_Msg_Push_Set();

    // The store of the looper's user; null on the logged-out looper.
    GTDMessage* Store();

private:
    // Header of a new request: cleared packet, instruction, target, parameter.
    void Begin_Ask(uint32_t ins, uint64_t target = 0, uint32_t param = 0);
    void Copy_Tag(uint16_t tag);
    void Send(bool udp, const CEngRspHandler& cb);
    void Pull_Body(uint16_t extraTag, bool extraLarge);
};

class CMsgMain : public CMsgServer, public CEngMediaSender {
public:
    using CMsgServer::CMsgServer;
    void On_Cmd() override;

    // Puts the media given by tags in `tlv` into the local media store and fills `tag`;
    // the stored data tags leave `tlv`. 0 when the MD5 text is missing or malformed.
    int Insert_Media_Local(CDriveTLV& tlv, uint8_t tag[32]);
    // The picture uploads other modules ask for (see CEngMediaSender).
    int Insert_Media_Local(const uint8_t* picture, uint32_t len, uint8_t* record) override;
    void Cmd_Msg_Send_Media(const CEngMediaProgress& progress) override;

private:
    // Channel and heartbeat.
    void Cmd_RegisterCB();
    void Cmd_AckFire();
    void Cmd_AckNotify();
    void Cmd_AckPull();
    // An ack of a room missing from the group table waits for the room to be listed; false
    // when it can be dealt with at once.
    bool Fetch_Room_First(const uint8_t* item);

    // Sending.
    void Cmd_Msg_Set_Letter();
    void Cmd_Msg_Resend();
    void Cmd_Msg_Set_Transfer();
    // One receiver's record (head and extension); empty on failure. A chat message's media
    // (stored once for all receivers) comes as its tag and MD5 text.
    std::vector<uint8_t> Build_Cessage(CDriveTLV& cmd, uint64_t receiver, uint32_t index,
                                       const uint8_t* mediaTag, const std::string& md5);
    void InsSendMsg(const std::vector<uint8_t>& rec, uint8_t step, const uint8_t* receivers,
                    uint32_t receiversLen);
    CEngRspData Send_Answer(uint32_t status, CEngRetPacket* ret, const std::vector<uint8_t>& sent);
    // Stores the record as failed and answers the command with `status`.
    void Store_Failed(std::vector<uint8_t> rec, uint32_t status);
    void Store_Local(std::vector<uint8_t>& rec);
    // Refreshes the contact time with the people a sent chat message went to.
    void Refresh_Contacts(const std::vector<uint8_t>& rec);
    void Cmd_Msg_Send_Fish();

    // Media.
    void Cmd_Msg_Set_Media();
    void Cmd_Msg_Set_Append();
    void Cmd_Msg_Get_Media();
    void Cmd_Msg_Get_Down();
    void Continue_Messages(const CDriveTLV& data, uint64_t msgCode, uint8_t mode, uint32_t status,
                           int percent, bool withPercent);
    void Set_Progress(uint64_t conversation, uint64_t code, uint8_t circle, uint64_t related,
                      int percent);
    void Upload_Failed(const Cecord_Task& task, uint32_t code);
    void Download_Failed(const Cecord_Task& task, uint32_t code);
    void Queue_Task(const Cecord_Task& task);
    // Reads bytes [start, end) of a stored part (a video's raw part from its file), cutting
    // `end` to the part; fills the store's tag and the part lengths. 0 or a failure code.
    static uint32_t Read_Chunk(const uint8_t d[16], uint32_t part, uint32_t start, uint32_t& end,
                               Media_Key& k, uint32_t lens[3], std::vector<uint8_t>& chunk);
    // One chunk of another module's upload; its answer sends the next or reports the end.
    CEngRspData Append_Media(uint32_t start, uint32_t end, uint32_t part,
                             const std::shared_ptr<CEngAskData>& request,
                             const CEngMediaProgress& progress);
    CEngRspData Append_Answer(uint32_t status, uint32_t end, uint32_t part,
                              const std::array<uint32_t, 3>& sizes,
                              const std::shared_ptr<CEngAskData>& request,
                              const CEngMediaProgress& progress);
    // Carries a chunked transfer on from `done` to `next` (the same part).
    void Next_Chunk(const Cecord_Task& done, const Cecord_Task& next, uint32_t cmd);
    CEngRspData Download_Answer(uint32_t status, CEngRetPacket* ret, Cecord_Task task,
                                const Media_Key& k);
    // Whether the whole stored part hashes to the digest.
    static bool Part_Matches(Gable_Media* t, Cecord_Media& r, uint32_t part, bool video,
                             const uint8_t digest[16]);

    // Deletion, send box and clean-up.
    void Cmd_Msg_Delete();
    // Brings the dialog up to date once a chat message is gone locally.
    void Dialog_After_Delete(uint64_t conversation, uint64_t deleted, uint8_t local);
    // Turns a stored chat message into its revoke notice; false when that failed.
    bool Local_Revoke(uint64_t conversation, uint64_t code, uint8_t local);
    void Cmd_Msg_Del_Target();
    void Cmd_Msg_Clear();
    void Cmd_Msg_Load_SendBox();
    void Cmd_Msg_Del_SendBox();
    void Cmd_Msg_Count_SendBox();
    void Cmd_Msg_Msg_Obsolete();
    void Obsolete_Circle(uint64_t owner, uint32_t zone, uint8_t hook, uint32_t keep, uint32_t age);

    // Pulling.
    void GetMsg(uint8_t side);
    CEngRspData Pull_Answer(uint32_t status, CEngRetPacket* ret, const Msg_Pull_Context& c);
    // Stores the pulled actions on circle posts and tells the client of those accepted.
    void Pull_Actions(const std::vector<std::vector<uint8_t>>& actions, const Msg_Pull_Context& c);
    // The post's mark (or tide) follows what a one-post pull brought back.
    void Update_Cycle_Mark(const Msg_Pull_Context& c, uint64_t latest, bool hadData);
    void Cmd_Msg_Get_Task();
    void Get_Task_Help(uint64_t conversation, uint64_t service);
    void Cmd_Msg_Get_Timing();
    void Cmd_Msg_Read();

    // Circle post actions.
    void Cmd_Msg_Set_Rank_Action();
    void Cmd_Msg_Resend_Rank_Action();

    // Histories and dialogs.
    void Cmd_Msg_Select_Target();
    void Cmd_Msg_Operator_Dialog();
    // Opens the loopers of the working account's other accounts and has each send the
    // summary of its new messages.
    void Signal_Related_Accounts();
    void Cmd_On_WhichDlg();
    void Cmd_Msg_Get_Dummy();
    void Cmd_Msg_LoadMsgs();
    void Cmd_Msg_Update();
    void Cmd_Msg_Get_MsgDetail();
    void Cmd_Msg_Get_PlayerPics();
    void Cmd_Msg_Update_Dialog();

    // Circle marks, tides and waves.
    void Cmd_Msg_Get_Rank_mark();
    CEngRspData Mark_Answer(uint32_t status, CEngRetPacket* ret, uint64_t circle, uint32_t type,
                            uint8_t hook, bool hasStart, bool limited, uint32_t limit,
                            const std::vector<uint8_t>& newest);
    CEngRspData Tide_Answer(uint32_t status, CEngRetPacket* ret, uint64_t circle, bool hasStart);
    void Cmd_Msg_Get_Wave();
    void Cmd_Msg_Load_Rank_Relate_Self();
    void Cmd_Msg_Operate_Rank_Relate_Self();
    void Cmd_Msg_Load_NewFriend();

    // The screen the client shows (0x80C).
    uint32_t m_nScreen = 0;
};

// Registers module 8 and makes it the engine's message channel.
void Msg_Install();
