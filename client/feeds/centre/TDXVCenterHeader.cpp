#include "client/feeds/centre/TDXVCenterHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "client/feeds/centre/TDXCentreDraw.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"

using namespace pf;

namespace {

constexpr double kRingPi = std::numbers::pi;
constexpr double kRingBand = 4.5;

CGPoint ringPoint(CGPoint c, double radius, double angle) {
    return CGPoint{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
}

// A finite double to a whole count, clamped into [0, limit].
int64_t ringCount(double v, int64_t limit) {
    if (!std::isfinite(v) || v <= 0) return 0;
    if (v >= double(limit)) return limit;
    return static_cast<int64_t>(v);
}

std::shared_ptr<NSAttributedString> typeSmallTail(const std::string& text, size_t tail,
                                                  const UIFont& font) {
    TextAttributes head;
    head.font = font;
    auto s = std::make_shared<NSMutableAttributedString>(text, head);
    const size_t n = s->length();
    const size_t from = tail < n ? n - tail : 0;
    s->setFont(UIFont::systemFontOfSize(9), NSRange{from, n - from});
    return s;
}

}  // namespace

// ---- the ring ----

TDXVCenterProress::TDXVCenterProress(const CGRect& frame) : UIView(frame) {
    setupUI();
}

void TDXVCenterProress::setupUI() {
    pathRadius = radiusForSize(bounds().size.width, bounds().size.height);
    setUserInteractionEnabled(true);
}

int64_t TDXVCenterProress::radiusForSize(double width, double height) {
    const double r = std::min(110.0, (std::min(width, height) - 80) / 2);
    return ringCount(std::trunc(r), 110);
}

int64_t TDXVCenterProress::dashCount(int64_t radius) {
    const double arc = 2 * kRingPi * (double(radius) - kRingBand) / 6;
    if (!(arc > 0)) return 0;
    return ringCount(std::ceil(arc / 4), 1 << 20);
}

double TDXVCenterProress::startAngleOfType(int32_t headerType, double previous) {
    static constexpr double kStarts[5] = {kRingPi / 3, 11 * kRingPi / 15, 17 * kRingPi / 15,
                                          23 * kRingPi / 15, 29 * kRingPi / 15};
    return headerType >= 0 && headerType < 5 ? kStarts[headerType] : previous;
}

int64_t TDXVCenterProress::averageIndex(int64_t n, int64_t countAve, int64_t countMax) {
    // Without a maximum the average lights the first dash when it is 0 and the band otherwise.
    if (countMax <= 0) return countAve > 0 ? n : 0;
    return ringCount(std::trunc(double(n) * double(countAve) / double(countMax)), n);
}

int64_t TDXVCenterProress::selfCount(int64_t n, int64_t countSelf, int64_t countMax) {
    if (countSelf > countMax) return n;
    if (countMax <= 0) return 0;
    return ringCount(std::trunc(double(n) * double(countSelf) / double(countMax)), n);
}

void TDXVCenterProress::release() {
    for (auto& v : std::vector<std::shared_ptr<UIView>>(subviews())) v->removeFromSuperview();
    for (auto& l : std::vector<std::shared_ptr<CALayer>>(layer().sublayers()))
        l->removeFromSuperlayer();
}

void TDXVCenterProress::setupData(const TDXCenterMetrics& list) {
    mArrDataCenter = list;
    release();
    double start = 0;
    for (const auto& m : list) {
        if (!m) continue;
        start = startAngleOfType(m->headerType(), start);
        drawPathWithData(m, start);
    }
}

void TDXVCenterProress::setupLayer(CAShapeLayer& layer, const UIColor& color) {
    layer.strokeColor = color;
    layer.fillColor = UIColor::clearColor();
    layer.lineWidth = 9;
    layer.lineCap = CGLineCap::Butt;
    layer.lineJoin = CGLineJoin::Round;
}

void TDXVCenterProress::addAnimationForLayer(CAShapeLayer& layer, const std::string& key) {
    layer.hidden = false;
    auto a = CABasicAnimation::animationWithKeyPath("strokeEnd");
    a->fromValue = 0.0;
    a->toValue = 1.0;
    a->duration = 0.5;
    a->timingFunction = CAMediaTimingFunction::EaseIn;
    layer.addAnimation(a, key);
}

void TDXVCenterProress::drawPathWithData(const std::shared_ptr<TDXDataCenterHeader>& data,
                                         double s) {
    if (!data) return;
    const double r = double(pathRadius);
    const CGPoint c{bounds().size.width / 2, bounds().size.height / 2 - 20};
    number = dashCount(pathRadius);
    // A ring too small for one dash draws nothing for its metrics.
    if (number < 1) {
        angleDelay = 0;
        return;
    }
    const double d = (kRingPi / 3) / double(number);
    angleDelay = d;
    const double band = r - kRingBand;

    UIBezierPath pathMax, pathAve;
    const int64_t kAve = averageIndex(number, data->countAve, data->countMax);
    for (int64_t i = 0; i < number; ++i) {
        const double a = s + double(i) * d;
        auto dash = UIBezierPath::bezierPathWithArcCenter(c, band, a, a + d / 2, true);
        pathMax.appendPath(dash);
        if (i <= kAve) pathAve.appendPath(dash);
    }
    data->pathMax = pathMax;
    data->pathAve = pathAve;
    const double last = double(number - 1) * d;

    auto layerMax = CAShapeLayer::layer();
    layerMax->frame = bounds();
    setupLayer(*layerMax, data->colorNormal());
    layerMax->path = pathMax;
    layer().addSublayer(layerMax);
    data->layerMax = layerMax;

    auto layerAve = CAShapeLayer::layer();
    layerAve->frame = bounds();
    setupLayer(*layerAve, data->colorHilight());
    layerAve->path = pathAve;
    layer().addSublayer(layerAve);
    data->layerAve = layerAve;
    addAnimationForLayer(*layerAve, "layerAve");

    auto background =
        UIBezierPath::bezierPathWithArcCenter(c, band, s - 3 * d, s + last + 3 * d, true);
    data->pathBackground = background;
    auto layerBg = CAShapeLayer::layer();
    layerBg->frame = bounds();
    setupLayer(*layerBg, UIColor::blackColor().colorWithAlphaComponent(0.2));
    layerBg->lineWidth = 30;
    layerBg->path = background;
    layerBg->hidden = true;
    layer().insertSublayer(layerBg, 0);
    data->layerBackGround = layerBg;

    auto title = std::make_shared<UIButton>(CGRect{{0, 0}, {40, 30}});
    title->setTitle(data->title(), UIControlStateNormal);
    title->setTitleColor(data->colorHilight(), UIControlStateNormal);
    title->setTitleColor(data->colorNormal(), UIControlStateHighlighted);
    title->setTitleFont(tdxw::theme().font_13());
    title->setCenter(ringPoint(c, r + 30, s + last / 2));
    addSubview(title);
    data->btnTitle = title;
    title->addTarget(std::static_pointer_cast<TDXVCenterProress>(shared_from_this()),
                     &TDXVCenterProress::actionTitleClicked, UIControlEventTouchUpInside);

    const int64_t kSelf = selfCount(number, data->countSelf, data->countMax);
    const double e = kSelf >= 1 ? s + double(kSelf - 1) * d : s;
    auto pathSelf = UIBezierPath::bezierPathWithArcCenter(c, r + 7, s, e, true);
    data->pathSelf = pathSelf;
    auto layerSelf = CAShapeLayer::layer();
    layerSelf->frame = bounds();
    setupLayer(*layerSelf, data->colorHilight());
    layerSelf->lineWidth = 1;
    layerSelf->path = pathSelf;
    layer().addSublayer(layerSelf);
    data->layerSelf = layerSelf;
    addAnimationForLayer(*layerSelf, "layerSelf");

    auto dot = std::make_shared<CALayer>();
    const CGPoint ps = ringPoint(c, r + 7, s);
    dot->frame = CGRect{{ps.x - 2, ps.y - 2}, {4, 4}};
    dot->backgroundColor = data->colorHilight();
    dot->cornerRadius = 2;
    dot->masksToBounds = true;
    layer().addSublayer(dot);
    data->layerStart = dot;

    auto end = std::make_shared<CALayer>();
    const CGPoint pe = ringPoint(c, r + 7, e);
    end->frame = CGRect{{pe.x - 4, pe.y - 4}, {8, 8}};
    end->backgroundColor = UIColor::clearColor();
    if (auto img = imageWithFileName("ic_center_end"))
        end->contents = TDXImageDraw::imageWithTintColor(*img, data->colorHilight());
    layer().addSublayer(end);
    data->layerEnd = end;

    bringSubviewToFront(title.get());
}

void TDXVCenterProress::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesBegan(touches, event);
    for (UITouch* t : touches) {
        const CGPoint p = t->locationInView(this);
        for (const auto& m : mArrDataCenter) {
            if (!m || !m->pathBackground || !m->pathBackground->containsPoint(p)) continue;
            if (m->layerBackGround) m->layerBackGround->hidden = false;
            dataHeader = m;
            if (clickBlock) clickBlock(m);
            return;
        }
    }
}

void TDXVCenterProress::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    if (dataHeader && dataHeader->layerBackGround) dataHeader->layerBackGround->hidden = true;
    dataHeader.reset();
}

void TDXVCenterProress::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    touchesEnded(touches, event);
}

void TDXVCenterProress::actionTitleClicked(UIControl& button) {
    for (const auto& m : mArrDataCenter)
        if (m && m->btnTitle.get() == &button) {
            if (clickBlock) clickBlock(m);
            return;
        }
}

// ---- the tabs ----

TDXVCenterRank::TDXVCenterRank(const CGRect& frame, int64_t type) : UIView(frame) {
    centerRankType = type;
    const double w = bounds().size.width, h = bounds().size.height;
    if (type == 0) borderColor = tdxw::theme().color_ff9800();
    if (type == 1) borderColor = tdxw::theme().color_16a8ef();
    layer().cornerRadius = h / 2;
    if (borderColor) layer().borderColor = *borderColor;
    layer().borderWidth = borderColor ? 1 : 0;
    setClipsToBounds(true);
    labRank = std::make_shared<UILabel>(CGRect{{5, 0}, {45, h}});
    labRank->setTextColor(tdxw::theme().color_ffffff());
    labRank->setFont(tdxw::theme().font_11());
    labRank->setTextAlignment(NSTextAlignment::Center);
    labRank->setText("排行榜");
    addSubview(labRank);
    btnArrow = std::make_shared<UIButton>(CGRect{{50, (h - 15) / 2}, {15, 15}});
    btnArrow->setUserInteractionEnabled(false);
    auto arrow = imageWithFileName("ic_cell_arrow_right_white");
    btnArrow->setBackgroundImage(arrow, UIControlStateNormal);
    addSubview(btnArrow);
    if (type == 1) {
        labRank->setFrame(CGRect{{w - 50, 0}, {45, h}});
        labRank->setText("大数据");
        btnArrow->setBackgroundImage(TDXCentreDraw::mirrored(arrow, true), UIControlStateNormal);
        btnArrow->setFrame(CGRect{{labRank->frame().origin.x - 15, (h - 15) / 2}, {15, 15}});
    }
}

void TDXVCenterRank::pressed(bool on) {
    btnArrow->setHighlighted(on);
    labRank->setTextColor(on ? tdxw::theme().color_666666() : tdxw::theme().color_ffffff());
    const std::optional<UIColor> border =
        on ? std::optional<UIColor>(tdxw::theme().color_666666()) : borderColor;
    if (border) layer().borderColor = *border;
    layer().borderWidth = border ? 1 : 0;
}

void TDXVCenterRank::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesBegan(touches, event);
    pressed(true);
}

void TDXVCenterRank::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    pressed(false);
}

void TDXVCenterRank::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesCancelled(touches, event);
    pressed(false);
}

// ---- the figures in the middle ----

TDXVCenterType::TDXVCenterType(const CGRect& frame) : UIView(frame) {
    const double W = bounds().size.width, H = bounds().size.height;
    auto label = [&](double top, const UIFont& font, const UIColor& color, const char* text) {
        auto l = std::make_shared<UILabel>(CGRect{{0, top}, {W, 15}});
        l->setFont(font);
        l->setTextColor(color);
        l->setTextAlignment(NSTextAlignment::Center);
        l->setText(text);
        addSubview(l);
        return l;
    };
    const double countTop = H / 2 - 7.5;
    labCount = label(countTop, tdxw::theme().font_Title(), tdxw::theme().color_ffffff(), "10克");
    labRank = label(countTop - 22, tdxw::theme().font_13(), tdxw::theme().color_ffffff(), "10名");
    labTitle =
        label(countTop - 22 - 28, tdxw::theme().font_13(), tdxw::theme().color_ffffff(), "豪气");
    labMax = label(countTop + 15 + 20, tdxw::theme().font_11(), tdxw::theme().color_999999(), "");
    setHidden(true);
}

void TDXVCenterType::setupData(const std::shared_ptr<TDXDataCenterHeader>& data) {
    // Without a metric the middle stays as it is.
    if (!data) return;
    setHidden(false);
    labTitle->setText(data->title());
    labTitle->setTextColor(data->colorHilight());
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld名", static_cast<long long>(data->rank));
    labRank->setAttributedText(typeSmallTail(buf, 1, labRank->font()));
    std::snprintf(buf, sizeof buf, "%lld%s", static_cast<long long>(data->countSelf),
                  data->unit().c_str());
    labCount->setAttributedText(
        typeSmallTail(buf, pf::utf16Length(data->unit()), labCount->font()));
    std::snprintf(buf, sizeof buf, "最高值：%lld%s", static_cast<long long>(data->countMax),
                  data->unit().c_str());
    labMax->setText(buf);
}

// ---- the header ----

TDXVCenterHeader::TDXVCenterHeader(const CGRect& frame) : UIView(frame) {}

double TDXVCenterHeader::bottomOffset() {
    const auto b = tdxw::screenBounds();
    const double scale = UIScreen::mainScreen().scale();
    const long w = std::lround(b.size.width * scale), h = std::lround(b.size.height * scale);
    if (w == 750 && h == 1334) return 10;
    if (w == 1242 && h == 2208) return 15;
    return 0;
}

void TDXVCenterHeader::setupUI() {
    const UIColor dark = UIColor::colorWithHex("#2d2c32", UIColor::blackColor());
    setBackgroundColor(dark);
    setUserInteractionEnabled(true);
    const CGRect b = bounds();
    auto box = std::make_shared<UIView>(
        CGRect{{b.origin.x, b.origin.y + 20}, {b.size.width, b.size.height - 20}});
    box->setBackgroundColor(dark);
    addSubview(box);
    const double W = box->bounds().size.width, H = box->bounds().size.height;
    centerProgress = std::make_shared<TDXVCenterProress>(box->bounds());
    box->addSubview(centerProgress);
    centerType =
        std::make_shared<TDXVCenterType>(CGRect{{W / 2 - 60, H / 2 - 20 - 85}, {120, 170}});
    centerType->setUserInteractionEnabled(false);
    box->addSubview(centerType);
    const double o = bottomOffset();
    std::weak_ptr<TDXVCenterHeader> weak =
        std::static_pointer_cast<TDXVCenterHeader>(shared_from_this());
    centerRank = std::make_shared<TDXVCenterRank>(CGRect{{W - 74, H - 40 - o}, {101, 27}}, 0);
    centerRank->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto h = weak.lock()) h->actionRankClicked();
        }));
    box->addSubview(centerRank);
    centerAchieve = std::make_shared<TDXVCenterRank>(CGRect{{-27, H - 40 - o}, {101, 27}}, 1);
    centerAchieve->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto h = weak.lock()) h->actionAchieveClicked();
        }));
    box->addSubview(centerAchieve);
    centerProgress->clickBlock = [weak](const std::shared_ptr<TDXDataCenterHeader>& m) {
        auto h = weak.lock();
        if (!h) return;
        h->dataHeader = m;
        h->centerType->setupData(m);
    };
}

void TDXVCenterHeader::setupData(const TDXCenterMetrics& list) {
    if (!centerProgress) return;
    centerProgress->setupData(list);
    centerType->setupData(list.empty() ? nullptr : list.front());
}

void TDXVCenterHeader::actionRankClicked() {
    if (auto d = delegate.lock()) d->headerViewDidClickedRank(dataHeader.lock());
}

void TDXVCenterHeader::actionAchieveClicked() {
    if (auto d = delegate.lock()) d->headerViewDidClickedAchieve(dataHeader.lock());
}
