// The room records: the user's membership of a room (32-byte group record), the room's own data
// (160-byte room record) and one member (72-byte member record), all little-endian wire formats
// shared with the engine's room store, plus a section of a member list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"

// The code type of a room code.
constexpr int8_t kRoomCodeType = 5;

// Room roles, as the group record, the member record and the role commands carry them.
enum : uint32_t {
    kRoomRoleMember = 1,
    kRoomRoleAdmin = 2,
    kRoomRoleOwner = 3,
};

// Room kinds (the room-type field of a room code) the records know.
enum : uint16_t {
    kRoomKindGroup = 1,
    kRoomKindEntity = 2,
    kRoomKindTask = 7,
};

class TDXDataRoom;

class TDXDataGroup : public TDXDataKind<TDXDataGroup> {
public:
    static constexpr size_t kRecordSize = 32;

    // Reads the group record (tag 0x2A3) with the name and count beside it; without the record
    // nothing of the group changes.
    void updateWithTlv(const TDXTLV* tlv) override;

    // The name as a display text, made on first use and kept.
    std::shared_ptr<TDXDataText> roomNameText();
    // Stores the name; a kept name text is made again, keeping its icon.
    void setRoomName(const std::string& name);
    const std::string& roomName() const { return roomName_; }

    // The stored value, or once the name text has pulled its room, that room's value.
    uint32_t memberCount();
    uint32_t token();
    uint32_t roleType();
    void setMemberCount(uint32_t v) { memberCount_ = v; }
    void setToken(uint32_t v) { token_ = v; }
    void setRoleType(uint32_t v) { roleType_ = v; }

    bool isEqual(const TDXDataGroup* other) const {
        return other && (TDXData::isEqual(other) || code == other->code);
    }

    uint64_t code = 0;
    bool isRoomHelp = false;
    uint8_t msgNotice = 0;

protected:
    std::shared_ptr<TDXDataText> roomNameText_;

private:
    // The room the name text has pulled, when it is one.
    TDXDataRoom* pulledRoom() const;

    std::string roomName_;
    uint32_t memberCount_ = 0, token_ = 0, roleType_ = 0;
};

class TDXDataRoomMember;

class TDXDataRoom : public TDXDataKind<TDXDataRoom, TDXDataGroup> {
public:
    static constexpr size_t kRecordSize = 160;

    // The group part first, then the room record (tag 0x800) with name and signature.
    void updateWithTlv(const TDXTLV* tlv) override;

    // Ordinary members may invite when the room lets anybody in.
    bool canInvate() { return freeEntry != 0 || roleType() > kRoomRoleMember; }
    // The owning entity: the sponsor for group and task rooms, else derived from the code.
    uint64_t entityCode() const;
    // The room kind from the room code.
    uint16_t roomType() const;
    // Fetches the member list (local data, the server for what is missing); a non-empty
    // answer replaces mArrMember. The request keeps the room alive.
    void pullMembers();
    const std::vector<std::shared_ptr<TDXDataRoomMember>>& mArrMember() const {
        return mArrMember_;
    }

    std::shared_ptr<TDXDataText> txtSearch();
    std::shared_ptr<TDXDataText> txtSearchDesc();

    bool isPulled = false;
    uint8_t flag = 0;
    uint16_t roleEx = 7;
    uint16_t ext = 0, freeEntry = 0, freeLeave = 0, invite = 0, menu = 0, hall = 0, show = 0;
    bool isNoGiftWalk = false;
    uint8_t grade = 0, gameType = 0, bubbleFish = 0, isForbit = 0;
    // The silence state as the record holds it: 0 none, 1 no end, 2 until forbitTime.
    uint8_t forbitState = 0;
    uint32_t cursor = 0, bubbleBank = 0, maxMemberCount = 0, donateFish = 0, gameStart = 0,
             gameEnd = 0, forbitTime = 0, reportCount = 0;
    uint64_t lastMember = 0, clubCode = 0, sponsorCode = 0, taskLinker = 0;
    bool isTaskEnd = false;
    std::vector<uint16_t> mArrScene;
    std::string roomSign;
    std::shared_ptr<TDXDataText> txtSearchMember;

private:
    std::vector<std::shared_ptr<TDXDataRoomMember>> mArrMember_;
    std::shared_ptr<TDXDataText> txtSearch_, txtSearchDesc_;
};

// A room whose record carries school fields in the task area.
class TDXDataRoomSchool : public TDXDataKind<TDXDataRoomSchool, TDXDataRoom> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    uint32_t schoolStart = 0, schoolEnd = 0, target = 0, ticket = 0;
    uint64_t paper = 0;
};

class TDXDataRoomMember : public TDXDataKind<TDXDataRoomMember, TDXDataPlayer> {
public:
    static constexpr size_t kRecordSize = 72;
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kSpellSize = 8;

    // Keeps a copy of the TLV and reads the member record (tag 0x802).
    void updateWithTlv(const TDXTLV* tlv) override;

    // The member's name as a text that pulls the name within the room.
    std::shared_ptr<TDXDataText> memberNameText();
    const std::string& memberName() const { return nickName; }
    void setMemberName(const std::string& name) { nickName = name; }

    uint64_t roomCode = 0;
    bool isVisitor = false, hasCleanMsg = false;
    uint32_t roleType = 0, number = 0, lastUpdateTime = 0, token = 0, today = 0;
    uint16_t roleEx = 0;
    std::string nickName, nickSpell;
    uint32_t pType = 0;
    uint64_t elementCode = 0;

private:
    std::shared_ptr<TDXDataText> nickNameText_;
};

// One section of a member list.
class TDXMemberGroup {
public:
    static std::shared_ptr<TDXMemberGroup> groupWithTitle(const std::string& title);
    std::string title;
    std::vector<std::shared_ptr<TDXDataRoomMember>> mArrMembers;
    bool status = true;
};
