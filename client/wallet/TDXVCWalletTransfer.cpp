#include "client/wallet/TDXVCWalletTransfer.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

bool TDXVCWalletTransfer::containsEmoji(const std::string& text) {
    std::u16string u = toUtf16(text);
    for (size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        // Pictographs, symbols and dingbats, flags, and the emoji presentation selector.
        if ((c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
            (c >= 0x2B00 && c <= 0x2BFF) || c == 0xFE0F || c == 0x20E3)
            return true;
    }
    return false;
}

TDXVCWalletTransfer::~TDXVCWalletTransfer() {
    if (keyboardObserver_)
        UIApplication::sharedApplication().removeKeyboardObserver(keyboardObserver_);
}

void TDXVCWalletTransfer::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    // Back leads to the wallet home, past the player picker.
    std::weak_ptr<TDXVCWalletTransfer> weak =
        std::static_pointer_cast<TDXVCWalletTransfer>(sharedController());
    if (navigationController() && navigationController()->viewControllers().size() > 1)
        TDXNavigationItem::setBackItemWithTarget(
            navigationItem(),
            [weak] {
                if (auto me = weak.lock()) me->pullBack();
            },
            TDXBundle::localizedString("actBack"));
}

void TDXVCWalletTransfer::setup() {
    edgesForExtendedLayout = UIRectEdgeNone;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("转账"));
    double w = UIScreen::mainScreen().bounds().size.width;
    auto scroll = std::make_shared<UIScrollView>(view()->bounds());
    scroll->setBackgroundColor(theme.color_Bg_VC());
    scroll->alwaysBounceVertical = true;
    view()->addSubview(scroll);
    scroll_ = scroll;
    std::weak_ptr<TDXVCWalletTransfer> weak =
        std::static_pointer_cast<TDXVCWalletTransfer>(sharedController());

    uint64_t code = player ? player->playerCode : 0;
    auto box = std::make_shared<UIView>(CGRect((w - 55) / 2, 15, 55, 55));
    auto img = std::make_shared<UIImageView>(CGRect(0, 0, 55, 55));
    img->layer().cornerRadius = 27.5;
    img->setClipsToBounds(true);
    setImageDataText(*img, TDXDataText::initWithCode(code, ""));
    box->addSubview(img);
    auto change = std::make_shared<UIImageView>(UIImage::imageNamed("ic_login_accountchange_nor"));
    change->setFrame(CGRect(55 - 15, 55 - 15, 13, 13));
    box->addSubview(change);
    box->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (g.state() != UIGestureRecognizerState::Ended) return;
            if (auto me = weak.lock())
                if (auto* nav = me->navigationController()) nav->popViewController(true);
        }));
    scroll->addSubview(box);
    img_ = img;

    auto name = TDXRichTextView::initWithTDXDataText(TDXDataText::initWithCode(code, ""), nullptr,
                                                     CGRect(0, 70, w, 40));
    name->font = theme.font_Title();
    name->textAlignment = 1;
    scroll->addSubview(name);
    nickName_ = name;

    double rowH = TDXTableViewCellOneSmall::getCellHeight();
    double y = 110;
    auto delegate = std::static_pointer_cast<UITextFieldDelegate>(weak.lock());
    const struct {
        const char* title;
        const char* placeholder;
        UIKeyboardType keyboard;
        std::weak_ptr<UITextField>* field;
    } rows[] = {{"转账金额", "转账金额", UIKeyboardType::DecimalPad, &money_},
                {"转账说明", "不得超过20个字", UIKeyboardType::Default, &des_}};
    for (const auto& r : rows) {
        auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            UITableViewCellStyle::Default, "");
        cell->setFrame(CGRect(0, y, w, rowH));
        cell->setBackgroundColor(theme.color_ffffff());
        cell->setHideLeftIcon(true);
        auto title = TDXDataText::initWithText(r.title);
        title->font = TDXFontSpec{"", theme.fontSize(17), false};
        cell->txtVTitle()->redrawViewWithTDXDataText(title);
        auto field = std::make_shared<UITextField>(CGRect(90, 0, w - 105, rowH));
        field->setPlaceholder(r.placeholder);
        field->keyboardType = r.keyboard;
        field->setFont(theme.font_Text());
        field->delegate = delegate;
        cell->addSubview(field);
        scroll->addSubview(cell);
        *r.field = field;
        y += rowH;
    }
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRect(15, y + 30, w - 30, 40));
    button->setTitle(std::string("转账"), UIControlStateNormal);
    button->setTitleFont(theme.font_Button());
    customStyleWithColor(*button, theme.color_16a8ef(), 3);
    button->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->transefer();
    });
    scroll->addSubview(button);
    btn_ = button;

    auto& app = UIApplication::sharedApplication();
    if (keyboardObserver_) app.removeKeyboardObserver(keyboardObserver_);
    keyboardObserver_ =
        app.addKeyboardObserver([weak](UIKeyboardEvent ev, const UIKeyboardInfo& i) {
            if (ev != UIKeyboardEvent::WillShow) return;
            if (auto me = weak.lock()) me->handleWillShowKeyboard(i);
        });
}

bool TDXVCWalletTransfer::textFieldShouldBeginEditing(UITextField& tf) {
    for (auto* w : {&money_, &des_})
        if (auto f = w->lock(); f.get() == &tf) editing_ = f;
    return true;
}

void TDXVCWalletTransfer::handleWillShowKeyboard(const UIKeyboardInfo& info) {
    auto field = editing_.lock();
    auto scroll = scroll_.lock();
    if (!field || !scroll || !field->superview()) return;
    CGRect f = field->superview()->convertRectToView(field->frame(), view().get());
    double screenH = UIScreen::mainScreen().bounds().size.height;
    double keyboardH = info.frameEnd.size.height;
    double over = f.maxY() + keyboardH - screenH;
    if (over <= 0) return;
    double rowH = TDXTableViewCellOneSmall::getCellHeight();
    UIView::animate(info.animationDuration, [scroll, over, rowH] {
        CGPoint o = scroll->contentOffset();
        scroll->setContentOffset({o.x, o.y + over + rowH});
    });
}

void TDXVCWalletTransfer::transefer() {
    auto money = money_.lock();
    auto des = des_.lock();
    if (!money || !des) return;
    if (containsEmoji(des->text())) {
        TDXHUD::showWithText(std::string("转账说明不能包含表情！"));
        return;
    }
    if (!TDXWalletHelper::isValidMoney(money->text())) return;
    auto pw = std::make_shared<TDXVCWalletSetPasswd>();
    pw->money = TDXWalletHelper::moneyToFen(money->text());
    pw->des = des->text();
    pw->passwdType = TDXVCWalletSetPasswd::kTransfer;
    pw->player = player;
    pw->recevCardNo = recevCardNo;
    pw->realName = realName;
    if (auto* nav = navigationController()) nav->pushViewController(pw, true);
}

void TDXVCWalletTransfer::pullBack() {
    auto* nav = navigationController();
    if (!nav) return;
    if (auto home = TDXWalletScreens::find(nav, {"TDXVCWallet"}, false))
        nav->popToViewController(home.get(), true);
    else
        nav->popViewController(true);
}

void TDXVCWalletTransfer::cleanSelf() {
    if (hadCleaned()) return;
    player.reset();
    if (keyboardObserver_) {
        UIApplication::sharedApplication().removeKeyboardObserver(keyboardObserver_);
        keyboardObserver_ = 0;
    }
    TDXViewController::cleanSelf();
}
