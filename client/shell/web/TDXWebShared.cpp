#include "client/shell/web/TDXWebShared.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "platform/web/UIWebView.h"

namespace TDXWebShared {

std::string portalBase() {
    const auto& bs = TDXBuildSettings::shared();
    auto acc = TDXClientEnv::loginAccount();
    return acc && acc->accountMode != 0 ? bs.portalServerTest : bs.portalServerProduction;
}

std::string bridgeOrigin() {
    std::string origin = pf::UIWebView::originOf(portalBase());
    return origin.starts_with("https://") ? origin : std::string();
}

std::shared_ptr<TDXDataEntityIssuer> issuer() {
    if (auto app = AppDelegate::shared())
        if (auto acc = app->loginAccount(); acc && acc->issuer) return acc->issuer;
    return TDXThemeConfig::sharedInstance().issuer();
}

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}
double screenHeight() {
    return TDXBundle::mainScreenBounds().height;
}

}  // namespace TDXWebShared
