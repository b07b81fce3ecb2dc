// What the chat settings screen shows, worked out from the conversation alone: its sections of
// rows by conversation kind, room type and role, and the tiles of its member strip. Kept apart
// from the screen so the rules read (and are tested) without a view.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/rooms/TDXDataRoom.h"

// Room types the screen treats apart.
enum : uint16_t {
    kChatRoomTypeTask = 7,
    kChatRoomTypeWork = 16,
};

struct TDXChatSettingKind {
    bool isRoom = false;
    uint16_t roomType = 0;
    uint32_t role = 0;
    bool hideZoneFish = false;
    // The chat belongs to a mission whose entity is a company of type 6.
    bool hasPoliceMission = false;
};

// The row titles of each section, in order.
std::vector<std::vector<std::string>> chatSettingSections(const TDXChatSettingKind& kind);

// The text of a notice mode.
std::string chatNoticeText(uint8_t msgNotice);

// One tile of the member strip. Controls are known by their kind, so a member named like a
// control stays a member.
struct TDXMemberTile {
    enum class Kind { Member, Partner, Add, Remove, Back };
    Kind kind = Kind::Member;
    std::shared_ptr<TDXDataRoomMember> member;
    std::shared_ptr<TDXDataPlayer> partner;
    // The name under the picture ("创建群聊" for the add tile of a one-to-one chat).
    std::string label;
};

// The room's members split as the strip needs them.
struct TDXMemberSplit {
    std::shared_ptr<TDXDataRoomMember> own, main;
    std::vector<std::shared_ptr<TDXDataRoomMember>> members;  // not administrators
    std::vector<std::shared_ptr<TDXDataRoomMember>> scope;    // administrators
};
TDXMemberSplit splitMembers(const std::vector<std::shared_ptr<TDXDataRoomMember>>& answer,
                            uint64_t selfCode);

// Distance between tiles for a screen scale.
double memberTileStep(double scale);
// How many member tiles fit beside the control tiles the user gets.
int maxMemberTiles(double width, double scale, bool canInvite, bool isManager);
// The own member, the owner, then administrators and members up to `max`, then the controls.
std::vector<TDXMemberTile> roomMemberTiles(const TDXMemberSplit& split, int max, bool canInvite,
                                           bool isManager);
// The administrators' grid: the administrators, then add (below five) and delete (with any),
// or back alone after them while deleting.
constexpr size_t kRoomMaxAdmins = 5;
std::vector<TDXMemberTile> adminTiles(const std::vector<std::shared_ptr<TDXDataRoomMember>>& admins,
                                      bool deleting);

// The partner and the add tile of a one-to-one chat.
std::vector<TDXMemberTile> partnerTiles(const std::shared_ptr<TDXDataPlayer>& partner);
