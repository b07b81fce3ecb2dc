// The honor module (module 30): certificates received and issued, their templates, likes,
// awarding, binding, fish, membership cards and messages sent through certificates. Lists
// answer from the user's store at once and are refreshed from the server with only what
// changed since the last refresh.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class GTDUser;

// Tags of the module that have no shared name.
enum : uint16_t {
    kHonor_Tag_Holder = 58,               // whose list or template; the request's target code
    kHonor_Tag_Class = 705,               // class word of a one-certificate lookup
    kHonor_Tag_Second = _Tag_FriendCode,  // 55: the second template of a binding
    kHonor_Tag_Md5 = 34319,               // a picture's MD5 as 32 hex characters
};

// Record sizes as they travel and are stored.
constexpr uint32_t kHonor_Record = 64;
constexpr uint32_t kHonor_Template = 192;
// The retired flag of a template's flags word.
constexpr uint32_t kHonor_Retired = 0x2000;

class CHonorDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// One method per server request. Each sends the whole command TLV as the body, with tag 58
// as target code, and returns the request's serial, 0 when it failed at once (the step has
// then run with 0x10066). Without a step the server's status and body are the answer.
class CHonorServer : public CHonorDriver {
public:
    using CHonorDriver::CHonorDriver;
    // The direct request path.
    void On_Ins() override;

    uint32_t Ins_Annual_Honor_Setup(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_Public(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_Book(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_GetBook(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_Send(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_BindBook(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_Fish(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_BookVIP(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_BookMember(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_Message(const CEngRspHandler& step);
    uint32_t Ins_Annual_Honor_SortHonor(const CEngRspHandler& step);

private:
    uint32_t Send(uint32_t ins, bool withParam, bool allowUdp, const CEngRspHandler& step);
};

class CHonorMain : public CHonorServer {
public:
    using CHonorServer::CHonorServer;
    void On_Cmd() override;

private:
    GTDUser* User();
    // Marks the stored answer intermediate when the server's answer is on its way; a
    // request that could not be sent has already left its final status.
    void Local_Then_Server();

    void Cmd_Annual_Honor_Public();
    void Cmd_Annual_Honor_Public_Local();
    void Cmd_Annual_Honor_Public_Server();
    void Cmd_Annual_Honor_Public_Assist();
    void Cmd_Annual_Honor_Book();
    void Cmd_Annual_Honor_GetBook_Local();
    void Cmd_Annual_Honor_GetBook_Server();
    // Setup, awarding, binding, fish, membership cards and ordering: the server's status.
    void Cmd_Server_Only();

    // Messages with pictures.
    void Cmd_Annual_Honor_Message();
    CEngRspData Analysis_MessageTLV_Photo(CEngAskData command, std::shared_ptr<uint32_t> counter);
    CEngRspData Annual_Honor_Message(const CEngAskData& command);
};

// Registers the module under number 30.
void Honor_Install();
