#include "client/feeds/centre/TDXVNavSwitchView.h"

#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"

std::shared_ptr<TDXVNavSwitchView> TDXVNavSwitchView::initWithSize(pf::CGSize size) {
    auto v = std::make_shared<TDXVNavSwitchView>(size);
    v->setupUI();
    return v;
}

TDXVNavSwitchView::TDXVNavSwitchView(pf::CGSize size)
    : pf::UIView(pf::CGRect{0, 0, size.width, size.height}), size_(size) {}

void TDXVNavSwitchView::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = bounds().size.width, h = bounds().size.height;
    auto dots = std::make_shared<pf::UIPageControl>(pf::CGRect{0, h - 10, w, 10});
    dots->setNumberOfPages(2);
    dots->setCurrentPage(0);
    addSubview(dots);
    pageControl_ = dots;

    anchorFrame_ = pf::CGRect{w / 3, 0, w / 3, h - 10};
    auto text = std::make_shared<pf::UILabel>(anchorFrame_);
    text->setText("文字");
    text->setFont(theme.font_Title_Big());
    text->setTextColor(theme.color_ffffff());
    text->setTextAlignment(pf::NSTextAlignment::Center);
    addSubview(text);
    labText_ = text;

    auto voice = std::make_shared<pf::UILabel>(pf::CGRect{text->frame().maxX(), 0, w / 3, h - 10});
    voice->setText("语音");
    voice->setFont(theme.font_15());
    voice->setTextColor(colorWithARGBString("#999999"));
    voice->setTextAlignment(pf::NSTextAlignment::Center);
    addSubview(voice);
    labVoice_ = voice;
}

void TDXVNavSwitchView::setProgress(double p) {
    auto* text = labText();
    auto* voice = labVoice();
    if (!text || !voice) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const pf::CGRect a = anchorFrame_;
    const pf::CGRect f{a.origin.x - a.size.width * p, a.origin.y, a.size.width, a.size.height};
    text->setFrame(f);
    voice->setFrame(pf::CGRect{f.origin.x + a.size.width, f.origin.y, f.size.width, f.size.height});
    if (auto* dots = pageControl(); dots && std::isfinite(p))
        dots->setCurrentPage(int64_t(std::lround(p)));

    const pf::UIColor grey = colorWithARGBString("#999999");
    if (p == 0 || p == 1) {
        reset_ = true;
        pf::UILabel* on = p == 0 ? text : voice;
        pf::UILabel* off = p == 0 ? voice : text;
        on->setFont(theme.font_Title_Big());
        on->setTextColor(theme.color_ffffff());
        off->setFont(theme.font_13());
        off->setTextColor(grey);
    } else if (reset_) {
        // Leaving a resting page restyles both names once.
        reset_ = false;
        for (auto* l : {text, voice}) {
            l->setFont(theme.font_15());
            l->setTextColor(grey);
        }
    }
}
