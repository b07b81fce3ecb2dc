// The camera's live picture with a zbar decoder behind it: while started, the view takes the
// source's pictures at its frame rate on the main queue, shows each one stretched over its
// bounds and reads codes inside the scan crop. The crop is given as the phone reader takes it:
// normalised and rotated, (y / height, x / width, h / height, w / width) of the view's area.
#pragma once

#include <memory>
#include <vector>

#include "platform/media/qr/ZBarImageScanner.h"
#include "platform/ui/UIImageView.h"

namespace pf {

class CameraSource;
class Timer;
class ZBarReaderView;

class ZBarReaderViewDelegate {
public:
    virtual ~ZBarReaderViewDelegate() = default;
    virtual void readerViewDidReadSymbols(ZBarReaderView& reader,
                                          const std::vector<ZBarSymbol>& symbols,
                                          const std::shared_ptr<UIImage>& image) = 0;
};

class ZBarReaderView : public UIImageView {
public:
    ZBarReaderView(std::shared_ptr<ZBarImageScanner> scanner, std::shared_ptr<CameraSource> source);
    ~ZBarReaderView() override;

    std::shared_ptr<ZBarImageScanner> scanner() const { return scanner_; }
    CGRect scanCrop() const { return scanCrop_; }
    // An empty crop reads nothing.
    void setScanCrop(const CGRect& crop) { scanCrop_ = crop; }
    std::weak_ptr<ZBarReaderViewDelegate> readerDelegate;
    bool tracksSymbols = true;
    bool allowsPinchZoom = true;
    int torchMode = 0;

    // Starting twice keeps one stream; a source that cannot start leaves the reader stopped.
    void start();
    void stop();
    bool isRunning() const { return timer_ != nullptr; }
    // Takes and reads one picture now (what the timer does on each tick).
    void readNextPicture();

private:
    std::shared_ptr<ZBarImageScanner> scanner_;
    std::shared_ptr<CameraSource> source_;
    std::shared_ptr<Timer> timer_;
    CGRect scanCrop_{CGPoint{0, 0}, CGSize{1, 1}};
    bool sourceStarted_ = false;
};

}  // namespace pf
