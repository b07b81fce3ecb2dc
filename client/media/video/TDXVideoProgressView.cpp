#include "client/media/video/TDXVideoProgressView.h"

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

TDXVideoProgressView::TDXVideoProgressView(const CGRect& frame) : UIImageView(frame) {}

void TDXVideoProgressView::fill(const CGRect& rect, const UIColor& color) {
    const CGSize size = frame().size;
    if (size.width <= 0 || size.height <= 0) return;
    UIGraphicsImageContext ctx(size, false, 1);
    if (image()) ctx.context().drawImage(*image(), CGRect(0, 0, size.width, size.height));
    ctx.context().setFillColor(color);
    ctx.context().fillRect(rect);
    setImage(ctx.image());
}

void TDXVideoProgressView::setTimes(double step) {
    fill(CGRect(location_, 0, 1, frame().size.height), barBlue());
    location_ += float(step);
}

void TDXVideoProgressView::pause() {
    marks_.push_back(location_);
    fill(CGRect(location_ - 1, 0, 1, frame().size.height), UIColor(1, 1, 1, 1));
}

void TDXVideoProgressView::setDone() {
    marks_.push_back(float(frame().size.width + 1));
}

bool TDXVideoProgressView::lastSegment(CGRect& rect) const {
    const size_t n = marks_.size();
    if (n == 0) return false;
    const double h = frame().size.height;
    if (n == 1)
        rect = CGRect(0, 0, marks_[0], h);
    else
        rect = CGRect(marks_[n - 2], 0, marks_[n - 1] - marks_[n - 2] - 1, h);
    return true;
}

void TDXVideoProgressView::drawLinewithColor(const UIColor& color) {
    CGRect r;
    if (lastSegment(r)) fill(r, color);
}

void TDXVideoProgressView::deleteRedLine() {
    CGRect r;
    if (!lastSegment(r)) return;
    fill(r, UIColor(1, 1, 1, 1));
    location_ = float(r.origin.x);
    marks_.pop_back();
}

void TDXVideoProgressView::fillWithColor(const UIColor& color) {
    CGRect r;
    if (!lastSegment(r)) return;
    const double w = UIScreen::mainScreen().bounds().size.width;
    fill(CGRect(r.origin.x, 0, w - r.origin.x, frame().size.height), color);
}
