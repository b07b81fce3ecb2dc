#include "client/settings/TDXVCLeftPanelChangPhone.h"

#include <any>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/settings/TDXVCLeftPanelRoot.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVCEditMultiLine.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

// What the change command does, by its mode.
constexpr uint32_t kModeCheck = 1;
constexpr uint32_t kModeSendCode = 2;
constexpr uint32_t kModeBind = 3;

template <class T>
std::shared_ptr<T> phoneScreen(T* vc) {
    return std::static_pointer_cast<T>(vc->sharedController());
}

double screenW() {
    return TDXBundle::mainScreenBounds().width;
}

double smallRow() {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UIView> sectionHeader(const std::string& text) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {screenW(), 40}});
    v->setBackgroundColor(theme.color_Bg_VC());
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{12, 0}, {screenW() - 24, 40}});
    lab->setNumberOfLines(0);
    lab->setFont(theme.font_Section());
    lab->setTextColor(theme.color_999999());
    lab->setText(text);
    v->addSubview(lab);
    return v;
}

std::shared_ptr<pf::UITableView> plainTable(pf::UIView& in, const std::shared_ptr<void>& owner,
                                            pf::UITableViewDataSource* ds,
                                            pf::UITableViewDelegate* dl) {
    auto table = std::make_shared<pf::UITableView>(in.bounds());
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->dataSource = std::shared_ptr<pf::UITableViewDataSource>(owner, ds);
    table->setDelegate(std::shared_ptr<pf::UITableViewDelegate>(owner, dl));
    in.addSubview(table);
    return table;
}

// The account changed under the session: it ends, and the user logs in again.
void logOutAfterChange() {
    TDXHUD::show();
    auto& logout = AppDelegate::logoutCommand();
    auto done = [] {
        TDXHUD::dismiss();
        if (auto app = AppDelegate::shared()) app->changeRootToVc(1);
    };
    if (!logout) return done();
    logout(done, [](const std::string& text) { TDXHUD::showWithText(text); });
}

}  // namespace

std::optional<std::string> TDXPhoneToSend(const std::string& text) {
    if (!TDXIsMobileNumber(text)) return std::nullopt;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    // A number typed with its country or carrier prefix is the same number.
    for (std::string_view prefix : {"17951", "86", "0"})
        if (digits.size() == 11 + prefix.size() && digits.compare(0, prefix.size(), prefix) == 0) {
            digits.erase(0, prefix.size());
            break;
        }
    if (digits.size() != 11) return std::nullopt;
    return "+86" + digits;
}

// ---- the password step ----

void TDXVCLeftPanelChangPhone::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam)
        if (auto it = mDicParam->find("phoneNum"); it != mDicParam->end())
            if (auto* s = std::any_cast<std::string>(&it->second)) phoneNum = *s;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("绑定手机"));
    setup();
    setupData();
}

void TDXVCLeftPanelChangPhone::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenW(), h = view()->bounds().size.height;
    const double l = lineHeightUsed(theme.font_15());
    button = std::make_shared<pf::UIButton>(pf::CGRect{{12, h * 0.5}, {w - 24, 40}});
    button->setTitle(std::string("更换手机号"), pf::UIControlStateNormal);
    button->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    customStyleWithColor(*button, theme.color_Btn_Blue(), 3);
    std::weak_ptr<TDXVCLeftPanelChangPhone> weak = phoneScreen(this);
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->changPhoneNum();
    });
    view()->addSubview(button);
    const double labTop = h * 0.5 - 20 - l;
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{0, labTop}, {w, l}});
    lab->setTextAlignment(pf::NSTextAlignment::Center);
    lab->setFont(theme.font_15());
    lab->setTextColor(theme.color_999999());
    lab->setText("绑定手机号：" + phoneNum);
    view()->addSubview(lab);
    auto img =
        std::make_shared<pf::UIImageView>(pf::CGRect{{(w - 60) / 2, labTop - 15 - 90}, {60, 90}});
    img->setImage(imageWithFileName("ic_settings_phone"));
    view()->addSubview(img);
}

void TDXVCLeftPanelChangPhone::cleanSelf() {
    if (hadCleaned()) return;
    phoneNum.clear();
    TDXViewController::cleanSelf();
}

void TDXVCLeftPanelChangPhone::changPhoneNum() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double l = lineHeightUsed(theme.font_15());
    auto content = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {270, 0}});
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{0, 12}, {270, l}});
    lab->setTextAlignment(pf::NSTextAlignment::Center);
    lab->setFont(theme.font_15());
    lab->setTextColor(theme.color_333333());
    lab->setText("更换手机号前需要验证您的登录密码");
    content->addSubview(lab);
    const double lineY = 12 + l + 8;
    content->layer().addSublayer(lineWithFrame(pf::CGRect{{12, lineY}, {246, 0.5}}));
    tfPW = std::make_shared<pf::UITextField>(pf::CGRect{{12, lineY + 8}, {246, 20}});
    tfPW->setFont(theme.font_13());
    tfPW->setSecureTextEntry(true);
    tfPW->setPlaceholder(" 请输入您的登录密码验证");
    content->addSubview(tfPW);
    auto note = std::make_shared<pf::UILabel>(
        pf::CGRect{{12, lineY + 36}, {246, 2 * lineHeightUsed(theme.font_11())}});
    note->setNumberOfLines(2);
    note->setFont(theme.font_11());
    note->setTextColor(theme.color_999999());
    note->setText("忘记密码，请使用验证码重新登录后设置新密码");
    content->addSubview(note);
    auto f = content->frame();
    f.size.height = note->frame().origin.y + note->frame().size.height + 8;
    content->setFrame(f);

    std::weak_ptr<TDXVCLeftPanelChangPhone> weak = phoneScreen(this);
    TDXAlertView::alertWithView(content, std::vector<std::string>{"取消", "确定"},
                                [weak](int64_t index, bool isCancel) {
                                    auto s = weak.lock();
                                    if (!s || s->hadCleaned() || isCancel || index != 1) return;
                                    TDXAlertView::dismiss();
                                    s->confirmPassword(s->tfPW ? s->tfPW->text() : "");
                                });
    TDXAlertView::touchDismiss(true);
}

void TDXVCLeftPanelChangPhone::confirmPassword(const std::string& password) {
    std::weak_ptr<TDXVCLeftPanelChangPhone> weak = phoneScreen(this);
    TDXLAPIPlayer::comparePassword(password, [weak](const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!err || !err->succeed()) {
            TDXHUD::showWithText(std::string("密码不正确，请重新输入"));
            return;
        }
        auto next = std::make_shared<TDXVCLeftPanelTestPhone>();
        next->phoneNum = s->phoneNum;
        if (auto* nav = s->navigationController()) nav->pushViewController(next, true);
    });
}

// ---- the new number ----

TDXVCLeftPanelTestPhone::TDXVCLeftPanelTestPhone() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
}

void TDXVCLeftPanelTestPhone::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("验证手机号码"));
    std::weak_ptr<TDXVCLeftPanelTestPhone> weak = phoneScreen(this);
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->nextStep();
        },
        std::string("下一步"), std::nullopt);
    setup();
    setupData();
}

void TDXVCLeftPanelTestPhone::setup() {
    auto me = phoneScreen(this);
    tableView_ = plainTable(*view(), me, this, this);
}

void TDXVCLeftPanelTestPhone::setupData() {
    flag = 1;
    strNum = "中国+86";
    mArrScope = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
        "当前手机号：" + phoneNum + "\n更换手机号后，下次登录可用新手机号登录"});
}

void TDXVCLeftPanelTestPhone::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    TDXViewController::cleanSelf();
}

pf::CGFloat TDXVCLeftPanelTestPhone::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return smallRow();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelTestPhone::viewForHeader(pf::UITableView&, int64_t) {
    return sectionHeader(mArrScope && !mArrScope->empty() ? mArrScope->front() : std::string());
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelTestPhone::cellForRow(pf::UITableView& tv,
                                                                         pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell("cellReuse"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cellReuse");
    const double w = screenW(), h = smallRow();
    cell->setFrame(pf::CGRect{{0, 0}, {w, h}});
    const std::string title = ip.row == 0 ? "所在地" : "手机号";
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
    cell->setHideLeftIcon(true);
    cell->setSeparateTopX(0.5);
    cell->setSeparateBottomX(ip.row == 1 ? 0.5 : 0);
    if (ip.row == 0) {
        cell->setWidthRightLabDesc(200);
        cell->labRightDesc()->setText(strNum);
        return cell;
    }
    std::string typed;
    if (tfPhone) {
        typed = tfPhone->text();
        tfPhone->removeFromSuperview();
    }
    const double t = cell->txtVTitle()->widthUsed();
    auto& theme = TDXThemeConfig::sharedInstance();
    tfPhone =
        std::make_shared<pf::UITextField>(pf::CGRect{{t + 12, (h - 20) * 0.5}, {w - 24 - t, 20}});
    tfPhone->textAlignment = pf::NSTextAlignment::Right;
    tfPhone->delegate = std::static_pointer_cast<pf::UITextFieldDelegate>(phoneScreen(this));
    tfPhone->setFont(theme.font_13());
    tfPhone->setTextColor(theme.color_333333());
    tfPhone->setText(typed);
    cell->contentView()->addSubview(tfPhone);
    return cell;
}

void TDXVCLeftPanelTestPhone::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
}

void TDXVCLeftPanelTestPhone::nextStep() {
    auto phone = TDXPhoneToSend(tfPhone ? tfPhone->text() : std::string());
    if (!phone) {
        TDXHUD::showWithText(std::string("请输入有效的手机号码"));
        return;
    }
    strPhone = *phone;
    if (strPhone == phoneNum || strPhone == TDXPhoneToSend(phoneNum).value_or("")) {
        TDXHUD::showWithText(std::string("新旧手机号码不能一致"));
        return;
    }
    std::weak_ptr<TDXVCLeftPanelTestPhone> weak = phoneScreen(this);
    TDXLAPIPlayer::changePhone(strPhone, phoneNum, kModeCheck, 0, "",
                               [weak](const TDXDataErrorPtr& err) {
                                   auto s = weak.lock();
                                   if (!s || s->hadCleaned()) return;
                                   if (!err || !err->succeed()) {
                                       TDXHUD::showWithText(err ? err->errDesc() : std::string());
                                       return;
                                   }
                                   auto next = std::make_shared<TDXVCLeftPanelGetCode>();
                                   next->phoneNum = s->phoneNum;
                                   next->phoneNew = s->strPhone;
                                   next->flag = s->flag;
                                   if (auto* nav = s->navigationController())
                                       nav->pushViewController(next, true);
                               });
}

// ---- the SMS code ----

TDXVCLeftPanelGetCode::TDXVCLeftPanelGetCode() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
}

TDXVCLeftPanelGetCode::~TDXVCLeftPanelGetCode() {
    if (timer_) timer_->invalidate();
}

void TDXVCLeftPanelGetCode::viewDidLoad() {
    TDXViewController::viewDidLoad();
    timerNum = kCountdown;
    setup();
    setupData();
}

void TDXVCLeftPanelGetCode::setup() {
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("填写验证码"));
    std::weak_ptr<TDXVCLeftPanelGetCode> weak = phoneScreen(this);
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_finish"));
    tableView_ = plainTable(*view(), phoneScreen(this), this, this);
}

// The countdown must not outlive the screen: its ticks would touch a torn-down button.
void TDXVCLeftPanelGetCode::cleanSelf() {
    if (hadCleaned()) return;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    TDXViewController::cleanSelf();
}

bool TDXVCLeftPanelGetCode::counting() const {
    return timer_ && timer_->isValid();
}

pf::CGFloat TDXVCLeftPanelGetCode::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return smallRow();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelGetCode::viewForHeader(pf::UITableView&, int64_t) {
    return sectionHeader("我们已经给你的手机号" + phoneNew + "发送了一条验证短信");
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelGetCode::cellForRow(pf::UITableView& tv,
                                                                       pf::NSIndexPath ip) {
    if (auto reused = tv.dequeueReusableCell("TDXVCLeftPanelRootCellId")) return reused;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenW(), r = smallRow();
    const bool big = TDXBundle::mainScreenScale() > 2;
    auto cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Value1,
                                                      "TDXVCLeftPanelRootCellId");
    cell->setFrame(pf::CGRect{{0, 0}, {w, r}});
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    cell->setBackgroundColor(pf::UIColor::whiteColor());
    TDXVCLeftPanelHelper::setCellLine(*cell, ip, 1, r);
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{12, big ? 15.5 : 14}, {120, 15}});
    lab->setFont(theme.font_Chat_Title());
    lab->setTextColor(pf::UIColor::blackColor());
    lab->setTag(10001);
    lab->setText("验证码");
    cell->contentView()->addSubview(lab);
    textFieldCode = std::make_shared<pf::UITextField>(pf::CGRect{{100, 0}, {w - 170, r}});
    textFieldCode->setFont(theme.font_Content());
    textFieldCode->setTextColor(theme.color_Content());
    textFieldCode->setPlaceholder("请输入手机验证码");
    textFieldCode->setTag(10002);
    textFieldCode->delegate = std::static_pointer_cast<pf::UITextFieldDelegate>(phoneScreen(this));
    textFieldCode->keyboardType = pf::UIKeyboardType::PhonePad;
    textFieldCode->clearButtonMode = pf::UITextFieldViewMode::WhileEditing;
    textFieldCode->clearsOnBeginEditing = true;
    cell->contentView()->addSubview(textFieldCode);
    btnGet = std::make_shared<pf::UIButton>(pf::CGRect{{w - 70, 0}, {70, r}});
    btnGet->setTitle(std::string("获取"), pf::UIControlStateNormal);
    btnGet->setTitleColor(theme.color_77c8f0(), pf::UIControlStateNormal);
    btnGet->setTitleFont(theme.font_Content());
    btnGet->setTag(10003);
    btnGet->setClipsToBounds(true);
    btnGet->layer().addSublayer(lineWithFrame(pf::CGRect{{0, 5}, {0.5, big ? 36.0 : 33.0}}));
    std::weak_ptr<TDXVCLeftPanelGetCode> weak = phoneScreen(this);
    btnGet->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnGetClick();
    });
    cell->contentView()->addSubview(btnGet);
    return cell;
}

void TDXVCLeftPanelGetCode::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
}

void TDXVCLeftPanelGetCode::btnGetClick() {
    if (!btnGet || counting()) return;
    btnGet->setEnabled(false);
    TDXLAPIPlayer::changePhone(
        phoneNew, phoneNum, kModeSendCode, 0, "", [](const TDXDataErrorPtr& err) {
            if (err && err->succeed())
                TDXHUD::showWithText(std::string("验证码已发送至你的手机，请注意查收"));
            else
                TDXHUD::showWithText(err ? err->errDesc() : std::string());
        });
    std::weak_ptr<TDXVCLeftPanelGetCode> weak = phoneScreen(this);
    timer_ = pf::Timer::scheduled(pf::fromSeconds(1), true, [weak](pf::Timer& t) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return t.invalidate();
        s->timerStar();
    });
}

void TDXVCLeftPanelGetCode::timerStar() {
    if (timerNum != 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld秒", static_cast<long long>(timerNum));
        btnGet->setTitle(std::string(buf), pf::UIControlStateNormal);
        --timerNum;
        return;
    }
    btnGet->setTitle(std::string("获取"), pf::UIControlStateNormal);
    btnGet->setEnabled(true);
    timerNum = kCountdown;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TDXVCLeftPanelGetCode::btnClicked() {
    TDXViewController::resignKeyboard(view().get());
    std::weak_ptr<TDXVCLeftPanelGetCode> weak = phoneScreen(this);
    TDXLAPIPlayer::changePhone(phoneNew, phoneNum, kModeBind, flag,
                               textFieldCode ? textFieldCode->text() : std::string(),
                               [weak](const TDXDataErrorPtr& err) {
                                   auto s = weak.lock();
                                   if (!s || s->hadCleaned()) return;
                                   if (!err || !err->succeed()) {
                                       TDXHUD::showWithText(err ? err->errDesc() : std::string());
                                       return;
                                   }
                                   s->bound();
                               });
}

void TDXVCLeftPanelGetCode::bound() {
    TDXAlertView::alertWithTitle(std::string("更换手机号码成功，请使用新手机号码重新登录"),
                                 std::vector<std::string>{"确定"}, [](int64_t, bool) {
                                     TDXAlertView::dismiss();
                                     auto failed = [](const TDXDataErrorPtr& e) {
                                         if (e && !e->succeed()) TDXHUD::showWithText(e->errDesc());
                                     };
                                     TDXLAPIPublic::cleanCacheInSetting(failed);
                                     TDXLAPIPublic::cleanMsgInSetting(failed);
                                     logOutAfterChange();
                                 });
}
