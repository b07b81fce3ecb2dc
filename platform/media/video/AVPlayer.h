// A video player that decodes pictures on the one clock (so a test steps through a film
// with the manual clock) and the layer that shows them. Sound is not played: the chat's
// inline films play muted, and volume is kept only to be read back.
//
//   auto player = pf::AVPlayer::playerWithPath(path);
//   auto layer = pf::AVPlayerLayer::playerLayerWithPlayer(player);
//   layer->videoGravity = pf::AVLayerVideoGravity::Resize;
//   player->onPlayedToEnd = [w = weak(player)] { if (auto p = w.lock()) p->seekToZero(), p->play();
//   }; player->play();
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/dispatch/clock.h"
#include "platform/ui/CALayer.h"

namespace pf {

class UIImage;
class Timer;

enum class AVPlayerStatus { Unknown, ReadyToPlay, Failed };

// Posted on the main queue when playback reaches the end; the sender is the player.
inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification =
    "AVPlayerItemDidPlayToEndTimeNotification";

class AVPlayer : public std::enable_shared_from_this<AVPlayer> {
public:
    // Opens the file at once: status() is ReadyToPlay with the first picture shown, or
    // Failed with error() saying why (and play() does nothing).
    static std::shared_ptr<AVPlayer> playerWithPath(const std::string& path);
    AVPlayer();
    ~AVPlayer();
    AVPlayer(const AVPlayer&) = delete;
    AVPlayer& operator=(const AVPlayer&) = delete;

    // Replaces the film (an empty path: none), paused at its start.
    void replaceCurrentItemWithPath(const std::string& path);

    AVPlayerStatus status() const { return status_; }
    const std::string& error() const { return error_; }
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Back to the start, showing the first picture; keeps playing if it was.
    void seekToZero();
    // To `seconds` into the film (clamped to it), showing the picture due then; keeps playing
    // if it was.
    void seekToTime(double seconds);
    double currentTime() const;  // seconds into the film
    double duration() const { return duration_; }

    float volume() const { return volume_; }
    void setVolume(float v);
    bool isMuted() const { return muted_; }
    void setMuted(bool m) { muted_ = m; }

    // The picture on show, upright; null before a film is loaded.
    std::shared_ptr<UIImage> currentImage() const { return image_; }
    // Called on the main queue at the end, before the notification is posted. Playback has
    // stopped; the handler may seek to zero and play again to loop.
    std::function<void()> onPlayedToEnd;

    // Called whenever the picture on show changes; returns a key for removal.
    int addPictureObserver(std::function<void()> f);
    void removePictureObserver(int key);

    struct Impl;

private:
    void scheduleNext();
    void showDue();
    void reachEnd();
    void setImage(std::shared_ptr<UIImage> image);

    std::unique_ptr<Impl> impl_;
    AVPlayerStatus status_ = AVPlayerStatus::Unknown;
    std::string error_;
    bool playing_ = false;
    float volume_ = 1;
    bool muted_ = false;
    double duration_ = 0;
    double position_ = 0;  // film seconds at `anchor_` while playing, else the paused time
    TimePoint anchor_{};
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<Timer> timer_;
    std::map<int, std::function<void()>> observers_;
    int nextObserver_ = 1;
};

enum class AVLayerVideoGravity {
    ResizeAspect,      // the whole picture, letterboxed
    ResizeAspectFill,  // fills the layer, the overflow cut off
    Resize,            // stretched to the layer's bounds
};

class AVPlayerLayer : public CALayer {
public:
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(std::shared_ptr<AVPlayer> player);
    ~AVPlayerLayer() override;

    std::shared_ptr<AVPlayer> player() const { return player_; }
    void setPlayer(std::shared_ptr<AVPlayer> player);
    AVLayerVideoGravity videoGravity = AVLayerVideoGravity::ResizeAspect;
    // Where the picture goes inside `bounds` under the gravity.
    CGRect videoRectInBounds(const CGRect& bounds) const;

    void drawInContext(CGContext& ctx, const CGRect& bounds, double strokeStart,
                       double strokeEnd) const override;

private:
    std::shared_ptr<AVPlayer> player_;
    int observer_ = 0;
};

}  // namespace pf
