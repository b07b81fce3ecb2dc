#include "client/settings/TDXVCLeftPanelSetting.h"

#include <utility>

#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kRowSafe = "账号安全";
constexpr const char* kRowRemind = "消息提醒";
constexpr const char* kRowPrivacy = "隐私设置";
constexpr const char* kRowGeneral = "通用设置";

std::shared_ptr<TDXDataCell> row(const std::string& title) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->hasSecondVC = true;
    return r;
}

void showFailure(const TDXDataErrorPtr& e) {
    if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
}

// After the log-out command, whatever it answered: the app is offline already.
void toLoginScreen() {
    TDXHUD::dismiss();
    if (auto app = AppDelegate::shared()) app->changeRootToVc(true);
}

}  // namespace

void TDXVCLeftPanelSetting::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    setup();
    setupData();
}

void TDXVCLeftPanelSetting::viewDidAppear(bool animated) {
    TDXVCLeftPanelRoot::viewDidAppear(animated);
    if (tableViewRoot()) tableViewRoot()->reloadData();
}

void TDXVCLeftPanelSetting::setup() {
    navTitle = "设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    tableViewRoot()->setTableFooterView(customFooterView());
}

std::string TDXVCLeftPanelSetting::aboutTitle() const {
    auto iss = issuer();
    return "关于" + (iss ? iss->nameApp : std::string());
}

void TDXVCLeftPanelSetting::setupData() {
    mDataInfo = {{row(kRowSafe)},
                 {row(kRowRemind), row(kRowPrivacy), row(kRowGeneral)},
                 {row(aboutTitle())}};
    tableViewRoot()->reloadData();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelSetting::customFooterView() {
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 85}});
    v->setBackgroundColor(pf::UIColor::clearColor());
    auto b = std::make_shared<pf::UIButton>(pf::CGRect{{15, 20}, {w - 30, 40}});
    b->titleLabel()->setFont(TDXThemeConfig::sharedInstance().font_Chat_Title());
    customStyle(*b, "ffffff", 3);
    b->setTitle("退出登录", pf::UIControlStateNormal);
    b->setTitleColor(colorWithARGBString("#ff3a3a"), pf::UIControlStateNormal);
    std::weak_ptr<TDXVCLeftPanelSetting> weak =
        std::static_pointer_cast<TDXVCLeftPanelSetting>(sharedController());
    b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->loginOut();
    });
    v->addSubview(b);
    logoutButton_ = b;
    return v;
}

void TDXVCLeftPanelSetting::loginOut() {
    auto content = TDXAlertView::viewForAlertRemain("确定要退出登录吗?");
    auto* box = dynamic_cast<pf::UIButton*>(content->viewWithTag(TDXAlertView::kRemainCheckTag));
    if (box) box->setTitle("清除所有数据", pf::UIControlStateNormal);
    std::weak_ptr<pf::UIView> weakContent = content;
    TDXAlertView::alertWithView(content, std::nullopt, [weakContent](int64_t, bool isCancel) {
        if (isCancel) return;
        // Read the box before the alert lets go of its content.
        auto c = weakContent.lock();
        auto* check = c ? dynamic_cast<pf::UIButton*>(c->viewWithTag(TDXAlertView::kRemainCheckTag))
                        : nullptr;
        const bool clearAll = check && check->isSelected();
        TDXAlertView::dismiss();
        if (clearAll) {
            TDXLAPIPublic::cleanCacheInSetting(showFailure);
            TDXLAPIPublic::cleanMsgInSetting(showFailure);
        }
        auto logout = [] {
            TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在退出登录..."));
            TDXLAPILogin::logout([] { toLoginScreen(); },
                                 [](const std::string&) { toLoginScreen(); });
        };
        // The saved login list is for the login screen only; it never goes to the log.
        TDXLAPILogin::accountGetLoginLists(
            [logout](const std::vector<std::shared_ptr<TDXDataAccount>>& list) {
                auto app = AppDelegate::shared();
                if (app && !list.empty())
                    app->mArrAccountLists =
                        std::make_shared<std::vector<std::shared_ptr<TDXDataAccount>>>(list);
                logout();
            },
            [logout](const std::string&) { logout(); });
    });
}

int64_t TDXVCLeftPanelSetting::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(mDataInfo.size());
}

int64_t TDXVCLeftPanelSetting::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(mDataInfo[static_cast<size_t>(section)].size());
}

pf::CGFloat TDXVCLeftPanelSetting::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelSetting::cellForRow(pf::UITableView& tv,
                                                                       pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(
        tv.dequeueReusableCell("cellIdentifier"));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->labRightDesc()->setHidden(true);
        cell->setHideLeftIcon(true);
        cell->btnRight();
    }
    const auto& sec = mDataInfo[static_cast<size_t>(ip.section)];
    const auto& r = sec[static_cast<size_t>(ip.row)];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    auto settings = TDXAppSettings::sharedInstance();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto mark = cell->labRightDesc();
    if (settings && settings->versionStatus == 1 && r->title == aboutTitle()) {
        mark->setHidden(false);
        mark->setText("NEW");
        mark->setTextColor(theme.color_Badge());
    } else {
        mark->setHidden(true);
        mark->setTextColor(theme.color_Content());
    }
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(sec.size()) ? 0.5 : 0);
    return cell;
}

void TDXVCLeftPanelSetting::push(const std::string& className) {
    if (auto* nav = aNavigationController(*this))
        nav->pushViewController(TDXScreenRegistry::create(className), true);
}

void TDXVCLeftPanelSetting::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const std::string title =
        mDataInfo[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]->title;
    if (title == kRowSafe) {
        auto app = AppDelegate::shared();
        auto acc = app ? app->loginAccount() : nullptr;
        if (acc && acc->isVisitor) {
            std::weak_ptr<TDXVCLeftPanelSetting> weak =
                std::static_pointer_cast<TDXVCLeftPanelSetting>(sharedController());
            TDXAlertView::alertWithTitle("请注册成为正式用户后重试!",
                                         std::vector<std::string>{"取消", "注册"},
                                         [weak](int64_t index, bool) {
                                             auto s = weak.lock();
                                             if (s && !s->hadCleaned() && index == 1)
                                                 s->push("TDXVCLoginRegisterVerify");
                                         });
            return;
        }
        push("TDXVCLeftPanelAccountSafe");
    } else if (title == kRowRemind) {
        push("TDXVCLeftPanelRemindOfMessage");
    } else if (title == kRowPrivacy) {
        push("TDXVCLeftPanelPrivacy");
    } else if (title == kRowGeneral) {
        push("TDXVCLeftPanelGeneralSettings");
    } else if (title == aboutTitle()) {
        push("TDXVCLeftPanelAboutTidemar");
    }
}
