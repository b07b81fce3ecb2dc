#include "client/feeds/centre/TDXVCenterNewAlert.h"

#include <cstdio>
#include <string>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

std::shared_ptr<UIImageView> alertPicture(UIView& into, const CGRect& frame, const char* name) {
    auto v = std::make_shared<UIImageView>(frame);
    v->setImage(imageWithFileName(name));
    into.addSubview(v);
    return v;
}

}  // namespace

std::shared_ptr<TDXVCenterNewAlert> TDXVCenterNewAlert::alertWithConfirmBlock(ConfirmBlock block) {
    auto card = std::make_shared<TDXVCenterNewAlert>(std::move(block));
    card->setupUI();
    return card;
}

TDXVCenterNewAlert::TDXVCenterNewAlert(ConfirmBlock block) : confirmBlock(std::move(block)) {}

std::string TDXVCenterNewAlert::welcomeText(const std::string& app) {
    return "Hi，欢迎您加入" + app + "，" + app +
           "赠送给您新手大礼包哦~\n快去鱼塘钓一钓，鱼网捞一捞吧~";
}

void TDXVCenterNewAlert::setupUI() {
    auto& t = tdxw::theme();
    setFrame(CGRect{{0, 0}, {300, 445}});
    setBackgroundColor(UIColor::clearColor());
    viewPanel = std::make_shared<UIView>(CGRect{{15, 22.5}, {270, 400}});
    viewPanel->setBackgroundColor(UIColor::whiteColor());
    viewPanel->layer().cornerRadius = 8;
    viewPanel->setClipsToBounds(true);
    addSubview(viewPanel);
    const double W = 270, H = 400;
    auto title =
        alertPicture(*viewPanel, CGRect{{(W - 94) / 2, 15}, {94, 23}}, "ic_center_new_title");
    const CGRect kStars[6] = {CGRect{{0, 30}, {26, 25}},  CGRect{{40, 15}, {15, 15}},
                              CGRect{{90, 10}, {20, 20}}, CGRect{{135, 10}, {15, 15}},
                              CGRect{{200, 0}, {20, 20}}, CGRect{{273, 15}, {28, 28}}};
    for (const auto& f : kStars) alertPicture(*this, f, "ic_center_new_star");
    const double T = title->frame().maxY();
    struct Tile {
        double x, y;
        const char *caption, *icon;
    };
    const Tile tiles[5] = {{40, T + 20, "新手竿3根", "ic_center_newrod"},
                           {W - 115, T + 20, "四级杆一根", "ic_center_newrod4"},
                           {40, T + 93, "新手网1张", "ic_center_newnet"},
                           {W - 115, T + 93, "一级网1张", "ic_center_newnet"},
                           {40, T + 166, "气10方", "ic_center_newgas"}};
    for (const auto& tile : tiles) {
        auto bg =
            alertPicture(*viewPanel, CGRect{{tile.x, tile.y}, {75, 63}}, "ic_center_new_bg_1");
        alertPicture(*bg, CGRect{{12.5, 6.5}, {50, 50}}, tile.icon);
        auto cap = std::make_shared<UILabel>(CGRect{{8, 47}, {75 - 16, 12}});
        cap->setText(tile.caption);
        cap->setTextAlignment(NSTextAlignment::Center);
        cap->setFont(t.font_10());
        cap->setTextColor(t.color_ffffff());
        cap->setBackgroundColor(UIColor::colorWithHex("#f37f2b", UIColor::whiteColor()));
        bg->addSubview(cap);
    }
    btnConfirm = std::make_shared<UIButton>(CGRect{{12, H - 52}, {W - 24, 40}});
    btnConfirm->setTitle(std::string("知道了"), UIControlStateNormal);
    btnConfirm->setTitleFont(t.font_15());
    btnConfirm->setTitleColor(t.color_ffffff(), UIControlStateNormal);
    customStyle(*btnConfirm, "#16a8ef", 3);
    std::weak_ptr<TDXVCenterNewAlert> weak =
        std::static_pointer_cast<TDXVCenterNewAlert>(shared_from_this());
    btnConfirm->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto me = weak.lock()) me->actionDidClickedConfirm();
    });
    viewPanel->addSubview(btnConfirm);
    labWelcome =
        std::make_shared<UILabel>(CGRect{{12, btnConfirm->frame().origin.y - 67}, {W - 24, 55}});
    labWelcome->setNumberOfLines(0);
    labWelcome->setFont(t.font_13());
    labWelcome->setTextColor(t.color_Content());
    auto issuer = t.issuer();
    labWelcome->setText(welcomeText(issuer ? issuer->nameApp : std::string()));
    viewPanel->addSubview(labWelcome);
}

void TDXVCenterNewAlert::actionDidClickedConfirm() {
    if (confirmBlock) confirmBlock();
}

void TDXVCenterNewAlert::disMiss() {
    removeFromSuperview();
    TDXAlertView::dismiss();
}
