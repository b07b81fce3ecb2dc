#include "client/wallet/TDXVCWalletSetPasswd.h"

#include <cstdio>
#include <utility>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"

using namespace pf;
using namespace wallet_tags;

namespace {

std::string yuan(int32_t fen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "￥%0.2f", fen / 100.0);
    return buf;
}

void spinner(const char* text) {
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string(text));
}
void toast(const std::string& text) {
    TDXHUD::showWithText(text);
}
void success(const char* text) {
    TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string(text));
}

// Statuses whose failure is told in an alert that stops the box until confirmed.
bool alertStatus(int32_t s) {
    return s == 2101 || s == 2060 || s == 60;
}

// The helper's wallet state, made when the wallet was never read.
TDXDataWalletInfo& helperInfo() {
    auto helper = TDXWalletHelper::shareManager();
    if (!helper->walletInfo) helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
    return *helper->walletInfo;
}

}  // namespace

std::weak_ptr<TDXVCWalletSetPasswd> TDXVCWalletSetPasswd::self() {
    return std::static_pointer_cast<TDXVCWalletSetPasswd>(sharedController());
}

bool TDXVCWalletSetPasswd::hasPassword() const {
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    return info && info->isSetPassWd;
}

void TDXVCWalletSetPasswd::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCWalletSetPasswd::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto box = passView()) {
        box->setStrContent("");
        box->setText("");
    }
}

void TDXVCWalletSetPasswd::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = view()->bounds().size.width;
    double y = 0;
    if (passwdType == kCharge || passwdType == kWithdraw) {
        auto header = std::make_shared<UIView>(CGRect(0, 15, w, 50));
        auto word = std::make_shared<UILabel>(CGRect(0, 0, w, 20));
        word->setText(passwdType == kCharge ? "充值" : "提现");
        word->setFont(theme.font_Title());
        word->setTextColor(theme.color_666666());
        word->setTextAlignment(NSTextAlignment::Center);
        header->addSubview(word);
        auto amount = std::make_shared<UILabel>(CGRect(0, 25, w, 20));
        amount->setText(yuan(money));
        amount->setFont(theme.font_21());
        amount->setTextColor(theme.color_333333());
        amount->setTextAlignment(NSTextAlignment::Center);
        header->addSubview(amount);
        view()->addSubview(header);
        y = 65;
    }
    auto tint = std::make_shared<UILabel>(CGRect(15, y, w - 30, 30));
    tint->setFont(theme.font_Text());
    tint->setTextColor(theme.color_666666());
    tint->setTextAlignment(NSTextAlignment::Center);
    view()->addSubview(tint);
    lblTint_ = tint;
    auto box = TDXVWalletPassWordView::initWithFrame(CGRect(15, y + 30, w - 30, 50));
    box->setTextViewDelegate(std::static_pointer_cast<UITextViewDelegate>(self().lock()));
    view()->addSubview(box);
    passView_ = box;
    setTitle();
    checkPw();
}

void TDXVCWalletSetPasswd::setTitle() {
    const char* title = "输入密码";
    switch (passwdType) {
        case kChange:
            title = "修改支付密码";
            break;
        case kForget:
            title = "设置支付密码";
            break;
        case kAddCard:
            title = "添加银行卡";
            break;
        case kUnbind:
            title = "解绑银行卡";
            break;
        case kCharge:
            title = "零钱充值";
            break;
        case kWithdraw:
            title = "零钱提现";
            break;
        case kTransfer:
            title = "转账";
            break;
        case kGesture:
            title = "开启手势密码";
            break;
        default:
            break;
    }
    if (!hasPassword() && passwdType != kCharge && passwdType != kWithdraw) title = "设置支付密码";
    TDXNavigationItem::setNewTitle(navigationItem(), std::string(title));
}

void TDXVCWalletSetPasswd::checkPw() {
    auto tint = lblTint();
    if (!tint) return;
    if (!hasPassword()) {
        step_ = 0;
        tint->setText("请设置6位数字支付密码");
    } else if (passwdType == kChange) {
        tint->setText("请输入旧的支付密码，以验证身份");
    } else if (passwdType == kForget) {
        tint->setText("请输入新支付密码");
    } else if (passwdType == kAddCard || passwdType == kGesture) {
        tint->setText("请输入支付密码以验证身份");
    } else {
        tint->setText("请输入6位数字支付密码");
    }
}

void TDXVCWalletSetPasswd::setStep(long step) {
    step_ = step;
    auto tint = lblTint();
    if (!tint) return;
    if (!hasPassword()) {
        if (step == 1) tint->setText("再次确认6位数字支付密码");
    } else if (passwdType == kChange) {
        const char* k[] = {"请输入旧的支付密码，以验证身份", "请输入新的支付密码",
                           "请再次输入新的支付密码"};
        if (step >= 0 && step <= 2) tint->setText(k[step]);
    } else if (passwdType == kForget) {
        if (step == 0) tint->setText("请输入新的密码");
        if (step == 1) tint->setText("请再次输入新的支付密码");
    }
}

bool TDXVCWalletSetPasswd::shouldChangeTextInRange(UITextView& tv, NSRange range,
                                                   const std::string& text) {
    if (busy_) return false;
    if (text.empty() && range.length > 0) return true;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return utf16Length(tv.text()) - range.length + utf16Length(text) <=
           TDXVWalletPassWordView::kLength;
}

void TDXVCWalletSetPasswd::textViewDidChange(UITextView& tv) {
    auto box = passView();
    if (box.get() == &tv) box->setStrContent(tv.text());
    if (busy_ || utf16Length(tv.text()) != TDXVWalletPassWordView::kLength) return;
    std::string pw = takeTyped();
    if (hasPassword())
        doPay(std::move(pw));
    else
        setPw(std::move(pw));
}

std::string TDXVCWalletSetPasswd::takeTyped() {
    auto box = passView();
    if (!box) return {};
    std::string pw = box->text();
    clearBox();
    return pw;
}

void TDXVCWalletSetPasswd::clearBox() {
    if (auto box = passView()) box->clear();
}

void TDXVCWalletSetPasswd::setBusy(bool busy) {
    busy_ = busy;
    if (auto box = passView()) box->editable = !busy;
}

void TDXVCWalletSetPasswd::popAfter(double seconds) {
    auto weak = self();
    UIHelper::delayDoingWithAsyc(seconds, nullptr, [weak](std::shared_ptr<void>) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        if (auto* nav = me->navigationController()) nav->popViewController(true);
    });
}

// ---- first setting

void TDXVCWalletSetPasswd::setPw(std::string pw) {
    if (step_ == 0) {
        firstPw_ = pw;
        walletWipe(pw);
        clearBox();
        setStep(1);
        return;
    }
    if (pw != firstPw_) {
        walletWipe(pw);
        toast("前后密码不一致");
        clearBox();
        return;
    }
    spinner("正在设置密码...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletSetPassWord("", pw, [weak, pw](const TDXDataErrorPtr& e) mutable {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) {
            walletWipe(pw);
            return;
        }
        me->setBusy(false);
        if (e->succeed()) {
            success("设置密码成功！");
            helperInfo().isSetPassWd = true;
            if (me->block) me->block(true);
            me->clearBox();
            // The purpose goes on with the new password; the new-password purpose compares it
            // with the first entry once more, so that entry is kept until then.
            me->doPay(std::move(pw));
            walletWipe(me->firstPw_);
            return;
        }
        walletWipe(pw);
        toast(e->errDesc());
        me->clearBox();
    });
}

void TDXVCWalletSetPasswd::doPay(std::string pw) {
    switch (passwdType) {
        case kAddCard:
            return bandCard(std::move(pw));
        case kUnbind:
            return unBandCard(std::move(pw));
        case kCharge:
            return charge(std::move(pw));
        case kWithdraw:
            return withDraw(std::move(pw));
        case kTransfer:
            return transfer(std::move(pw));
        case kForget:
            return forgetPassWord(std::move(pw));
        case kChange:
            return editPw(std::move(pw));
        case kGesture:
            return setGusturePw(std::move(pw));
        case kInput:
            walletWipe(pw);
            if (auto* nav = navigationController()) nav->popViewController(true);
            return;
        default:
            walletWipe(pw);
            return;
    }
}

// ---- changing

void TDXVCWalletSetPasswd::editPw(std::string pw) {
    auto weak = self();
    if (step_ == 0) {
        spinner("正在验证...");
        setBusy(true);
        TDXLAPIWallet::wallletPassWordValidate(pw, [weak, pw](const TDXDataErrorPtr& e) mutable {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return walletWipe(pw);
            me->setBusy(false);
            TDXHUD::dismiss();
            if (e->succeed()) {
                me->firstPw_ = pw;
                me->setStep(1);
            } else {
                me->showPassAlert(e);
            }
            walletWipe(pw);
            me->clearBox();
        });
        return;
    }
    if (step_ == 1) {
        secondPw_ = pw;
        clearBox();
        if (pw == firstPw_) {
            TDXAlertView::alertWithTitle(
                std::string("您设置的新支付密码与旧支付密码相同，请重新输入"),
                std::vector<std::string>{"确定"}, [](int64_t, bool) { TDXAlertView::dismiss(); });
        } else {
            setStep(2);
        }
        walletWipe(pw);
        return;
    }
    if (pw != secondPw_) {
        walletWipe(pw);
        setStep(0);
        clearBox();
        toast("前后密码不一致");
        return;
    }
    spinner("修改密码中...");
    setBusy(true);
    TDXLAPIWallet::walletSetPassWord(firstPw_, pw, [weak](const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        me->setBusy(false);
        walletWipe(me->firstPw_);
        walletWipe(me->secondPw_);
        if (!e->succeed()) {
            me->setStep(0);
            me->clearBox();
            toast(e->errDesc());
            return;
        }
        success("修改密码成功！");
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
            TDXHUD::dismiss();
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            auto* nav = me->navigationController();
            if (!nav) return;
            if (auto to = TDXWalletScreens::find(nav, {"TDXVCWalletSecurity", "TDXVCWallet"}, true))
                nav->popToViewController(to.get(), true);
            else
                nav->popViewController(true);
        });
    });
    walletWipe(pw);
}

// ---- a new password after an SMS code

void TDXVCWalletSetPasswd::forgetPassWord(std::string pw) {
    if (step_ == 0) {
        firstPw_ = pw;
        walletWipe(pw);
        setStep(1);
        clearBox();
        return;
    }
    if (pw != firstPw_) {
        walletWipe(pw);
        clearBox();
        toast("前后密码不一致");
        return;
    }
    spinner("修改密码...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletForgetPassWord(pw, des, recevCardNo, [weak](const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        me->setBusy(false);
        TDXHUD::dismiss();
        walletWipe(me->firstPw_);
        if (!e->succeed()) {
            toast(e->errDesc());
            me->setStep(0);
            me->clearBox();
            return;
        }
        success("密码修改成功");
        auto* nav = me->navigationController();
        auto to = TDXWalletScreens::find(
            nav,
            {"TDXVCWalletChargeFish", "TDXVCWalletWithdraw", "TDXVCWalletPocketCharge",
             "TDXVCWalletTransfer", "TDXVCWalletSecurity"},
            false);
        if (!to) {
            if (nav) nav->popViewController(true);
            return;
        }
        std::weak_ptr<UIViewController> weakTo = to;
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak, weakTo](std::shared_ptr<void>) {
            TDXHUD::dismiss();
            auto me = weak.lock();
            auto to = weakTo.lock();
            if (!me || !to) return;
            if (auto* nav = me->navigationController()) nav->popToViewController(to.get(), true);
        });
    });
    walletWipe(pw);
}

// ---- card operations

void TDXVCWalletSetPasswd::bandCard(std::string pw) {
    spinner("验证中...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::wallletPassWordValidate(pw, [weak, pw](const TDXDataErrorPtr& e) mutable {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return walletWipe(pw);
        me->setBusy(false);
        TDXHUD::dismiss();
        if (e->succeed()) {
            // The form sends the checked password with the card; it leaves this screen now.
            UIHelper::delayDoingWithAsyc(0.1, nullptr, [weak, pw](std::shared_ptr<void>) mutable {
                auto me = weak.lock();
                if (me && !me->hadCleaned())
                    TDXWalletScreens::push(me->navigationController(), "TDXVCWalletAddBankCard",
                                           [&](TDXWalletScreenInput& in) { in.setPassWd(pw); });
                walletWipe(pw);
            });
        } else if (e->errStatus == kWalletStatusWrongPassword) {
            walletWipe(pw);
            TDXAlertView::alertWithTitle(e->errDesc(), std::vector<std::string>{"重试", "忘记密码"},
                                         [weak](int64_t index, bool) {
                                             TDXAlertView::dismiss();
                                             auto me = weak.lock();
                                             if (!me) return;
                                             if (index == 0)
                                                 me->clearBox();
                                             else
                                                 TDXWalletScreens::push(
                                                     me->navigationController(),
                                                     "TDXVCWalletForgetPassWord");
                                         });
        } else {
            walletWipe(pw);
            me->showPassAlert(e);
        }
        me->clearBox();
    });
}

void TDXVCWalletSetPasswd::unBandCard(std::string pw) {
    spinner("正在解绑银行卡...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletUnBindBankCard(pw, cardInfo, [weak](const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        me->setBusy(false);
        if (!e->succeed()) {
            me->showPassAlert(e);
            me->clearBox();
            return;
        }
        TDXWalletHelper::shareManager()->refrehBankCardList(true, nullptr);
        if (me->block) me->block(true);
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
            TDXHUD::dismiss();
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            auto* nav = me->navigationController();
            auto list = TDXWalletScreens::find(nav, {"TDXVCWalletBankCard"}, true);
            if (!list) return;
            if (auto* in = dynamic_cast<TDXWalletScreenInput*>(list.get()))
                in->setIsUnbindCard(true);
            nav->popToViewController(list.get(), true);
        });
    });
    walletWipe(pw);
}

// ---- money

void TDXVCWalletSetPasswd::charge(std::string pw) {
    spinner("充值中...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletRecharge(pw, cardInfo ? walletText(cardInfo->cardNo) : "",
                                  cardInfo ? walletText(cardInfo->bankName) : "", money,
                                  [weak](const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e) {
                                      if (auto me = weak.lock())
                                          me->moneyAnswered(kCharge, trade, e);
                                  });
    walletWipe(pw);
}

void TDXVCWalletSetPasswd::withDraw(std::string pw) {
    spinner("正在提现...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletWithdraw(pw, cardInfo, money,
                                  [weak](const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e) {
                                      if (auto me = weak.lock())
                                          me->moneyAnswered(kWithdraw, trade, e);
                                  });
    walletWipe(pw);
}

void TDXVCWalletSetPasswd::transfer(std::string pw) {
    spinner("正在转账...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::walletTransfer(recevCardNo, pw, cardInfo ? walletText(cardInfo->cardNo) : "",
                                  cardInfo ? walletText(cardInfo->bankName) : "", money,
                                  player ? player->playerCode : 0, realName, des,
                                  [weak](const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e) {
                                      if (auto me = weak.lock())
                                          me->moneyAnswered(kTransfer, trade, e);
                                  });
    walletWipe(pw);
}

void TDXVCWalletSetPasswd::moneyAnswered(long purpose, const TDXWalletTradePtr& trade,
                                         const TDXDataErrorPtr& e) {
    if (hadCleaned()) return;
    setBusy(false);
    TDXHUD::dismiss();
    clearBox();
    if (!e->succeed()) {
        showPassAlert(e);
        if (e->errStatus != kWalletStatusWrongPassword) popAfter(0.5);
        return;
    }
    auto* nav = navigationController();
    uint8_t status = trade ? trade->status : uint8_t(TDXDataWalletTrade::kUnknown);
    if (purpose == kCharge) {
        // A top-up the bank is still processing has moved the balance as well: it is kept and
        // shown as in process rather than left unreported.
        if (status != TDXDataWalletTrade::kSucc && status != TDXDataWalletTrade::kFinish &&
            status != TDXDataWalletTrade::kProcess)
            return;
        helperInfo().balance = trade->balance;
        TDXWalletScreens::push(nav, "TDXVCWalletPocketChargeResult", [&](TDXWalletScreenInput& in) {
            in.setChargeResult(0, cardInfo, money, status);
        });
        return;
    }
    if (purpose == kWithdraw) {
        if (trade) helperInfo().balance = trade->balance;
        TDXWalletScreens::push(nav, "TDXVCWalletPocketChargeResult", [&](TDXWalletScreenInput& in) {
            in.setChargeResult(1, cardInfo, money, status);
        });
        return;
    }
    auto result = std::make_shared<TDXVCWalletChargeResult>();
    result->money = static_cast<uint32_t>(money);
    std::string name = player ? TDXDataText::initWithCode(player->playerCode, "")->showText() : "";
    result->dataText = TDXDataText::initWithText("向" + name + "转账");
    if (nav) nav->pushViewController(result, true);
    if (trade) helperInfo().balance = trade->balance;
}

// ---- gesture

void TDXVCWalletSetPasswd::setGusturePw(std::string pw) {
    spinner("验证中...");
    setBusy(true);
    auto weak = self();
    TDXLAPIWallet::wallletPassWordValidate(pw, [weak](const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me || me->hadCleaned()) return;
        me->setBusy(false);
        TDXHUD::dismiss();
        if (!e->succeed()) {
            me->showPassAlert(e);
            me->clearBox();
            return;
        }
        UIHelper::delayDoingWithAsyc(0.1, nullptr, [weak](std::shared_ptr<void>) {
            auto me = weak.lock();
            if (!me || me->hadCleaned()) return;
            TDXWalletScreens::pushGesture(me->navigationController(), 2);
        });
    });
    walletWipe(pw);
}

void TDXVCWalletSetPasswd::showPassAlert(const TDXDataErrorPtr& e) {
    if (!alertStatus(e->errStatus)) {
        toast(e->errDesc());
        return;
    }
    if (auto box = passView()) box->editable = false;
    auto weak = self();
    TDXAlertView::alertWithTitle(e->errDesc(), std::vector<std::string>{"确定"},
                                 [weak](int64_t, bool) {
                                     if (auto me = weak.lock())
                                         if (auto box = me->passView()) {
                                             box->editable = !me->busy_;
                                             box->becomeFirstResponder();
                                         }
                                     TDXAlertView::dismiss();
                                 });
}

void TDXVCWalletSetPasswd::cleanSelf() {
    if (hadCleaned()) return;
    walletWipe(firstPw_);
    walletWipe(secondPw_);
    cardInfo.reset();
    player.reset();
    if (auto box = passView()) box->setText("");
    passView_.reset();
    TDXViewController::cleanSelf();
}
