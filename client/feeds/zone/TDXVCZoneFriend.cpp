#include "client/feeds/zone/TDXVCZoneFriend.h"

#include "client/feeds/zone/TDXVZoneFriendCell.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"

TDXVCZoneFriend::TDXVCZoneFriend() {
    zoneType = TDXDataMsgCircle::kZoneFriend;
}

void TDXVCZoneFriend::registerScreens() {
    auto make = [] {
        auto z = std::make_shared<TDXVCZoneFriend>();
        if (auto issuer = TDXThemeConfig::sharedInstance().issuer();
            issuer && !issuer->issuerNameZoneFriend.empty())
            z->navTitle = issuer->issuerNameZoneFriend;
        return z;
    };
    TDXScreenRegistry::registerClass(kClassName, make);
    if (!TDXScreenRegistry::isRegistered(kTabRootName))
        TDXScreenRegistry::registerClass(kTabRootName, make);
}

void TDXVCZoneFriend::viewDidLoad() {
    // The base set-up reads the zone type (notifications, red dot, first page).
    zoneType = TDXDataMsgCircle::kZoneFriend;
    TDXVCZone::viewDidLoad();
}

std::shared_ptr<TDXVZoneCell> TDXVCZoneFriend::getZoneCell(const TDXCircle&) {
    auto tv = tableView.lock();
    auto cell = tv ? tv->dequeue<TDXVZoneFriendCell>(TDXVZoneCell::kCellIdentifier) : nullptr;
    if (!cell) {
        cell = TDXVZoneCell::initWithStyle<TDXVZoneFriendCell>(pf::UITableViewCellStyle::Default,
                                                               TDXVZoneCell::kCellIdentifier);
        if (auto* nav = navigationController())
            cell->dropSuperVC =
                std::static_pointer_cast<pf::UINavigationController>(nav->sharedController());
    }
    return cell;
}

double TDXVCZoneFriend::getZoneCellHeight(const TDXCircle& post) {
    return TDXVZoneFriendCell::getCellHeight(post);
}
