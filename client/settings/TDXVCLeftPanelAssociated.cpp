#include "client/settings/TDXVCLeftPanelAssociated.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/account/TDXLAPILogin.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/settings/TDXVCLeftPanelRemindOfMessage.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kTwoCellId = "cellIdentifier";
constexpr const char* kAddCellId = "add";
constexpr const char* kFormCellId = "cellIdentifier";
constexpr const char* kIdChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::shared_ptr<TDXDataAccount> loggedIn() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

uint64_t codeOf(const std::shared_ptr<TDXDataAccount>& a) {
    return a && a->account ? a->account->accountCode : 0;
}

std::shared_ptr<TDXDataAccount> recordFor(uint64_t playerCode) {
    auto r = TDXData::init<TDXDataAccount>();
    r->playerCode = playerCode;
    return r;
}

std::string ordinal(size_t n) {
    return n == 0 ? "一" : n == 1 ? "二" : "三";
}

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

bool bigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

}  // namespace

// ---- the list ----

std::shared_ptr<TDXVCLeftPanelAssociated> TDXVCLeftPanelAssociated::me() {
    return std::static_pointer_cast<TDXVCLeftPanelAssociated>(sharedController());
}

void TDXVCLeftPanelAssociated::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    navTitle = "关联账号";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCLeftPanelAssociated> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_setting_connect"));
    pf::NotificationCenter::defaultCenter().addObserver(
        kNotifyDeputySuccess, nullptr,
        [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (s && !s->hadCleaned() && n.name == kNotifyDeputySuccess) s->setupData();
        },
        static_cast<TDXViewController*>(this));
    setupData();
}

void TDXVCLeftPanelAssociated::setupData() {
    sections.clear();
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelAssociated> weak = me();
    TDXLAPILogin::loginentry(
        [weak](const std::shared_ptr<TDXDataAccount>& answer, bool) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            auto acc = loggedIn();
            if (!acc) return;
            if (answer) acc->mArrVestAccountCode = answer->mArrVestAccountCode;
            const uint64_t inUse = codeOf(acc);
            s->sections.clear();
            s->sections.push_back({recordFor(inUse)});
            TDXAccountList linked;
            if (inUse != acc->hostAccountCode) linked.push_back(recordFor(acc->hostAccountCode));
            for (uint64_t c : acc->mArrVestAccountCode)
                if (c != inUse) linked.push_back(recordFor(c));
            s->sections.push_back(linked);
            if (inUse == acc->hostAccountCode && acc->mArrVestAccountCode.size() != kMaxVice) {
                auto add = TDXData::init<TDXDataAccount>();
                add->setNickName(kAddTitle);
                s->sections.push_back({add});
            }
            s->tableViewRoot()->reloadData();
        },
        [weak](const std::string&) {
            auto s = weak.lock();
            if (s && !s->hadCleaned()) TDXNavigationItem::setLoading(s->navigationItem(), false);
        });
}

void TDXVCLeftPanelAssociated::btnClicked() {
    auto vc = std::make_shared<TDXVCLeftPanelMessageSettings>();
    if (sections.size() > 1) vc->mArrSubCode = sections[1];
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}

void TDXVCLeftPanelAssociated::cellItemOperation(TDXTableViewCell& cell) {
    auto record = std::dynamic_pointer_cast<TDXDataAccount>(cell.data.lock());
    if (record) switchTo(record);
}

void TDXVCLeftPanelAssociated::switchTo(const std::shared_ptr<TDXDataAccount>& record) {
    auto acc = loggedIn();
    if (!acc || !record) return;
    auto copy = TDXData::init<TDXDataAccount>();
    *copy = *acc;
    copy->playerCode = record->playerCode;
    copy->setNickNameText(nullptr);
    copy->mArrVestAccountCode = acc->mArrVestAccountCode;
    copy->hostAccountCode = acc->hostAccountCode;
    copy->account = std::make_shared<TDXLModeAccount>();
    if (acc->account) *copy->account = *acc->account;
    copy->account->accountCode = record->playerCode;
    TDXHUD::show();
    TDXLAPILogin::accountSwitchWithCode(
        record->playerCode,
        [copy] {
            TDXHUD::dismiss();
            if (auto app = AppDelegate::shared()) {
                app->setLoginAccount(copy);
                app->changeRootToVc(0);
            }
            UIHelper::popToMessage();
        },
        [](const std::string& text) { TDXHUD::showWithText(text); });
}

int64_t TDXVCLeftPanelAssociated::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCLeftPanelAssociated::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(sections[static_cast<size_t>(section)].size());
}

pf::CGFloat TDXVCLeftPanelAssociated::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.section < 2 ? TDXTableViewCellTwo::getCellHeight()
                          : TDXTableViewCellOne::getCellHeight();
}

pf::CGFloat TDXVCLeftPanelAssociated::heightForHeader(pf::UITableView&, int64_t section) {
    return section < 2 ? 36 : 0;
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelAssociated::viewForHeader(pf::UITableView&,
                                                                    int64_t section) {
    if (section >= 2) return nullptr;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {screenWidth(), 36}});
    v->setBackgroundColor(view()->backgroundColor());
    auto l = std::make_shared<pf::UILabel>(pf::CGRect{{12, 10.5}, {100, 15}});
    l->setFont(theme.font_Section());
    l->setTextColor(theme.color_999999());
    l->setText(section == 0 ? "在线账号" : "关联账号");
    v->addSubview(l);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelAssociated::cellForRow(pf::UITableView& tv,
                                                                          pf::NSIndexPath ip) {
    const auto& sec = sections[static_cast<size_t>(ip.section)];
    const auto& record = sec[static_cast<size_t>(ip.row)];
    const double w = screenWidth();
    if (ip.section >= 2) {
        auto cell =
            std::dynamic_pointer_cast<TDXTableViewCellOne>(tv.dequeueReusableCell(kAddCellId));
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                pf::UITableViewCellStyle::Default, kAddCellId);
        cell->setFrame(pf::CGRect{{0, 0}, {w, heightForRow(tv, ip)}});
        cell->txtVTitle()->textColor = TDXThemeConfig::sharedInstance().color_16a8ef();
        cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(kAddTitle));
        if (auto img = imageWithFileName("ic_settings_addAccount")) cell->imgVIcon()->setImage(img);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell(kTwoCellId));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, kTwoCellId);
        cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me());
    }
    cell->setFrame(pf::CGRect{{0, 0}, {w, heightForRow(tv, ip)}});
    auto name = record->nickNameText();
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    if (name) setImageDataText(*cell->imgVIcon(), name);
    auto acc = loggedIn();
    const bool main = acc && record->playerCode == acc->hostAccountCode;
    cell->txtVSecond()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(main ? "主账号" : "副账号"));
    cell->data = record;
    if (ip.section == 1) {
        auto b = cell->btnRightOpr();
        b->setHidden(false);
        b->setTitle("切换账号", pf::UIControlStateNormal);
    } else if (auto b = cell->btnRightOprIfAny()) {
        b->setHidden(true);
    }
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(sec.size()) ? 0.5 : 0);
    return cell;
}

void TDXVCLeftPanelAssociated::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (sections.size() == 3 && ip.section == 2) {
        auto form = std::make_shared<TDXVCLeftPanelDeputyCode>();
        form->existing = sections[1];
        if (auto* nav = navigationController()) nav->pushViewController(form, true);
    } else if (sections.size() < 3) {
        if (auto cell = tv.cellForRow(ip))
            cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    }
}

// ---- the form ----

std::string TDXVCLeftPanelDeputyCode::idWord() const {
    auto acc = loggedIn();
    auto is = acc && acc->issuer ? acc->issuer : issuer();
    return is ? is->issuerNameTDID : std::string();
}

void TDXVCLeftPanelDeputyCode::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    setup();
}

void TDXVCLeftPanelDeputyCode::setup() {
    navTitle = "开通副号";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCLeftPanelDeputyCode> weak =
        std::static_pointer_cast<TDXVCLeftPanelDeputyCode>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
    setIsMask(true);
    auto is = issuer();
    mData = {idWord(), (is ? is->nameApp : std::string()) + "昵称"};

    const double rowH = heightForRow(*tableViewRoot(), pf::NSIndexPath::forRow(0, 0));
    const double w = screenWidth();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto field = std::make_shared<pf::UITextField>(pf::CGRect{{100, 0}, {w - 100, rowH}});
    field->setFont(theme.font_Content());
    field->setTextColor(theme.color_Content());
    field->clearButtonMode = pf::UITextFieldViewMode::WhileEditing;
    field->keyboardType = pf::UIKeyboardType::ASCIICapable;
    field->setPlaceholder("设置后无法修改");
    field->clearsOnBeginEditing = true;
    field->setTag(kFieldTag);
    field->delegate = std::static_pointer_cast<pf::UITextFieldDelegate>(
        std::static_pointer_cast<TDXVCLeftPanelDeputyCode>(sharedController()));
    field->addAction(pf::UIControlEventEditingChanged, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->tfChang();
    });
    fishField_ = field;
    fishText_ = field;
    auto nick = TDXVTextLimitInput::initWithFrame(pf::CGRect{{90, 0}, {w - 100, rowH}}, 0);
    nick->setMaxLength(kNickMax);
    nick->setIsBecomFirstResponder(false);
    nick->setDelegate(std::static_pointer_cast<TDXVLimitTextFieldDelegate>(
        std::static_pointer_cast<TDXVCLeftPanelDeputyCode>(sharedController())));
    nickField_ = nick;
    nickText_ = nick;
    tableViewRoot()->reloadData();
}

void TDXVCLeftPanelDeputyCode::cleanSelf() {
    if (hadCleaned()) return;
    strFishNum.clear();
    strNickName.clear();
    if (nickField_) nickField_->setDelegate(nullptr);
    fishField_.reset();
    nickField_.reset();
    TDXVCLeftPanelRoot::cleanSelf();
}

std::vector<TDXVCLeftPanelDeputyCode::DescLine> TDXVCLeftPanelDeputyCode::getDescAry(
    size_t existing) {
    const std::string price = existing == 0 ? "100g" : existing == 1 ? "1000g" : "10000g";
    std::vector<DescLine> out;
    out.push_back({"一个主账号至多可开通三个副账号", {}});
    out.push_back({"您已开通" + std::to_string(existing) + "个副账号", {{4, 1}}});
    out.push_back({"当前开通第" + ordinal(existing) + "个,需要支付钻石鱼" + price,
                   {{4, 3}, {15, pf::utf16Length(price)}}});
    return out;
}

std::string TDXVCLeftPanelDeputyCode::complaint() const {
    if (strFishNum.empty()) return "请输入" + idWord();
    if (strNickName.empty()) return "请输入昵称";
    if (pf::utf16Length(strFishNum) < kIdMin) return idWord() + "的最小长度为4位";
    // Typing filters the field already; a value set any other way is held to the same rule.
    if (!pf::matchesPattern(kIdPattern, strFishNum)) return "请已字母作为" + idWord() + "开头";
    return {};
}

void TDXVCLeftPanelDeputyCode::tfChang() {
    auto f = fishText_.lock();
    if (!f) return;
    std::string text = f->text();
    if (pf::utf16Length(text) == 1 && !pf::matchesPattern("^[a-zA-Z]$", text)) {
        TDXHUD::showWithText("请已字母作为" + idWord() + "开头");
        text.clear();
    }
    if (!text.empty()) {
        std::string kept;
        for (char c : text)
            if (std::string_view(kIdChars).find(c) != std::string_view::npos) kept += c;
        text = kept;
    }
    f->setText(text);
    strFishNum = text;
}

bool TDXVCLeftPanelDeputyCode::shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                                             const std::string& text) {
    if (tf.tag() != kFieldTag) return true;
    const std::string& cur = tf.text();
    const size_t from = pf::utf8OffsetOfUtf16Index(cur, range.location);
    const size_t to = pf::utf8OffsetOfUtf16Index(cur, range.location + range.length);
    const std::string after = cur.substr(0, from) + text + cur.substr(to);
    if (pf::utf16Length(after) <= kIdMax) return true;
    TDXHUD::showWithText(idWord() + "长度最多不能超过20位");
    tf.setText(pf::cutUtf16(after, kIdMax));
    tfChang();
    return false;
}

bool TDXVCLeftPanelDeputyCode::textFieldShouldBeginEditing(pf::UITextField&) {
    showMask();
    return true;
}

void TDXVCLeftPanelDeputyCode::limitTextLimitInputText(TDXVTextLimitInput&,
                                                       const std::string& text) {
    strNickName = text;
}

void TDXVCLeftPanelDeputyCode::btnClicked() {
    if (auto f = fishText_.lock()) f->resignFirstResponder();
    if (auto n = nickText_.lock()) n->resignFirstResponder();
    if (auto c = complaint(); !c.empty()) {
        TDXHUD::showWithText(c);
        return;
    }
    const size_t n = existing.size();
    const std::string price = n == 0 ? "100" : n == 1 ? "1000" : "10000";
    std::weak_ptr<TDXVCLeftPanelDeputyCode> weak =
        std::static_pointer_cast<TDXVCLeftPanelDeputyCode>(sharedController());
    TDXAlertView::alertWithTitle(
        "开通第" + ordinal(n) + "个副账号,需要支付钻石\n\n鱼" + price + "g,确认开通吗?",
        std::vector<std::string>{"取消", "确认"}, [weak](int64_t index, bool isCancel) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || isCancel || index != 1) return;
            TDXHUD::show();
            TDXLAPIPlayer::addAccountRelation(
                s->strFishNum, s->strNickName, [weak](const TDXDataErrorPtr& e) {
                    TDXHUD::dismiss();
                    auto s = weak.lock();
                    if (!s || s->hadCleaned()) return;
                    if (!e || !e->succeed()) {
                        TDXHUD::showWithText(e ? e->errDesc() : std::string());
                        return;
                    }
                    auto* nav = s->navigationController();
                    if (!nav) return;
                    auto stack = nav->viewControllers();
                    std::vector<std::shared_ptr<pf::UIViewController>> kept(
                        stack.begin(), stack.begin() + std::min<size_t>(2, stack.size()));
                    kept.push_back(std::make_shared<TDXVCLeftPanelAssociated>());
                    nav->setViewControllers(kept, false);
                });
        });
}

int64_t TDXVCLeftPanelDeputyCode::numberOfRows(pf::UITableView&, int64_t section) {
    return section == 0 ? static_cast<int64_t>(mData.size()) : 0;
}

pf::CGFloat TDXVCLeftPanelDeputyCode::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return bigScreen() ? 46 : 43;
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelDeputyCode::viewForHeader(pf::UITableView&,
                                                                    int64_t section) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth();
    if (section == 0) {
        auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 100}});
        v->setBackgroundColor(view()->backgroundColor());
        auto lines = getDescAry(existing.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            auto l = std::make_shared<pf::UILabel>(pf::CGRect{{0, 20 + 20.0 * i}, {w, 15}});
            l->setTextAlignment(pf::NSTextAlignment::Center);
            pf::TextAttributes base;
            base.font = theme.font_Content();
            base.foregroundColor = theme.color_333333();
            auto text = std::make_shared<pf::NSMutableAttributedString>(
                pf::NSAttributedString(lines[i].strDesc, base));
            pf::TextAttributes red;
            red.foregroundColor = pf::UIColor::redColor();
            for (const auto& r : lines[i].rang) text->addAttributes(red, r);
            l->setAttributedText(text);
            v->addSubview(l);
        }
        return v;
    }
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 43}});
    auto b =
        std::make_shared<pf::UIButton>(pf::CGRect{{w - 110, bigScreen() ? 15.5 : 14.0}, {100, 15}});
    pf::TextAttributes a;
    a.font = theme.font_Button();
    a.foregroundColor = theme.color_77c8f0();
    a.underlineStyle = 1;
    b->setAttributedTitle(std::make_shared<pf::NSAttributedString>("关联账号说明", a),
                          pf::UIControlStateNormal);
    std::weak_ptr<TDXVCLeftPanelDeputyCode> weak =
        std::static_pointer_cast<TDXVCLeftPanelDeputyCode>(sharedController());
    b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->keyboardWillHide();
    });
    v->addSubview(b);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelDeputyCode::cellForRow(pf::UITableView& tv,
                                                                          pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(kFormCellId));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kFormCellId);
    cell->setFrame(pf::CGRect{{0, 0}, {screenWidth(), heightForRow(tv, ip)}});
    cell->setHideLeftIcon(true);
    cell->txtVTitle()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(mData[static_cast<size_t>(ip.row)]));
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(mData.size()) ? 0.5 : 0);
    std::shared_ptr<pf::UIView> input = ip.row == 0
                                            ? std::static_pointer_cast<pf::UIView>(fishField_)
                                            : std::static_pointer_cast<pf::UIView>(nickField_);
    if (input && input->superview() != cell->contentView()) cell->contentView()->addSubview(input);
    return cell;
}

// ---- the introduction ----

void TDXVCLeftPanelReleAccount::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("关联账号"));
    auto scroll = std::make_shared<pf::UIScrollView>(view()->bounds());
    scroll->setContentSize({view()->bounds().size.width, view()->bounds().size.height - 100});
    scroll->setBackgroundColor(pf::UIColor::clearColor());
    scroll->showsVerticalScrollIndicator = false;
    view()->addSubview(scroll);
    scroll_ = scroll;
    setUI();
}

void TDXVCLeftPanelReleAccount::setUI() {
    const double w = screenWidth();
    auto& theme = TDXThemeConfig::sharedInstance();
    const double s = bigScreen() ? 53 : 50;
    const double r = bigScreen() ? 26.5 : 25;
    auto box = std::make_shared<pf::UIView>(pf::CGRect{{0, 80}, {w, 250}});
    box->setBackgroundColor(pf::UIColor::clearColor());
    auto own = std::make_shared<pf::UIImageView>(pf::CGRect{{w / 2 - s - 5, 10}, {s, s}});
    own->layer().cornerRadius = r;
    own->layer().masksToBounds = true;
    if (auto acc = loggedIn())
        if (auto name = acc->nickNameText()) setImageDataText(*own, name);
    box->addSubview(own);
    auto other = std::make_shared<pf::UIImageView>(pf::CGRect{{w / 2 + 5, 10}, {s, s}});
    other->layer().cornerRadius = r;
    other->layer().masksToBounds = true;
    if (auto img = imageWithFileName("ic_default_player_80")) other->setImage(img);
    box->addSubview(other);
    auto link =
        std::make_shared<pf::UIImageView>(pf::CGRect{{(w - 200) / 2, 10 + s - 10}, {200, 30}});
    link->setContentMode(pf::UIViewContentMode::Center);
    if (auto img = imageWithFileName("ic_settings_releAccount")) link->setImage(img);
    box->addSubview(link);
    const char* lines[] = {"登录主号, 即可代收副号未读消息。", "工作一个号, 生活一个号;",
                           "分组管理就是这么简单！"};
    for (int i = 0; i < 3; ++i) {
        auto l = std::make_shared<pf::UILabel>(pf::CGRect{{0, 10 + s + 35 + 25.0 * i}, {w, 15}});
        l->setTextAlignment(pf::NSTextAlignment::Center);
        l->setFont(theme.font_NavItem());
        l->setTextColor(theme.color_Title());
        l->setNumberOfLines(0);
        l->setText(lines[i]);
        box->addSubview(l);
    }
    auto add = std::make_shared<pf::UIButton>(pf::CGRect{{10, 250 - 45}, {w - 20, 40}});
    customStyleWithColor(*add, theme.color_Btn_Orange(), 3);
    add->setTitle("添加副账号", pf::UIControlStateNormal);
    add->titleLabel()->setFont(theme.font_Title_Big());
    add->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    std::weak_ptr<TDXVCLeftPanelReleAccount> weak =
        std::static_pointer_cast<TDXVCLeftPanelReleAccount>(sharedController());
    add->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnAdd();
    });
    box->addSubview(add);
    if (auto scroll = scroll_.lock())
        scroll->addSubview(box);
    else
        view()->addSubview(box);
}

void TDXVCLeftPanelReleAccount::btnAdd() {
    auto form = std::make_shared<TDXVCLeftPanelDeputyCode>();
    form->existing = existing;
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}
