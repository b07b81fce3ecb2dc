#include "client/feeds/circle/TDXCirclePages.h"

#include "client/feeds/circle/TDXVCCircleDetail.h"
#include "client/feeds/circle/TDXVCZoneBarb.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIViewController.h"

namespace TDXCirclePages {

void registerScreens() {
    TDXVCZoneBarb::registerScreens();
    TDXVCCircleDetail::registerScreens();
}

void pushNamed(pf::UIViewController& from, const std::string& name,
               std::map<std::string, std::any> params, const std::shared_ptr<TDXData>& data) {
    auto* nav = from.navigationController();
    if (!nav) return;
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        if (data) base->aData = data;
    }
    nav->pushViewController(vc, true);
}

}  // namespace TDXCirclePages
