// What a "Notification_Player_Changed" asks of a friend list, read by the type of its object:
// the profile page posts a dictionary ("code" with "noteName", "black" or "delete"), the own
// profile editors post the account code as a number. A friend is removed only when "delete" is
// true and a note name is set only when "noteName" is a string; anything else only reloads.
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "platform/base/notification.h"

struct TDXPlayerChanged {
    static constexpr const char* kName = "Notification_Player_Changed";
    enum Action { kReload, kDelete, kNoteName };

    Action action = kReload;
    uint64_t code = 0;
    std::string noteName;

    static TDXPlayerChanged read(const std::any& object);
    // The object under the notification's "object" key.
    static TDXPlayerChanged read(const pf::Notification& n);
};
