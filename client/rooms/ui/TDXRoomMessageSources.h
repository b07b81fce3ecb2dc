// Connects the message tab's room questions (its search cache, the group chat started from the
// add menu, the conversation cells, the notices and the application screen) to the room
// command class. Installed once at start, before the first screen opens.
#pragma once

#include <cstdint>
#include <optional>

class TDXDataMsg;

namespace TDXRoomMessageSources {

void install();
// The room of a room notice and, for an invitation, who sent it; nothing for other notices.
struct NoticeRoom {
    uint64_t room = 0;
    uint64_t invitor = 0;
    uint64_t player = 0;
};
std::optional<NoticeRoom> noticeRoom(const TDXDataMsg& msg);

}  // namespace TDXRoomMessageSources
