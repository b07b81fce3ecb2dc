#include "platform/media/video/AVPlayer.h"

#include <algorithm>

#include "platform/base/notification.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/av_internal.h"

namespace pf {

namespace {
// Clock steps are whole nanoseconds; a picture due within this of now is due now.
constexpr double kSlack = 1e-6;
}  // namespace

struct AVPlayer::Impl {
    av::VideoReader reader;
    av::SwsPtr scaler;
    av::FramePtr pending;  // the next picture, decoded ahead
    double pendingTime = 0;
    bool hasPending = false;
    double frameDuration = 1.0 / 30;
    double lastTime = 0;  // the time of the last picture taken from the film

    // Decodes the next picture into `pending`; false at the end of the film or on an error.
    bool decodeAhead() {
        hasPending = false;
        AVFrame* f = reader.next();
        if (!f) return false;
        av_frame_unref(pending.get());
        av_frame_move_ref(pending.get(), f);
        pendingTime = std::max(lastTime, reader.secondsOf(pending.get()));
        hasPending = true;
        return true;
    }
};

AVPlayer::AVPlayer() : impl_(std::make_unique<Impl>()) {}

AVPlayer::~AVPlayer() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithPath(const std::string& path) {
    auto player = std::make_shared<AVPlayer>();
    player->replaceCurrentItemWithPath(path);
    return player;
}

void AVPlayer::replaceCurrentItemWithPath(const std::string& path) {
    pause();
    impl_ = std::make_unique<Impl>();
    impl_->pending.reset(av_frame_alloc());
    status_ = AVPlayerStatus::Unknown;
    error_.clear();
    duration_ = position_ = 0;
    if (path.empty()) {
        setImage(nullptr);
        return;
    }
    std::string why;
    if (!impl_->reader.open(path, why)) {
        status_ = AVPlayerStatus::Failed;
        error_ = why;
        setImage(nullptr);
        return;
    }
    const AVRational rate = impl_->reader.stream()->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) impl_->frameDuration = 1.0 / av_q2d(rate);
    duration_ = impl_->reader.duration();
    if (!impl_->decodeAhead()) {
        status_ = AVPlayerStatus::Failed;
        error_ = impl_->reader.error().empty() ? "the video has no picture" : impl_->reader.error();
        setImage(nullptr);
        return;
    }
    status_ = AVPlayerStatus::ReadyToPlay;
    showDue();
}

double AVPlayer::currentTime() const {
    if (!playing_) return position_;
    return std::min(duration_, position_ + toSeconds(now() - anchor_));
}

void AVPlayer::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AVPlayer::play() {
    if (status_ != AVPlayerStatus::ReadyToPlay || playing_) return;
    if (!impl_->hasPending && position_ >= duration_ - kSlack) return;  // at the end
    playing_ = true;
    anchor_ = now();
    scheduleNext();
}

void AVPlayer::pause() {
    if (!playing_) return;
    position_ = currentTime();
    playing_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void AVPlayer::seekToZero() {
    if (status_ != AVPlayerStatus::ReadyToPlay) return;
    const bool wasPlaying = playing_;
    pause();
    position_ = 0;
    impl_->lastTime = 0;
    if (!impl_->reader.rewind() || !impl_->decodeAhead()) {
        status_ = AVPlayerStatus::Failed;
        error_ =
            impl_->reader.error().empty() ? "cannot go back to the start" : impl_->reader.error();
        return;
    }
    showDue();
    if (wasPlaying) play();
}

void AVPlayer::seekToTime(double seconds) {
    if (status_ != AVPlayerStatus::ReadyToPlay) return;
    const bool wasPlaying = playing_;
    pause();
    const double t = std::clamp(seconds, 0.0, duration_);
    if (t < impl_->lastTime || t < position_) {
        // Pictures are decoded forwards only: going back starts again from the first.
        impl_->lastTime = 0;
        if (!impl_->reader.rewind() || !impl_->decodeAhead()) {
            status_ = AVPlayerStatus::Failed;
            error_ = impl_->reader.error().empty() ? "cannot seek" : impl_->reader.error();
            return;
        }
    }
    position_ = t;
    showDue();
    if (wasPlaying) play();
}

void AVPlayer::scheduleNext() {
    if (timer_) timer_->invalidate();
    const double due = impl_->hasPending ? impl_->pendingTime : duration_;
    const Duration wait =
        std::max(Duration::zero(), fromSeconds(due - position_) - (now() - anchor_));
    std::weak_ptr<AVPlayer> weak = weak_from_this();
    timer_ = Timer::scheduled(wait, false, [weak](Timer&) {
        if (auto self = weak.lock()) self->showDue();
    });
}

void AVPlayer::showDue() {
    Impl& m = *impl_;
    const double t = currentTime();
    av::FramePtr shown;
    while (m.hasPending && m.pendingTime <= t + kSlack) {
        if (!shown) shown.reset(av_frame_alloc());
        av_frame_unref(shown.get());
        av_frame_move_ref(shown.get(), m.pending.get());
        m.lastTime = m.pendingTime;
        if (!m.decodeAhead() && !m.reader.error().empty()) {
            status_ = AVPlayerStatus::Failed;
            error_ = m.reader.error();
        }
    }
    if (shown) {
        if (auto image = av::imageFromFrame(shown.get(), m.reader.rotation(), m.scaler))
            setImage(std::move(image));
    }
    if (status_ == AVPlayerStatus::Failed) {
        pause();
        return;
    }
    if (!m.hasPending) duration_ = std::max(duration_, m.lastTime + m.frameDuration);
    if (!playing_) return;
    if (!m.hasPending && t >= duration_ - kSlack) {
        reachEnd();
    } else {
        scheduleNext();
    }
}

void AVPlayer::reachEnd() {
    position_ = duration_;
    playing_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    auto keep = shared_from_this();
    if (onPlayedToEnd) onPlayedToEnd();
    NotificationCenter::defaultCenter().post(AVPlayerItemDidPlayToEndTimeNotification, this);
}

void AVPlayer::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    auto observers = observers_;  // an observer may remove itself
    for (auto& [key, f] : observers) f();
}

int AVPlayer::addPictureObserver(std::function<void()> f) {
    observers_[nextObserver_] = std::move(f);
    return nextObserver_++;
}

void AVPlayer::removePictureObserver(int key) {
    observers_.erase(key);
}

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(
    std::shared_ptr<AVPlayer> player) {
    auto layer = std::make_shared<AVPlayerLayer>();
    layer->setPlayer(std::move(player));
    return layer;
}

AVPlayerLayer::~AVPlayerLayer() {
    if (player_) player_->removePictureObserver(observer_);
}

void AVPlayerLayer::setPlayer(std::shared_ptr<AVPlayer> player) {
    if (player_) player_->removePictureObserver(observer_);
    player_ = std::move(player);
    observer_ = 0;
    if (player_) {
        std::weak_ptr<CALayer> weak = weak_from_this();
        observer_ = player_->addPictureObserver([weak] {
            if (auto self = weak.lock()) self->invalidate();
        });
    }
    invalidate();
}

CGRect AVPlayerLayer::videoRectInBounds(const CGRect& bounds) const {
    auto image = player_ ? player_->currentImage() : nullptr;
    if (!image || videoGravity == AVLayerVideoGravity::Resize) return bounds;
    const CGSize s = image->size();
    if (s.width <= 0 || s.height <= 0) return bounds;
    const double sx = bounds.size.width / s.width, sy = bounds.size.height / s.height;
    const double k =
        videoGravity == AVLayerVideoGravity::ResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
    const double w = s.width * k, h = s.height * k;
    return CGRect(bounds.origin.x + (bounds.size.width - w) / 2,
                  bounds.origin.y + (bounds.size.height - h) / 2, w, h);
}

void AVPlayerLayer::drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                                  double strokeEnd) const {
    CALayer::drawInContext(ctx, bounds, strokeStart, strokeEnd);
    auto image = player_ ? player_->currentImage() : nullptr;
    if (!image) return;
    ctx.saveGState();
    ctx.clipToRect(bounds);
    ctx.drawImage(*image, videoRectInBounds(bounds));
    ctx.restoreGState();
}

}  // namespace pf
