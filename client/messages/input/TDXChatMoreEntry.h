// What a chosen more-panel or sticker entry opens: the screen a chat shows for it, reached by
// class name through the screen registry (a stand-in until the feature registers its own).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class TDXLModeChatMore;

namespace TDXChatMoreEntry {

// The screen class for the entry's kind, or empty when the kind opens no screen (the boards the
// input bar shows itself, the collection item, stickers that are sent at once).
std::string screenClassFor(const TDXLModeChatMore& entry);
// Pushes the entry's screen on the navigation controller; false when it opens none.
bool open(const TDXLModeChatMore& entry, pf::UINavigationController& nav);

}  // namespace TDXChatMoreEntry
