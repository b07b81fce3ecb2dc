#include "client/widgets/TDXWidgetSupport.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"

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

void setupEditScreen(pf::UIViewController& vc, const std::string& title,
                     std::function<void()> finish) {
    auto item =
        pf::UIBarButtonItem::withImage(imageWithFileName("ic_navi_finish"), std::move(finish));
    item->title = "完成";
    vc.navigationItem().setRightBarButtonItem(item);
    vc.setTitle(title);
    vc.navigationItem().title = title;
    vc.view()->setBackgroundColor(theme().color_Bg_VC());
}

}  // namespace tdxw
