#include "client/settings/TDXVAlertNewVersion.h"

#include <any>
#include <cstdio>
#include <string>

#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using pf::CGRect;

namespace {

double nvBottom(const pf::UIView& v) {
    return v.frame().origin.y + v.frame().size.height;
}

std::shared_ptr<pf::UILabel> nvLabel(const CGRect& frame, const std::string& text,
                                     const pf::UIFont& font, const pf::UIColor& color,
                                     pf::NSTextAlignment align = pf::NSTextAlignment::Left) {
    auto lab = std::make_shared<pf::UILabel>(frame);
    lab->setText(text);
    lab->setFont(font);
    lab->setTextColor(color);
    lab->setTextAlignment(align);
    return lab;
}

}  // namespace

std::shared_ptr<TDXVAlertNewVersion> TDXVAlertNewVersion::initWithDesc(
    const TDXDataVersion& version, bool force) {
    auto v = std::make_shared<TDXVAlertNewVersion>();
    v->setup(version, force);
    return v;
}

void TDXVAlertNewVersion::setup(const TDXDataVersion& version, bool force) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto image = imageWithFileName("ic_setting_newVersion");
    const double w = image ? image->size().width : 0, h = image ? image->size().height : 0;
    setFrame(CGRect{{0, 0}, {230, 300}});
    setBackgroundColor(pf::UIColor::clearColor());

    auto panel = std::make_shared<pf::UIView>(CGRect{{15, h - 2}, {200, 300}});
    panel->setBackgroundColor(pf::UIColor::whiteColor());
    panel->layer().cornerRadius = 3;
    panel->setClipsToBounds(true);
    addSubview(panel);
    auto art = std::make_shared<pf::UIImageView>(CGRect{{0, 0}, {w, h}});
    art->setImage(image);
    addSubview(art);

    const double l13 = lineHeightUsed(theme.font_13());
    auto badge = nvLabel(CGRect{{24, h - 5 - l13}, {35, lineHeightUsed(theme.font_9())}},
                         version.versionNew(), theme.font_9(), theme.color_ffffff(),
                         pf::NSTextAlignment::Center);
    badge->setBackgroundColor(theme.color_Badge());
    badge->layer().cornerRadius = 6;
    badge->setClipsToBounds(true);
    art->addSubview(badge);

    char size[64];
    std::snprintf(size, sizeof size, "版本大小：(%.1fM)",
                  static_cast<double>(static_cast<float>(version.versionSize) / 1024.0f / 1024.0f));
    auto sizeLine =
        nvLabel(CGRect{{12, 8}, {176, l13}}, size, theme.font_15(), theme.color_333333());
    panel->addSubview(sizeLine);
    auto heading = nvLabel(CGRect{{12, nvBottom(*sizeLine) + 8}, {176, l13}}, "更新内容：",
                           theme.font_15(), theme.color_Content());
    panel->addSubview(heading);
    auto notes = nvLabel(CGRect{{12, nvBottom(*heading) + 8}, {176, 0}}, version.versionDesc,
                         theme.font_13(), theme.color_Content());
    notes->setNumberOfLines(0);
    const auto s = version.versionDesc.empty() ? pf::CGSize{0, 0}
                                               : notes->sizeThatFits(pf::CGSize{176, 10000});
    notes->setFrame(CGRect{{12, nvBottom(*heading) + 8}, {s.width, s.height}});
    panel->addSubview(notes);

    const double top = nvBottom(*notes) + 15;
    auto addButton = [&](double x, double width, const char* title, int64_t tag) {
        auto b = std::make_shared<pf::UIButton>(CGRect{{x, top}, {width, 22}});
        b->setTitleFont(theme.font_12());
        b->setTitle(std::string(title), pf::UIControlStateNormal);
        b->setTitleColor(theme.color_Btn_Orange(), pf::UIControlStateNormal);
        customStyleWithColor(*b, theme.color_ffffff(), 8, 0.5, theme.color_Btn_Orange());
        b->setTag(tag);
        std::weak_ptr<TDXVAlertNewVersion> weak =
            std::static_pointer_cast<TDXVAlertNewVersion>(sharedView());
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& sender) {
            if (auto s = weak.lock()) s->newVersionClick(sender);
        });
        panel->addSubview(b);
    };
    if (force) {
        addButton(25, 150, "立即升级", kUpgradeTag);
    } else {
        addButton(12, 70, "立即升级", kUpgradeTag);
        addButton(12 + 106, 70, "忽略", kIgnoreTag);
    }
    auto tip = nvLabel(
        CGRect{{12, nvBottom(*notes) + 30 + 22}, {176, lineHeightUsed(theme.font_10())}},
        "wifi条件下更新更快哦", theme.font_10(), theme.color_999999(), pf::NSTextAlignment::Center);
    panel->addSubview(tip);
    auto pf = panel->frame();
    pf.size.height = nvBottom(*tip) + 8;
    panel->setFrame(pf);
    setFrame(CGRect{{0, 0}, {230, h + nvBottom(*tip) + 8}});
}

void TDXVAlertNewVersion::newVersionClick(const pf::UIView& button) {
    if (!block()) return;
    block()(std::any(Result{static_cast<uint8_t>(button.tag() - 10000), false}));
}
