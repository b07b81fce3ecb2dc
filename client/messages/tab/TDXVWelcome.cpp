#include "client/messages/tab/TDXVWelcome.h"

#include <cmath>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

std::shared_ptr<TDXVWelcome> TDXVWelcome::make() {
    auto v = std::make_shared<TDXVWelcome>();
    v->setFrame({0, 0, 270, 341});
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_ffffff());
    v->layer().cornerRadius = 5;
    v->setClipsToBounds(true);
    v->setUI();
    return v;
}

void TDXVWelcome::setUI() {
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = bounds().size.width;
    auto picture = std::make_shared<pf::UIImageView>(imageWithFileName("ic_branch_welcome"));
    picture->setFrame({(W - 142) / 2, 41, 142, 142});
    addSubview(picture);

    auto issuer = t.issuer();
    const std::string app = issuer ? issuer->nameApp : std::string();
    const double line17 = t.font_17().lineHeight();
    welcome_ = std::make_shared<pf::UILabel>(pf::CGRect(0, 41 + 142 + 20, W, line17));
    welcome_->setFont(pf::UIFont::boldSystemFontOfSize(t.fontSize_17()));
    welcome_->setTextColor(t.color_f44336());
    welcome_->setTextAlignment(pf::NSTextAlignment::Center);
    welcome_->setText("欢迎登录" + app + "!");
    addSubview(welcome_);

    // As wide as the first clause, so the prompt breaks after its comma.
    const auto f13 = t.font_13();
    const double w = std::ceil(pf::sizeWithFont("您的个人信息还不够完善,", f13).width) + 1;
    const double top = welcome_->frame().origin.y + line17 + 10;
    prompt_ = std::make_shared<pf::UILabel>(pf::CGRect((W - w) / 2, top, w, f13.lineHeight() * 3));
    prompt_->setFont(f13);
    prompt_->setTextColor(t.color_666666());
    prompt_->setTextAlignment(pf::NSTextAlignment::Center);
    prompt_->setNumberOfLines(0);
    prompt_->setText("您的个人信息还不够完善,马上开始完善吧");
    addSubview(prompt_);

    start_ = std::make_shared<pf::UIButton>(
        pf::CGRect(12, prompt_->frame().origin.y + prompt_->frame().size.height + 10, W - 24, 40));
    customStyleWithColor(*start_, t.color_Btn_Orange(), 5);
    start_->setTitle(std::string("开始"), pf::UIControlStateNormal);
    start_->addTarget(sharedAs<TDXVWelcome>(), &TDXVWelcome::btnStart,
                      pf::UIControlEventTouchUpInside);
    addSubview(start_);
}

void TDXVWelcome::btnStart(pf::UIControl&) {
    auto app = AppDelegate::shared();
    auto main = app ? app->vcMain.lock() : nullptr;
    auto tab = main ? main->selectedViewController() : nullptr;
    auto* nav = dynamic_cast<pf::UINavigationController*>(tab.get());
    if (nav) nav->pushViewController(TDXScreenRegistry::create("TDXVCPlayerInfo"), true);
    TDXAlertView::dismiss();
}
