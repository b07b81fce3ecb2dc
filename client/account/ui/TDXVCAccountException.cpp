#include "client/account/ui/TDXVCAccountException.h"

#include "client/account/TDXAccountTool.h"
#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountViews.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;
namespace V = TDXAccountViews;

TDXVCAccountException::TDXVCAccountException() : tineColor_(V::tint()) {}

TDXVCAccountException::~TDXVCAccountException() = default;

std::shared_ptr<TDXVCAccountException> TDXVCAccountException::self() {
    return std::static_pointer_cast<TDXVCAccountException>(sharedController());
}

void TDXVCAccountException::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setIsPopGuestureEnable(false);
    TDXNavigationItem::setNewTitle(navigationItem(), "登录验证");
    setupUI();
}

void TDXVCAccountException::setupUI() {
    auto& t = tdxw::theme();
    auto root = view();
    double w = tdxw::screenWidth();
    double lh = lineHeightUsed(t.font_16());
    root->setBackgroundColor(colorWithARGBString("#efefef"));
    std::weak_ptr<TDXVCAccountException> weak = self();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto s = weak.lock()) s->methodEndEditing();
    });
    tap->cancelsTouchesInView = false;
    root->addGestureRecognizer(tap);

    viewBg_ = std::make_shared<UIView>(root->bounds());
    root->addSubview(viewBg_);
    auto icon = std::make_shared<UIImageView>(CGRect((w - 32) / 2, 94, 32, 53));
    if (auto img = imageWithFileName("ic_login_phone"))
        icon->setImage(TDXImageDraw::imageWithTintColor(*img, tineColor_));
    viewBg_->addSubview(icon);

    auto label = [&](double y, const std::string& text, const UIColor& color) {
        auto l = std::make_shared<UILabel>(CGRect(0, y, w, lh));
        l->setText(text);
        l->setFont(t.font_16());
        l->setTextColor(color);
        l->setTextAlignment(NSTextAlignment::Center);
        viewBg_->addSubview(l);
        return l;
    };
    labDesc_ = label(icon->frame().maxY() + 18, "您开启了账号保护，请验证手机", t.color_333333());
    labAccount_ = label(labDesc_->frame().maxY() + 28,
                        accountMode ? accountMode->strAct : std::string(), tineColor_);

    viewCode_ = V::row(CGRect(0, labAccount_->frame().maxY() + 28, w, 44));
    root->addSubview(viewCode_);
    textFieldCode_ = V::field(CGRect(18, 1, w - 120 - 18, 42), "请输入短信验证码");
    textFieldCode_->delegate = std::static_pointer_cast<UITextFieldDelegate>(self());
    textFieldCode_->keyboardType = UIKeyboardType::NumberPad;
    viewCode_->addSubview(textFieldCode_);
    double fx = textFieldCode_->frame().maxX();
    viewCode_->layer().addSublayer(lineWithFrame(CGRect(fx, 0.5, 0.5, 43)));
    btnCode_ = V::codeButton(CGRect(fx + 1, 1, 118, 40));
    btnCode_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionGetCheckCode();
    });
    viewCode_->addSubview(btnCode_);

    btnFinish_ = V::actionButton(CGRect(12, viewCode_->frame().maxY() + 18, w - 24, 40), "确定");
    btnFinish_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->actionFinish();
    });
    viewBg_->addSubview(btnFinish_);
}

void TDXVCAccountException::methodEndEditing() {
    if (isViewLoaded()) view()->endEditing(true);
}

void TDXVCAccountException::actionGetCheckCode() {
    methodEndEditing();
    countdown_.stop();
    timeStart_ = TDXAccountCountdown::nowSeconds();
    btnCode_->setEnabled(false);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在获取"));
    std::weak_ptr<TDXVCAccountException> weak = self();
    TDXLAPILogin::loginGetExceptionCheckCode(
        accountMode ? accountMode->accountCode : 0,
        [weak] {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("获取成功"));
            s->countdown_.start(s->btnCode_, s->timeStart_);
        },
        [weak](const std::string& text) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->btnCode_->setEnabled(true);
            TDXHUD::showWithText(text);
        });
}

void TDXVCAccountException::actionFinish() {
    methodEndEditing();
    std::string code = textFieldCode_->text();
    if (isNilOrEmpty(code)) {
        TDXHUD::showWithText(std::string("请先输入验证码"));
        return;
    }
    if (utf16Length(code) != 6 || !isPureInt(code)) {
        TDXHUD::showWithText(std::string("请输入合法的验证码"));
        return;
    }
    if (!accountMode) accountMode = std::make_shared<TDXDataAccountMode>();
    accountMode->strCode = code;
    btnFinish_->setEnabled(false);
    view()->setUserInteractionEnabled(false);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("正在登录"));
    auto app = AppDelegate::shared();
    std::optional<std::string> ip;
    if (app && !app->localIP().empty()) ip = app->localIP();
    std::weak_ptr<TDXVCAccountException> weak = self();
    TDXLAPILogin::loginWithAccount(
        accountMode->strAct, accountMode->strPwd, accountMode->strCode, ip,
        [weak](const std::shared_ptr<TDXDataAccount>& acc) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            acc->isVisitor = false;
            TDXAccountFlow::finishLogin(
                acc, [] { TDXHUD::dismiss(); }, false);
        },
        [weak](TDXLoginRefusal, uint64_t, const std::string& text) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->btnFinish_->setEnabled(true);
            s->view()->setUserInteractionEnabled(true);
            TDXHUD::showWithText(text);
        });
}

void TDXVCAccountException::cleanSelf() {
    if (hadCleaned()) return;
    countdown_.stop();
    TDXViewController::cleanSelf();
}
