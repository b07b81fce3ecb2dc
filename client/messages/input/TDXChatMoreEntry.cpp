#include "client/messages/input/TDXChatMoreEntry.h"

#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/input/TDXVCChatFishSetting.h"
#include "client/shell/TDXViewController.h"

namespace TDXChatMoreEntry {

std::string screenClassFor(const TDXLModeChatMore& entry) {
    switch (entry.eType) {
        case 50:  // pictures, at most nine
        case 51:  // one video
            return "TDXVCPhotoPicker";
        case 52:
            return "TDXVCPlayerPicker";
        case 53:
            return "TDXVCLocation";
        case 58:
            return "TDXVCMissionMap";
        case 102: {
            auto* fish = dynamic_cast<const TDXLModeChatMoreFish*>(&entry);
            return fish && fish->fishType == TDXLModeChatMoreFish::kAddItem
                       ? TDXVCChatFishSetting::kClassName
                       : std::string();
        }
        default:
            return {};
    }
}

bool open(const TDXLModeChatMore& entry, pf::UINavigationController& nav) {
    std::string name = screenClassFor(entry);
    if (name.empty()) return false;
    auto screen = TDXScreenRegistry::create(name);
    if (!screen) return false;
    nav.pushViewController(screen, true);
    return true;
}

}  // namespace TDXChatMoreEntry
