// The round recording HUD over the window while a voice message is held: a status picture with a
// live volume meter and a two-line status text. It covers its superview without taking touches;
// closing statuses close it after a short delay, and later statuses are ignored until the next
// start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/timer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVoiceHud : public pf::UIView {
public:
    // Statuses.
    enum : int64_t {
        kRecordBegin = 999,
        kRecordWorking = 1000,
        kRecordWillCancel = 1001,
        kRecordDidCancel = 1002,
        kRecordTimeLack = 1003,
        kRecordTimeOver = 1004,
        kRecordEnd = 1005,
    };

    static std::shared_ptr<TDXVoiceHud> initWithCenter(pf::CGPoint center, pf::CGSize size);
    static std::shared_ptr<TDXVoiceHud> initWithFrame(const pf::CGRect& rect);

    void setMaskColor(const pf::UIColor& color) { setBackgroundColor(color); }
    void setBackColor(const pf::UIColor& color);

    // A null picture or text takes the status's own; statuses outside 999-1005 are ignored.
    void setCurrentStatus(int64_t status, std::shared_ptr<pf::UIImage> image,
                          const std::optional<std::string>& title);
    void setCurrentStatus(int64_t status, const std::optional<std::string>& title) {
        setCurrentStatus(status, nullptr, title);
    }
    void setCurrentStatus(int64_t status) { setCurrentStatus(status, nullptr, std::nullopt); }
    void recordBegin() { setCurrentStatus(kRecordBegin); }
    void recordWorking() { setCurrentStatus(kRecordWorking); }
    void recordWillCancel() { setCurrentStatus(kRecordWillCancel); }
    void recordDidCancel() { setCurrentStatus(kRecordDidCancel); }
    void recordTimeLack() { setCurrentStatus(kRecordTimeLack); }
    void recordTimeOver() { setCurrentStatus(kRecordTimeOver); }
    void recordEnd() { setCurrentStatus(kRecordEnd); }

    // 0 (silence) to 1: the meter's fill rises from the bottom.
    void recordVolumeChanged(double level);
    // Closes after `seconds`, replacing a pending close.
    void closeDelay(double seconds);
    void close() { animationFadeIn(false, nullptr); }
    void animationFadeIn(bool in, std::function<void()> complete);
    static std::shared_ptr<pf::CABasicAnimation> fadeAnimationIn(bool in);
    void cleanSelf();

    void willMoveToSuperview(pf::UIView* newSuperview) override;

    // Read by the recording flow and tests.
    bool isClosed() const { return isClosed_; }
    int64_t currentStatus() const { return status_; }
    pf::UIView* hudView() const { return hudView_.lock().get(); }
    pf::UIImageView* imageView() const { return imageView_.lock().get(); }
    pf::UIView* viewVolume() const { return viewVolume_.lock().get(); }
    pf::UILabel* labelTitle() const { return labelTitle_.lock().get(); }
    pf::CALayer* volumeLayer() const { return volumeLayer_.get(); }
    // The name of the status picture shown.
    const std::string& imageName() const { return imageName_; }

private:
    void setupUI();
    void show(const std::string& image, std::shared_ptr<pf::UIImage> custom,
              const std::string& title);

    pf::CGPoint hudCenter_;
    pf::CGSize hudSize_;
    std::weak_ptr<pf::UIView> hudView_;
    std::weak_ptr<pf::UIImageView> imageView_;
    std::weak_ptr<pf::UIView> viewVolume_;
    std::weak_ptr<pf::UILabel> labelTitle_;
    std::shared_ptr<pf::CALayer> volumeLayer_;
    std::shared_ptr<pf::Timer> timer_;
    bool isClosed_ = false;
    int64_t status_ = 0;
    std::string imageName_;
};
