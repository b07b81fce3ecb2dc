#include "client/settings/TDXVCLeftPanelRemindOfMessage.h"

#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/settings/TDXSettingsSwitch.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kCellId = "TDXVCLeftPanelRootCellId";

double screenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

std::string appName(const std::shared_ptr<TDXDataAccount>& acc) {
    return acc && acc->issuer ? acc->issuer->nameApp : std::string();
}

std::shared_ptr<TDXDataAccount> loginAccount() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

TDXSettingsSwitch::Field fieldOfTag(int64_t tag) {
    switch (tag) {
        case TDXVCLeftPanelRemindOfMessage::kTagDetail:
            return &TDXDataAccount::enableMsgDetail;
        case TDXVCLeftPanelRemindOfMessage::kTagSound:
            return &TDXDataAccount::enableSound;
        case TDXVCLeftPanelRemindOfMessage::kTagVibrate:
            return &TDXDataAccount::enableVibrate;
        case TDXVCLeftPanelRemindOfMessage::kTagNight:
            return &TDXDataAccount::enableNight;
        default:
            return nullptr;
    }
}

std::shared_ptr<pf::UILabel> noteLabel(const pf::CGRect& frame, const std::string& text,
                                       const pf::UIFont& font, const pf::UIColor& color) {
    auto lab = std::make_shared<pf::UILabel>(frame);
    lab->setFont(font);
    lab->setTextColor(color);
    lab->setNumberOfLines(0);
    lab->setText(text);
    return lab;
}

}  // namespace

void TDXVCLeftPanelRemindOfMessage::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    player = loginAccount();
    setup();
    setupData();
}

void TDXVCLeftPanelRemindOfMessage::setup() {
    navTitle = "消息提醒";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    tableViewRoot()->setTableFooterView(customFooterView());
}

void TDXVCLeftPanelRemindOfMessage::setupData() {
    aryData = {{"接收新消息通知"}, {"通知显示消息详情"}, {"声音", "振动"}, {"夜间防骚扰"}};
    aryDataSub = {"", "请在iphone的 “设置”－“通知” 中进行修改",
                  "关闭后,当收到" + appName(player) + "消息时,通知提示将不显示发信人和内容摘要",
                  ""};
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelRemindOfMessage> weak =
        std::static_pointer_cast<TDXVCLeftPanelRemindOfMessage>(sharedController());
    TDXLAPIPlayer::getPlayerSettingInfoWithParam(2, 1, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        if (e->succeed())
            s->tableViewRoot()->reloadData();
        else
            TDXHUD::showWithText(e->errDesc());
    });
    tableViewRoot()->reloadData();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelRemindOfMessage::customFooterView() {
    const double w = screenWidth();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 51}});
    v->setBackgroundColor(pf::UIColor::clearColor());
    auto& theme = TDXThemeConfig::sharedInstance();
    v->addSubview(
        noteLabel(pf::CGRect{{12, 0}, {w - 20, 40}},
                  "开启后, " + appName(loginAccount()) + "将自动屏蔽22:00～8:00的任何提醒",
                  theme.font_Content(), theme.color_Content()));
    return v;
}

void TDXVCLeftPanelRemindOfMessage::switchViewActionMessage(pf::UIControl& sender) {
    auto* sw = dynamic_cast<pf::UISwitch*>(&sender);
    auto field = fieldOfTag(sender.tag());
    if (!sw || !field || !player) return;
    std::weak_ptr<TDXVCLeftPanelRemindOfMessage> weak =
        std::static_pointer_cast<TDXVCLeftPanelRemindOfMessage>(sharedController());
    TDXSettingsSwitch::write(player, {{field, static_cast<uint8_t>(sw->isOn() ? 1 : 0)}},
                             kPlayerSettingReminder, [weak](const TDXDataErrorPtr& e, bool latest) {
                                 if (e->succeed()) {
                                     auto acc = loginAccount();
                                     const uint64_t code = acc ? acc->accountCode() : 0;
                                     pf::NotificationCenter::defaultCenter().post(
                                         kNotifyChanged, nullptr, {{"object", code}});
                                 } else {
                                     TDXHUD::showWithText(e->errDesc());
                                 }
                                 auto s = weak.lock();
                                 // The switches show the account: a refused change turns back.
                                 if (s && !s->hadCleaned() && latest)
                                     s->tableViewRoot()->reloadData();
                             });
}

int64_t TDXVCLeftPanelRemindOfMessage::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(aryData.size());
}

int64_t TDXVCLeftPanelRemindOfMessage::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(aryData[static_cast<size_t>(section)].size());
}

pf::CGFloat TDXVCLeftPanelRemindOfMessage::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

pf::CGFloat TDXVCLeftPanelRemindOfMessage::heightForHeader(pf::UITableView&, int64_t section) {
    return section == 1 ? 36 : section == 2 ? 40 : 18;
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelRemindOfMessage::viewForHeader(pf::UITableView&,
                                                                         int64_t section) {
    if (section != 1 && section != 2) return nullptr;
    const double w = screenWidth();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, section == 1 ? 36.0 : 72.0}});
    v->setBackgroundColor(view()->backgroundColor());
    const pf::CGRect frame =
        section == 1 ? pf::CGRect{{12, 12}, {w - 24, 15}} : pf::CGRect{{12, 2}, {w - 24, 36}};
    v->addSubview(noteLabel(frame, aryDataSub[static_cast<size_t>(section)], theme.font_Content(),
                            theme.color_999999()));
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelRemindOfMessage::cellForRow(pf::UITableView& tv,
                                                                               pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(kCellId));
    const auto& title = aryData[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)];
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kCellId);
        cell->setHideLeftIcon(true);
    }
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
    if (ip.section == 0) {
        if (auto sw = cell->switchIfAny()) sw->setHidden(true);
        cell->setWidthRightLabDesc(120);
        auto lab = cell->labRightDesc();
        lab->setHidden(false);
        lab->setTag(kTagPermission);
        auto app = AppDelegate::shared();
        lab->setText(app && app->remoteType() != 0 ? "已开启" : "已关闭");
    } else {
        if (auto lab = cell->labRightDescIfAny()) lab->setHidden(true);
        auto sw = cell->switchView();
        sw->setHidden(false);
        const int64_t tag = ip.section * 20 + ip.row;
        if (sw->tag() == 0) {
            std::weak_ptr<TDXVCLeftPanelRemindOfMessage> weak =
                std::static_pointer_cast<TDXVCLeftPanelRemindOfMessage>(sharedController());
            sw->addAction(pf::UIControlEventValueChanged, [weak](pf::UIControl& c) {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->switchViewActionMessage(c);
            });
        }
        sw->setTag(tag);
        auto field = fieldOfTag(tag);
        sw->setOn(field && TDXSettingsSwitch::pendingValue(player, field) != 0);
    }
    const bool last = ip.row + 1 == numberOfRows(tv, ip.section);
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(last ? 0.5 : 0);
    return cell;
}

// ---- message settings ----

void TDXVCLeftPanelMessageSettings::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    navTitle = "消息设置";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setupData();
}

void TDXVCLeftPanelMessageSettings::setupData() {
    rows.clear();
    states.clear();
    serials_.clear();
    tableViewRoot()->reloadData();
    if (mArrSubCode.empty()) return;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelMessageSettings> weak =
        std::static_pointer_cast<TDXVCLeftPanelMessageSettings>(sharedController());
    for (const auto& acc : mArrSubCode) {
        if (!acc) continue;
        TDXLAPIPlayer::getRelationRemin(
            acc->playerCode, [weak, acc](uint8_t flag, const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                TDXNavigationItem::setLoading(s->navigationItem(), false);
                if (!e->succeed()) return;
                s->rows.push_back(acc);
                s->states.push_back(flag != 0);
                s->serials_.push_back(0);
                s->tableViewRoot()->reloadData();
            });
    }
}

void TDXVCLeftPanelMessageSettings::cellItemOperation(TDXTableViewCell& cell) {
    auto* one = dynamic_cast<TDXTableViewCellOne*>(&cell);
    auto ip = tableViewRoot()->indexPathForCell(&cell);
    if (!one || !ip || ip->row < 0 || ip->row >= static_cast<int64_t>(rows.size())) return;
    auto sw = one->switchIfAny();
    if (!sw) return;
    const size_t i = static_cast<size_t>(ip->row);
    const bool on = sw->isOn();
    const uint64_t serial = ++serial_;
    serials_[i] = serial;
    auto acc = rows[i];
    std::weak_ptr<TDXVCLeftPanelMessageSettings> weak =
        std::static_pointer_cast<TDXVCLeftPanelMessageSettings>(sharedController());
    TDXLAPIPlayer::setRelationRemin(acc->playerCode, on ? 1 : 0,
                                    [weak, acc, on, serial](const TDXDataErrorPtr& e) {
                                        auto s = weak.lock();
                                        if (!s || s->hadCleaned()) return;
                                        size_t at = 0;
                                        while (at < s->rows.size() && s->rows[at] != acc) ++at;
                                        if (at == s->rows.size() || s->serials_[at] != serial)
                                            return;
                                        if (e->succeed()) {
                                            s->states[at] = on;
                                        } else {
                                            TDXHUD::showWithText(e->errDesc());
                                        }
                                        // Shows the state the service holds: a refused write turns
                                        // the switch back.
                                        s->tableViewRoot()->reloadData();
                                    });
}

int64_t TDXVCLeftPanelMessageSettings::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows.size());
}

pf::CGFloat TDXVCLeftPanelMessageSettings::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellTwo::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelMessageSettings::viewForHeader(pf::UITableView&,
                                                                         int64_t) {
    const double w = screenWidth();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 36}});
    v->setBackgroundColor(view()->backgroundColor());
    v->addSubview(noteLabel(pf::CGRect{{12, 10.5}, {w, 15}}, "是否接收鱼酬关联消息提醒",
                            theme.font_Section(), theme.color_999999()));
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelMessageSettings::cellForRow(pf::UITableView& tv,
                                                                               pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell(kCellId));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, kCellId);
        cell->switchView();
        cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(
            std::static_pointer_cast<TDXVCLeftPanelMessageSettings>(sharedController()));
    }
    const size_t i = static_cast<size_t>(ip.row);
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(mArrSubCode.size()) ? 0.5 : 0);
    cell->switchView()->setOn(states[i]);
    auto name = rows[i]->nickNameText();
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    if (name) setImageDataText(*cell->imgVIcon(), name);
    auto me = loginAccount();
    const bool main = me && me->hostAccountCode == rows[i]->playerCode;
    cell->txtVSecond()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(main ? "主账号" : "副账号"));
    return cell;
}
