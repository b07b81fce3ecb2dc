#include "client/account/ui/TDXVCLogin.h"

#include <cstdio>

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXLoginHelper.h"
#include "client/account/ui/TDXServerAddress.h"
#include "client/account/ui/TDXVCAccountVerify.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

constexpr double kLabelWidth = 52, kArrowWidth = 30;
const char* const kModeTyped = "其他方式登录";
const char* const kModeSaved = "切换账号";

std::shared_ptr<UIButton> linkButton(const CGRect& frame, const std::string& title,
                                     const UIFont& font, const UIColor& normal,
                                     const UIColor& highlighted) {
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setFrame(frame);
    b->setBackgroundColor(UIColor::clearColor());
    b->setTitleFont(font);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(normal, UIControlStateNormal);
    b->setTitleColor(highlighted, UIControlStateHighlighted);
    return b;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

TDXVCLogin::~TDXVCLogin() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

std::shared_ptr<TDXVCLogin> TDXVCLogin::self() {
    return std::static_pointer_cast<TDXVCLogin>(sharedController());
}

// ---- life ----

void TDXVCLogin::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The side menu reaches the screen by name and says so through the parameters.
    if (mDicParam)
        if (auto it = mDicParam->find("present"); it != mDicParam->end())
            if (auto* on = std::any_cast<bool>(&it->second)) present_ = *on;
    accountHelp = TDXData::init<TDXDataAccountHelp>();
    accountHelp->strLocation = "账号";
    setupUI();
    layoutViewsWithAreaNearby();
    std::weak_ptr<TDXVCLogin> weak = self();
    NotificationCenter::defaultCenter().addObserver(
        UITextFieldTextDidChangeNotification, nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock()) s->handleTextFieldTextDidChange(n.sender);
        },
        this);
}

void TDXVCLogin::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    if (noneDefault) layoutViewsForType(kTypeMobile);
    if (accountHelp->accountType != kTypeSaved) imgVLogo_->setHidden(true);
}

void TDXVCLogin::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (accountHelp->accountType != kTypeSaved) imgVLogo_->setHidden(false);
    setupData();
}

void TDXVCLogin::cleanSelf() {
    if (hadCleaned()) return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (textFieldAccount_) textFieldAccount_->delegate.reset();
    if (textFieldPassword_) textFieldPassword_->delegate.reset();
    if (viewAccountList_) viewAccountList_->delegate.reset();
    for (UIView* v : std::initializer_list<UIView*>{
             btnAreaNum_.get(), btnChangeMode_.get(), btnPassword_.get(), btnLogin_.get(),
             btnRegister_.get(), btnVisitor_.get(), btnIcon_.get(), labAreaNum_.get(),
             labAccount_.get(), viewLineOne_.get(), viewLineTwo_.get(), imgVSwitch_.get(),
             viewAccountList_.get()})
        if (v) v->removeFromSuperview();
    mArrAccountLists.clear();
    imgScreen_.reset();
    std::printf("%s\n", "TDXVCLogin.h--dealloc");
    TDXViewController::cleanSelf();
}

// ---- layout ----

void TDXVCLogin::setupUI() {
    auto& t = tdxw::theme();
    auto root = view();
    const double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    const double rowHeight = tdxw::isLargeScreen() ? 46 : 43;
    const UIColor pale = colorWithARGBString("#afd6ef"), line = colorWithARGBString("#afd8ef");
    std::weak_ptr<TDXVCLogin> weak = self();
    auto action = [weak](void (TDXVCLogin::*m)()) {
        return [weak, m](UIControl&) {
            if (auto s = weak.lock()) ((*s).*m)();
        };
    };

    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->selfEndEditing();
    });
    tap->cancelsTouchesInView = false;
    root->addGestureRecognizer(tap);

    imgVLogo_ = std::make_shared<UIImageView>(CGRect((w - 45) / 2, 64, 45, 45));
    imgVLogo_->setImage(imageWithFileNameIssuer("ic_logo"));
    imgVLogo_->setUserInteractionEnabled(true);
    imgVLogo_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto s = weak.lock()) s->actionClickedLogo();
        }));
    root->addSubview(imgVLogo_);

    btnIcon_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnIcon_->setFrame(CGRect((w - 50) / 2, imgVLogo_->frame().minY(), 50, 50));
    btnIcon_->layer().cornerRadius = 25;
    btnIcon_->layer().masksToBounds = true;
    btnIcon_->layer().borderWidth = 2;
    btnIcon_->layer().borderColor = colorWithARGBString("#ffffff", 0.3);
    btnIcon_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::changeAccount));
    root->addSubview(btnIcon_);

    auto badge = imageWithFileName("ic_login_accountchange_nor");
    CGSize bs = badge ? badge->size() : CGSize{16, 16};
    CGRect icon = btnIcon_->frame();
    imgVSwitch_ = std::make_shared<UIImageView>(CGRect(icon.maxX() - icon.size.width / 4 - 3,
                                                       icon.maxY() - icon.size.width / 4 - 3,
                                                       bs.width, bs.height));
    imgVSwitch_->setImage(badge);
    root->addSubview(imgVSwitch_);

    imgVBg_ = std::make_shared<UIImageView>(root->bounds());
    imgVBg_->setOpaque(false);
    imgVBg_->setImage(TDXImageDraw::imageWithColorString("#159fe3", root->bounds()));
    root->insertSubview(imgVBg_, 0);

    viewLineOne_ =
        std::make_shared<UIView>(CGRect(35, imgVLogo_->frame().maxY() + 75, w - 70, 0.5));
    viewLineOne_->setBackgroundColor(line);
    root->addSubview(viewLineOne_);
    CGRect l1 = viewLineOne_->frame();
    textFieldAccount_ = TDXLoginHelper::textFieldWithFrame(
        CGRect(l1.minX(), l1.minY() - rowHeight, l1.size.width, rowHeight - 0.5));
    textFieldAccount_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    root->addSubview(textFieldAccount_);

    viewLineTwo_ =
        std::make_shared<UIView>(CGRect(l1.minX(), l1.maxY() + rowHeight, l1.size.width, 0.5));
    viewLineTwo_->setBackgroundColor(line);
    root->addSubview(viewLineTwo_);
    CGRect l2 = viewLineTwo_->frame();
    textFieldPassword_ = TDXLoginHelper::textFieldWithFrame(
        CGRect(l2.minX(), l2.minY() - rowHeight, l2.size.width, rowHeight - 0.5));
    textFieldPassword_->setSecureTextEntry(true);
    textFieldPassword_->returnKeyType = UIReturnKeyType::Go;
    textFieldPassword_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    root->addSubview(textFieldPassword_);

    btnChangeMode_ = linkButton(CGRect(l2.minX() + 10, l2.maxY() + 5, 100, 30), kModeTyped,
                                t.font_13(), pale, UIColor::whiteColor());
    btnChangeMode_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::changeLoginMode));
    btnChangeMode_->setHidden(true);
    root->addSubview(btnChangeMode_);

    CGRect mode = btnChangeMode_->frame();
    btnPassword_ = linkButton(CGRect(l2.maxX() - 70, mode.minY(), 70, mode.size.height),
                              "忘记密码？", t.font_13(), pale, UIColor::whiteColor());
    btnPassword_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::findPassword));
    root->addSubview(btnPassword_);

    labAccount_ = std::make_shared<UILabel>(CGRect(0, btnIcon_->frame().maxY() + 16, w, 20));
    labAccount_->setTextColor(t.color_ffffff());
    labAccount_->setFont(t.font_13());
    labAccount_->setTextAlignment(NSTextAlignment::Center);
    labAccount_->setBackgroundColor(UIColor::clearColor());
    root->addSubview(labAccount_);

    btnLogin_ = TDXVLoginButton::initWithFrame(CGRect((w - 65) / 2, l2.maxY() + 48, 65, 65));
    btnLogin_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::login));
    root->addSubview(btnLogin_);

    const UIColor lightBlue = colorWithARGBString("#afe6ef");
    btnRegister_ = linkButton(CGRect((w - 150) / 2, h - 60, 150, 40), "注册账号", t.font_14(),
                              t.color_ffffff(), lightBlue);
    btnRegister_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::registerAccount));
    root->addSubview(btnRegister_);

    CGRect reg = btnRegister_->frame();
    btnVisitor_ = linkButton(
        CGRect(reg.minX(), h - 59 - reg.size.height / 2, reg.size.width, reg.size.height),
        "游客登录", t.font_12(), t.color_ffffff(), lightBlue);
    btnVisitor_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::loginForTourism));
    root->addSubview(btnVisitor_);

    if (present_) {
        btnClose_ = UIButton::buttonWithType(UIButtonType::Custom);
        btnClose_->setFrame(CGRect(w - 50, 30, 30, 30));
        btnClose_->setBackgroundColor(UIColor::clearColor());
        btnClose_->setImage(imageWithFileName("ic_navi_close"), UIControlStateNormal);
        btnClose_->addAction(UIControlEventTouchUpInside, action(&TDXVCLogin::closeSelf));
        root->addSubview(btnClose_);
    }
}

void TDXVCLogin::layoutViewsWithAreaNearby() {
    layoutViewsForType(TDXLoginHelper::isForeign() ? kTypeEmail : kTypeMobile);
}

void TDXVCLogin::layoutViewsForType(int8_t type) {
    static constexpr int kStyleOfType[3] = {kStyleMobile, kStyleEmail, kStyleVelto};
    if (type < kTypeMobile || type > kTypeSaved) return;
    dataAccount.reset();
    accountHelp->accountType = type;
    textFieldAccount_->setText("");
    textFieldPassword_->setText("");
    setTextField(*textFieldPassword_, kStylePassword);
    const bool saved = type == kTypeSaved;
    for (UIView* v : std::initializer_list<UIView*>{imgVLogo_.get(), textFieldAccount_.get(),
                                                    btnAreaNum_.get(), viewLineOne_.get()})
        if (v) v->setHidden(saved);
    for (UIView* v :
         std::initializer_list<UIView*>{btnIcon_.get(), imgVSwitch_.get(), labAccount_.get()})
        v->setHidden(!saved);
    setModeButtonTitle(saved ? kModeSaved : kModeTyped);
    if (!saved) setTextField(*textFieldAccount_, kStyleOfType[type]);
    btnVisitor_->setHidden(true);
}

void TDXVCLogin::setModeButtonTitle(const std::string& title) {
    CGSize size = TDXLoginHelper::sizeOfText(title, tdxw::theme().font_13(), CGSize{1e9, 1e9});
    CGRect f = btnChangeMode_->frame();
    btnChangeMode_->setFrame(CGRect(f.minX(), f.minY(), size.width, f.size.height));
    btnChangeMode_->setTitle(title, UIControlStateNormal);
}

void TDXVCLogin::setTextField(UITextField& field, int style) {
    auto& t = tdxw::theme();
    CGRect f = field.frame();
    auto label = std::make_shared<UILabel>(CGRect(0, 0, kLabelWidth, f.size.height));
    label->setFont(t.font_14());
    label->setTextColor(t.color_ffffff());
    label->setTextAlignment(NSTextAlignment::Center);
    label->setUserInteractionEnabled(false);
    field.setLeftView(label);
    field.leftViewMode = UITextFieldViewMode::Always;
    field.setText("");
    const double lineWidth = viewLineOne_->frame().size.width;
    field.setFrame(CGRect(f.minX(), f.minY(), lineWidth, f.size.height));
    auto dropArrow = [this] {
        if (!btnAreaNum_) return;
        btnAreaNum_->removeFromSuperview();
        btnAreaNum_.reset();
    };
    switch (style) {
        case kStyleMobile: {
            label->setText(accountHelp->strLocation.value_or(""));
            field.setPlaceholder("请输入Velto号或手机号");
            field.keyboardType = UIKeyboardType::Default;
            auto keypad = TDXVKeyboardNumberic::sharedInstance();
            keypad->setIsIDKeyBoard(false);
            keypad->delegate = std::static_pointer_cast<TDXVKeyboardNumbericDelegate>(self());
            label->setUserInteractionEnabled(true);
            std::weak_ptr<TDXVCLogin> weak = self();
            label->addGestureRecognizer(
                std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
                    if (auto s = weak.lock()) s->phoneAreaChoose();
                }));
            labAreaNum_ = label;
            field.setFrame(CGRect(f.minX(), f.minY(), lineWidth - kArrowWidth, f.size.height));
            if (!btnAreaNum_) {
                CGRect ff = field.frame();
                btnAreaNum_ = UIButton::buttonWithType(UIButtonType::Custom);
                btnAreaNum_->setFrame(CGRect(ff.maxX(), ff.minY(), kArrowWidth, ff.size.height));
                btnAreaNum_->setBackgroundColor(UIColor::clearColor());
                btnAreaNum_->setImage(imageWithFileName("ic_login_areachoose_nor"),
                                      UIControlStateNormal);
                btnAreaNum_->setImage(imageWithFileName("ic_login_areachoose_pre"),
                                      UIControlStateHighlighted);
                btnAreaNum_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
                    if (auto s = weak.lock()) s->phoneAreaChoose();
                });
                view()->addSubview(btnAreaNum_);
                btnAreaNum_->setHidden(true);
            }
            break;
        }
        case kStyleVelto: {
            label->setText("账号");
            auto issuer = t.issuer();
            field.setPlaceholder(issuer ? issuer->issuerNameTDID : std::string());
            field.keyboardType = UIKeyboardType::ASCIICapable;
            field.inputView.reset();
            dropArrow();
            break;
        }
        case kStyleEmail:
            label->setText("邮箱");
            field.setPlaceholder("邮箱账号");
            field.keyboardType = UIKeyboardType::EmailAddress;
            field.inputView.reset();
            dropArrow();
            break;
        case kStylePassword:
            label->setText("密码");
            field.setPlaceholder("");
            field.returnKeyType = UIReturnKeyType::Done;
            break;
        default:
            break;
    }
}

void TDXVCLogin::selfEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

// ---- saved logins ----

void TDXVCLogin::setupData() {
    if (present_ || noneDefault) return;
    auto app = AppDelegate::shared();
    if (app && app->mArrAccountLists && !app->mArrAccountLists->empty()) {
        showSavedLogins(*app->mArrAccountLists);
        return;
    }
    std::weak_ptr<TDXVCLogin> weak = self();
    TDXLAPILogin::accountGetLoginLists(
        [weak](const std::vector<std::shared_ptr<TDXDataAccount>>& list) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || list.empty()) return;
            s->showSavedLogins(list);
        },
        nullptr);
}

void TDXVCLogin::showSavedLogins(const std::vector<std::shared_ptr<TDXDataAccount>>& list) {
    mArrAccountLists = list;
    layoutViewsForType(kTypeSaved);
    setupDataForDefault(mArrAccountLists.front());
    btnChangeMode_->setHidden(false);
}

void TDXVCLogin::setupDataForDefault(const std::shared_ptr<TDXDataAccount>& account) {
    if (!account) return;
    dataAccount = account;
    setBackgroundImageDataText(*btnIcon_, TDXDataText::initWithCode(account->accountCode(), ""));
    labAccount_->setText(account->strAccount);
}

std::shared_ptr<UIImage> TDXVCLogin::getBlurredScreenShootImage() const {
    auto shot = TDXImageDraw::imageWithScreenShoot();
    if (!shot) return nullptr;
    auto blurred = shot->boxBlurred(10, 3);
    if (!blurred) return nullptr;
    // A faint white veil over the blur, as the list's rows are drawn on it.
    UIGraphicsImageContext out(blurred->size(), false);
    CGRect all(0, 0, blurred->size().width, blurred->size().height);
    blurred->drawInRect(out.context(), all);
    out.context().setFillColor(UIColor(0.7, 0.7, 0.7, 0.05));
    out.context().fillRect(all);
    return out.image();
}

void TDXVCLogin::actionClickedLogo() {
    if (mArrAccountLists.empty()) return;
    layoutViewsForType(kTypeSaved);
    setupDataForDefault(mArrAccountLists.front());
}

void TDXVCLogin::tidemarLogoDidClicked(TDXVTidemarLogo&) {
    actionClickedLogo();
}

void TDXVCLogin::changeLoginMode() {
    selfEndEditing();
    for (UIView* v : std::initializer_list<UIView*>{textFieldAccount_.get(), viewLineOne_.get(),
                                                    viewLineTwo_.get(), imgVLogo_.get()})
        v->setHidden(false);
    for (UIView* v :
         std::initializer_list<UIView*>{labAccount_.get(), btnIcon_.get(), imgVSwitch_.get()})
        v->setHidden(true);
    textFieldAccount_->setText("");
    textFieldPassword_->setText("");
}

void TDXVCLogin::changeAccount() {
    selfEndEditing();
    if (viewAccountList_) {
        viewAccountList_->delegate.reset();
        viewAccountList_->removeFromSuperview();
        viewAccountList_.reset();
    }
    imgScreen_ = getBlurredScreenShootImage();
    auto list = TDXVAccountList::initWithFrame(view()->frame());
    list->setImgBlurBg(imgScreen_);
    list->delegate = std::static_pointer_cast<TDXVAccountListDelegate>(self());
    list->setupData(mArrAccountLists);
    viewAccountList_ = list;
    view()->addSubview(list);
}

void TDXVCLogin::accountListDidSelectAccount(const std::shared_ptr<TDXDataAccount>& account,
                                             CGRect iconFrame) {
    if (!account) return;
    textFieldPassword_->setText("");
    imgVSwitch_->setHidden(true);
    auto root = view();
    CGRect from = root->window() ? root->convertRectFromView(iconFrame, nullptr) : iconFrame;
    auto flying = std::make_shared<UIImageView>(from);
    flying->layer().cornerRadius = from.size.width / 2;
    flying->layer().masksToBounds = true;
    flying->layer().borderWidth = 2;
    flying->layer().borderColor = colorWithARGBString("#ffffff", 0.3);
    setImageDataText(*flying, TDXDataText::initWithCode(account->accountCode(), ""));
    root->addSubview(flying);
    auto cover = std::make_shared<UIImageView>(root->bounds());
    cover->setImage(imgScreen_);
    root->addSubview(cover);

    std::weak_ptr<TDXVCLogin> weak = self();
    std::weak_ptr<UIImageView> weakFlying = flying, weakCover = cover;
    const CGRect to = btnIcon_->frame();
    UIView::animate(
        kFlight, 0, UIViewAnimationOptionCurveEaseOut,
        [weakFlying, weakCover, to] {
            if (auto f = weakFlying.lock()) {
                f->setFrame(to);
                f->layer().cornerRadius = to.size.width / 2;
            }
            if (auto c = weakCover.lock()) c->setAlpha(0);
        },
        [weak, weakFlying, weakCover, account](bool) {
            auto s = weak.lock();
            auto f = weakFlying.lock();
            if (!s || !f || s->hadCleaned()) return;
            s->btnIcon_->setHidden(true);
            f->setTransform(CGAffineTransform::makeScale(1.2, 1.2));
            UIView::animateSpring(
                kSpring, kSpringDelay, 0.6, 0, 0,
                [weakFlying] {
                    if (auto f2 = weakFlying.lock())
                        f2->setTransform(CGAffineTransform::identity());
                },
                [weak, weakFlying, weakCover, account](bool) {
                    if (auto f2 = weakFlying.lock()) f2->removeFromSuperview();
                    if (auto c = weakCover.lock()) c->removeFromSuperview();
                    auto s2 = weak.lock();
                    if (!s2 || s2->hadCleaned()) return;
                    s2->btnIcon_->setHidden(false);
                    std::weak_ptr<UIImageView> badge = s2->imgVSwitch_;
                    s2->imgVSwitch_->setAlpha(0);
                    s2->imgVSwitch_->setHidden(false);
                    UIView::animate(kBadgeFade, [badge] {
                        if (auto b = badge.lock()) b->setAlpha(1);
                    });
                    s2->setupDataForDefault(account);
                    s2->imgScreen_ = s2->getBlurredScreenShootImage();
                });
        });
}

void TDXVCLogin::accountListDidDeleteAccount(const std::shared_ptr<TDXDataAccount>& account) {
    if (!account) return;
    const uint64_t code = account->accountCode();
    auto eraseFirst = [code](std::vector<std::shared_ptr<TDXDataAccount>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && (*it)->accountCode() == code) {
                list.erase(it);
                return;
            }
    };
    if (auto app = AppDelegate::shared(); app && app->mArrAccountLists)
        eraseFirst(*app->mArrAccountLists);
    eraseFirst(mArrAccountLists);
    if (mArrAccountLists.empty()) {
        layoutViewsWithAreaNearby();
        return;
    }
    if (dataAccount && dataAccount->accountCode() == code)
        setupDataForDefault(mArrAccountLists.front());
}

void TDXVCLogin::accountListDidDisappear() {
    if (!viewAccountList_) return;
    viewAccountList_->delegate.reset();
    viewAccountList_->removeFromSuperview();
    viewAccountList_.reset();
}

// ---- typing ----

void TDXVCLogin::handleTextFieldTextDidChange(const void* sender) {
    if (sender != textFieldAccount_.get() || accountHelp->accountType != kTypeMobile) return;
    // A number pasted with dashes between its groups keeps its digits; a Velto name may hold
    // a dash and is left as typed.
    const std::string& text = textFieldAccount_->text();
    if (text.find('-') == std::string::npos) return;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return;
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    textFieldAccount_->setText(digits);
}

bool TDXVCLogin::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                               const std::string& replacement) {
    if (replacement.empty() || replacement == "*") return true;
    if (&tf != textFieldPassword_.get()) return true;
    if (utf16Length(tf.text()) + utf16Length(replacement) > kMaxPasswordLength) {
        TDXHUD::showWithText(std::string("密码长度最多16位"));
        return false;
    }
    return true;
}

bool TDXVCLogin::textFieldShouldReturn(UITextField& tf) {
    if (&tf == textFieldPassword_.get()) {
        tf.resignFirstResponder();
        login();
    }
    return true;
}

void TDXVCLogin::replaceAccountSelection(const std::string& with) {
    TextEditState edit{textFieldAccount_->text(), textFieldAccount_->selectedRange(), std::nullopt};
    if (with.empty())
        edit.replace(edit.selection.length ? edit.selection : edit.deleteRange(), "");
    else
        edit.replace(edit.selection, with);
    textFieldAccount_->setText(edit.text);
    textFieldAccount_->setSelectedRange(edit.selection);
}

void TDXVCLogin::numberKeyboardInput(int64_t digit) {
    if (utf16Length(textFieldAccount_->text()) >= kMaxKeypadDigits) {
        TDXHUD::showWithText(std::string("手机号长度最多11位"));
        return;
    }
    replaceAccountSelection(std::to_string(digit));
}

void TDXVCLogin::numberKeyboardInputSpecial(const std::string& text) {
    if (!text.empty()) replaceAccountSelection(text);
}

void TDXVCLogin::numberKeyboardBackspace() {
    if (textFieldAccount_->text().empty()) return;
    replaceAccountSelection("");
}

void TDXVCLogin::changeKeyboardType() {
    textFieldAccount_->inputView.reset();
    textFieldAccount_->resignFirstResponder();
    textFieldAccount_->keyboardType = UIKeyboardType::Default;
    textFieldAccount_->becomeFirstResponder();
}

void TDXVCLogin::areaDidChooseAreaName(const std::string& name, const std::string& number) {
    if (name.empty() || number.empty()) return;
    if (labAreaNum_) labAreaNum_->setText(number);
    accountHelp->strLocation = number;
}

// ---- navigation ----

namespace {
void push(UIViewController& from, std::shared_ptr<UIViewController> vc) {
    if (auto* nav = from.navigationController()) nav->pushViewController(std::move(vc), true);
}
}  // namespace

void TDXVCLogin::findPassword() {
    selfEndEditing();
    push(*this, TDXScreenRegistry::create("TDXVCLoginPasswordVerify"));
}

void TDXVCLogin::registerAccount() {
    selfEndEditing();
    push(*this, TDXScreenRegistry::create("TDXVCLoginRegisterVerify"));
}

void TDXVCLogin::pushToAccountVerify() {
    selfEndEditing();
    auto vc = TDXScreenRegistry::create("TDXVCAccountVerify");
    if (auto* verify = dynamic_cast<TDXVCAccountVerify*>(vc.get())) {
        verify->accountHelp = accountHelp;
        verify->refusedAccount = sentAccount_;
    }
    push(*this, std::move(vc));
}

void TDXVCLogin::phoneAreaChoose() {
    auto area = std::make_shared<TDXVCAccountHelpArea>();
    area->delegate = std::static_pointer_cast<TDXVCAccountHelpAreaDelegata>(self());
    area->isForLogin = true;
    push(*this, std::move(area));
}

void TDXVCLogin::closeSelf() {
    dismissViewController(true);
}

void TDXVCLogin::addIP() {
    if (isViewLoaded()) TDXServerAddress::addIP(*view());
}

void TDXVCLogin::loginForTourism() {
    auto edition = issuer();
    if (!edition) edition = tdxw::theme().issuer();
    TDXAccountFlow::loginForTourism(edition ? edition->nameApp : std::string());
}

// ---- login ----

std::optional<std::string> TDXVCLogin::isValidAccount(const std::string& text) {
    auto refuse = [](const char* why) -> std::optional<std::string> {
        TDXHUD::showWithText(std::string(why));
        return std::nullopt;
    };
    if (text.empty()) return refuse("请输入账号");
    std::string bare = text;
    static const std::string kWideStar = "＊";
    if (bare.back() == '*')
        bare.pop_back();
    else if (bare.ends_with(kWideStar))
        bare.resize(bare.size() - kWideStar.size());
    else if (bare.front() == '+')
        bare.erase(0, 1);
    size_t n = utf16Length(bare);
    if (n < kMinAccountLength || n > kMaxAccountLength) return refuse("Velto号长度在4-20之间");
    // The rest of the rule (mobile number or Velto name, country code, star mark) is the account
    // tool's.
    std::string why;
    auto account = TDXAccountTool::normalise(text, &why);
    if (!account) return refuse(why.c_str());
    return account;
}

void TDXVCLogin::login() {
    selfEndEditing();
    if (!view()->isUserInteractionEnabled()) return;
    std::string typed = textFieldAccount_->text();
    if (!labAccount_->isHidden()) {
        typed = labAccount_->text();
        if (startsWith(typed, "+86")) typed.erase(0, 3);
    }
    auto account = isValidAccount(typed);
    if (!account || account->empty()) return;
    accountHelp->strPassword = textFieldPassword_->text();
    if (textFieldPassword_->text().empty()) {
        TDXHUD::showWithText(std::string("请输入密码"));
        return;
    }
    sentAccount_ = *account;
    // The protection check shows and sends again the account as this login sent it.
    accountHelp->strPhoneNumber =
        accountHelp->accountType == kTypeMobile && startsWith(*account, "+86") ? account->substr(3)
                                                                               : *account;
    if (accountHelp->accountType == kTypeMobile && !startsWith(*account, "+86"))
        accountHelp->strLocation = "";
    else if (accountHelp->accountType == kTypeMobile)
        accountHelp->strLocation = "+86";

    view()->setUserInteractionEnabled(false);
    btnLogin_->startAnimation();
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::weak_ptr<TDXVCLogin> weak = self();
    auto strong = self();
    TDXLAPILogin::loginWithAccount(
        *account, *accountHelp->strPassword, std::nullopt, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            // The app logs in even when the screen went away meanwhile.
            TDXAccountFlow::finishLogin(acc, [weak] {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->loginEnded();
            });
        },
        [strong](TDXLoginRefusal kind, uint64_t code, const std::string& text) {
            if (strong->hadCleaned()) return;
            strong->accountHelp->accountCode = code;
            strong->loginEnded();
            if (TDXAccountFlow::showLoginRefusal(
                    kind, text, std::static_pointer_cast<TDXRichTextViewDelegate>(strong)))
                return;
            if (kind == TDXLoginRefusal::Abnormal)
                strong->pushToAccountVerify();
            else
                TDXHUD::showWithText("登录出错：" + text);
        });
}

void TDXVCLogin::loginEnded() {
    view()->setUserInteractionEnabled(true);
    btnLogin_->stopAnimation();
}

bool TDXVCLogin::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun&) {
    TDXAccountFlow::dial(TDXLAPILogin::hotline());
    return true;
}
