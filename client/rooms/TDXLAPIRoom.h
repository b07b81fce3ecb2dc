// The room command class: every room request of the client (module 0x0A) encoded as TLV,
// posted through the engine and turned into room records, and the display texts of the room
// module's failure statuses. Completions run on the main queue and always get the error last.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/core/TDXSmallRecords.h"

class TDXDataGroup;
class TDXDataRoom;
class TDXDataRoomMember;

// Fetch modes of the room data and list commands: local only, the server only, local first as
// an intermediate answer (0x10065) then the server, or local and the server only for what is
// missing.
enum : uint8_t {
    kRoomGetLocal = 1,
    kRoomGetServer = 2,
    kRoomGetLocalThenServer = 3,
    kRoomGetLocalElseServer = 4,
};

// Membership operations of the invite command.
enum : uint32_t {
    kRoomOprAdd = 128,
    kRoomOprRemove = 129,
    kRoomOprLeave = 130,
    kRoomOprAccept = 131,
    kRoomOprAgree = 132,
};

// Setting types of the room set-up command.
enum : uint8_t {
    kRoomSetFreeEntry = 1,
    kRoomSetFreeLeave = 2,
    kRoomSetName = 3,
    kRoomSetInvite = 4,
    kRoomSetHall = 5,
    kRoomSetNoGiftWalk = 6,
    kRoomSetIcon = 7,
    kRoomSetBubbleFish = 8,
    kRoomSetSponsor = 9,
    kRoomSetSilence = 10,
    kRoomSetSilenceTime = 11,
    kRoomSetRoomHelp = 12,
    kRoomSetSign = 16,
};

// One player of a membership operation: its code and the name shown for it.
struct TDXRoomPlayer {
    uint64_t code = 0;
    std::string name;
};

using TDXRoomPtr = std::shared_ptr<TDXDataRoom>;
using TDXRoomList = std::shared_ptr<std::vector<TDXRoomPtr>>;
using TDXRoomMemberPtr = std::shared_ptr<TDXDataRoomMember>;
using TDXRoomMembers = std::shared_ptr<std::vector<TDXRoomMemberPtr>>;
using TDXElementList = std::shared_ptr<std::vector<std::shared_ptr<TDXData5Element>>>;

class TDXLAPIRoom : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIRoom"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIRoom>(), tlv, std::move(q), std::move(b));
    }
    // The room module's status texts by command and status; nothing for others.
    static std::optional<std::string> parseMoreError(TDXDataError& e);

    using RoomBlock = std::function<void(TDXRoomPtr, const TDXDataErrorPtr&)>;
    using ListBlock = std::function<void(TDXRoomList, const TDXDataErrorPtr&)>;
    using MemberBlock = std::function<void(TDXRoomMemberPtr, const TDXDataErrorPtr&)>;
    using MembersBlock = std::function<void(TDXRoomMembers, const TDXDataErrorPtr&)>;

    static void roomCreate(uint16_t kind, const std::string& name, RoomBlock block);
    // Adds, removes, leaves, accepts an invitation (from `invitorCode`) or agrees to a join
    // request; `msgCode` is the notice answered.
    static void roomOprator(const std::shared_ptr<TDXDataGroup>& room, uint32_t oprType,
                            const std::vector<TDXRoomPlayer>& players, uint64_t invitorCode,
                            uint64_t msgCode, TDXResultBlock block);
    static void roomInvite(const std::shared_ptr<TDXDataGroup>& room, uint32_t mode,
                           const std::vector<TDXRoomPlayer>& players, uint64_t msgCode,
                           TDXResultBlock block);
    static void roomFree(const std::shared_ptr<TDXDataGroup>& room, TDXResultBlock block);
    static void roomSilenceWithCode(
        uint64_t code,
        std::function<void(uint32_t, uint32_t, uint8_t, const TDXDataErrorPtr&)> block);
    static void removeSilenceWithCode(uint64_t code, TDXResultBlock block);

    // The room's own data joined with the user's membership, when there is one.
    static void roomWithCode(uint64_t code, uint8_t getType, RoomBlock block);
    static void roomGroupWithCode(uint64_t code, uint8_t getType, RoomBlock block);
    static void roomMemberCountWithCode(
        uint64_t code, uint8_t getType,
        std::function<void(uint32_t, const TDXDataErrorPtr&)> block);
    // The joined rooms; a kind of 0 lists every kind and ignores the entity.
    static void roomList(uint8_t getType, uint16_t kind, uint64_t entityCode, ListBlock block);
    static void roomListWithType(uint8_t getType, uint16_t kind, ListBlock block) {
        roomList(getType, kind, 0, std::move(block));
    }
    static void roomListWithEntity(uint8_t getType, uint64_t entityCode, ListBlock block);

    static void roomMemberWithCode(uint64_t memberCode, uint64_t roomCode, uint32_t token,
                                   uint8_t isMember, uint8_t getType, MemberBlock block);
    static void roomIsMember(uint64_t roomCode, uint32_t token, uint64_t playerCode,
                             uint8_t getType, MemberBlock block) {
        roomMemberWithCode(playerCode, roomCode, token, 0, getType, std::move(block));
    }
    // Every member in one answer; nothing (not an empty list) when the answer holds none.
    static void roomMemberList(uint64_t roomCode, uint32_t token, uint8_t isMember, uint8_t getType,
                               MembersBlock block);

    static void roomSetting(const std::shared_ptr<TDXDataRoom>& room, uint8_t setType,
                            TDXResultBlock block);
    static void roomSettingIcon(const std::shared_ptr<TDXDataGroup>& room, const TDXBytes& thumb,
                                const TDXBytes& middle, const TDXBytes& raw, TDXResultBlock block);
    static void roomSettingAdmin(uint64_t roomCode, uint64_t memberCode, bool isFire,
                                 TDXResultBlock block);
    static void roomSettingNickName(uint64_t roomCode, const std::string& name,
                                    TDXResultBlock block);
    static void roomSettingNotice(uint64_t roomCode, uint8_t refuse, TDXResultBlock block);
    static void setPersonRoomNickNameWithRoomCode(uint64_t roomCode, uint32_t param,
                                                  const std::string& nickName, uint8_t msgNotice,
                                                  TDXResultBlock block);
    // Nothing in the client leaves this way (members leave through roomOprator).
    static void roomLeave(const std::shared_ptr<TDXDataGroup>& room, TDXResultBlock block);
    static void roomRequest(const std::shared_ptr<TDXDataGroup>& room, const std::string& text,
                            uint64_t msgCode, TDXResultBlock block);
    static void roomDonate(uint64_t roomCode, uint32_t fish, TDXResultBlock block);
    static void roomVisited(std::function<void(TDXElementList, const TDXDataErrorPtr&)> block);
    static void roomVisitedClean(const std::vector<std::shared_ptr<TDXData5Element>>& elements,
                                 TDXResultBlock block);

    // The name sent with membership operations: the room's name, else its name text's.
    static std::string operatorName(const std::shared_ptr<TDXDataGroup>& room);
};
