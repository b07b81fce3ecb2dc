#include "client/settings/TDXVCLeftPanelAboutTidemar.h"

#include <any>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/settings/TDXVAlertNewVersion.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kAboutCellId = "about";
constexpr int kTapsToLog = 5;
constexpr uint8_t kChoiceUpgrade = 1;
constexpr uint8_t kChoiceIgnore = 2;

std::shared_ptr<TDXDataCell> aboutRow(const char* title) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->hasSecondVC = true;
    return r;
}

std::string appName(const std::shared_ptr<TDXDataEntityIssuer>& is) {
    return is ? is->nameApp : std::string();
}

bool isOffline() {
    auto app = AppDelegate::shared();
    return app && app->isOffline();
}

void openOutside(const std::string& url) {
    if (!url.empty()) pf::UIApplication::sharedApplication().openURL(url);
}

}  // namespace

std::shared_ptr<TDXVCLeftPanelAboutTidemar> TDXVCLeftPanelAboutTidemar::me() {
    return std::static_pointer_cast<TDXVCLeftPanelAboutTidemar>(sharedController());
}

void TDXVCLeftPanelAboutTidemar::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    navTitle = "关于" + appName(issuer());
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
    auto settings = TDXAppSettings::sharedInstance();
    if (settings && settings->versionStatus == 1) {
        settings->setValueForKey("versionStatus", std::string("2"));
        if (auto item = std::dynamic_pointer_cast<TDXUITabBarItem>(tabBarItem()))
            item->reloadBadge();
    }
}

void TDXVCLeftPanelAboutTidemar::setup() {
    auto table = tableViewRoot();
    table->setTableFooterView(tableFooterView());
    table->setTableHeaderView(tableHeaderView());
}

void TDXVCLeftPanelAboutTidemar::setupData() {
    const bool inhouse = TDXThemeConfig::sharedInstance().isInhouse();
    rows = {aboutRow(kRowWelcome)};
    if (inhouse) rows.push_back(aboutRow(kRowVersion));
    rows.push_back(aboutRow(kRowRate));
    rows.push_back(aboutRow(kRowFeedback));
    tableViewRoot()->reloadData();
    if (inhouse) setupEng();
}

void TDXVCLeftPanelAboutTidemar::cleanSelf() {
    if (hadCleaned()) return;
    if (featureWindow) {
        featureWindow->delegate.reset();
        featureWindow.reset();
    }
    TDXVCLeftPanelRoot::cleanSelf();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelAboutTidemar::tableHeaderView() {
    const double w = TDXBundle::mainScreenBounds().width;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 170}});
    v->setBackgroundColor(view()->backgroundColor());
    std::weak_ptr<TDXVCLeftPanelAboutTidemar> weak = me();

    auto icon = std::make_shared<pf::UIButton>(pf::CGRect{{w / 2 - 29, 20}, {59, 59}});
    icon->layer().cornerRadius = 5;
    icon->layer().masksToBounds = true;
    if (auto img = imageWithFileNameIssuer("ic_icon"))
        icon->setBackgroundImage(img, pf::UIControlStateNormal);
    else  // an edition without its icon still shows where the tap goes
        icon->setBackgroundColor(theme.color_Btn_Orange());
    icon->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->friendLike();
    });
    v->addSubview(icon);
    icon_ = icon;

    auto line = std::make_shared<pf::UILabel>(pf::CGRect{{0, 20 + 59 + 15}, {w, 18}});
    line->setText(theme.versionStr() + "." + theme.versionBuild());
    line->setTextColor(colorWithARGBString("#9a9a9a"));
    line->setFont(pf::UIFont::fontWithName("Arial-BoldMT", 15)
                      .value_or(pf::UIFont::boldSystemFontOfSize(15)));
    line->setTextAlignment(pf::NSTextAlignment::Center);
    line->setBackgroundColor(pf::UIColor::clearColor());
    line->setUserInteractionEnabled(true);
    auto taps = std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->actionToLog();
    });
    taps->numberOfTapsRequired = kTapsToLog;
    line->addGestureRecognizer(taps);
    v->addSubview(line);
    versionLine_ = line;
    return v;
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelAboutTidemar::tableFooterView() {
    const double w = TDXBundle::mainScreenBounds().width;
    const double bars = pf::UIScreen::mainScreen().scale() > 2 ? 138 : 129;
    const double h = std::max(150.0, std::floor(view()->bounds().size.height - bars - 150 - 100));
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, h}});
    v->setBackgroundColor(view()->backgroundColor());
    std::weak_ptr<TDXVCLeftPanelAboutTidemar> weak = me();
    const std::string name = appName(issuer());

    auto link = std::make_shared<pf::UIButton>(pf::CGRect{{12, h - 75}, {w - 24, 20}});
    link->setTitle(name + "软件许可及服务协议", pf::UIControlStateNormal);
    link->setTitleColor(colorWithARGBString("#1fa4ff"), pf::UIControlStateNormal);
    link->titleLabel()->setFont(TDXThemeConfig::sharedInstance().font_NavItem());
    link->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->readAboutTidemar();
    });
    v->addSubview(link);

    const std::string notice[] = {name + " 版权所有", "Copyright © All Rights Reserved"};
    for (int i = 0; i < 2; ++i) {
        auto l = std::make_shared<pf::UILabel>(pf::CGRect{{0, h - 48 + 16.0 * i}, {w, 16}});
        l->setTextColor(colorWithARGBString("#a5a8ac"));
        l->setBackgroundColor(pf::UIColor::clearColor());
        l->setFont(pf::UIFont::systemFontOfSize(9));
        l->setTextAlignment(pf::NSTextAlignment::Center);
        l->setText(notice[i]);
        v->addSubview(l);
    }
    return v;
}

void TDXVCLeftPanelAboutTidemar::setupEng() {
    std::weak_ptr<TDXVCLeftPanelAboutTidemar> weak = me();
    TDXLAPIPublic::getNewVersionWithSystem(
        TDXThemeConfig::sharedInstance().versionClient(),
        [weak](std::shared_ptr<TDXDataVersion> v, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !v || !e || !e->succeed()) return;
            if (v->versionNow <= TDXThemeConfig::sharedInstance().versionNum()) return;
            s->strVersion = v->versionNew();
            s->updateUI();
        });
}

void TDXVCLeftPanelAboutTidemar::updateUI() {
    tableViewRoot()->reloadData();
}

void TDXVCLeftPanelAboutTidemar::checkNewVersion() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelAboutTidemar> weak = me();
    TDXLAPIPublic::getNewVersionWithSystem(
        TDXThemeConfig::sharedInstance().versionClient(),
        [weak](std::shared_ptr<TDXDataVersion> v, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (!v || v->versionNow <= TDXThemeConfig::sharedInstance().versionNum() || isOffline())
                return;
            auto prompt = TDXVAlertNewVersion::initWithDesc(*v, false);
            prompt->actionResult([weak](const std::any& result) {
                const auto* r = std::any_cast<TDXVAlertNewVersion::Result>(&result);
                auto s = weak.lock();
                if (r && s && !s->hadCleaned()) s->versionChosen(r->first);
            });
            TDXAlertView::alertWithView(prompt, [](int64_t, bool) {});
            TDXAlertView::touchDismiss(true);
        });
}

void TDXVCLeftPanelAboutTidemar::versionChosen(uint8_t choice) {
    if (choice == kChoiceIgnore) {
        if (auto settings = TDXAppSettings::sharedInstance())
            settings->setValueForKey("isVersionIgnore", true);
        TDXAlertView::dismiss();
    } else if (choice == kChoiceUpgrade) {
        auto is = issuer();
        // Only a secure address goes out, as from the message tab's prompt.
        UIHelper::openDownloadAddress(TDXThemeConfig::sharedInstance().isInhouse()
                                          ? (is ? is->urlDownload : std::string())
                                          : TDXBuildSettings::shared().appStorePage);
    }
}

void TDXVCLeftPanelAboutTidemar::readAboutTidemar() {
    auto web = std::make_shared<TDXVCWeb>();
    auto is = issuer();
    web->setWebUrl(is ? is->urlLaw : std::string());
    auto nav = TDXNavigationController::withRoot(web);
    presentViewController(nav, true, nullptr);
}

void TDXVCLeftPanelAboutTidemar::friendLike() {
    if (auto* nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create("TDXVCLeftPanelFriendLink"), true);
}

void TDXVCLeftPanelAboutTidemar::actionToLog() {
    if (auto* nav = navigationController())
        nav->pushViewController(TDXScreenRegistry::create("TDXVCException"), true);
}

void TDXVCLeftPanelAboutTidemar::featureWindowDidClosed(TDXVFeatureWindow& window) {
    if (featureWindow) {
        featureWindow->resignKeyWindow();
        featureWindow->removeFromSuperview();
        featureWindow->delegate.reset();
        featureWindow.reset();
    }
    window.resignKeyWindow();
    window.removeFromSuperview();
}

int64_t TDXVCLeftPanelAboutTidemar::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

pf::CGFloat TDXVCLeftPanelAboutTidemar::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelAboutTidemar::cellForRow(pf::UITableView& tv,
                                                                            pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(kAboutCellId));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kAboutCellId);
    const double w = TDXBundle::mainScreenBounds().width;
    cell->setFrame(pf::CGRect{{0, 0}, {w, heightForRow(tv, ip)}});
    cell->setHideLeftIcon(true);
    cell->setWidthRightLabDesc(w / 2);
    const auto& r = rows[static_cast<size_t>(ip.row)];
    auto& theme = TDXThemeConfig::sharedInstance();
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    auto desc = cell->labRightDesc();
    if (r->title == kRowVersion) {
        desc->setText(strVersion.empty() ? std::string(kLatest) : "NEW（" + strVersion + "）");
        desc->setTextColor(strVersion.empty() ? theme.color_Content() : theme.color_Badge());
    } else {
        desc->setText("");
        desc->setTextColor(theme.color_Content());
    }
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(rows.size()) ? 0.5 : 0);
    cell->btnRight();
    return cell;
}

void TDXVCLeftPanelAboutTidemar::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const std::string title = rows[static_cast<size_t>(ip.row)]->title;
    auto is = issuer();
    if (title == kRowWelcome) {
        featureWindow = TDXVFeatureWindow::feature();
        featureWindow->delegate = std::static_pointer_cast<TDXVFeatureWindowDelegate>(me());
        featureWindow->makeKeyAndVisible();
    } else if (title == kRowRate) {
        if (!TDXThemeConfig::sharedInstance().isInhouse() && is && is->isTidemar())
            UIHelper::openDownloadAddress(TDXBuildSettings::shared().appStorePage);
    } else if (title == kRowVersion) {
        checkNewVersion();
    } else if (title == kRowFeedback) {
        if (is && is->isTidemar() && !is->hideFamily) {
            auto app = AppDelegate::shared();
            auto acc = app ? app->loginAccount() : nullptr;
            auto chat = TDXScreenRegistry::create("TDXVCChat");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(chat))
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                    std::map<std::string, std::any>{{"receiverCode", acc ? acc->familyCode : 0}});
            UIHelper::pushToMessageController(chat);
        } else if (is && !is->phoneService.empty()) {
            const std::string phone = is->phoneService;
            TDXAlertView::alertWithTitle(std::string("亲，遇到问题了，打电话给客服吧？"), phone,
                                         std::nullopt, [phone](int64_t, bool isCancel) {
                                             if (isCancel) return;
                                             openOutside("tel://" + phone);
                                             TDXAlertView::dismiss();
                                         });
        }
    } else if (auto* nav = navigationController()) {
        nav->pushViewController(TDXScreenRegistry::create("TDXVCLeftPanelOpinion"), true);
    }
}
