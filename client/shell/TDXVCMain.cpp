#include "client/shell/TDXVCMain.h"

#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/tabbar/TDXLModeTab.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

bool testMode() {
    return TDXThemeConfig::sharedInstance().runingMode() == 0;
}

std::shared_ptr<TDXDataEntityIssuer> accountIssuer() {
    auto app = AppDelegate::shared();
    auto acc = app ? app->loginAccount() : nullptr;
    return acc ? acc->issuer : nullptr;
}

}  // namespace

TDXPushRecords& TDXVCMain::pushRecords() {
    static TDXPushRecords r;
    return r;
}

std::function<void()>& TDXVCMain::startStepDetector() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& TDXVCMain::stopStepDetector() {
    static std::function<void()> f;
    return f;
}

std::function<void()>& TDXVCMain::cleanFaceBoards() {
    static std::function<void()> f;
    return f;
}

TDXVCMain::TDXVCMain() = default;

TDXVCMain::~TDXVCMain() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

std::string TDXVCMain::centerClassName(bool hasIssuer, uint8_t centerType, bool isCenterLive) {
    if (hasIssuer && centerType == 3) return "TDXVCWeb";
    if (hasIssuer && centerType == 4) return "TDXVCHot";
    return isCenterLive ? "TDXVCZoneLive" : "TDXVCGirdQuit";
}

void TDXVCMain::applyDataClean() {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings) return;
    uint32_t plist = static_cast<uint32_t>(TDXBundle::infoInteger("TidemarDataClean"));
    if (plist == settings->dataClean) return;
    settings->setValueForKey("dataClean", std::to_string(static_cast<int32_t>(plist)));
    TDXLModeTab tabs;
    if (!tabs.fileNameConfig_Full().empty())
        FileHelper::deleteFileAtPath(tabs.fileNameConfig_Full());
    if (!settings->configPath_Full().empty())
        FileHelper::deleteFileAtPath(pathJoin(settings->configPath_Full(), "Branch_config.txt"));
    if (auto exp = FileHelper::getModeWithChatExpType(1); exp && !exp->configPath_Full().empty())
        FileHelper::deleteFileAtPath(exp->configPath_Full());
    FileHelper::checkExpressionData();
}

void TDXVCMain::viewDidLoad() {
    UITabBarController::viewDidLoad();
    applyDataClean();
    if (startStepDetector()) startStepDetector()();
    TDXLAPI::engineAckFire([](const TDXDataErrorPtr& e) {
        if (!testMode()) return;
        TDXHUD::showWithText(e->succeed() ? std::string("强制触发了一次心跳包") : e->errDesc());
    });

    auto issuer = accountIssuer();
    auto& theme = TDXThemeConfig::sharedInstance();
    bool live = theme.isCenterLive();
    std::string center = centerClassName(issuer != nullptr, issuer ? issuer->centerType : 0, live);
    const std::string roots[5] = {"TDXVCMessage", "TDXVCZoneWork", center, "TDXVCOcean",
                                  "TDXVCOwn"};
    auto list = TDXLModeTab::getTabSimple();
    std::vector<std::shared_ptr<UIViewController>> navs;
    for (size_t i = 0; i < 5; ++i) {
        auto screen = TDXScreenRegistry::create(roots[i]);
        if (i == 2 && center == "TDXVCWeb") {
            if (auto* base = dynamic_cast<TDXViewController*>(screen.get())) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                (*base->mDicParam)["webUrl"] = issuer->urlCenter;
            }
        }
        auto mode = i < list.size() ? list[i] : std::make_shared<TDXLModeTab>();
        if (issuer) {
            const std::string* replace = i == 0   ? &issuer->nameMsg
                                         : i == 1 ? &issuer->nameWork
                                         : i == 3 ? &issuer->nameOcean
                                                  : nullptr;
            if (replace && !replace->empty()) mode->titleReplace = *replace;
        }
        if (i == 2) {
            if (center == "TDXVCZoneLive") mode->titleReplace = std::string();
            if (live) {
                mode->iconNameNor = "ic_navb_clive_nor";
                mode->iconNameSel = "ic_navb_clive_sel";
            }
        }
        auto item = std::make_shared<TDXUITabBarItem>();
        item->isDot = true;
        item->mode = mode;
        item->setIndex(static_cast<int64_t>(i));
        screen->setTabBarItem(item);
        auto nav = TDXNavigationController::withRoot(screen);
        nav->setTabBarItem(item);
        navs.push_back(nav);
    }
    setViewControllers(navs);
    tabBar().barTintColor = theme.color_Bg_Nav();
    tabBar().backgroundImage =
        TDXImageDraw::imageWithColor(theme.color_Bg_Nav(), CGRect(0, 0, 1, 1));
    tabBar().translucent = true;
    setSelectedIndex(live ? 2 : 0);
    delegate = std::static_pointer_cast<TDXVCMain>(sharedController());
    if (auto app = AppDelegate::shared()) app->setIsOffline(false);

    auto& nc = NotificationCenter::defaultCenter();
    std::weak_ptr<TDXVCMain> weak = std::static_pointer_cast<TDXVCMain>(sharedController());
    nc.addObserver(
        "UIApplicationWillChangeStatusBarFrameNotification", nullptr, [](const Notification&) {},
        this);
    nc.addObserver(
        "Notification_MSG", nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock()) s->handleMessageSelf(n);
        },
        this);
    nc.addObserver(
        "Notification_Engine", nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock()) s->handleMessageEngine(n);
        },
        this);
    setupReddot();
}

void TDXVCMain::viewDidAppear(bool animated) {
    UITabBarController::viewDidAppear(animated);
    for (auto& sub : tabBar().subviews())
        if (dynamic_cast<UIImageView*>(sub.get()) && sub->frame().size.height <= 1)
            sub->setHidden(true);
}

TDXUITabBarItem* TDXVCMain::tabItemAt(size_t index) const {
    const auto& vcs = viewControllers();
    if (index >= vcs.size()) return nullptr;
    return dynamic_cast<TDXUITabBarItem*>(vcs[index]->tabBarItem().get());
}

void TDXVCMain::lightTab(size_t index, const std::vector<uint32_t>& keys) {
    std::vector<std::shared_ptr<TDXKeyValue>> list;
    for (uint32_t k : keys) {
        auto kv = TDXData::init<TDXKeyValue>();
        kv->aKey = k;
        kv->valueType = 4;
        list.push_back(kv);
    }
    std::weak_ptr<TDXVCMain> weak = std::static_pointer_cast<TDXVCMain>(sharedController());
    TDXLAPIPublic::getPublicSetting(
        list, 1, 4, [weak, index](TDXList<TDXKeyValue> answer, const TDXDataErrorPtr&) {
            auto self = weak.lock();
            if (!self || self->cleaned_ || !answer) return;
            bool any = false;
            for (auto& kv : *answer) any |= kv && kv->lValue != 0;
            if (!any) return;
            if (auto* item = self->tabItemAt(index)) {
                item->hasNew = true;
                item->updateBadge();
            }
        });
}

void TDXVCMain::gamesHubCount() {
    std::weak_ptr<TDXVCMain> weak = std::static_pointer_cast<TDXVCMain>(sharedController());
    TDXLAPIMsg::msgRecordCircleRelatedMsg(
        0, 2, [weak](uint32_t first, uint64_t, const TDXDataErrorPtr&) {
            TDXLAPIMsg::msgRecordCircleRelatedMsg(
                1, 2, [weak, first](uint32_t second, uint64_t, const TDXDataErrorPtr&) {
                    auto self = weak.lock();
                    if (!self || self->cleaned_) return;
                    if (auto* item = self->tabItemAt(3)) {
                        item->badgeCount = first + second;
                        item->updateBadge();
                    }
                });
        });
}

void TDXVCMain::setupReddot() {
    lightTab(1, {8216});
    lightTab(1, {8217});
    lightTab(1, {8219, 8220});
    lightTab(4, {8229, 8233});
    std::weak_ptr<TDXVCMain> weak = std::static_pointer_cast<TDXVCMain>(sharedController());
    TDXLAPIMsg::msgRecordCircleRelatedMsg(2, 2,
                                          [weak](uint32_t count, uint64_t, const TDXDataErrorPtr&) {
                                              auto self = weak.lock();
                                              if (!self || self->cleaned_) return;
                                              if (auto* item = self->tabItemAt(1)) {
                                                  item->badgeCount = count;
                                                  item->updateBadge();
                                              }
                                          });
    gamesHubCount();
}

void TDXVCMain::cleanSelf() {
    if (cleaned_) return;
    cleaned_ = true;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (stopStepDetector()) stopStepDetector()();
    for (auto& child : viewControllers()) {
        auto* nav = dynamic_cast<UINavigationController*>(child.get());
        if (!nav) continue;
        for (auto& vc : nav->viewControllers())
            if (vc->isViewLoaded()) ::cleanSelf(*vc);
        nav->setViewControllers({}, false);
    }
    TDXAppSettings::dispose();
    if (cleanFaceBoards()) cleanFaceBoards()();
}

void TDXVCMain::didSelectViewController(UITabBarController&, UIViewController& vc) {
    postNotification("Notification_TabChanged", vc.tabBarItem());
}

void TDXVCMain::handleMessageEngine(const Notification& n) {
    if (auto* tlv = notificationObject<std::shared_ptr<TDXTLV>>(n); tlv && *tlv)
        handleMessages(*tlv);
}

void TDXVCMain::handleMessageSelf(const Notification& n) {
    if (auto* tlv = notificationObject<std::shared_ptr<TDXTLV>>(n); tlv && *tlv)
        handleMessages(*tlv);
}
