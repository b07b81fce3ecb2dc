#include "client/widgets/TDXWidgetSupport.h"

#include "client/foundation/TDXBundle.h"

namespace tdxw {

pf::UIWindow* frontNormalWindow() {
    auto windows = pf::UIApplication::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->windowLevel() == pf::UIWindowLevelNormal) return *it;
    return nullptr;
}

std::string localized(const std::string& key, const std::string& table) {
    return TDXBundle::localizedStringOrEmpty(key, table);
}

}  // namespace tdxw
