// The camera screen that records a short video in segments: holding the record button films,
// letting go pauses, each hold becomes the numbered file "<k>.mp4" in the video folder, and the
// bar under the picture shows the segments. Recording stops by itself at 30,200 ms in all.
// The next step joins the segments in numeric order once each has reported its end,
// compresses them into "merge.mp4" and opens the preview, whose send reaches `block`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/media/video/TDXVCPreviewVideo.h"
#include "client/shell/TDXViewController.h"

namespace pf {
class CameraCapture;
class CameraSource;
class Timer;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
}  // namespace pf
class TDXVideoProgressView;

class TDXVCTakeVideo : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCTakeVideo";
    static constexpr int64_t kMaxTotalMs = 30200;
    // A release this soon after the hold began closes the segment a little later.
    static constexpr int64_t kShortHoldMs = 400;
    static constexpr const char* kMergeName = "merge.mp4";

    // Where the camera's pictures come from; the device camera unless a test sets a source.
    static std::function<std::shared_ptr<pf::CameraSource>()>& cameraSource();

    // The opener's options may carry the folder under "videoPath" and, under "block", a
    // TDXRecordedVideoBlock; both may also be set directly.
    std::string videoPath;
    TDXRecordedVideoBlock block;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // The controls' actions.
    void recordClickDown();
    void recordClickBegan();
    void recordClickEnded();
    void recordClickUp();
    void updateProgress();
    void deleteClick();
    void nextStepClick();
    void dismissClick();
    void mergeAndSaveVideo();

    // "<folder>/<k>.mp4".
    std::string segmentPath(size_t k) const;
    static std::string prosessText(const std::string& text);

    const std::vector<int32_t>& timesArray() const { return timesArray_; }
    const std::vector<int64_t>& durationArray() const { return durationArray_; }
    int32_t times() const { return times_; }
    bool isDeletable() const { return isDeletable_; }
    bool isHoldRecordBtn() const { return isHoldRecordBtn_; }
    bool isMerging() const { return merging_; }
    // Segments asked to stop whose files have not reported their end yet.
    int pendingSegments() const { return pending_; }
    TDXVideoProgressView* progressViewIndictor() const { return bar_.get(); }
    pf::UIButton* btnRecord() const { return btnRecord_.get(); }
    pf::UIButton* btnDelete() const { return btnDelete_.get(); }
    pf::UIButton* btnNextStep() const { return btnNextStep_.get(); }
    pf::UILabel* lblHint() const { return lblHint_.get(); }
    pf::UIView* preview() const { return preview_.get(); }
    pf::UIImageView* picture() const { return picture_.get(); }
    std::shared_ptr<pf::UIImage> thumbImage() const { return thumbImage_; }
    double duration() const { return duration_; }

private:
    void setupCamera();
    void record();
    void stopRecord();
    void setHint(const std::string& text);
    void segmentEnded(size_t k, const std::string& file);
    void openPreview(const std::string& merged, uint64_t size);
    void getVideoPreViewImage(const std::string& path);
    void mergeFailed();
    void showButtons(bool on);
    int64_t nowMs() const;

    std::vector<int32_t> timesArray_;
    std::vector<int64_t> durationArray_;
    int32_t times_ = 0;
    float interval_ = 0;
    float progressInterval_ = 1;
    int64_t clickDownTime_ = 0, clickUpTime_ = 0;
    bool isHoldRecordBtn_ = false;
    bool isDeletable_ = false;
    bool merging_ = false;
    bool mergeWaiting_ = false;
    int pending_ = 0;
    std::shared_ptr<pf::UIImage> thumbImage_;
    double duration_ = 0;

    std::shared_ptr<pf::CameraSource> source_;
    std::shared_ptr<pf::CameraCapture> capture_;
    std::map<size_t, std::shared_ptr<pf::CameraCapture>> finishing_;
    std::shared_ptr<pf::Timer> timer_;
    std::shared_ptr<pf::UIView> preview_, focusCursor_;
    std::shared_ptr<pf::UIImageView> picture_;  // the camera's picture while filming
    std::shared_ptr<pf::UILabel> lblHint_;
    std::shared_ptr<TDXVideoProgressView> bar_;
    std::shared_ptr<pf::UIButton> btnDelete_, btnRecord_, btnNextStep_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
