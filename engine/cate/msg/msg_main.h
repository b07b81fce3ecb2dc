// The messaging module (module 8): the message channel to the client and the heartbeat
// commands (msg_main), the server requests (msg_server), sending (msg_send), media upload
// and download (msg_media) and pulling what the acknowledgements announce (msg_pull).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/main/engine_cate.h"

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
    void Ins_Msg_Set_Media(const CEngRspHandler& cb);
    void Ins_Msg_Set_Append(const CEngRspHandler& cb);
    void Ins_Msg_Get_Media(const CEngRspHandler& cb);
    void Ins_Msg_Get_Owner(const CEngRspHandler& cb);
    void Ins_Msg_Get_Guest(const CEngRspHandler& cb);
    void Ins_Msg_Get_Room(const CEngRspHandler& cb);
    void Ins_Msg_Get_Code(const CEngRspHandler& cb);
    void Ins_Msg_Read(const CEngRspHandler& cb);
    void Ins_Msg_AckPull(const CEngRspHandler& cb);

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

class CMsgMain : public CMsgServer {
public:
    using CMsgServer::CMsgServer;
    void On_Cmd() override;

    // Puts the media given by tags in `tlv` into the local media store and fills `tag`;
    // the stored data tags leave `tlv`. 0 when the MD5 text is missing or malformed.
    int Insert_Media_Local(CDriveTLV& tlv, uint8_t tag[32]);

private:
    // Channel and heartbeat.
    void Cmd_RegisterCB();
    void Cmd_AckFire();
    void Cmd_AckNotify();
    void Cmd_AckPull();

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
    // Carries a chunked transfer on from `done` to `next` (the same part).
    void Next_Chunk(const Cecord_Task& done, const Cecord_Task& next, uint32_t cmd);
    CEngRspData Download_Answer(uint32_t status, CEngRetPacket* ret, Cecord_Task task,
                                const Media_Key& k);
    // Whether the whole stored part hashes to the digest.
    static bool Part_Matches(Gable_Media* t, Cecord_Media& r, uint32_t part, bool video,
                             const uint8_t digest[16]);

    // Pulling.
    void GetMsg(uint8_t side);
    CEngRspData Pull_Answer(uint32_t status, CEngRetPacket* ret, uint8_t side, uint64_t target,
                            uint64_t start, uint64_t end, uint64_t placeholder, uint8_t retry);
    void Cmd_Msg_Get_Task();
    void Get_Task_Help(uint64_t conversation, uint64_t service);
    void Cmd_Msg_Get_Timing();
    void Cmd_Msg_Read();

    // Session list and session operations.
    void Cmd_Msg_Operator_Dialog();
};

// Registers module 8 and makes it the engine's message channel.
void Msg_Install();
