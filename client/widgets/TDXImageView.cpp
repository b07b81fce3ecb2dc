#include "client/widgets/TDXImageView.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXViewExt.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/CALayer.h"

namespace {
// A frame without a usable duration still lasts a tenth of a second, so a bad description
// file cannot spin the main queue.
constexpr double kFallbackSeconds = 0.1;
}  // namespace

TDXImageView::AnimationImagesProvider& TDXImageView::animationImagesProvider() {
    static AnimationImagesProvider provider;
    return provider;
}

std::function<bool(const pf::UIView&)>& TDXImageView::pausesInSuperview() {
    static std::function<bool(const pf::UIView&)> test;
    return test;
}

TDXImageView::TDXImageView() = default;
TDXImageView::TDXImageView(const pf::CGRect& frame) : pf::UIImageView(frame) {}
TDXImageView::~TDXImageView() {
    cancelPending();
}

std::shared_ptr<TDXImageView> TDXImageView::initWithFrameFileName(const pf::CGRect& frame,
                                                                  const std::string& fileName) {
    std::map<std::string, double> dic;
    pf::Json json = TDXAppSettings::getExpPlistInfo(fileName);
    bool has = json.is_object() && !json.empty();
    if (has) {
        for (auto it = json.begin(); it != json.end(); ++it)
            dic[it.key()] = it.value().is_number() ? it.value().get<double>() : 0.0;
    }
    auto v = initWithFrameFileNameConfig(frame, fileName, dic);
    v->hasDic_ = has;
    return v;
}

std::shared_ptr<TDXImageView> TDXImageView::initWithFrameFileNameConfig(
    const pf::CGRect& frame, const std::string& fileName,
    const std::map<std::string, double>& config) {
    auto v = std::make_shared<TDXImageView>(frame);
    v->callStop_ = true;
    v->fileName_ = fileName;
    v->mDic_ = config;
    v->hasDic_ = true;
    v->setStopIndex(1);
    return v;
}

std::shared_ptr<TDXImageView> TDXImageView::initWithFrameKey(const pf::CGRect& frame,
                                                             const std::string& key) {
    auto v = std::make_shared<TDXImageView>(frame);
    v->next_ = 0;
    v->callStop_ = true;
    v->key_ = key;
    if (auto& p = animationImagesProvider()) {
        v->arrImages_ = p(key);
    } else {
        for (auto& f : getAnimationImages(key)) v->arrImages_.push_back({f.image, f.duration});
    }
    v->layerFrames_ = pf::CALayer::layer();
    v->layerFrames_->frame = pf::CGRect(0, 0, frame.size.width, frame.size.height);
    v->layer().addSublayer(v->layerFrames_);
    v->setStopIndex(1);
    return v;
}

std::string TDXImageView::frameName(const std::string& fileName, int64_t index) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(index));
    return fileName + digits;
}

void TDXImageView::setStopIndex(int32_t index) {
    if (!arrImages_.empty() && (index < 0 || size_t(index) >= arrImages_.size()))
        index = int32_t(arrImages_.size() - 1);
    stopIndex_ = index;
    if (!callStop_) return;
    if (!stopWithCustomImage_.empty()) {
        setImage(imageWithFileName(stopWithCustomImage_));
    } else if (!fileName_.empty()) {
        setImage(imageWithFileName(frameName(fileName_, stopIndex_)));
    } else if (layerFrames_) {
        bool has = stopIndex_ >= 0 && size_t(stopIndex_) < arrImages_.size();
        layerFrames_->contents = has ? arrImages_[size_t(stopIndex_)].image : nullptr;
        setNeedsDisplay();
    }
}

void TDXImageView::setCallStop(bool stop) {
    if (stop == callStop_) return;
    callStop_ = stop;
    next_ = stopIndex_;
    schedule(kFallbackSeconds, true);
}

void TDXImageView::cancelPending() {
    if (pending_) pending_->invalidate();
    pending_.reset();
}

void TDXImageView::schedule(double seconds, bool commonModes) {
    std::weak_ptr<TDXImageView> weak = std::static_pointer_cast<TDXImageView>(sharedView());
    bool fileMode = !fileName_.empty();
    // A tick already pending still runs; each tick cancels the stored one first, so only the
    // newest chain goes on.
    pending_ = pf::Timer::scheduled(
        pf::fromSeconds(seconds), false,
        [weak, fileMode](pf::Timer&) {
            if (auto self = weak.lock()) fileMode ? self->tickFile() : self->tickKey();
        },
        commonModes ? pf::TimerMode::Common : pf::TimerMode::Default);
}

void TDXImageView::tickFile() {
    cancelPending();
    if (auto d = delegate()) d->imageViewDidChangeToIndex(*this, next_);
    if (superview() && pausesInSuperview() && pausesInSuperview()(*superview())) {
        auto settings = TDXAppSettings::sharedInstanceIfLoaded();
        if (!settings || !settings->isInRoomChat) return;
    }
    if (callStop_) {
        setStopIndex(stopIndex_);
        return;
    }
    if (!superview()) return;
    std::string name = frameName(fileName_, next_);
    double seconds = kFallbackSeconds;
    if (hasDic_) {
        auto it = mDic_.find(name);
        double ms = it == mDic_.end() ? 0 : it->second;
        if (ms > 0) seconds = ms / 1000.0;
    }
    ++next_;
    if (next_ > int64_t(mDic_.size())) next_ = 1;
    setImage(hasDic_ ? imageWithFileName(name) : nullptr);
    schedule(seconds, true);
    if (auto d = delegate()) d->imageViewWillChangeToIndex(*this, next_);
}

void TDXImageView::tickKey() {
    cancelPending();
    if (auto d = delegate()) d->layerAnimateDidChangeToIndex(*this, next_);
    if (arrImages_.empty()) return;
    if (callStop_) {
        setStopIndex(stopIndex_);
        return;
    }
    if (!layerFrames_ || !layerFrames_->superlayer() || !superview()) return;
    if (next_ < 0 || size_t(next_) >= arrImages_.size()) next_ = 0;
    const Frame& f = arrImages_[size_t(next_)];
    layerFrames_->contents = f.image;
    setNeedsDisplay();
    ++next_;
    if (next_ >= int64_t(arrImages_.size())) next_ = 0;
    if (auto d = delegate()) d->layerAnimateWillChangeToIndex(*this, next_);
    schedule(f.duration > 0 ? double(f.duration) / 1000.0 : kFallbackSeconds, false);
}
