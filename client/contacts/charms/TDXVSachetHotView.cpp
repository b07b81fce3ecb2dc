#include "client/contacts/charms/TDXVSachetHotView.h"

#include <algorithm>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"

std::shared_ptr<TDXVSachetHotView> TDXVSachetHotView::initSemiCircleViewWithFrame(
    const pf::CGRect& frame, const std::optional<pf::UIColor>& fillColor) {
    auto v = std::make_shared<TDXVSachetHotView>();
    v->setFrame(frame);
    v->fillColor_ = fillColor;
    v->setBackgroundColor(pf::UIColor::clearColor());
    v->layer().cornerRadius = frame.size.width / 2;
    v->setClipsToBounds(true);
    return v;
}

void TDXVSachetHotView::setFillColor(const std::optional<pf::UIColor>& color) {
    fillColor_ = color;
    setNeedsDisplay();
}

void TDXVSachetHotView::setCircleScale(double scale) {
    circleScale_ = scale;
    setNeedsDisplay();
}

void TDXVSachetHotView::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    if (!fillColor_) return;
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    const double top = h * (1 - std::clamp(circleScale_, 0.0, 1.0));
    pf::UIBezierPath path;
    path.moveToPoint(pf::CGPoint{0, top});
    path.addLineToPoint(pf::CGPoint{w, top});
    path.addLineToPoint(pf::CGPoint{w, h});
    path.addLineToPoint(pf::CGPoint{0, h});
    path.closePath();
    ctx.setLineWidth(0.5);
    ctx.setFillColor(*fillColor_);
    ctx.beginPath();
    ctx.addPath(path);
    ctx.fillPath();
}

std::shared_ptr<TDXVSachetRankView> TDXVSachetRankView::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVSachetRankView>();
    v->setFrame(frame);
    v->setBackgroundColor(pf::UIColor::clearColor());
    v->setup();
    return v;
}

void TDXVSachetRankView::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    auto ground = std::make_shared<pf::UIView>();
    ground->setFrame(pf::CGRect(0, 0, w, h));
    ground->setBackgroundColor(pf::UIColor::whiteColor());
    addSubview(ground);

    auto bar = std::make_shared<pf::UIView>();
    bar->setFrame(pf::CGRect(0, 5, w, h - 5));
    bar->layer().cornerRadius = 5;
    bar->setClipsToBounds(true);
    bar->setBackgroundColor(theme.color_16a8ef());
    ground->addSubview(bar);

    labRank_ =
        std::make_shared<pf::UILabel>(pf::CGRect(5, 5, w, lineHeightUsed(theme.font_Sign())));
    labRank_->setText("1/2");
    labRank_->setTextAlignment(pf::NSTextAlignment::Center);
    labRank_->setTextColor(pf::UIColor::whiteColor());
    labRank_->setFont(theme.font_Sign());
    labRank_->setBackgroundColor(pf::UIColor::clearColor());
    ground->addSubview(labRank_);

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(0, 0, 11, h));
    icon->setImage(imageWithFileName("ic_yuyou_sign_yufu_s_white"));
    ground->addSubview(icon);
}

void TDXVSachetRankView::setStrRank(const std::string& rank) {
    strRank_ = rank;
    setNeedsDisplay();
}
