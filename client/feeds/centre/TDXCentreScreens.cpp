#include "client/feeds/centre/TDXCentreScreens.h"

#include "client/feeds/centre/TDXVCCenter.h"
#include "client/feeds/centre/TDXVCWardrobe.h"
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"

namespace TDXCentreScreens {

namespace {

constexpr const char* kCentreTitle = "个人中心";

void openCentre(TDXViewController& from) {
    auto centre = TDXScreenRegistry::create(TDXVCCenter::kClassName);
    if (auto* base = dynamic_cast<TDXViewController*>(centre.get())) base->navTitle = kCentreTitle;
    if (auto* nav = from.navigationController()) nav->pushViewController(centre, true);
}

}  // namespace

void registerScreens() {
    TDXVCZoneBarbFeed::registerScreens();
    TDXVCCenter::registerScreens();
    TDXVCWardrobe::registerScreens();
    // The me tab and the centre tab's grid name the personal centre as one of their entries.
    for (const char* grid : {"TDXVCOwn", "TDXVCGirdQuit", "TDXVCZoneLive"})
        TDXStandInEntries::add(grid, {kCentreTitle, "ic_branch_center", openCentre, nullptr});
}

}  // namespace TDXCentreScreens
