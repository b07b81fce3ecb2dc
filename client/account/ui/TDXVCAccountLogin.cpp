#include "client/account/ui/TDXVCAccountLogin.h"

#include <cstdio>

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXAccountViews.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

std::string removeAll(std::string s, const std::string& what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
    return s;
}

std::string withoutCountryCode(const std::string& s) {
    return removeAll(s, "+86");
}

bool hasSpace(const std::string& s) {
    for (char c : s)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') return true;
    // A full-width space typed from a Chinese keyboard.
    return s.find("\u3000") != std::string::npos;
}

std::shared_ptr<UITextField> makeField(double width, const std::string& placeholder) {
    return TDXAccountViews::field(CGRect(53, 1, width - 60, 42), placeholder);
}

std::shared_ptr<UIImageView> makeRowIcon(const std::string& normal,
                                         const std::string& highlighted) {
    auto v = std::make_shared<UIImageView>(CGRect(15, 1, 15, 42));
    v->setImage(imageWithFileName(normal));
    v->setHighlightedImage(imageWithFileName(highlighted));
    v->setContentMode(UIViewContentMode::Center);
    return v;
}

}  // namespace

TDXVCAccountLogin::TDXVCAccountLogin() : tineColor_(colorWithARGBString("#159fe3")) {}

TDXVCAccountLogin::~TDXVCAccountLogin() {
    NotificationCenter::defaultCenter().removeObserversOf(this);
}

std::shared_ptr<TDXVCAccountLogin> TDXVCAccountLogin::self() {
    return std::static_pointer_cast<TDXVCAccountLogin>(sharedController());
}

void TDXVCAccountLogin::viewDidLoad() {
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    NotificationCenter::defaultCenter().addObserver(
        UITextFieldTextDidChangeNotification, nullptr,
        [weak](const Notification& n) {
            auto s = weak.lock();
            if (!s) return;
            s->handleTextFieldTextDidChange(n.sender);
        },
        this);
    setupUI();
}

void TDXVCAccountLogin::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    mArrActLists.clear();
    auto app = AppDelegate::shared();
    if (app && app->mArrAccountLists && !app->mArrAccountLists->empty()) {
        mArrActLists = *app->mArrAccountLists;
        app->mArrAccountLists->clear();
        methodUpdateDefault(mArrActLists.front());
        return;
    }
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    TDXLAPILogin::accountGetLoginLists(
        [weak](const std::vector<std::shared_ptr<TDXDataAccount>>& list) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->mArrActLists.insert(s->mArrActLists.end(), list.begin(), list.end());
            // A list that comes in after the user started typing leaves the form alone.
            if (!s->textFieldAct_->text().empty() || !s->textFieldPwd_->text().empty()) {
                s->methodUpdateIcon(s->savedAccountMatching(s->textFieldAct_->text()));
                return;
            }
            s->methodUpdateDefault(s->mArrActLists.empty() ? nullptr : s->mArrActLists.front());
        },
        nullptr);
}

void TDXVCAccountLogin::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void TDXVCAccountLogin::setupUI() {
    auto& t = tdxw::theme();
    auto root = view();
    double w = tdxw::screenWidth(), h = tdxw::screenHeight();
    root->setBackgroundColor(colorWithARGBString("#f5f5f5"));
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->methodEndEditing();
    });
    tap->cancelsTouchesInView = false;
    root->addGestureRecognizer(tap);

    auto changeAccount = [weak](UIControl& c) {
        if (auto s = weak.lock()) s->actionChangeAccount(&c);
    };
    CGRect logoFrame((w - 63) / 2, 67, 63, 63);
    btnLogo_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnLogo_->setFrame(logoFrame);
    btnLogo_->layer().cornerRadius = logoFrame.size.height / 2;
    btnLogo_->layer().masksToBounds = true;
    btnLogo_->setBackgroundImage(imageWithFileNameIssuer("ic_logo"), UIControlStateNormal);
    btnLogo_->setBackgroundImage(imageWithFileNameIssuer("ic_logo"), UIControlStateHighlighted);
    btnLogo_->addAction(UIControlEventTouchUpInside, changeAccount);
    root->addSubview(btnLogo_);

    btnIcon_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnIcon_->setFrame(logoFrame);
    btnIcon_->layer().cornerRadius = logoFrame.size.height / 2;
    btnIcon_->layer().masksToBounds = true;
    btnIcon_->layer().borderWidth = 1;
    btnIcon_->layer().borderColor = colorWithARGBString("#ffffff", 0.3);
    btnIcon_->setBackgroundImage(imageWithFileName("ic_default_player"), UIControlStateNormal);
    btnIcon_->setHidden(true);
    btnIcon_->addAction(UIControlEventTouchUpInside, changeAccount);
    root->addSubview(btnIcon_);

    auto badge = imageWithFileName("ic_account_choose");
    CGSize bs = badge ? badge->size() : CGSize{18.75, 18.75};
    imgVSwitch_ = std::make_shared<UIImageView>(
        CGRect(logoFrame.maxX() - 18.75, logoFrame.maxY() - 18.75, bs.width, bs.height));
    imgVSwitch_->setImage(badge);
    imgVSwitch_->setHidden(true);
    root->addSubview(imgVSwitch_);

    viewAct_ = std::make_shared<UIView>(CGRect(0, logoFrame.maxY() + 22, w, 44));
    viewAct_->setBackgroundColor(UIColor::whiteColor());
    viewAct_->layer().addSublayer(lineWithFrame(CGRect(0, 0, w, 0.5)));
    viewAct_->layer().addSublayer(lineWithFrame(CGRect(15, 43.5, w - 30, 0.5)));
    root->addSubview(viewAct_);
    imgVAct_ = makeRowIcon("ic_account_act_none", "ic_account_act");
    viewAct_->addSubview(imgVAct_);
    textFieldAct_ = makeField(w, "Velto号/手机号");
    textFieldAct_->returnKeyType = UIReturnKeyType::Next;
    textFieldAct_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    viewAct_->addSubview(textFieldAct_);

    viewPwd_ = std::make_shared<UIView>(CGRect(0, viewAct_->frame().maxY(), w, 44));
    viewPwd_->setBackgroundColor(UIColor::whiteColor());
    viewPwd_->layer().addSublayer(lineWithFrame(CGRect(0, 43.5, w, 0.5)));
    root->addSubview(viewPwd_);
    imgVPwd_ = makeRowIcon("ic_account_pwd_none", "ic_account_pwd");
    viewPwd_->addSubview(imgVPwd_);
    textFieldPwd_ = makeField(w, "密码");
    textFieldPwd_->setSecureTextEntry(true);
    textFieldPwd_->returnKeyType = UIReturnKeyType::Go;
    textFieldPwd_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    viewPwd_->addSubview(textFieldPwd_);

    const std::string findTitle = "忘记密码?";
    CGSize fs =
        TDXRichTextView::sizeOfText(findTitle, TDXFontSpec{{}, t.fontSize_14(), false}, 150);
    btnFindPwd_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnFindPwd_->setFrame(
        CGRect(w - 12 - fs.width, viewPwd_->frame().maxY() + 12, fs.width, fs.height));
    btnFindPwd_->setTitleFont(t.font_14());
    btnFindPwd_->setTitle(findTitle, UIControlStateNormal);
    btnFindPwd_->setTitleColor(tineColor_, UIControlStateNormal);
    btnFindPwd_->setTitleColor(t.color_Content(), UIControlStateHighlighted);
    btnFindPwd_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionFindPassword();
    });
    root->addSubview(btnFindPwd_);

    btnLogin_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnLogin_->setFrame(CGRect(12, btnFindPwd_->frame().maxY() + 15, w - 24, 40));
    btnLogin_->layer().cornerRadius = 5;
    btnLogin_->layer().masksToBounds = true;
    btnLogin_->setTitleFont(t.font_17());
    btnLogin_->setTitle("登录", UIControlStateNormal);
    btnLogin_->setTitle("登录", UIControlStateHighlighted);
    btnLogin_->setTitle("正在登录", UIControlStateDisabled);
    btnLogin_->setTitleColor(t.color_ffffff(), UIControlStateNormal);
    btnLogin_->setBackgroundColorForState(tineColor_, UIControlStateNormal);
    btnLogin_->setBackgroundColorForState(tineColor_, UIControlStateDisabled);
    btnLogin_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionLogin();
    });
    root->addSubview(btnLogin_);

    btnRegister_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnRegister_->setFrame(CGRect((w - 150) / 2, h - 60, 150, 40));
    btnRegister_->setTitleFont(t.font_15());
    btnRegister_->setTitle("注册账号", UIControlStateNormal);
    btnRegister_->setTitleColor(tineColor_, UIControlStateNormal);
    btnRegister_->setTitleColor(t.color_Content(), UIControlStateHighlighted);
    btnRegister_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionRegisterAccount();
    });
    root->addSubview(btnRegister_);

    viewCover_ = std::make_shared<UIView>(root->bounds());
    viewCover_->setBackgroundColor(colorWithARGBString("#000000", 0.4));
    viewCover_->setHidden(true);
    // Only a tap beside the pop-up closes it; rows inside it keep their touches.
    auto coverTap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        auto s = weak.lock();
        if (!s) return;
        if (auto list = s->listView_.lock();
            list && list->bounds().contains(g.locationInView(list.get())))
            return;
        s->actionChangeAccount(nullptr);
    });
    coverTap->cancelsTouchesInView = false;
    viewCover_->addGestureRecognizer(coverTap);
    root->addSubview(viewCover_);
    // The logo or picture stays bright above the cover while the pop-up is open.
    root->bringSubviewToFront(btnLogo_.get());
    root->bringSubviewToFront(btnIcon_.get());
    root->bringSubviewToFront(imgVSwitch_.get());
}

// ---- form ----

void TDXVCAccountLogin::methodUpdateDefault(const std::shared_ptr<TDXDataAccount>& account) {
    if (!textFieldAct_) return;
    textFieldAct_->setText(account ? account->strAccount : std::string());
    textFieldPwd_->setText("");
    methodUpdateIcon(account);
    methodAccountHighlighed(account != nullptr);
    methodPasswordHighlighed(false);
}

void TDXVCAccountLogin::methodUpdateIcon(const std::shared_ptr<TDXDataAccount>& account) {
    if (!btnIcon_) return;
    if (account) {
        auto text = TDXDataText::initWithCode(account->accountCode(), "");
        text->iconSize = 3;
        setBackgroundImageDataText(*btnIcon_, text);
    }
    btnIcon_->setHidden(!account);
    btnLogo_->setHidden(account != nullptr);
    methodShowSwith(account && mArrActLists.size() > 1);
}

void TDXVCAccountLogin::methodShowSwith(bool show) {
    if (!imgVSwitch_ || show == switchShown_) return;
    switchShown_ = show;
    // Animation closures hold views weakly: a screen may go while they still run.
    std::weak_ptr<UIImageView> badge = imgVSwitch_;
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    if (show) {
        imgVSwitch_->setAlpha(0);
        imgVSwitch_->setHidden(false);
        UIView::animate(kFade, [badge] {
            if (auto b = badge.lock()) b->setAlpha(1);
        });
        return;
    }
    UIView::animate(
        kFade,
        [badge] {
            if (auto b = badge.lock()) b->setAlpha(0);
        },
        [weak, badge](bool) {
            auto s = weak.lock();
            auto b = badge.lock();
            // A show that came in while fading out wins.
            if (s && b && !s->switchShown_) b->setHidden(true);
        });
}

void TDXVCAccountLogin::methodAccountHighlighed(bool on) {
    if (imgVAct_) imgVAct_->setHighlighted(on);
}

void TDXVCAccountLogin::methodPasswordHighlighed(bool on) {
    if (imgVPwd_) imgVPwd_->setHighlighted(on);
}

void TDXVCAccountLogin::methodEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

std::shared_ptr<TDXDataAccount> TDXVCAccountLogin::savedAccountMatching(
    const std::string& typed) const {
    std::string key = withoutCountryCode(typed);
    for (const auto& a : mArrActLists)
        if (a && withoutCountryCode(a->strAccount) == key) return a;
    return nullptr;
}

// ---- typing ----

void TDXVCAccountLogin::handleTextFieldTextDidChange(const void* sender) {
    if (!sender) return;
    if (sender == textFieldAct_.get()) {
        UITextField* field = textFieldAct_.get();
        std::string text = removeAll(removeAll(field->text(), "-"), " ");
        if (text != field->text()) field->setText(text);
        methodAccountHighlighed(!text.empty());
        methodUpdateIcon(savedAccountMatching(text));
    } else if (sender == textFieldPwd_.get()) {
        methodPasswordHighlighed(!textFieldPwd_->text().empty());
    }
}

bool TDXVCAccountLogin::shouldChangeCharactersInRange(UITextField& tf, NSRange,
                                                      const std::string& replacement) {
    if (replacement.empty() || replacement == "*") return true;
    size_t limit = 0;
    if (&tf == textFieldPwd_.get())
        limit = kMaxPasswordLength;
    else if (&tf == textFieldAct_.get())
        limit = kMaxAccountLength;
    else
        return true;
    return utf16Length(tf.text()) + utf16Length(replacement) <= limit;
}

bool TDXVCAccountLogin::textFieldShouldReturn(UITextField& tf) {
    if (&tf == textFieldAct_.get())
        textFieldPwd_->becomeFirstResponder();
    else if (&tf == textFieldPwd_.get())
        actionLogin();
    return true;
}

void TDXVCAccountLogin::textFieldDidEndEditing(UITextField& tf) {
    if (&tf != textFieldAct_.get()) return;
    const std::string& text = tf.text();
    if (utf16Length(text) < 4) return;
    if (savedAccountMatching(text)) return;
    std::string id = removeAll(text, "*");
    if (TDXAccountTool::isMainlandMobile(id) && id.rfind("+86", 0) != 0) id = "+86" + id;
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    TDXAccountFlow::getCodeWithID(id, [weak, id](uint64_t code, const std::string& requested) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || requested != id) return;
        if (code == 0) {
            s->methodUpdateIcon(nullptr);
            return;
        }
        auto account = TDXData::init<TDXDataAccount>();
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = code;
        s->methodUpdateIcon(account);
    });
}

// ---- pop-up ----

void TDXVCAccountLogin::actionChangeAccount(UIView* sender) {
    methodEndEditing();
    if (!viewCover_) return;
    std::weak_ptr<UIView> cover = viewCover_;
    if (!sender || !viewCover_->isHidden()) {
        std::weak_ptr<TDXVAccountListView> list = listView_;
        UIView::animate(
            kFade,
            [cover, list] {
                if (auto c = cover.lock()) c->setAlpha(0);
                if (auto l = list.lock()) l->setAlpha(0);
            },
            [cover](bool) {
                auto c = cover.lock();
                if (!c) return;
                c->setHidden(true);
                auto subs = c->subviews();
                for (auto& v : subs) v->removeFromSuperview();
            });
        return;
    }
    if (mArrActLists.empty()) return;
    viewCover_->setAlpha(0);
    viewCover_->setHidden(false);
    CGRect f = sender->superview()
                   ? sender->superview()->convertRectToView(sender->frame(), viewCover_.get())
                   : sender->frame();
    auto list = TDXVAccountListView::initWithPoint(CGPoint{f.midX(), f.maxY() + 12}, mArrActLists);
    list->delegate = std::static_pointer_cast<TDXVAccountListViewDelegate>(self());
    list->setAlpha(0);
    viewCover_->addSubview(list);
    listView_ = list;
    std::weak_ptr<TDXVAccountListView> weakList = list;
    UIView::animate(kFade, [cover, weakList] {
        if (auto c = cover.lock()) c->setAlpha(1);
        if (auto l = weakList.lock()) l->setAlpha(1);
    });
}

void TDXVCAccountLogin::accountListDidSelectIndex(TDXVAccountListView&, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(mArrActLists.size())) return;
    methodUpdateDefault(mArrActLists[static_cast<size_t>(index)]);
    actionChangeAccount(nullptr);
}

void TDXVCAccountLogin::accountListDidDeleteIndex(TDXVAccountListView&, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(mArrActLists.size())) return;
    mArrActLists.erase(mArrActLists.begin() + index);
    methodUpdateDefault(mArrActLists.empty() ? nullptr : mArrActLists.front());
    if (mArrActLists.empty()) actionChangeAccount(nullptr);
}

// ---- navigation ----

namespace {
void pushStep(UIViewController& from, const std::string& name,
              std::shared_ptr<TDXDataAccountMode> mode, int verifyType) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto* step = dynamic_cast<TDXAccountStep*>(vc.get())) {
        step->accountMode = std::move(mode);
        step->verifyType = verifyType;
    }
    if (auto* nav = from.navigationController()) nav->pushViewController(vc, true);
}
}  // namespace

void TDXVCAccountLogin::actionFindPassword() {
    pushStep(*this, "TDXVCAccountPhone", nullptr, 1);
}

void TDXVCAccountLogin::actionRegisterAccount() {
    pushStep(*this, "TDXVCAccountPhone", nullptr, 0);
}

void TDXVCAccountLogin::actionTuruToException() {
    pushStep(*this, "TDXVCAccountException", accountMode, 0);
}

// ---- login ----

void TDXVCAccountLogin::actionLogin() {
    methodEndEditing();
    if (!textFieldAct_ || !btnLogin_->isEnabled()) return;
    std::string account = textFieldAct_->text();
    std::string password = textFieldPwd_->text();
    if (account.empty()) {
        TDXHUD::showWithText(std::string("请先输入账号"));
        return;
    }
    if (password.empty()) {
        TDXHUD::showWithText(std::string("请先输入密码"));
        return;
    }
    if (hasSpace(password)) {
        TDXHUD::showWithText(std::string("密码不能包含空格"));
        return;
    }
    size_t n = utf16Length(account);
    if (TDXAccountTool::isMainlandMobile(account) && (n == 11 || n == 12))
        account = "+86" + account;
    accountMode = std::make_shared<TDXDataAccountMode>();
    accountMode->strAct = account;
    accountMode->strPwd = password;

    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在登录"));
    view()->setUserInteractionEnabled(false);
    btnLogin_->setEnabled(false);
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::weak_ptr<TDXVCAccountLogin> weak = self();
    auto restore = [](TDXVCAccountLogin& s) {
        s.view()->setUserInteractionEnabled(true);
        s.btnLogin_->setEnabled(true);
    };
    TDXLAPILogin::loginWithAccount(
        account, password, std::nullopt, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXAccountFlow::finishLogin(acc, [] { TDXHUD::dismiss(); });
        },
        [weak, restore](TDXLoginRefusal kind, uint64_t code, const std::string& text) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (s->accountMode) s->accountMode->accountCode = code;
            restore(*s);
            TDXHUD::dismiss();
            if (TDXAccountFlow::showLoginRefusal(
                    kind, text, std::static_pointer_cast<TDXRichTextViewDelegate>(s)))
                return;
            if (kind == TDXLoginRefusal::Abnormal)
                s->actionTuruToException();
            else
                TDXHUD::showWithType(TDXHUD::TypeFailure, text);
        });
}

bool TDXVCAccountLogin::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun&) {
    TDXAccountFlow::dial(TDXLAPILogin::hotline());
    return true;
}

void TDXVCAccountLogin::cleanSelf() {
    if (hadCleaned()) return;
    NotificationCenter::defaultCenter().removeObserversOf(this);
    if (textFieldAct_) textFieldAct_->delegate.reset();
    if (textFieldPwd_) textFieldPwd_->delegate.reset();
    mArrActLists.clear();
    std::printf("%s cleaned\n", "TDXVCAccountLogin");
    TDXViewController::cleanSelf();
}
