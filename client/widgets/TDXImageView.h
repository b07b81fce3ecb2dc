// A looping frame-sequence view: numbered image files with per-frame durations (file mode),
// or frames taken from the shared animation configuration under a key (key mode).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIImageView.h"

namespace pf {
class CALayer;
class Timer;
class UIImage;
}  // namespace pf

class TDXImageView;

class TDXImageViewDelegate {
public:
    virtual ~TDXImageViewDelegate() = default;
    virtual void imageViewWillChangeToIndex(TDXImageView& view, int64_t index) {}
    virtual void imageViewDidChangeToIndex(TDXImageView& view, int64_t index) {}
    virtual void layerAnimateWillChangeToIndex(TDXImageView& view, int64_t index) {}
    virtual void layerAnimateDidChangeToIndex(TDXImageView& view, int64_t index) {}
};

class TDXImageView : public pf::UIImageView {
public:
    struct Frame {
        std::shared_ptr<pf::UIImage> image;
        int64_t duration = 0;  // milliseconds
    };

    // File mode: the description comes from "<name>_cn.plist" (frame file name -> ms).
    static std::shared_ptr<TDXImageView> initWithFrameFileName(const pf::CGRect& frame,
                                                               const std::string& fileName);
    static std::shared_ptr<TDXImageView> initWithFrameFileNameConfig(
        const pf::CGRect& frame, const std::string& fileName,
        const std::map<std::string, double>& config);
    // Key mode.
    static std::shared_ptr<TDXImageView> initWithFrameKey(const pf::CGRect& frame,
                                                          const std::string& key);

    // Where key mode takes its frames; unset, the shared animation configuration.
    using AnimationImagesProvider = std::function<std::vector<Frame>(const std::string& key)>;
    static AnimationImagesProvider& animationImagesProvider();
    // Views inside which file-mode animations pause outside a group-room chat (chat message
    // cards); the chat layer installs the test.
    static std::function<bool(const pf::UIView& superview)>& pausesInSuperview();

    TDXImageView();
    explicit TDXImageView(const pf::CGRect& frame);
    ~TDXImageView() override;

    const std::string& fileName() const { return fileName_; }
    const std::map<std::string, double>& mDic() const { return mDic_; }
    const std::vector<Frame>& arrImages() const { return arrImages_; }
    void setImages(std::vector<Frame> frames) { arrImages_ = std::move(frames); }

    bool callStop() const { return callStop_; }
    void setCallStop(bool stop);
    int32_t stopIndex() const { return stopIndex_; }
    void setStopIndex(int32_t index);
    const std::string& stopWithCustomImage() const { return stopWithCustomImage_; }
    void setStopWithCustomImage(const std::string& name) { stopWithCustomImage_ = name; }
    std::shared_ptr<TDXImageViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TDXImageViewDelegate>& d) { delegate_ = d; }

    // The image a stopped file-mode view shows for a frame number: the frame's own file.
    static std::string frameName(const std::string& fileName, int64_t index);
    // The key-mode sublayer (its contents are the frame shown).
    pf::CALayer* frameLayer() const { return layerFrames_.get(); }
    int64_t nextIndex() const { return next_; }

private:
    void schedule(double seconds, bool commonModes);
    void cancelPending();
    void tickFile();
    void tickKey();

    std::string fileName_;
    std::map<std::string, double> mDic_;
    bool hasDic_ = false;
    std::vector<Frame> arrImages_;
    bool callStop_ = true;
    int32_t stopIndex_ = 0;
    std::string stopWithCustomImage_;
    std::weak_ptr<TDXImageViewDelegate> delegate_;
    std::shared_ptr<pf::Timer> pending_;
    int64_t next_ = 0;
    std::shared_ptr<pf::CALayer> layerFrames_;
    std::string key_;
};
