// The full-screen player of chat videos: one shared instance that lays a black backdrop over
// the key window, plays the message's local film with a cover picture while stopped, a bar of
// times, slider and play button, turns with the device, closes on a tap, and on a long press
// offers forwarding the message and saving the film.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"

namespace pf {
class AVPlayer;
class AVPlayerLayer;
class Timer;
class UIButton;
class UIControl;
class UIGestureRecognizer;
class UIImage;
class UIImageView;
class UILabel;
class UISlider;
}  // namespace pf

class TDXVCVideoPlayer : public TDXViewController, public TDXWindowScreen {
public:
    static constexpr const char* kClassName = "TDXVCVideoPlayer";
    // Device orientations the player turns for.
    enum Orientation { kPortrait = 1, kUpsideDown = 2, kLandscapeLeft = 3, kLandscapeRight = 4 };
    // Reported for a file that is missing or has no size.
    static constexpr uint64_t kUnknownSize = UINT64_MAX;

    static std::shared_ptr<TDXVCVideoPlayer> sharePlayer();
    // The registry entry hands out the shared player; the opener sets `aData` to the message.
    static void registerScreens();

    static bool isVideo(const std::string& path);
    static std::shared_ptr<pf::UIImage> thumbnailImageForVideo(const std::string& path, double t);
    static uint64_t getFileSize(const std::string& path);
    static double getVideoDuration(const std::string& path);
    // "mm:ss" of whole seconds, hours dropped; a time that is not a number shows 00:00.
    static std::string timeText(double seconds);

    std::function<void()> dimissCompleteBlock;
    const std::shared_ptr<TDXDataMsg>& msg() const { return msg_; }
    void setMsg(const std::shared_ptr<TDXDataMsg>& msg);
    bool isShow() const { return isShow_; }

    void showInWindow(const std::shared_ptr<TDXViewController>& opener) override;
    void play();
    void pause();
    void dismiss();
    void cleanSelf() override;
    void viewDidLoad() override;

    // Controls and the film, for the screen's tests.
    pf::UIView* bgView() const { return bgView_.get(); }
    pf::UIView* bottomView() const { return bottomView_.get(); }
    pf::UILabel* lblCurTime() const { return lblCurTime_.get(); }
    pf::UILabel* lblTotalTime() const { return lblTotalTime_.get(); }
    pf::UISlider* slider() const { return slider_.get(); }
    pf::UIButton* btnPlay() const { return btnPlay_.get(); }
    pf::UIImageView* imgVCover() const { return imgVCover_.get(); }
    pf::UIView* movieView() const { return movieView_.get(); }
    pf::AVPlayer* moviePlayer() const { return player_.get(); }
    bool isPlaying() const;
    // How many notification observers the player holds now.
    size_t observerCount() const { return tokens_.size(); }

    void updateProgressBar();
    void touchDown(pf::UIControl&);
    void valueChanged(pf::UIControl&);
    void touchUp(pf::UIControl&);
    void tapClick(pf::UIGestureRecognizer& g);
    void longPress(pf::UIGestureRecognizer& g);
    void rotateView(int orientation);
    void mediaPlayerPlaybackFinished();
    void setuiAfterStop();
    void hideImgV(bool hide);

private:
    void setup();
    void addNotification();
    void removeNotifications();
    void createMoviePlayer();
    void layout(bool landscape, bool portraitRotation);
    void forward();
    void save();
    std::string filePath() const;

    std::shared_ptr<TDXDataMsg> msg_;
    bool isShow_ = false;
    bool stopped_ = true;
    bool refreshPaused_ = false;
    bool longPressed_ = false;
    std::weak_ptr<TDXViewController> vc_;
    std::shared_ptr<pf::UIView> bgView_, bottomView_, movieView_;
    std::shared_ptr<pf::UILabel> lblCurTime_, lblTotalTime_;
    std::shared_ptr<pf::UISlider> slider_;
    std::shared_ptr<pf::UIButton> btnPlay_;
    std::shared_ptr<pf::UIImageView> imgVCover_;
    std::shared_ptr<pf::AVPlayer> player_;
    std::shared_ptr<pf::AVPlayerLayer> playerLayer_;
    std::shared_ptr<pf::Timer> timer_;
    std::vector<pf::ObserverToken> tokens_;
    std::weak_ptr<pf::UIViewController> picker_;
};
