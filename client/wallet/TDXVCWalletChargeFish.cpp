#include "client/wallet/TDXVCWalletChargeFish.h"

#include <algorithm>
#include <any>
#include <cstdio>
#include <map>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVWalletPassWordView.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/number.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
using namespace wallet_tags;

namespace {

bool allDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The number of shares a text of digits stands for, capped above the limit so that a long run
// of digits cannot overflow.
int32_t sharesOf(const std::string& digits) {
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    if (digits.size() - first > 5) return TDXVCWalletChargeFish::kMaxShares + 1;
    return intValue(std::string_view(digits).substr(first));
}

std::string formatted(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

std::shared_ptr<TDXDataText> line(const std::string& title, const std::string& value) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto t = TDXDataText::initWithText(title, tdxColorFromColor(theme.color_666666()));
    t->addText(value, tdxColorFromColor(theme.color_16a8ef()));
    return t;
}

}  // namespace

int32_t TDXVCWalletChargeFish::fenForGrams(int32_t grams) {
    return static_cast<int32_t>(static_cast<double>(grams) * 1.02);
}

std::weak_ptr<TDXVCWalletChargeFish> TDXVCWalletChargeFish::weakSelf() {
    return std::static_pointer_cast<TDXVCWalletChargeFish>(sharedController());
}

void TDXVCWalletChargeFish::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setui();
}

void TDXVCWalletChargeFish::setui() {
    edgesForExtendedLayout = UIRectEdgeNone;
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("充鱼"));
    const double w = UIScreen::mainScreen().bounds().size.width;
    auto weak = weakSelf();

    if (auto app = AppDelegate::shared(); app && app->loginAccount()) {
        player = app->loginAccount();
    } else {
        player = TDXData::init<TDXDataPlayer>();
        player->playerCode = TDXClientEnv::loginAccountCode();
    }

    auto scroll = std::make_shared<UIScrollView>(view()->bounds());
    scroll->setBackgroundColor(theme.color_Bg_VC());
    scroll->alwaysBounceVertical = true;
    scroll->delegate = std::static_pointer_cast<UIScrollViewDelegate>(weak.lock());
    view()->addSubview(scroll);

    auto who = TDXDataText::initWithCode(player->playerCode, "");
    auto box = std::make_shared<UIView>(CGRect{(w - 55) / 2, 15, 55, 55});
    auto img = std::make_shared<UIImageView>(CGRect{0, 0, 55, 55});
    img->layer().cornerRadius = 27.5;
    img->setClipsToBounds(true);
    setImageDataText(*img, who);
    box->addSubview(img);
    auto change = std::make_shared<UIImageView>(UIImage::imageNamed("ic_login_accountchange_nor"));
    change->setFrame(CGRect{55 - 15, 55 - 15, 13, 13});
    box->addSubview(change);
    box->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (g.state() != UIGestureRecognizerState::Ended) return;
            if (auto me = weak.lock(); me && !me->hadCleaned()) me->selectPlayer();
        }));
    scroll->addSubview(box);
    imgV = img;

    auto name = TDXRichTextView::initWithTDXDataText(who, nullptr, CGRect{0, 15 + 55 + 5, w, 40});
    name->font = theme.font_Title();
    name->textAlignment = 1;
    scroll->addSubview(name);
    nickName = name;

    const double rowY = name->frame().origin.y + name->frame().size.height;
    auto row = std::make_shared<UIView>(CGRect{0, rowY, w, 40});
    row->setBackgroundColor(theme.color_ffffff());
    auto times = std::make_shared<UILabel>(CGRect{15, 5, 40, 30});
    times->setText("100 x");
    times->setFont(theme.font_Button());
    times->setTextColor(theme.color_333333());
    row->addSubview(times);
    auto field = std::make_shared<UITextField>(CGRect{15 + 40 + 15, 0, w - 15 - 40 - 15 - 15, 40});
    field->setPlaceholder("请输入充鱼份数（每份100g）");
    field->setFont(theme.font_Text());
    field->keyboardType = UIKeyboardType::NumberPad;
    field->delegate = std::static_pointer_cast<UITextFieldDelegate>(weak.lock());
    field->addAction(UIControlEventEditingChanged, [weak](UIControl&) {
        if (auto me = weak.lock(); me && !me->hadCleaned()) me->textFieldDidChange();
    });
    row->addSubview(field);
    scroll->addSubview(row);
    textField = field;

    const double linesY = rowY + 40 + 10;
    auto money = TDXRichTextView::initWithTDXDataText(line("支付金额：", "0元"), nullptr,
                                                      CGRect{15, linesY, w - 30, 20});
    money->font = theme.font_12();
    money->setHidden(true);
    scroll->addSubview(money);
    lblMoney = money;
    auto grams = TDXRichTextView::initWithTDXDataText(line("充鱼克数：", "0g"), nullptr,
                                                      CGRect{w / 2, linesY, w / 2 - 15, 20});
    grams->font = theme.font_12();
    grams->textAlignment = 2;
    grams->setHidden(true);
    scroll->addSubview(grams);
    lblAmount = grams;

    auto next = std::make_shared<UIButton>(CGRect{15, linesY + 20 + 10, w - 30, 40});
    next->setTitle(std::string("下一步"), UIControlStateNormal);
    next->setTitleFont(theme.font_Button());
    customStyleWithColor(*next, UIColor::colorWithHex("#b7b7b7", theme.color_999999()), 3);
    next->setEnabled(false);
    next->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock(); me && !me->hadCleaned()) me->chargeFish();
    });
    scroll->addSubview(next);
    btnNext = next;
}

void TDXVCWalletChargeFish::scrollViewWillBeginDragging(UIScrollView&) {
    view()->endEditing(true);
}

void TDXVCWalletChargeFish::selectPlayer() {
    auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
    if (!picker) return;
    auto weak = weakSelf();
    std::weak_ptr<UIViewController> weakPicker = picker;
    using Picked = std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
    Picked block = [weak, weakPicker](bool, const std::vector<std::shared_ptr<TDXData>>& chosen) {
        auto me = weak.lock();
        if (me && !me->hadCleaned() && !chosen.empty())
            me->choosePlayer(std::dynamic_pointer_cast<TDXDataPlayer>(chosen.front()));
        if (auto p = weakPicker.lock()) p->dismissViewController(true);
    };
    if (auto* base = dynamic_cast<TDXViewController*>(picker.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isSelfConsider", true},
                                            {"isMulti", false},
                                            {"selectType", 0},
                                            {"isPresent", true},
                                            {"needSelRoom", false},
                                            {"block", block}});
    presentViewController(picker, true);
}

void TDXVCWalletChargeFish::choosePlayer(const std::shared_ptr<TDXDataPlayer>& chosen) {
    if (!chosen) return;
    player = chosen;
    auto who = TDXDataText::initWithCode(chosen->playerCode, "");
    if (auto img = imgV.lock()) setImageDataText(*img, who);
    if (auto name = nickName.lock()) name->redrawViewWithTDXDataText(who);
}

bool TDXVCWalletChargeFish::shouldChangeCharactersInRange(UITextField& tf, NSRange range,
                                                          const std::string& replacement) {
    if (!allDigits(replacement)) return false;
    // Only digits get in, so the text's UTF-16 units are its bytes.
    std::string text = tf.text();
    size_t at = std::min(range.location, text.size());
    size_t len = std::min(range.length, text.size() - at);
    text.replace(at, len, replacement);
    if (sharesOf(text) > kMaxShares) {
        TDXHUD::showWithText(std::string("充鱼份数不能超过9800份"));
        return false;
    }
    return true;
}

void TDXVCWalletChargeFish::textFieldDidChange() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto field = textField.lock();
    const std::string text = field ? field->text() : std::string();
    const int32_t shares = allDigits(text) ? sharesOf(text) : 0;
    fish = fenForGrams(shares * kGramsPerShare);
    auto money = lblMoney.lock();
    auto grams = lblAmount.lock();
    if (money)
        money->redrawViewWithTDXDataText(line("支付金额：", formatted("%0.2f元", fish / 100.0)));
    if (grams)
        grams->redrawViewWithTDXDataText(
            line("充鱼克数：", std::to_string(shares * kGramsPerShare) + "g"));
    const bool on = !text.empty();
    if (auto next = btnNext.lock()) {
        next->setEnabled(on);
        customStyleWithColor(
            *next,
            on ? theme.color_16a8ef() : UIColor::colorWithHex("#b7b7b7", theme.color_999999()), 3);
    }
    if (money) money->setHidden(!on);
    if (grams) grams->setHidden(!on);
}

void TDXVCWalletChargeFish::chargeFish() {
    view()->endEditing(true);
    auto field = textField.lock();
    const std::string text = field ? field->text() : std::string();
    if (!allDigits(text)) {
        TDXHUD::showWithText(std::string("充鱼数量必须是大于0的整数"));
        return;
    }
    const int32_t shares = sharesOf(text);
    if (shares <= 0) {
        TDXHUD::showWithText(std::string("充鱼数量必选大于1"));
        return;
    }
    auto weak = weakSelf();
    auto info = TDXWalletHelper::shareManager()->walletInfo;
    if (!info || !info->isSetPassWd) {
        auto setPasswd = std::make_shared<TDXVCWalletSetPasswd>();
        setPasswd->passwdType = TDXVCWalletSetPasswd::kInput;
        setPasswd->block = [weak](bool) {
            UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
                if (auto me = weak.lock(); me && !me->hadCleaned())
                    me->alertWithTitle("支付密码设置成功");
            });
        };
        if (auto* nav = navigationController()) nav->pushViewController(setPasswd, true);
        return;
    }
    const uint64_t receiver = player ? player->playerCode : 0;
    TDXLAPIWallet::walletOrder(receiver, static_cast<uint32_t>(shares), 0, false,
                               [weak, shares](uint64_t order, const TDXDataErrorPtr& e) {
                                   auto me = weak.lock();
                                   if (!me || me->hadCleaned()) return;
                                   if (!e->succeed()) {
                                       TDXHUD::showWithText(e->errDesc());
                                       return;
                                   }
                                   me->pay(order, shares);
                               });
}

void TDXVCWalletChargeFish::pay(uint64_t order, int32_t shares) {
    auto weak = weakSelf();
    const int32_t money = fish;
    auto helper = TDXWalletHelper::shareManager();
    helper->pay(money, shares * kGramsPerShare, sharedController(),
                [weak, order, money](const TDXWalletCardPtr& means) {
                    // The six digits are wiped once this returns: take them now.
                    std::string pw = means ? means->passWd : std::string();
                    const std::string cardNo = means ? walletText(means->cardNo) : std::string();
                    const std::string bank = means ? walletText(means->bankName) : std::string();
                    TDXWalletHelper::shareManager()->closePayPopup();
                    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("付款中..."));
                    TDXLAPIWallet::walletConsume(
                        pw, order, cardNo, bank, money,
                        [weak](const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e) {
                            TDXHUD::dismiss();
                            auto helper = TDXWalletHelper::shareManager();
                            if (e->succeed() && trade && helper->walletInfo)
                                helper->walletInfo->balance = trade->balance;
                            auto me = weak.lock();
                            if (!me || me->hadCleaned()) return;
                            me->paid(trade, e);
                        });
                    walletWipe(pw);
                });
}

void TDXVCWalletChargeFish::paid(const TDXWalletTradePtr&, const TDXDataErrorPtr& e) {
    if (e->succeed()) {
        auto who = TDXDataText::initWithCode(player ? player->playerCode : 0, "");
        auto field = textField.lock();
        const int32_t grams = sharesOf(field ? field->text() : std::string()) * kGramsPerShare;
        auto result = std::make_shared<TDXVCWalletChargeResult>();
        result->money = static_cast<uint32_t>(fish);
        result->dataText = TDXDataText::initWithText("向" + who->showText() + "充鱼" +
                                                     std::to_string(grams) + "g成功");
        if (auto* nav = navigationController()) nav->pushViewController(result, true);
        return;
    }
    const int32_t status = e->errStatus;
    if (status == 2101 || status == 2060 || status == 60) {
        TDXAlertView::alertWithTitle(e->errDesc(), std::vector<std::string>{"确定"},
                                     [](int64_t, bool) { TDXAlertView::dismiss(); });
        return;
    }
    if (status == kWalletStatusWrongPassword) {
        auto weak = weakSelf();
        TDXAlertView::alertWithTitle(e->errDesc(), std::vector<std::string>{"重试", "忘记密码"},
                                     [weak](int64_t index, bool) {
                                         TDXAlertView::dismiss();
                                         auto me = weak.lock();
                                         if (!me || me->hadCleaned()) return;
                                         if (index == 0)
                                             me->chargeFish();
                                         else
                                             TDXWalletScreens::push(me->navigationController(),
                                                                    "TDXVCWalletForgetPassWord");
                                     });
        return;
    }
    TDXHUD::showWithType(TDXHUD::TypeFailure, e->errDesc());
}

void TDXVCWalletChargeFish::alertWithTitle(const std::string& title) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto cover = std::make_shared<UIView>(view()->bounds());
    cover->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.5));
    const CGRect screen = UIScreen::mainScreen().bounds();
    auto img = std::make_shared<UIImageView>(UIImage::imageNamed("ic_wallet_success"));
    const double imgY = (screen.size.height - 120) / 2;
    img->setFrame(CGRect{(screen.size.width - 120) / 2, imgY, 120, 120});
    img->setTransform(CGAffineTransform::makeScale(0.1, 0.1));
    cover->addSubview(img);
    auto label =
        std::make_shared<UILabel>(CGRect{(screen.size.width - 200) / 2, imgY + 120, 200, 40});
    label->setText(title);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setTextColor(theme.color_ffffff());
    cover->addSubview(label);
    view()->addSubview(cover);
    overlay = cover;
    std::weak_ptr<UIView> weakCover = cover;
    std::weak_ptr<UIImageView> weakImg = img;
    UIView::animateSpring(
        1, 0, 0.4, 1, 0,
        [weakImg] {
            if (auto i = weakImg.lock()) i->setTransform(CGAffineTransform::identity());
        },
        [weakCover](bool) {
            mainQueue()->after(fromSeconds(1), [weakCover] {
                if (auto c = weakCover.lock()) c->removeFromSuperview();
            });
        });
}

void TDXVCWalletChargeFish::cleanSelf() {
    if (hadCleaned()) return;
    walletInfo.reset();
    player.reset();
    TDXViewController::cleanSelf();
}
