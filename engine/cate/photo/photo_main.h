// The photo module (module 9): system pictures of an element (avatar and the other indexed
// pictures, with the owner's name and sign), public, promotion and start-up pictures, their
// uploads, downloads, remarks and deletion, and the pushes that announce changed pictures.
#pragma once

#include <cstdint>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class CDriveTLV;

// Tags of the module that the shared tag list has no name for.
enum Photo_Tag : uint16_t {
    kPhoto_Tag_Sub = 712,         // u8: the sub field of a photo code
    kPhoto_Tag_Index = 706,       // u8: the index field
    kPhoto_Tag_Kind = 647,        // u8: the kind field
    kPhoto_Tag_Key1 = 1792,       // u32: first extra key of a public picture
    kPhoto_Tag_Key2 = 1793,       // u32: second extra key
    kPhoto_Tag_RawLen = 1794,     // u32: wrapped length of the original in an upload
    kPhoto_Tag_MediaLen = 1795,   // u32: wrapped length of the medium
    kPhoto_Tag_Record = 1796,     // bytes: the photo record of a download answer
    kPhoto_Tag_Piece = 717,       // u32: forwarded with originals
    kPhoto_Tag_MediaPiece = 758,  // u32: forwarded with mediums
    kPhoto_Tag_Notify = 35081,    // u8: raise the name-change event after the download
    kPhoto_Tag_Spell = 35095,     // string: spelling of a name
    kPhoto_Tag_Fish = 677,        // u64: a common-fish entry
};

// The head in front of every stored or uploaded system picture: type 496, size class, flags
// (bit 0: original), then the length of the bytes that follow.
constexpr uint32_t kPhoto_Head = 8;
constexpr uint16_t kPhoto_Head_Type = 496;
// An upload whose pictures could not be kept.
constexpr uint32_t kPhoto_Upload_Failed = 0x10101;
// The message-channel event of changed names and avatars.
constexpr uint32_t kPhoto_Event_Names = 106;

// What a type-22 push asks of the module: the element and the 0x90A command to post. Reads
// only inside [packet, packet + len); a push shorter than its 56-byte header is dropped.
// Returns false when nothing is to be posted.
bool Photo_Push_Command(const void* packet, uint32_t len, uint64_t* element, CDriveTLV* out);

class CPhotoDriver : public CEngCate {
public:
    using CEngCate::CEngCate;

    // The photo code of the command data: tag 5's gate, code and server fields with sub 712,
    // index 706, kind 647 and type 30.
    uint64_t Photo_Code();

    // The general builders. Each returns the request's serial, 0 when the send failed at once
    // (the answer step has then run with 0x10066).
    uint32_t Add_SystemPhoto(const CEngRspHandler& callback, uint32_t ins);
    uint32_t Add_PublicPhoto(const CEngRspHandler& callback);
    uint32_t Download_SystemPhoto(const CEngRspHandler& callback);
    uint32_t Download_PublicPhoto(const CEngRspHandler& callback);
};

class CPhotoServer : public CPhotoDriver {
public:
    using CPhotoDriver::CPhotoDriver;
    // The direct request path: the command already carries what the builder reads.
    void On_Ins() override;

    uint32_t Ins_Photo_Set_Append(const CEngRspHandler& callback);
    uint32_t Ins_Photo_SetUp(const CEngRspHandler& callback);
    uint32_t Ins_Photo_Set_Del(const CEngRspHandler& callback);
    uint32_t Ins_Photo_Get_Public(const CEngRspHandler& callback);
    uint32_t Ins_Photo_Get_Water(const CEngRspHandler& callback);
    uint32_t Ins_Photo_Set_System(const CEngRspHandler& c) {
        return Add_SystemPhoto(c, _Ins_Photo_Set_System);
    }
    uint32_t Ins_Photo_Set_RoleSystem(const CEngRspHandler& c) {
        return Add_SystemPhoto(c, _Ins_Photo_Set_RoleSystem);
    }
    uint32_t Ins_Photo_Set_RoleSystemEx(const CEngRspHandler& c) {
        return Add_SystemPhoto(c, _Ins_Photo_Set_RoleSystemEx);
    }
    uint32_t Ins_Photo_Get_System(const CEngRspHandler& c) { return Download_SystemPhoto(c); }
    uint32_t Ins_Photo_Set_Public(const CEngRspHandler& c) { return Add_PublicPhoto(c); }
};

class CPhotoMain : public CPhotoServer {
public:
    using CPhotoServer::CPhotoServer;
    void On_Cmd() override;
    // Type-22 pushes: changed avatars, names and pictures become a 0x90A in server mode.
    void On_Push(const void* record, uint32_t len) override;

    // Tag 5 read as a room or a photo code fills the sub, index and kind tags it implies.
    void Fill_Photo_Index();
    // Puts the picture head in front of each picture value of the command.
    void Wrap_Photo_Data();

    // Uploads. The ones with a callback are also called by other modules.
    void Cmd_Acct_Player_Set_System(const CEngRspHandler& callback);
    void Cmd_Photo_RoleSet_System(const CEngRspHandler& callback);
    void Cmd_Acct_Player_RoleSet_SystemEX();
    void Cmd_Acct_Player_Set_Public();
    void Cmd_Acct_Player_Set_Append();
    // Another module's team picture: nothing to do, the callback is never called.
    void Team_Photo_Upload(const CEngRspHandler&) {}

    // The system picture of an element, from the stores, the server or both (get mode).
    void Cmd_Acct_Player_Get_System();
    // 1 when something was found locally.
    int Cmd_Acct_Player_Get_Local();
    uint32_t Cmd_Acct_Player_Get_Server(const CEngRspHandler& callback);

    void Cmd_Common_Fish_Photo_Download(const CEngRspHandler& callback);
    uint32_t Photo_Download(uint64_t code, const CEngRspHandler& callback);
    void Cmd_Acct_Player_Get_Public(const CEngRspHandler& callback);
    void Cmd_Photo_Get_Wave();
    void Cmd_Get_Start_Photo();
    void Get_Start_Photo_Local();
    void Get_Start_Photo_Server();

    void Cmd_Acct_Player_SetUp();
    void Cmd_Acct_Player_Set_Del();

private:
    // The stores after a successful system upload; false when pictures were given and none
    // could be kept.
    bool Store_Upload(const CEngAskData& saved, uint64_t code, bool cards);
};

// Registers the module under number 9.
void Photo_Install();
