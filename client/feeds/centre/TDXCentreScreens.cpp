#include "client/feeds/centre/TDXCentreScreens.h"

#include "client/feeds/centre/TDXVCCenter.h"
#include "client/feeds/centre/TDXVCCenterPolice.h"
#include "client/feeds/centre/TDXVCWardrobe.h"
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"

namespace TDXCentreScreens {

namespace {

constexpr const char* kCentreTitle = "个人中心";
constexpr const char* kPoliceTitle = "警务中心";

void openCentre(TDXViewController& from) {
    auto centre = TDXScreenRegistry::create(TDXVCCenter::kClassName);
    if (auto* base = dynamic_cast<TDXViewController*>(centre.get())) base->navTitle = kCentreTitle;
    if (auto* nav = from.navigationController()) nav->pushViewController(centre, true);
}

void openPolice(TDXViewController& from) {
    auto police = TDXScreenRegistry::create(TDXVCCenterPolice::kClassName);
    if (auto* base = dynamic_cast<TDXViewController*>(police.get())) base->navTitle = kPoliceTitle;
    if (auto* nav = from.navigationController()) nav->pushViewController(police, true);
}

}  // namespace

void registerScreens() {
    TDXVCZoneBarbFeed::registerScreens();
    TDXVCCenter::registerScreens();
    TDXVCWardrobe::registerScreens();
    TDXVCCenterPolice::registerScreens();
    // The me tab and the centre tab's grid name the personal centre as one of their entries.
    for (const char* grid : {"TDXVCOwn", "TDXVCGirdQuit", "TDXVCZoneLive"})
        TDXStandInEntries::add(grid, {kCentreTitle, "ic_branch_center", openCentre, nullptr});
    for (const char* grid : {"TDXVCGirdQuit", "TDXVCZoneLive"})
        TDXStandInEntries::add(grid, {kPoliceTitle, "ic_branch_police", openPolice, nullptr});
}

}  // namespace TDXCentreScreens
