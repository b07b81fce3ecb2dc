#include "client/feeds/zone/TDXVCZoneFriend.h"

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
