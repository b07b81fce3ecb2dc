#include "client/account/ui/TDXVCLoginEx.h"

#include "client/account/TDXLAPILogin.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

std::shared_ptr<TDXVCLoginEx> TDXVCLoginEx::self() {
    return std::static_pointer_cast<TDXVCLoginEx>(sharedController());
}

void TDXVCLoginEx::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCLoginEx::setup() {
    auto& t = tdxw::theme();
    auto root = view();
    double w = tdxw::screenWidth();
    std::weak_ptr<TDXVCLoginEx> weak = self();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), true,
        [weak] {
            if (auto s = weak.lock()) s->closeClick();
        },
        std::string("返回"), std::string("ic_navi_back"));

    auto picture = std::make_shared<UIImageView>(CGRect((w - 155) / 2, 120, 155, 140));
    picture->setImage(imageWithFileName("ic_loginex_qrcode_pc_on"));
    picture->setContentMode(UIViewContentMode::ScaleAspectFit);
    root->addSubview(picture);

    auto is = issuer();
    std::string app = is ? is->nameApp : std::string();
    labState_ = std::make_shared<UILabel>(CGRect(0, picture->frame().maxY() + 5, w, 25));
    labState_->setTextAlignment(NSTextAlignment::Center);
    labState_->setFont(t.font_Text());
    labState_->setTextColor(t.color_666666());
    labState_->setText("Windows" + app + (isLogin ? "已登录" : "登录确认"));
    root->addSubview(labState_);

    btnLogin_ = UIButton::buttonWithType(UIButtonType::Custom);
    btnLogin_->setFrame(CGRect(15, labState_->frame().maxY() + 20, w - 30, 40));
    btnLogin_->setTitleFont(t.font_Button());
    if (isLogin) {
        btnLogin_->setTitle("退出登录", UIControlStateNormal);
        btnLogin_->setTitleColor(t.color_f44336(), UIControlStateNormal);
        customStyleWithColor(*btnLogin_, t.color_ffffff(), 0);
        btnLogin_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
            if (auto s = weak.lock()) s->cancelLogin();
        });
    } else {
        btnLogin_->setTitle("登录", UIControlStateNormal);
        customStyleWithColor(*btnLogin_, t.color_16a8ef(), 0);
        btnLogin_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
            if (auto s = weak.lock()) s->loginClick();
        });
    }
    root->addSubview(btnLogin_);

    if (!isLogin) {
        btnCancel_ = UIButton::buttonWithType(UIButtonType::Custom);
        btnCancel_->setFrame(CGRect(15, btnLogin_->frame().maxY() + 10, w - 30, 40));
        btnCancel_->setTitle("取消登录", UIControlStateNormal);
        btnCancel_->setTitleColor(t.color_666666(), UIControlStateNormal);
        btnCancel_->setTitleFont(t.font_Button());
        customStyleWithColor(*btnCancel_, t.color_Bg_VC(), 0);
        btnCancel_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
            if (auto s = weak.lock()) s->cancelLogin();
        });
        root->addSubview(btnCancel_);
    }
}

void TDXVCLoginEx::loginClick() {
    if (!btnLogin_->isEnabled()) return;
    if (!activityIndicator_) {
        CGSize b = btnLogin_->bounds().size;
        activityIndicator_ = std::make_shared<UIActivityIndicatorView>();
        activityIndicator_->setFrame(CGRect((b.width - 15) / 2 - 50, (b.height - 15) / 2, 15, 15));
        activityIndicator_->hidesWhenStopped = true;
        btnLogin_->addSubview(activityIndicator_);
    }
    activityIndicator_->startAnimating();
    btnLogin_->setTitle("正在登录...", UIControlStateNormal);
    btnLogin_->setTitle("正在登录...", UIControlStateDisabled);
    // One approval at a time: a second tap would send the code again while the first runs.
    btnLogin_->setEnabled(false);
    std::weak_ptr<TDXVCLoginEx> weak = self();
    TDXLAPILogin::loginWithQRCode(static_cast<int64_t>(code), [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!e->succeed()) TDXHUD::showWithType(TDXHUD::TypeFailure, e->errDesc());
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        if (e->succeed()) s->close();
        s->activityIndicator_->stopAnimating();
        s->btnLogin_->setTitle("登录", UIControlStateNormal);
        s->btnLogin_->setTitle("登录", UIControlStateDisabled);
        s->btnLogin_->setEnabled(true);
    });
}

void TDXVCLoginEx::cancelLogin() {
    std::weak_ptr<TDXVCLoginEx> weak = self();
    TDXLAPILogin::loginOutWithQR([weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !e->succeed()) return;
        s->close();
    });
}

void TDXVCLoginEx::closeClick() {
    close();
}

// The navigation controller this screen was presented in goes with it.
void TDXVCLoginEx::close() {
    dismissViewController(true);
}
