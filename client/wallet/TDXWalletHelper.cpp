#include "client/wallet/TDXWalletHelper.h"

#include <cstdio>
#include <mutex>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
using namespace wallet_tags;

namespace {

constexpr const char* kChange = "零钱";
constexpr const char* kChangeShort = "零钱不足";

std::string format(const char* fmt, double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string fishLine(int32_t fish) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "充鱼%dg", fish);
    return buf;
}

bool contains(const std::optional<std::string>& text, const char* part) {
    return text && text->find(part) != std::string::npos;
}

TDXWalletCardPtr entryNamed(const std::string& bankName) {
    auto e = TDXData::init<TDXDataWalletBankCardInfo>();
    e->bankName = bankName;
    return e;
}

std::shared_ptr<UILabel> label(const CGRect& frame, const std::string& text, const UIFont& font,
                               const UIColor& color,
                               NSTextAlignment align = NSTextAlignment::Center) {
    auto l = std::make_shared<UILabel>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setTextAlignment(align);
    return l;
}

std::shared_ptr<UIView> line(const CGRect& frame) {
    auto v = std::make_shared<UIView>(frame);
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
    return v;
}

std::shared_ptr<UIButton> imageButton(const CGRect& frame, const std::string& image) {
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    return b;
}

void endEditingInKeyWindow() {
    if (auto* w = UIApplication::sharedApplication().keyWindow()) w->endEditing(true);
}

}  // namespace

std::shared_ptr<TDXWalletHelper> TDXWalletHelper::shareManager() {
    static std::once_flag once;
    static std::shared_ptr<TDXWalletHelper> helper;
    std::call_once(once, [] {
        helper = std::make_shared<TDXWalletHelper>();
        helper->self_ = helper;
    });
    return helper;
}

namespace {

// One or more digits, optionally a point and one or two digits, nothing else.
bool moneyShape(const std::string& text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && digit(text[i])) ++i;
    if (i == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    size_t decimals = text.size() - i - 1;
    if (decimals < 1 || decimals > 2) return false;
    for (size_t k = i + 1; k < text.size(); ++k)
        if (!digit(text[k])) return false;
    return true;
}

}  // namespace

bool TDXWalletHelper::isValidMoney(const std::string& text) {
    const char* refusal = nullptr;
    if (text.empty())
        refusal = "请输入转账金额！";
    else if (!moneyShape(text))
        refusal = "交易金额只能是包含两位小数的正数！";
    else if (moneyToFen(text) == 0)
        refusal = "交易金额最小是0.01元！";
    else if (moneyToFen(text) > kMaxMoneyFen)
        refusal = "交易金额不能大于1万！";
    if (!refusal) return true;
    TDXHUD::showWithText(std::string(refusal));
    return false;
}

int32_t TDXWalletHelper::moneyToFen(const std::string& text) {
    // Exact decimal reading: no binary fraction may turn 0.29 into 28 fen. Anything past the
    // limit reads as just over it.
    int64_t fen = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        fen = fen * 10 + (text[i] - '0');
        if (fen > kMaxMoneyFen) return kMaxMoneyFen + 1;
    }
    fen *= 100;
    if (i < text.size() && text[i] == '.') {
        int scale = 10;
        for (++i; i < text.size() && scale > 0 && text[i] >= '0' && text[i] <= '9'; ++i) {
            fen += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    return fen > kMaxMoneyFen ? kMaxMoneyFen + 1 : static_cast<int32_t>(fen);
}

void TDXWalletHelper::walletMore(std::function<void(long)> block) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto sheet = std::make_shared<UIScrollView>(CGRect(0, 0, 270, 150));
    sheet->setBackgroundColor(theme.color_ffffff());
    const char* titles[] = {"交易记录", "安全管理", "实名认证"};
    for (long i = 0; i < 3; ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setFrame(CGRect(0, 50.0 * i, 270, 50));
        b->setTitle(std::string(titles[i]), UIControlStateNormal);
        b->setTitleColor(theme.color_666666(), UIControlStateNormal);
        b->addAction(UIControlEventTouchUpInside, [block, i](UIControl&) {
            if (block) block(i);
            TDXAlertView::dismiss();
        });
        sheet->addSubview(b);
        sheet->addSubview(line(CGRect(0, 50.0 * i + 49.5, 270, 0.5)));
    }
    TDXAlertView::touchDismiss(true);
    TDXAlertView::alertWithView(sheet, [](int64_t, bool) {});
}

void TDXWalletHelper::refrehWallet(TDXResultBlock block) {
    auto weak = weakSelf();
    auto store = [weak, block](const TDXWalletInfoPtr& info, const TDXWalletAuthPtr& auth,
                               const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (me && e->succeed()) {
            me->walletInfo = info;
            me->authInfo = auth;
        }
        if (block) block(e);
    };
    TDXLAPIWallet::walletInit(kWalletModeStoredElseServer, [store](const TDXWalletInfoPtr& info,
                                                                   const TDXWalletAuthPtr& auth,
                                                                   const TDXDataErrorPtr& e) {
        // A stored record from before the review may lack the name: ask the server.
        if (e->succeed() && auth && auth->status == TDXDataWalletRNAuthInfo::kReview &&
            walletText(auth->name).empty()) {
            TDXLAPIWallet::walletInit(kWalletModeServer, store);
            return;
        }
        store(info, auth, e);
    });
}

void TDXWalletHelper::refrehBankCardList(bool, TDXResultBlock block) {
    auto weak = weakSelf();
    TDXLAPIWallet::walletBankCardList(
        kWalletModeStoredElseServer,
        [weak, block](const std::optional<TDXWalletCardList>& list, const TDXDataErrorPtr& e) {
            auto me = weak.lock();
            if (me && e->succeed()) me->cards = list;
            if (block) block(e);
        });
}

void TDXWalletHelper::push(const std::shared_ptr<UIViewController>& screen) {
    auto owner = vc.lock();
    if (!owner || !screen) return;
    if (auto* nav = owner->navigationController()) nav->pushViewController(screen, true);
}

void TDXWalletHelper::pay(int32_t money, int32_t fish, const std::shared_ptr<UIViewController>& v,
                          PayCardBlock block) {
    vc = v;
    payCardBlock = std::move(block);
    handedOver = false;
    payFinal(money, fish, cards);
}

void TDXWalletHelper::payFinal(int32_t money, int32_t fish,
                               const std::optional<TDXWalletCardList>& list) {
    int32_t balance = walletInfo ? walletInfo->balance : 0;
    if (balance >= money)
        payWithPocket(money, fish, balance, nullptr, list);
    else if (list && !list->empty())
        payWithPocket(money, fish, balance, list->front(), list);
    else
        payWithCard(money, fish, balance, list);
}

void TDXWalletHelper::payWithPocket(int32_t money, int32_t fish, int32_t balance,
                                    TDXWalletCardPtr means,
                                    const std::optional<TDXWalletCardList>& list) {
    if (!means) means = entryNamed(format("零钱（￥%0.2f）", balance / 100.0));
    cardInfo = means;
    auto weak = weakSelf();
    enterPassWord(money, fish, means,
                  [weak, money, fish, balance, list](const std::string&, long flag) {
                      auto me = weak.lock();
                      if (!me || !flag) return;
                      me->closePayPopup();
                      me->payWithCard(money, fish, balance, list);
                  });
}

void TDXWalletHelper::enterPassWord(int32_t money, int32_t fish, const TDXWalletCardPtr& bankInfo,
                                    PayBlock block) {
    payBlock = std::move(block);
    auto& theme = TDXThemeConfig::sharedInstance();
    auto weak = weakSelf();
    auto pop = std::make_shared<UIView>(CGRect(0, 0, 270, 270));
    pop->setBackgroundColor(theme.color_ffffff());
    pop->addSubview(label(CGRect(30, 10, 210, 30), "请输入支付密码", UIFont::systemFontOfSize(17),
                          theme.color_333333()));
    auto close = imageButton(CGRect(230, 10, 30, 30), "ic_opr_close");
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::Ended) return;
        if (auto me = weak.lock()) me->closePayPopup();
        endEditingInKeyWindow();
    });
    close->addGestureRecognizer(tap);
    pop->addSubview(close);
    double y = 50;
    pop->addSubview(line(CGRect(0, y, 270, 0.5)));
    y += 5;
    pop->addSubview(
        label(CGRect(0, y, 270, 25), fishLine(fish), theme.font_15(), theme.color_333333()));
    y += 25;
    pop->addSubview(label(CGRect(0, y, 270, 35), format("￥%.2f", money / 100.0),
                          UIFont::boldSystemFontOfSize(25), theme.color_333333()));
    y += 35 + 2;

    auto means = UIButton::buttonWithType(UIButtonType::Custom);
    means->setFrame(CGRect(0, y, 270, 40));
    means->setBackgroundColor(theme.color_ffffff());
    means->layer().borderWidth = 0.5;
    means->layer().borderColor = theme.color_Separate();
    std::string shown;
    UIColor color = theme.color_Text();
    if (bankInfo && contains(bankInfo->bankName, kChange)) {
        shown = walletText(bankInfo->bankName);
        int32_t balance = walletInfo ? walletInfo->balance : 0;
        if (balance < money) color = theme.color_666666();
    } else if (bankInfo) {
        shown = bankInfo->showName();
    }
    means->addSubview(
        label(CGRect(15, 0, 230, 40), shown, theme.font_Button(), color, NSTextAlignment::Left));
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("ic_cell_arrow_right"));
    arrow->setFrame(CGRect(240, 12.5, 15, 15));
    means->addSubview(arrow);
    means->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->selectPayWay();
    });
    pop->addSubview(means);
    y += 40;

    auto add = UIButton::buttonWithType(UIButtonType::Custom);
    add->setFrame(CGRect(0, y, 270, 40));
    add->setBackgroundColor(theme.color_ffffff());
    add->addSubview(label(CGRect(15, 0, 230, 39.5), kAddCard, theme.font_Button(),
                          theme.color_333333(), NSTextAlignment::Left));
    auto arrow2 = std::make_shared<UIImageView>(UIImage::imageNamed("ic_cell_arrow_right"));
    arrow2->setFrame(CGRect(240, 12.5, 15, 15));
    add->addSubview(arrow2);
    add->addSubview(line(CGRect(0, 39.5, 270, 0.5)));
    add->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->addBankCard();
    });
    pop->addSubview(add);
    y += 40 + 12;

    auto box = TDXVWalletPassWordView::initWithFrame(CGRect(10, y, 250, 45));
    box->setTextViewDelegate(std::static_pointer_cast<UITextViewDelegate>(weak.lock()));
    pop->addSubview(box);
    passView = box;
    popup_ = pop;
    TDXAlertView::alertWithView(pop, [](int64_t, bool) {});
    box->clear();
}

void TDXWalletHelper::closePayPopup() {
    if (cardInfo) walletWipe(cardInfo->passWd);
    if (auto box = passView.lock()) {
        box->setStrContent("");
        box->setText("");
        box->resignFirstResponder();
    }
    dismissPopup();
}

void TDXWalletHelper::dismissPopup() {
    // The shared alert closes whatever it shows: close it only while it shows a pop-up of ours.
    auto pop = popup_.lock();
    popup_.reset();
    if (pop && pop->superview()) TDXAlertView::dismiss();
}

void TDXWalletHelper::selectPayWay() {
    if (payBlock) payBlock("", 1);
}

void TDXWalletHelper::addBankCard() {
    if (auto box = passView.lock()) box->resignFirstResponder();
    closePayPopup();
    auto screen = std::make_shared<TDXVCWalletSetPasswd>();
    screen->passwdType = TDXVCWalletSetPasswd::kAddCard;
    push(screen);
}

bool TDXWalletHelper::shouldChangeTextInRange(UITextView& tv, NSRange range,
                                              const std::string& text) {
    if (handedOver) return false;
    if (text.empty() && range.length > 0) return true;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return utf16Length(tv.text()) - range.length + utf16Length(text) <=
           TDXVWalletPassWordView::kLength;
}

void TDXWalletHelper::textViewDidChange(UITextView& tv) {
    auto box = passView.lock();
    if (box.get() == &tv) box->setStrContent(tv.text());
    if (handedOver || utf16Length(tv.text()) != TDXVWalletPassWordView::kLength || !payCardBlock ||
        !cardInfo)
        return;
    // One hand-over per payment: the box is shut until the next one starts.
    handedOver = true;
    tv.editable = false;
    cardInfo->passWd = tv.text();
    auto means = cardInfo;
    payCardBlock(means);
    walletWipe(means->passWd);
}

void TDXWalletHelper::payWithCard(int32_t money, int32_t fish, int32_t balance,
                                  const std::optional<TDXWalletCardList>& list) {
    auto weak = weakSelf();
    selectBankCard(
        list, money, fish, [weak, money, fish, balance, list](const TDXWalletCardPtr& entry) {
            auto me = weak.lock();
            if (!me || !entry) return;
            if (contains(entry->bankName, kAddCard)) {
                if (!me->authInfo || me->authInfo->status != TDXDataWalletRNAuthInfo::kApproved) {
                    TDXAlertView::alertWithTitle(
                        std::string("您还未实名认证，先完善实名信息"),
                        std::vector<std::string>{"取消", "确定"}, [weak](int64_t index, bool) {
                            TDXAlertView::dismiss();
                            auto me = weak.lock();
                            if (me && index == 1)
                                me->push(TDXScreenRegistry::create("TDXVCWalletAuth"));
                        });
                } else {
                    // A new card is bound only after the payment password.
                    auto pw = std::make_shared<TDXVCWalletSetPasswd>();
                    pw->passwdType = TDXVCWalletSetPasswd::kAddCard;
                    me->push(pw);
                }
                return;
            }
            me->payWithPocket(money, fish, balance, entry, list);
        });
}

void TDXWalletHelper::selectBankCard(const std::optional<TDXWalletCardList>& list, int32_t money,
                                     int32_t fish, SelectBlock block) {
    payMoney = money;
    selectBlock = std::move(block);
    int32_t balance = walletInfo ? walletInfo->balance : 0;
    banks.clear();
    banks.push_back(entryNamed(
        format(balance < money ? "零钱(￥%0.2f)零钱不足" : "零钱(￥%0.2f)", balance / 100.0)));
    if (list) banks.insert(banks.end(), list->begin(), list->end());
    banks.push_back(entryNamed(kAddCard));

    auto& theme = TDXThemeConfig::sharedInstance();
    auto weak = weakSelf();
    auto pop = std::make_shared<UIView>(CGRect(0, 0, 270, 290));
    pop->setBackgroundColor(theme.color_ffffff());
    auto back = imageButton(CGRect(5, 5, 30, 30), "ic_navi_back");
    back->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->backClick();
    });
    pop->addSubview(back);
    auto close = imageButton(CGRect(235, 5, 30, 30), "ic_opr_close");
    close->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->cancelClick();
    });
    pop->addSubview(close);
    pop->addSubview(
        label(CGRect(35, 5, 200, 30), "选择支付方式", theme.font_Title(), theme.color_333333()));
    double y = 40;
    pop->addSubview(line(CGRect(0, y, 270, 0.5)));
    y += 5;
    pop->addSubview(
        label(CGRect(15, y, 240, 20), fishLine(fish), theme.font_15(), theme.color_333333()));
    y += 20 + 9;
    pop->addSubview(label(CGRect(15, y, 240, 25), format("￥%0.2f", money / 100.0),
                          UIFont::boldSystemFontOfSize(25), theme.color_333333()));
    y += 25 + 5;
    auto table = std::make_shared<UITableView>(CGRect(5, y, 260, 290 - y - 10));
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    table->rowHeight = TDXTableViewCellOneSmall::getCellHeight();
    table->dataSource = std::static_pointer_cast<UITableViewDataSource>(weak.lock());
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(weak.lock()));
    pop->addSubview(table);
    popup_ = pop;
    TDXAlertView::alertWithView(pop, [](int64_t, bool) {});
}

int64_t TDXWalletHelper::numberOfRows(UITableView&, int64_t) {
    return static_cast<int64_t>(banks.size());
}

std::shared_ptr<UITableViewCell> TDXWalletHelper::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOneSmall>("cellIdentifier");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            UITableViewCellStyle::Default, "cellIdentifier");
        cell->setHideLeftIcon(true);
    }
    const auto& entry = banks.at(static_cast<size_t>(ip.row));
    std::string title =
        walletText(entry->cardNo).empty() ? walletText(entry->bankName) : entry->showName();
    // The theme's "333333" is black.
    TDXColor color = contains(entry->bankName, kChangeShort) ? 0xFF999999u : 0xFF000000u;
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title, color));
    return cell;
}

void TDXWalletHelper::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (static_cast<size_t>(ip.row) >= banks.size()) return;
    auto entry = banks[static_cast<size_t>(ip.row)];
    if (contains(entry->bankName, kChangeShort)) return;
    dismissPopup();
    if (selectBlock) selectBlock(entry);
}

void TDXWalletHelper::backClick() {
    auto entry = banks.size() > 1 ? banks[1] : nullptr;
    dismissPopup();
    if (selectBlock) selectBlock(entry);
}

void TDXWalletHelper::cancelClick() {
    dismissPopup();
}

std::shared_ptr<UIView> TDXWalletHelper::createHeader(int32_t fish, int32_t money) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<UIView>(CGRect(0, 0, 270, 80));
    v->addSubview(
        label(CGRect(0, 10, 270, 25), fishLine(fish), theme.font_Content(), theme.color_666666()));
    v->addSubview(label(CGRect(0, 35, 270, 35), format("￥%0.2f", money / 100.0), theme.font_21(),
                        theme.color_333333()));
    return v;
}
