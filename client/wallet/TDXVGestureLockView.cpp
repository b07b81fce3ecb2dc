#include "client/wallet/TDXVGestureLockView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/context.h"

using namespace pf;

TDXVGestureLockView::TDXVGestureLockView(const CGRect& frame) : UIView(frame) {
    setBackgroundColor(UIColor::clearColor());
}

double TDXVGestureLockView::nodeSide() const {
    return bounds().size.width / 5;
}

CGPoint TDXVGestureLockView::nodeCenter(int i) const {
    double cell = bounds().size.width / 3;
    return CGPoint{cell * (i % 3) + cell / 2, cell * (i / 3) + cell / 2};
}

void TDXVGestureLockView::follow(CGPoint p) {
    finger_ = p;
    double r = nodeSide() / 2;
    for (int i = 0; i < 9; ++i) {
        CGPoint c = nodeCenter(i);
        if (std::hypot(p.x - c.x, p.y - c.y) > r) continue;
        if (std::find(selected_.begin(), selected_.end(), i) == selected_.end())
            selected_.push_back(i);
        break;
    }
    setNeedsDisplay();
}

std::string TDXVGestureLockView::passcode() const {
    std::string out;
    for (size_t k = 0; k < selected_.size(); ++k) {
        if (k) out += ",";
        out += std::to_string(selected_[k]);
    }
    return out;
}

void TDXVGestureLockView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    selected_.clear();
    follow(touches[0]->locationInView(this));
    if (auto d = delegate.lock()) d->gestureLockViewDidBegin(*this, passcode());
}

void TDXVGestureLockView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (!touches.empty()) follow(touches[0]->locationInView(this));
}

void TDXVGestureLockView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!touches.empty()) follow(touches[0]->locationInView(this));
    finger_.reset();
    std::string code = passcode();
    selected_.clear();
    setNeedsDisplay();
    if (code.empty()) return;
    if (auto d = delegate.lock()) d->gestureLockViewDidEnd(*this, code);
}

void TDXVGestureLockView::touchesCancelled(const UITouchSet&, UIEvent*) {
    finger_.reset();
    selected_.clear();
    setNeedsDisplay();
}

void TDXVGestureLockView::drawRect(CGContext& ctx, const CGRect& rect) {
    UIView::drawRect(ctx, rect);
    double side = nodeSide();
    if (!selected_.empty()) {
        ctx.setStrokeColor(lineColor);
        ctx.setLineWidth(lineWidth);
        ctx.beginPath();
        CGPoint first = nodeCenter(selected_.front());
        ctx.moveToPoint(first);
        for (size_t k = 1; k < selected_.size(); ++k) ctx.addLineToPoint(nodeCenter(selected_[k]));
        if (finger_) ctx.addLineToPoint(*finger_);
        ctx.strokePath();
    }
    for (int i = 0; i < 9; ++i) {
        CGPoint c = nodeCenter(i);
        CGRect r(c.x - side / 2, c.y - side / 2, side, side);
        bool on = std::find(selected_.begin(), selected_.end(), i) != selected_.end();
        const auto& img = on ? selectedImage : normalImage;
        if (img) {
            ctx.drawImage(*img, r);
            continue;
        }
        // Without the pictures: a ring, filled in the line's colour once touched.
        ctx.setStrokeColor(lineColor);
        ctx.setLineWidth(lineWidth);
        ctx.strokeEllipseInRect(r);
        if (on) {
            ctx.setFillColor(lineColor);
            ctx.fillEllipseInRect(CGRect(c.x - side / 6, c.y - side / 6, side / 3, side / 3));
        }
    }
}
