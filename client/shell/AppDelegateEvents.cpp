// Going offline, background and foreground, push settings, shortcuts, other apps' answers,
// network changes and the drawer requests.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPI.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/SmudgyWindow.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

using namespace pf;

void AppDelegate::handleOffline(const std::optional<std::string>& text) {
    if (isOffline()) return;
    setIsOffline(true);
    std::string message = "您的账号" + text.value_or("已过期") + "，请重新登录。";
    TDXLAPI::cmdMonitor(message);
    if (window_) window_->endEditing(true);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    TDXAlertView::alertWithTitle(
        message,
        std::vector<std::string>{TDXBundle::localizedString("actReLogin", "Localizable_Login")},
        [weak](int64_t, bool) {
            TDXAlertView::dismiss();
            TDXHUD::showWithType(3, std::string("重新登录"));
            auto done = [weak] {
                TDXHUD::dismiss();
                if (auto s = weak.lock()) s->changeRootToVc(1);
            };
            logoutThen(done);
        });
}

void AppDelegate::applicationWillResignActive(UIApplication&) {
    pushEnable(true);
    TDXLAPI::engineEnterBackground();
    postNotification("Notification_AppActive_Changed",
                     std::map<std::string, int>{{"isEnterBack", 1}});
}

void AppDelegate::applicationDidBecomeActive(UIApplication&) {
    pushEnable(false);
    TDXLAPI::engineEnterForeground();
    postNotification("Notification_AppActive_Changed",
                     std::map<std::string, int>{{"isEnterBack", 0}});
}

void AppDelegate::pushEnable(bool leavingForeground) {
    if (!deviceToken || isOffline()) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    bool inhouse = theme.isInhouse();
    bool release = theme.runingMode() != 0;
    uint8_t device = inhouse ? (release ? 1 : 0) : (release ? 3 : 2);
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(0);
    uint8_t enabled = leavingForeground && remoteType() != 0 ? 1 : 0;
    // The token itself is not written anywhere.
    std::printf("设置推送参数:isEnabled=%d pushDevice=%d\n", enabled, device);
    auto acc = loginAccount_;
    uint8_t sound = acc && acc->enableNight ? 2 : 1;
    uint8_t detail = acc ? acc->enableMsgDetail : 0;
    TDXLAPI::engineSetPush(*deviceToken, enabled, device, sound, detail, theme.identifier());
}

void AppDelegate::registerRemote() {
    // The desktop has no push service: registration asks nothing and no token arrives unless
    // the platform delivers one.
}

void AppDelegate::didRegisterForRemoteNotifications(const std::vector<uint8_t>& token) {
    deviceToken = token;
    std::printf("deviceToken received\n");
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const std::string& error) {
    std::printf("Failed to get token, error: %s\n", error.c_str());
}

void AppDelegate::didReceiveRemoteNotification() {
    UIApplication::sharedApplication().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationRemoteDeel() {
    dicRemoteOptions.reset();
}

void AppDelegate::registerShortcut() {
    std::string zone;
    if (auto issuer = TDXThemeConfig::sharedInstance().issuer())
        zone = issuer->issuerNameZoneFriend;
    shortcutItems_ = {
        {"TDXVCScan", "扫描二维码", "", "ic_radio_blue_sel"},
        {"TDXVCSelectPlayer", "发起聊天", "", "ic_radio_blue_sel"},
        {"TDXVCCirclePublish", zone, "说说你的心情", "ic_radio_blue_sel"},
    };
}

void AppDelegate::performActionForShortcutItem(const TDXShortcutItem& item,
                                               std::function<void(bool)> completion) {
    shortCutItem = item;
    applicationShortCutClicked();
    if (completion) completion(true);
}

namespace {
void resetToRoot(UINavigationController& nav, bool clean) {
    auto stack = nav.viewControllers();
    if (stack.empty()) return;
    if (clean)
        for (size_t i = 1; i < stack.size(); ++i) ::cleanSelf(*stack[i]);
    nav.setViewControllers({stack.front()}, false);
}
}  // namespace

void AppDelegate::applicationShortCutClicked() {
    auto main = vcMain.lock();
    if (main && shortCutItem) {
        auto screen = TDXScreenRegistry::create(shortCutItem->type);
        auto* nav = dynamic_cast<UINavigationController*>(main->selectedViewController().get());
        std::string zone;
        auto acc = loginAccount_;
        if (acc && acc->issuer) zone = acc->issuer->issuerNameZoneFriend;
        const std::string& title = shortCutItem->title;
        if (nav && !zone.empty() && title == zone) {
            if (main->selectedIndex() != 1) {
                resetToRoot(*nav, true);
                main->setSelectedIndex(1);
                nav = dynamic_cast<UINavigationController*>(main->selectedViewController().get());
            }
            if (nav && !nav->viewControllers().empty())
                nav->setViewControllers({nav->viewControllers().front(), screen}, false);
        } else if (nav && (title == "录制小视屏" || title == "扫描二维码" || title == "发起聊天")) {
            if (title == "发起聊天") {
                if (auto* base = dynamic_cast<TDXViewController*>(screen.get())) {
                    base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                    (*base->mDicParam)["isMulti"] = true;
                    // The picker's codes answer; the message feature starts the chat.
                    (*base->mDicParam)["operation"] =
                        std::function<void(const std::vector<uint64_t>&, bool)>(
                            [](const std::vector<uint64_t>& players, bool cancelled) {
                                if (!cancelled && startChatHandler()) startChatHandler()(players);
                            });
                }
            }
            resetToRoot(*nav, true);
            nav->setViewControllers({nav->viewControllers().front(), screen}, false);
        }
    }
    shortCutItem.reset();
}

bool AppDelegate::openURL(UIApplication&, const std::string& url) {
    // No sharing kit takes the address here.
    std::printf("url %s isSuc %d\n", url.c_str(), 0);
    return false;
}

void AppDelegate::onResp(int errCode, int type) {
    std::map<std::string, std::any> info;
    info["result"] = errCode == 0 ? 1 : 0;
    info["errDesc"] = std::string(errCode == 0 ? "" : errCode == -2 ? "已取消分享" : "分享失败");
    info["type"] = type;
    postNotification("Notification_WechatSharedChanged", info);
}

void AppDelegate::reachabilityChanged(uint8_t status) {
    if (status == lastStatus_) return;
    lastStatus_ = status;
    postNotification("Notification_Network_Changed", 2);
    TDXClientEnv::setNetworkStatus(status);
    TDXLAPI::EngineSetNetType(networkStatus());
    TDXLAPI::cmdMonitor("网络发生变化:" + std::to_string(networkStatus()));
}

void AppDelegate::adjustDrawer() {
    if (auto d = vcLeftPanel.lock()) d->adjustDrawer();
}
void AppDelegate::showLeftDrawer(bool animated) {
    if (auto d = vcLeftPanel.lock()) d->toggleDrawer(1, animated);
}
void AppDelegate::showLeftDrawerOffsetX(double x) {
    if (auto d = vcLeftPanel.lock()) d->toggleDrawerToContentX(1, x);
}
void AppDelegate::closeLeftDrawerWithSideWithanimated(bool animated) {
    if (auto d = vcLeftPanel.lock()) d->closeDrawer(1, animated);
}
void AppDelegate::toggleRightDrawer(bool animated) {
    if (auto d = vcLeftPanel.lock()) d->toggleDrawer(2, animated);
}
void AppDelegate::closeRightDrawerWithSideWithanimated(bool animated) {
    if (auto d = vcLeftPanel.lock()) d->closeDrawer(2, animated);
}
