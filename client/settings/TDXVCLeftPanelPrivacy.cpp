#include "client/settings/TDXVCLeftPanelPrivacy.h"

#include <cstdio>
#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/settings/TDXSettingsSwitch.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

using Field = TDXSettingsSwitch::Field;

constexpr const char* kRowGroupJoin = "进群设置";
constexpr const char* kRowGroupCheck = "加我进群需要我的验证";
constexpr const char* kRowPhoneSearch = "允许通过手机号码搜索到我";
constexpr const char* kRowPhoneBook = "向我推荐通讯录好友";
constexpr const char* kRowCarBubble = "冒泡显示我的车";
constexpr const char* kRowBlackList = "黑名单";
constexpr const char* kJoinAnybody = "允许任何人加我进群";
constexpr const char* kJoinFriends = "只允许好友加我进群";

// One account switch: its flag, whether the switch shows on while the flag is 0, its group.
struct AccountSwitch {
    Field field;
    bool onWhenZero;
    uint32_t group;
};

std::shared_ptr<TDXDataAccount> account() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

std::string zoneRowTitle(const std::string& zone) {
    return "允许陌生人查看我的" + zone;
}

std::string zoneName() {
    auto a = account();
    return a && a->issuer ? a->issuer->issuerNameZoneFriend : std::string();
}

bool switchFor(const std::string& title, AccountSwitch& out) {
    if (title == zoneRowTitle(zoneName())) {
        out = {&TDXDataAccount::enableCycleInfo, true, kPlayerSettingCycle};
    } else if (title == kRowGroupCheck) {
        out = {&TDXDataAccount::enablePullGoup, false, kPlayerSettingPrivacy};
    } else if (title == kRowPhoneSearch) {
        out = {&TDXDataAccount::enablePhoneCheck, true, kPlayerSettingPhoneCheck};
    } else if (title == kRowPhoneBook) {
        out = {&TDXDataAccount::enablePhoneBook, false, kPlayerSettingPhoneBook};
    } else if (title == kRowCarBubble) {
        out = {&TDXDataAccount::enableCarBubble, true, kPlayerSettingCarBubble};
    } else {
        return false;
    }
    return true;
}

std::shared_ptr<TDXDataCell> row(const std::string& title, int8_t kind) {
    auto r = TDXData::init<TDXDataCell>();
    r->title = title;
    r->dataType = kind;
    return r;
}

double rowHeight() {
    return TDXTableViewCellOneSmall::getCellHeight();
}

}  // namespace

void TDXVCLeftPanelPrivacy::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "隐私设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
    setupEng();
}

void TDXVCLeftPanelPrivacy::setup() {
    tableView_ = std::make_shared<pf::UITableView>(view()->bounds(), pf::UITableViewStyle::Grouped);
    tableView_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                    pf::UIViewAutoresizingFlexibleHeight);
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TDXVCLeftPanelPrivacy::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
        tableView_.reset();
    }
    TDXViewController::cleanSelf();
}

void TDXVCLeftPanelPrivacy::setupData() {
    auto acc = account();
    auto value = [&](Field f) { return TDXSettingsSwitch::pendingValue(acc, f); };
    auto switchRow = [&](const std::string& title) {
        auto r = row(title, 2);
        AccountSwitch sw{};
        if (switchFor(title, sw)) r->oprType = (value(sw.field) == 0) == sw.onWhenZero ? 1 : 0;
        return r;
    };
    sections.clear();
    aryDataSub.clear();
    const std::string zone = zoneName();
    sections.push_back({switchRow(zoneRowTitle(zone))});
    aryDataSub.push_back(zone);

    auto join = row(kRowGroupJoin, 0);
    join->setValueText(TDXDataText::initWithText(
        value(&TDXDataAccount::enableStranger) ? kJoinFriends : kJoinAnybody));
    sections.push_back({join, switchRow(kRowGroupCheck)});
    aryDataSub.push_back("群组");

    sections.push_back({switchRow(kRowPhoneSearch), switchRow(kRowPhoneBook)});
    aryDataSub.push_back("手机号");
    const std::string app = acc && acc->issuer ? acc->issuer->nameApp : std::string();
    sections.push_back({});
    aryDataSub.push_back("开启后,为您推荐已开通" + app + "的手机联系人");

    sections.push_back({switchRow(kRowCarBubble)});
    aryDataSub.push_back("鱼车");

    auto black = row(kRowBlackList, 3);
    black->hasSecondVC = true;
    sections.push_back({black});
    aryDataSub.push_back("");
    if (tableView_) tableView_->reloadData();
}

void TDXVCLeftPanelPrivacy::setupEng() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelPrivacy> weak = me();
    TDXLAPIPlayer::getPlayerSettingInfoWithParam(2, 1, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        if (e->succeed()) s->setupData();
    });
}

std::shared_ptr<TDXDataCell> TDXVCLeftPanelPrivacy::rowWithTitle(const std::string& title) const {
    for (const auto& sec : sections)
        for (const auto& r : sec)
            if (r->title == title) return r;
    return nullptr;
}

void TDXVCLeftPanelPrivacy::cellItemOperation(TDXTableViewCell& cell) {
    auto r = std::dynamic_pointer_cast<TDXDataCell>(cell.data.lock());
    auto* one = dynamic_cast<TDXTableViewCellOne*>(&cell);
    if (!r || !one || r->dataType != 2) return;
    auto sw = one->switchIfAny();
    if (!sw) return;
    flip(r->title, sw->isOn());
}

void TDXVCLeftPanelPrivacy::flip(const std::string& title, bool on) {
    AccountSwitch sw{};
    auto acc = account();
    if (!acc || !switchFor(title, sw)) return;
    const uint8_t flag = (on == sw.onWhenZero) ? 0 : 1;
    if (auto r = rowWithTitle(title)) r->oprType = on ? 1 : 0;
    std::weak_ptr<TDXVCLeftPanelPrivacy> weak = me();
    TDXSettingsSwitch::write(acc, {{sw.field, flag}}, sw.group,
                             [weak](const TDXDataErrorPtr& e, bool latest) {
                                 auto s = weak.lock();
                                 if (!s || s->hadCleaned()) return;
                                 if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
                                 // The account holds what the service has: a refused change
                                 // turns the switch back.
                                 if (latest) s->setupData();
                             });
}

void TDXVCLeftPanelPrivacy::chooseGroupJoining(uint8_t stranger) {
    auto acc = account();
    if (!acc) return;
    std::weak_ptr<TDXVCLeftPanelPrivacy> weak = me();
    TDXSettingsSwitch::write(acc, {{&TDXDataAccount::enableStranger, stranger}},
                             kPlayerSettingPrivacy, [weak](const TDXDataErrorPtr& e, bool latest) {
                                 auto s = weak.lock();
                                 if (!s || s->hadCleaned()) return;
                                 if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
                                 if (latest) s->setupData();
                             });
    setupData();
}

int64_t TDXVCLeftPanelPrivacy::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(aryDataSub.size());
}

int64_t TDXVCLeftPanelPrivacy::numberOfRows(pf::UITableView&, int64_t section) {
    return section < static_cast<int64_t>(sections.size())
               ? static_cast<int64_t>(sections[static_cast<size_t>(section)].size())
               : 0;
}

pf::CGFloat TDXVCLeftPanelPrivacy::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return rowHeight();
}

pf::CGFloat TDXVCLeftPanelPrivacy::heightForHeader(pf::UITableView&, int64_t section) {
    return aryDataSub[static_cast<size_t>(section)].empty() ? 0 : 36;
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelPrivacy::viewForHeader(pf::UITableView&,
                                                                 int64_t section) {
    const auto& title = aryDataSub[static_cast<size_t>(section)];
    if (title.empty()) return nullptr;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 36}});
    v->setBackgroundColor(theme.color_Section());
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{12, section == 4 ? 8.0 : 13.0}, {w, 15}});
    lab->setFont(theme.font_Section());
    lab->setTextColor(theme.color_999999());
    lab->setText(title);
    v->addSubview(lab);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelPrivacy::cellForRow(pf::UITableView& tv,
                                                                       pf::NSIndexPath ip) {
    const auto& sec = sections[static_cast<size_t>(ip.section)];
    const auto& r = sec[static_cast<size_t>(ip.row)];
    const std::string id = r->dataType == 2   ? "privacy"
                           : r->dataType == 0 ? "privacy2"
                                              : "privacy3";
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(id));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, id);
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, rowHeight()}});
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(r->title));
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me());
    cell->data = r;
    cell->setHideTopSeparate(ip.row != 0);
    const bool last = ip.row + 1 == static_cast<int64_t>(sec.size());
    cell->setSeparateBottomX(last ? 0.5 : 0);
    if (r->dataType == 2) {
        cell->switchView()->setOn(r->oprType != 0);
    } else {
        if (r->dataType == 0) {
            cell->setWidthRightLabDesc(200);
            auto v = r->valueText();
            cell->labRightDesc()->setText(v ? v->showText() : std::string());
        }
        cell->btnRight();
    }
    return cell;
}

void TDXVCLeftPanelPrivacy::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const auto& title =
        sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]->title;
    if (title == kRowGroupJoin) {
        std::weak_ptr<TDXVCLeftPanelPrivacy> weak = me();
        TDXAlertView::actionSheetWithDataText(nullptr, {kJoinAnybody, kJoinFriends, "取消"},
                                              [weak](int64_t index, bool isCancel) {
                                                  auto s = weak.lock();
                                                  if (!s || s->hadCleaned()) return;
                                                  if (isCancel || index > 1) {
                                                      TDXHUD::dismiss();
                                                      return;
                                                  }
                                                  s->chooseGroupJoining(index == 0 ? 0 : 1);
                                              });
    } else if (title == kRowBlackList) {
        if (auto* nav = aNavigationController(*this))
            nav->pushViewController(TDXScreenRegistry::create("TDXVCLeftPanelBlackList"), true);
    }
    TDXAlertView::touchDismiss(true);
}
