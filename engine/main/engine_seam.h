// What one engine module asks of another that may not be installed: the picture upload
// of the messaging module, and the land and role requests, display names and personal lists
// of the players module. A module
// that offers one of these derives from it; a caller finds it with dynamic_cast on the
// looper's module object and answers kStatusNoModule when it is missing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/main/engine_data.h"
#include "engine/main/engine_transport.h"

// A picture's upload report: status, percent done, the 32-byte media record. Returns the
// answer to post for the command whose serial the upload carries (nothing when its post
// flag is clear).
using CEngMediaProgress =
    std::function<CEngRspData(uint32_t status, uint32_t percent, const uint8_t* record)>;

class CEngMediaSender {
public:
    static constexpr uint32_t kRecordSize = 32;
    virtual ~CEngMediaSender() = default;
    // Stores a picture TLV (MD5 in tag 34319, its sizes) as outgoing media and fills the
    // 32-byte media record. 1 stored, 0 refused.
    virtual int Insert_Media_Local(const uint8_t* picture, uint32_t len, uint8_t* record) = 0;
    // Uploads the picture whose record is tag 33800 of this module's command data, under
    // that data's serial; `progress` hears every report.
    virtual void Cmd_Msg_Send_Media(const CEngMediaProgress& progress) = 0;
};

class CEngPlayerAsk {
public:
    virtual ~CEngPlayerAsk() = default;
    // Both read this module's command data (the caller fills it) and return the request's
    // serial, 0 when it failed at once (the step has then run with 0x10066).
    // The player's information; for tag 739 = 64 the answer's tag 338 lists the user's lands.
    virtual uint32_t Ins_Player_Get_InfoA(const CEngRspHandler& step) = 0;
    // The user's operator roles: one 32-byte tag 651 record each.
    virtual uint32_t Ins_Operator_Ins_OperatorRole(const CEngRspHandler& step) = 0;
};

class CEngPlayerNames {
public:
    virtual ~CEngPlayerNames() = default;
    // The shown name of `player` in `owner`'s context (`show` as the player module's name
    // command takes it); the answer carries the name's spelling under _Tag_Spell. The player
    // module's own command data must be prepared by the caller.
    virtual void Get_Player_Pame(uint64_t player, uint64_t owner, uint32_t show,
                                 const CEngRspHandler& callback) = 0;
    // The personal list request: sends the player module's command data.
    virtual uint32_t Ins_Collect_Get_List(const CEngRspHandler& callback) = 0;
};
