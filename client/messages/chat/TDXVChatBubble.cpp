#include "client/messages/chat/TDXVChatBubble.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/chat/TDXVChatInfo.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

using namespace TDXChatMetrics;

namespace {
constexpr double kPi = std::numbers::pi;

bool isPictureLike(const TDXDataMsg& m, int8_t mc) {
    return m.dispType() == 0 && (mc == TDXDataMedia::kPicture || mc == TDXDataMedia::kVideo ||
                                 mc == TDXDataMedia::kLocation);
}
}  // namespace

void TDXMaskLayer::setFrame(const pf::CGRect& rect, uint64_t direction) {
    frame = rect;
    layerDirection = direction;
    initSubLayers();
}

pf::UIBezierPath TDXMaskLayer::outline(double w, double h, uint64_t direction) {
    pf::UIBezierPath p;
    if (direction == 1) {
        p.moveToPoint({0, 5});
        p.addArcWithCenter({5, 5}, 5, kPi, 3 * kPi / 2, true);
        p.addLineToPoint({w - 10.7, 0});
        p.addArcWithCenter({w - 10.7, 5}, 5, 3 * kPi / 2, 2 * kPi, true);
        p.addLineToPoint({w - 5.7, 5});
        p.addQuadCurveToPoint({w - 5.7, 10.7}, {w - 5.7, 7.85});
        p.addQuadCurveToPoint({w, 16.7}, {w - 3.7755, 13.8042});
        p.addQuadCurveToPoint({w - 5.7, 20.2}, {w - 2.2454, 18.5049});
        p.addLineToPoint({w - 5.7, h - 5});
        p.addArcWithCenter({w - 10.7, h - 5}, 5, 0, kPi / 2, true);
        p.addLineToPoint({5, h});
        p.addArcWithCenter({5, h - 5}, 5, kPi / 2, kPi, true);
        p.addLineToPoint({0, 5});
    } else {
        p.moveToPoint({5.7, 5});
        p.addArcWithCenter({10.7, 5}, 5, kPi, 3 * kPi / 2, true);
        p.addLineToPoint({w - 5, 0});
        p.addArcWithCenter({w - 5, 5}, 5, 3 * kPi / 2, 2 * kPi, true);
        p.addLineToPoint({w, h - 5});
        p.addArcWithCenter({w - 5, h - 5}, 5, 0, kPi / 2, true);
        p.addLineToPoint({10.7, h});
        p.addArcWithCenter({10.7, h - 5}, 5, kPi / 2, kPi, true);
        p.addLineToPoint({5.7, 20.2});
        p.addQuadCurveToPoint({0, 16.7}, {2.7951, 19.0546});
        p.addQuadCurveToPoint({5.7, 10.7}, {3.7755, 13.8042});
        p.addQuadCurveToPoint({5.7, 5}, {5.7, 7.85});
    }
    p.closePath();
    return p;
}

void TDXMaskLayer::initSubLayers() {
    auto p = outline(frame.size.width, frame.size.height, layerDirection);
    path = p;
    shadowPath = p;
    auto& t = TDXThemeConfig::sharedInstance();
    borderLayer = pf::CAShapeLayer::layer();
    borderLayer->path = p;
    borderLayer->fillColor = pf::UIColor::clearColor();
    borderLayer->strokeColor = t.color_999999();
    borderLayer->lineWidth = t.height_Separate();
    borderLayer->frame = frame;
}

std::shared_ptr<TDXVChatBubble> TDXVChatBubble::initWithTarget(
    const std::shared_ptr<TDXVChatBubbleDelegate>& target) {
    auto b = std::make_shared<TDXVChatBubble>();
    b->setBackgroundColor(std::nullopt);
    b->delegate = target;
    return b;
}

TDXVChatBubble::~TDXVChatBubble() = default;

TDXVChatBubble::MapPicture& TDXVChatBubble::mapPicture() {
    static MapPicture source;
    return source;
}

void TDXVChatBubble::loadStyle(const TDXDataMsg& m) {
    hasBoarder_ = cacheBool(m, TDXVChatInfo::kHasBorder);
    hasSmallBubble_ = cacheBool(m, TDXVChatInfo::kHasSmallBubble);
    hasCar_ = cacheBool(m, TDXVChatInfo::kHasCar);
    hasImage_ = cacheBool(m, TDXVChatInfo::kHasImage);
    isLeft_ = cacheBool(m, TDXVChatInfo::kIsLeft);
    colorBorder_ = cacheColor(m, TDXVChatInfo::kColorBorder);
    colorBg_ = cacheColor(m, TDXVChatInfo::kColorBg);
    lineCount_ = static_cast<int32_t>(cacheInt(m, TDXVChatInfo::kLineCount));
}

void TDXVChatBubble::updateWidthMsg(const TDXMsg& m, const std::shared_ptr<TDXData>& r) {
    msg = m;
    receiver = r;
    isHLight_ = false;
    setBackgroundColor(std::nullopt);
    if (m && m->dispType() == 1) {
        lightCount_ = 10;
        loadStyle(*m);
    }
    removeMask();
    if (m && isPictureLike(*m, m->mediaClass())) {
        auto mask = std::make_shared<TDXMaskLayer>();
        mask->setFrame(bounds(), m->direction() != 0 ? 1 : 0);
        layer().mask = mask;
        layer().addSublayer(mask->borderLayer);
    }
    setNeedsDisplay();
}

std::shared_ptr<TDXMaskLayer> TDXVChatBubble::maskLayer() const {
    return std::dynamic_pointer_cast<TDXMaskLayer>(layer().mask);
}

void TDXVChatBubble::removeMask() {
    if (auto mask = maskLayer()) {
        if (mask->borderLayer) mask->borderLayer->removeFromSuperlayer();
        layer().mask.reset();
    }
}

void TDXVChatBubble::setIsHLight(bool on) {
    isHLight_ = on;
    if (auto m = msg.lock(); m && m->isResponseHighLightBg()) setNeedsDisplay();
}

int8_t TDXVChatBubble::bubbleKind(const TDXDataMsg& m) {
    const int8_t disp = m.dispType();
    if (disp == 0) {
        const int8_t mc = const_cast<TDXDataMsg&>(m).mediaClass();
        return (mc == TDXDataMedia::kCard || mc == TDXDataMedia::kLink ||
                mc == TDXDataMedia::kDocument)
                   ? 1
                   : 0;
    }
    if (disp != 2) return 0;
    if (m.msgClass == 6) return m.msgType == 39 ? 3 : 2;
    if (m.msgClass == 2) {
        if (m.msgType == 35 || m.msgType == 39) return 7;
        if (m.msgType == 42) return 8;
    }
    if (m.msgClass == 29 && m.msgType == 38) return -1;
    return 1;
}

std::shared_ptr<pf::UIImage> TDXVChatBubble::findPicture(TDXDataMsg& m) {
    auto& media = m.media();
    if (!media) return nullptr;
    if (media->mediaData && !media->mediaData->empty())
        if (auto img = pf::UIImage::imageWithData(*media->mediaData)) return img;
    const int8_t mc = m.mediaClass();
    std::weak_ptr<TDXVChatBubbleDelegate> d = delegate;
    if (mc == TDXDataMedia::kPicture || mc == TDXDataMedia::kVideo) {
        auto file = media->fileName();
        std::error_code ec;
        if (file && std::filesystem::exists(*file, ec))
            return pf::UIImage::imageWithContentsOfFile(*file);
        if (!media->isPullMedia() && media->receiveStatus == 0) {
            auto self = sharedAs<TDXVChatBubble>();
            auto shared = std::static_pointer_cast<TDXDataMsg>(m.shared_from_this());
            std::shared_ptr<TDXDataMedia> pulled = media;
            TDXLAPIMsg::msgMediaPull(shared, media, 0,
                                     [self, pulled](const TDXDataErrorPtr& result) {
                                         if (!result || !result->succeed()) return;
                                         pulled->isMediaLoaded = true;
                                         pulled->progress = 0;
                                         if (auto del = self->delegate.lock()) del->needUpdate();
                                     });
        }
        return nullptr;
    }
    if (mc == TDXDataMedia::kLocation && !media->isPullMedia() && mapPicture()) {
        media->progress = 1;
        auto self = sharedAs<TDXVChatBubble>();
        std::shared_ptr<TDXDataMedia> pulled = media;
        mapPicture()(media->longitude, media->latitude,
                     [self, pulled](std::optional<TDXBytes> data) {
                         if (!data) return;
                         pulled->isMediaLoaded = true;
                         pulled->mediaData = std::make_shared<const TDXBytes>(std::move(*data));
                         pulled->progress = 0;
                         if (auto del = self->delegate.lock()) del->needUpdate();
                     });
    }
    return nullptr;
}

void TDXVChatBubble::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    lastDrawKind_ = 0;
    lastPullIconSide_ = 0;
    lastBlurred_ = false;
    auto m = msg.lock();
    if (!m) return;
    if (m->dispType() == 1) {
        drawInfo(ctx, bounds());
        auto* room = dynamic_cast<TDXDataMsgRoom*>(m.get());
        if (room && room->carComming) updateSpecial();
        lastDrawKind_ = 2;
        return;
    }
    const int8_t mc = m->mediaClass();
    if (isPictureLike(*m, mc)) {
        auto picture = findPicture(*m);
        if (!picture) {
            const bool failed = m->media() && m->media()->receiveStatus != 0;
            picture = TDXChatArt::imageNamed(failed ? "ic_default_imgf" : "ic_default_imgp");
            ctx.setFillColor(TDXThemeConfig::sharedInstance().color_ffffff());
            ctx.fillPath(TDXMaskLayer::outline(bounds().size.width, bounds().size.height,
                                               m->direction() != 0 ? 1 : 0));
        }
        bool cover = false;
        if (mc == TDXDataMedia::kPicture)
            cover = m->isSending() || (m->media() && m->media()->isPullMedia());
        drawSpecialMedia(ctx, bounds(), picture, cover, *m);
        lastDrawKind_ = 1;
        return;
    }
    drawBubbleImage(ctx, bounds(), *m);
    lastDrawKind_ = 3;
}

void TDXVChatBubble::drawSpecialMedia(pf::CGContext& ctx, const pf::CGRect& rect,
                                      const std::shared_ptr<pf::UIImage>& image, bool cover,
                                      TDXDataMsg& m) {
    const double w = rect.size.width, h = rect.size.height;
    const uint64_t direction = m.direction() != 0 ? 1 : 0;
    ctx.saveGState();
    ctx.clipToPath(TDXMaskLayer::outline(w, h, direction));
    if (m.media() && m.media()->isPullMedia()) {
        const double s = std::min({w, 60.0, h}) - 10;
        const double x = (w - s) / 2 + (direction == 0 ? 2 : -2);
        const int8_t mc = m.mediaClass();
        const double lift = (mc == TDXDataMedia::kLocation || mc == TDXDataMedia::kVideo) ? 10 : 0;
        if (image) ctx.drawImage(*image, {x, (h - s) / 2 - lift, s, s});
        lastPullIconSide_ = s;
    } else if (image) {
        // The sharp picture goes under the blurred one so that the blur's soft edge does not
        // show the background.
        ctx.drawImage(*image, rect);
        if (cover)
            if (auto blurred = image->boxBlurred(3)) ctx.drawImage(*blurred, rect);
        lastBlurred_ = cover;
    }
    ctx.restoreGState();
}

void TDXVChatBubble::updateBG(pf::CGContext& ctx) {
    auto& t = TDXThemeConfig::sharedInstance();
    ctx.setFillColor(pillFill());
    if (hasBoarder_) {
        ctx.setStrokeColor(colorBorder_.value_or(t.color_16a8ef()));
        ctx.setLineWidth(0.5);
    } else {
        ctx.setLineWidth(0);
    }
}

pf::UIColor TDXVChatBubble::pillFill() const {
    if (isHLight_) return colorWithARGBString("#cccccc");
    return colorBg_.value_or(TDXThemeConfig::sharedInstance().color_ffffff());
}

void TDXVChatBubble::drawInfo(pf::CGContext& ctx, const pf::CGRect& rect) {
    updateBG(ctx);
    const auto mode = hasBoarder_ ? pf::CGPathDrawingMode::FillStroke : pf::CGPathDrawingMode::Fill;
    double x0 = 0.5;
    if (hasSmallBubble_) {
        ctx.beginPath();
        ctx.addEllipseInRect({2.75 - 2.25, 2.75 - 2.25, 4.5, 4.5});
        ctx.drawPath(mode);
        ctx.beginPath();
        ctx.addEllipseInRect({6.25 - 3.75, 10.75 - 3.75, 7.5, 7.5});
        ctx.drawPath(mode);
        x0 = 12;
    }
    double p = (rect.size.width - 1) - x0;
    if (hasCar_) p -= 38.5;
    if (hasImage_ && lineCount_ <= 1) {
        drawSpecialInfo(ctx, {x0, 0.5, p, rect.size.height - 1});
        return;
    }
    const double r = hasImage_ ? 18 : (rect.size.height - 1) / 2;
    ctx.beginPath();
    ctx.addPath(pf::UIBezierPath::bezierPathWithRoundedRect({x0, 0.5, p, 2 * r}, r));
    ctx.drawPath(mode);
}

void TDXVChatBubble::drawSpecialInfo(pf::CGContext& ctx, const pf::CGRect& rect) {
    const double x = rect.origin.x, y = rect.origin.y, p = rect.size.width;
    // The tail's edges, 11 points off the centre line, meet the head circle this far from
    // its centre.
    const double meet = 14.247806549072266;
    const double a = std::atan2(11.0, meet);
    pf::UIBezierPath path;
    path.moveToPoint({x + 18 + meet, y + 29});
    path.addArcWithCenter({x + 18, y + 18}, 18, a, 2 * kPi - a, true);
    path.addLineToPoint({x + p - 11, y + 7});
    path.addArcWithCenter({x + p - 11, y + 18}, 11, -kPi / 2, kPi / 2, true);
    path.closePath();
    if (!isLeft_) {
        // Mirrored about the rect's vertical centre line: the head on the right.
        const double cx = x + p / 2;
        path.applyTransform(pf::CGAffineTransform{-1, 0, 0, 1, 2 * cx, 0});
    }
    ctx.beginPath();
    ctx.addPath(path);
    ctx.drawPath(hasBoarder_ ? pf::CGPathDrawingMode::FillStroke : pf::CGPathDrawingMode::Fill);
}

void TDXVChatBubble::drawBubbleImage(pf::CGContext& ctx, const pf::CGRect& rect, TDXDataMsg& m) {
    auto& t = TDXThemeConfig::sharedInstance();
    const int8_t kind = bubbleKind(m);
    if (kind < 0) return;
    const int8_t direction = m.direction();
    const bool plain = kind == 1 && !m.isBubbleArrow();
    if (!plain)
        if (auto img = bubbleImageWithStype(0, direction, kind, isHLight_)) {
            img->drawInRect(ctx, rect);
            return;
        }
    // Without artwork the bubble is drawn in code: the outline of the message's side, white
    // for others' and the chat blue for the user's own, darker while highlighted.
    pf::UIColor fill =
        (direction != 0 && !plain && kind == 0) ? t.color_1fa4ff() : t.color_ffffff();
    if (isHLight_) fill = colorsWithARGBString(colorToString(fill)).back();
    ctx.setFillColor(fill);
    if (plain || !m.isBubbleArrow()) {
        ctx.fillPath(pf::UIBezierPath::bezierPathWithRoundedRect(rect, 5));
        return;
    }
    ctx.fillPath(TDXMaskLayer::outline(rect.size.width, rect.size.height, direction != 0 ? 1 : 0));
}

void TDXVChatBubble::updateSpecial() {
    if (blinkScheduled_) return;
    auto m = msg.lock();
    if (!m) return;
    blinkScheduled_ = true;
    std::weak_ptr<TDXVChatBubble> self = sharedAs<TDXVChatBubble>();
    UIHelper::delayDoingWithAsyc(0.3, m, [self](std::shared_ptr<void> id) {
        auto scheduled = std::static_pointer_cast<TDXDataMsg>(id);
        if (auto b = self.lock()) {
            b->blinkScheduled_ = false;
            b->blinkStep(scheduled);
        } else if (auto* room = dynamic_cast<TDXDataMsgRoom*>(scheduled.get())) {
            room->carComming = false;
        }
    });
}

void TDXVChatBubble::blinkStep(const TDXMsg& scheduled) {
    auto* room = dynamic_cast<TDXDataMsgRoom*>(scheduled.get());
    auto m = msg.lock();
    if (!room) return;
    if (m != scheduled) {
        // The reused bubble shows another message now: that message's blink ends here.
        room->carComming = false;
        return;
    }
    auto& t = TDXThemeConfig::sharedInstance();
    colorBorder_ = cacheColor(*m, TDXVChatInfo::kColorBorder);
    colorBg_ = cacheColor(*m, TDXVChatInfo::kColorBg);
    if (lightCount_ < 1) {
        room->carComming = false;
        return;
    }
    auto pick = [&](const pf::UIColor& c) {
        auto pair = colorsWithARGBString(colorToString(c));
        if (pair.size() < 2) return c;
        return lightCount_ % 2 == 0 ? pair[1] : pair[0];
    };
    colorBg_ = pick(colorBg_.value_or(t.color_ffffff()));
    if (hasBoarder_) colorBorder_ = pick(colorBorder_.value_or(t.color_16a8ef()));
    --lightCount_;
    setNeedsDisplay();
}
