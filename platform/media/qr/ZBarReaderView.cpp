#include "platform/media/qr/ZBarReaderView.h"

#include <string>

#include "platform/dispatch/timer.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraSource.h"

namespace pf {

ZBarReaderView::ZBarReaderView(std::shared_ptr<ZBarImageScanner> scanner,
                               std::shared_ptr<CameraSource> source)
    : scanner_(std::move(scanner)), source_(std::move(source)) {
    setContentMode(UIViewContentMode::ScaleToFill);
}

ZBarReaderView::~ZBarReaderView() {
    if (timer_) timer_->invalidate();
    if (sourceStarted_ && source_) source_->stop();
}

void ZBarReaderView::start() {
    if (timer_ || !source_) return;
    if (!sourceStarted_) {
        std::string error;
        if (!source_->start(error)) return;
        sourceStarted_ = true;
    }
    const double rate = source_->frameRate() > 0 ? source_->frameRate() : 30;
    std::weak_ptr<ZBarReaderView> weak = sharedAs<ZBarReaderView>();
    timer_ = Timer::scheduled(fromSeconds(1.0 / rate), true, [weak](Timer&) {
        if (auto self = weak.lock()) self->readNextPicture();
    });
}

void ZBarReaderView::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void ZBarReaderView::readNextPicture() {
    if (!source_ || !scanner_) return;
    std::string error;
    auto picture = source_->nextPicture(error);
    if (!picture) return;
    setImage(picture);
    const CGFloat pw = picture->pixelWidth(), ph = picture->pixelHeight();
    // Back from the rotated, normalised crop to the picture's pixels.
    const CGRect area{CGPoint{scanCrop_.origin.y * pw, scanCrop_.origin.x * ph},
                      CGSize{scanCrop_.size.height * pw, scanCrop_.size.width * ph}};
    if (area.size.width < 1 || area.size.height < 1) return;
    auto symbols = scanner_->scanImage(*picture, area);
    if (symbols.empty()) return;
    if (auto d = readerDelegate.lock()) d->readerViewDidReadSymbols(*this, symbols, picture);
}

}  // namespace pf
