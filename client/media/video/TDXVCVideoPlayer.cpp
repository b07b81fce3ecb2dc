#include "client/media/video/TDXVCVideoPlayer.h"

#include <cmath>
#include <cstdio>

#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

CGSize playerScreenSize() {
    return UIScreen::mainScreen().bounds().size;
}
std::shared_ptr<UIImage> named(const char* name) {
    return imageWithFileName(name);
}

void setStatusBarHidden(bool hidden) {
    UIApplication::sharedApplication().setStatusBarHidden(hidden);
}

}  // namespace

std::shared_ptr<TDXVCVideoPlayer> TDXVCVideoPlayer::sharePlayer() {
    static std::shared_ptr<TDXVCVideoPlayer> player = std::make_shared<TDXVCVideoPlayer>();
    return player;
}

void TDXVCVideoPlayer::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return sharePlayer(); });
}

bool TDXVCVideoPlayer::isVideo(const std::string& path) {
    return !path.empty() && AVURLAsset::assetWithPath(path)->isPlayable();
}

std::shared_ptr<UIImage> TDXVCVideoPlayer::thumbnailImageForVideo(const std::string& path, double) {
    std::string error;
    auto image = AVAssetImageGenerator::firstFrame(path, &error);
    if (!image) std::fprintf(stderr, "thumbnailImageGenerationError %s\n", error.c_str());
    return image;
}

uint64_t TDXVCVideoPlayer::getFileSize(const std::string& path) {
    auto size = fileSize(path);
    return size ? uint64_t(*size) : kUnknownSize;
}

double TDXVCVideoPlayer::getVideoDuration(const std::string& path) {
    return AVURLAsset::assetWithPath(path)->duration();
}

std::string TDXVCVideoPlayer::timeText(double seconds) {
    const long s = std::isfinite(seconds) && seconds > 0 ? long(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (s % 3600) / 60, s % 60);
    return text;
}

std::string TDXVCVideoPlayer::filePath() const {
    if (!msg_) return {};
    auto& raw = msg_->mediaRaw();
    auto name = raw ? raw->fileName() : std::nullopt;
    return name.value_or(std::string());
}

void TDXVCVideoPlayer::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
    setStatusBarHidden(true);
}

void TDXVCVideoPlayer::setMsg(const std::shared_ptr<TDXDataMsg>& msg) {
    if (isShow_) return;
    msg_ = msg;
    if (player_) {
        player_->replaceCurrentItemWithPath(filePath());
        if (imgVCover_) imgVCover_->setImage(thumbnailImageForVideo(filePath(), 0));
    }
}

bool TDXVCVideoPlayer::isPlaying() const {
    return player_ && player_->isPlaying();
}

void TDXVCVideoPlayer::showInWindow(const std::shared_ptr<TDXViewController>& opener) {
    if (isShow_) {
        aData.reset();
        return;
    }
    // An opener that found the player through the registry hands the message over in aData.
    if (auto m = std::dynamic_pointer_cast<TDXDataMsg>(aData)) {
        msg_ = m;
        aData.reset();
    }
    isShow_ = true;
    auto& app = UIApplication::sharedApplication();
    UIWindow* window = app.keyWindow();
    if (!window && !app.windows().empty()) window = app.windows().front();
    setup();
    const CGSize s = playerScreenSize();
    bgView_ = std::make_shared<UIView>(CGRect(0, 0, s.width, s.height));
    bgView_->setBackgroundColor(UIColor(0, 0, 0, 1));
    bgView_->addSubview(view());
    if (window) window->addSubview(bgView_);
    bgView_->setAlpha(0);
    stopped_ = true;
    std::weak_ptr<TDXVCVideoPlayer> weak = sharedAs<TDXVCVideoPlayer>();
    UIView::animate(
        0.25, [bg = bgView_] { bg->setAlpha(1); },
        [weak](bool) {
            auto self = weak.lock();
            if (self && self->isShow_ && self->player_) {
                self->player_->play();
                self->stopped_ = false;
                self->hideImgV(true);
            }
        });
    vc_ = opener;
}

void TDXVCVideoPlayer::setup() {
    const CGSize s = playerScreenSize();
    view()->setFrame(CGRect(0, 0, s.width, s.height));
    view()->setBackgroundColor(UIColor(0, 0, 0, 1));
    addNotification();
    createMoviePlayer();

    bottomView_ = std::make_shared<UIView>(CGRect(0, s.height - 44, s.width, 44));
    bottomView_->setBackgroundColor(colorWithARGBString("#000000", 0.5));
    view()->addSubview(bottomView_);
    auto label = [&](CGRect frame) {
        auto l = std::make_shared<UILabel>(frame);
        l->setTextAlignment(NSTextAlignment::Center);
        l->setTextColor(UIColor(1, 1, 1, 1));
        l->setFont(UIFont::systemFontOfSize(13));
        l->setText("00:00");
        bottomView_->addSubview(l);
        return l;
    };
    lblCurTime_ = label(CGRect(0, 12, 50, 20));
    slider_ = std::make_shared<UISlider>(CGRect(50, 17, s.width - 150, 10));
    slider_->thumbImage = named("ic_video_player_thumb");
    auto self = sharedAs<TDXVCVideoPlayer>();
    slider_->addTarget(self, &TDXVCVideoPlayer::valueChanged, UIControlEventValueChanged);
    slider_->addTarget(self, &TDXVCVideoPlayer::touchDown, UIControlEventTouchDown);
    slider_->addTarget(self, &TDXVCVideoPlayer::touchUp,
                       UIControlEventTouchUpInside | UIControlEventTouchUpOutside);
    bottomView_->addSubview(slider_);
    lblTotalTime_ = label(CGRect(slider_->frame().maxX(), 12, 50, 20));
    btnPlay_ = std::make_shared<UIButton>(CGRect(s.width - 50, 7, 30, 30));
    btnPlay_->setImage(named("ic_video_player_pause"), UIControlStateNormal);
    btnPlay_->setTitleFont(TDXThemeConfig::sharedInstance().font_Button());
    std::weak_ptr<TDXVCVideoPlayer> weak = self;
    btnPlay_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto p = weak.lock()) p->play();
    });
    bottomView_->addSubview(btnPlay_);
    refreshPaused_ = false;
    timer_ = Timer::scheduled(fromSeconds(1.0), true, [weak](Timer&) {
        if (auto p = weak.lock()) p->updateProgressBar();
    });
}

void TDXVCVideoPlayer::addNotification() {
    removeNotifications();
}

void TDXVCVideoPlayer::removeNotifications() {
    for (auto t : tokens_) NotificationCenter::defaultCenter().removeObserver(t);
    tokens_.clear();
}

void TDXVCVideoPlayer::createMoviePlayer() {
    if (player_) return;
    const CGSize s = playerScreenSize();
    player_ = AVPlayer::playerWithPath(filePath());
    // The end of this film only: a film replaced or a player torn down leaves no observer.
    std::weak_ptr<TDXVCVideoPlayer> weak = sharedAs<TDXVCVideoPlayer>();
    tokens_.push_back(NotificationCenter::defaultCenter().addObserver(
        AVPlayerItemDidPlayToEndTimeNotification, player_.get(), [weak](const Notification&) {
            if (auto p = weak.lock()) p->mediaPlayerPlaybackFinished();
        }));
    movieView_ = std::make_shared<UIView>(CGRect(0, 0, s.width, s.height));
    playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
    playerLayer_->frame = movieView_->bounds();
    movieView_->layer().addSublayer(playerLayer_);
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto p = weak.lock()) p->tapClick(g);
    });
    movieView_->addGestureRecognizer(tap);
    view()->insertSubview(movieView_, 0);
    imgVCover_ = std::make_shared<UIImageView>(CGRect(0, 0, s.width, s.height));
    imgVCover_->setImage(thumbnailImageForVideo(filePath(), 0));
    imgVCover_->setContentMode(UIViewContentMode::ScaleAspectFit);
    imgVCover_->setAlpha(0);
    movieView_->addSubview(imgVCover_);
    auto press = std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto p = weak.lock()) p->longPress(g);
    });
    press->minimumPressDuration = 0.5;
    movieView_->addGestureRecognizer(press);
}

void TDXVCVideoPlayer::play() {
    if (!player_) return;
    if (player_->isPlaying()) {
        pause();
    } else {
        if (player_->currentTime() >= player_->duration() - 1e-6) player_->seekToZero();
        player_->play();
        stopped_ = false;
        if (btnPlay_) btnPlay_->setImage(named("ic_video_player_pause"), UIControlStateNormal);
    }
    hideImgV(true);
}

void TDXVCVideoPlayer::pause() {
    if (player_) player_->pause();
    if (btnPlay_) btnPlay_->setImage(named("ic_video_player_play"), UIControlStateNormal);
}

void TDXVCVideoPlayer::hideImgV(bool hide) {
    if (!imgVCover_) return;
    UIView::animate(0.2, [c = imgVCover_, hide] { c->setAlpha(hide ? 0 : 1); });
}

void TDXVCVideoPlayer::mediaPlayerPlaybackFinished() {
    setuiAfterStop();
}

void TDXVCVideoPlayer::setuiAfterStop() {
    hideImgV(false);
    if (btnPlay_) btnPlay_->setImage(named("ic_video_player_play"), UIControlStateNormal);
    if (slider_) slider_->setValue(0, true);
    if (lblCurTime_) lblCurTime_->setText("00:00");
    if (player_) {
        player_->pause();
        player_->seekToZero();
    }
    stopped_ = true;
}

void TDXVCVideoPlayer::updateProgressBar() {
    if (!player_ || refreshPaused_) return;
    const double c = player_->currentTime();
    const double d = player_->duration();
    lblCurTime_->setText(timeText(c));
    lblTotalTime_->setText(timeText(d));
    slider_->setValue(d > 0 ? float(c / d) : 0, true);
}

void TDXVCVideoPlayer::touchDown(UIControl&) {
    pause();
    refreshPaused_ = true;
}

void TDXVCVideoPlayer::valueChanged(UIControl&) {
    if (player_) player_->seekToTime(player_->duration() * slider_->value());
}

void TDXVCVideoPlayer::touchUp(UIControl&) {
    if (!player_) return;
    player_->seekToTime(player_->duration() * slider_->value());
    player_->play();
    stopped_ = false;
    refreshPaused_ = false;
    updateProgressBar();
}

void TDXVCVideoPlayer::tapClick(UIGestureRecognizer& g) {
    if (g.state() != UIGestureRecognizerState::Ended) return;
    // A long press owns its touch: the tap that ends it does not close the player.
    if (longPressed_) {
        longPressed_ = false;
        return;
    }
    dismiss();
}

void TDXVCVideoPlayer::longPress(UIGestureRecognizer& g) {
    longPressed_ = true;
    pause();
    if (g.state() != UIGestureRecognizerState::Began) return;
    auto self = sharedAs<TDXVCVideoPlayer>();
    TDXAlertView::actionSheetWithTitle("", {"发送给好友", "保存到手机", "取消"},
                                       [self](int64_t index, bool isCancel) {
                                           if (isCancel) {
                                               self->play();
                                               TDXAlertView::dismiss();
                                               return;
                                           }
                                           if (index == 0)
                                               self->forward();
                                           else if (index == 1)
                                               self->save();
                                           else
                                               TDXAlertView::dismiss();
                                       });
}

void TDXVCVideoPlayer::forward() {
    auto opener = vc_.lock();
    auto msg = msg_;
    std::weak_ptr<TDXVCVideoPlayer> weak = sharedAs<TDXVCVideoPlayer>();
    auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
    TDXVCChat::PickerBlock block = [weak, msg](bool cancel,
                                               const std::vector<std::shared_ptr<TDXData>>& list) {
        auto self = weak.lock();
        if (!self) return;
        if (self->bgView_) self->bgView_->setAlpha(1);
        if (auto p = self->picker_.lock(); p && p->presentingViewController())
            p->dismissViewController(true);
        self->picker_.reset();
        if (cancel || list.empty()) {
            self->play();
            return;
        }
        setStatusBarHidden(true);
        std::vector<uint64_t> codes;
        for (auto& r : list) {
            if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(r))
                codes.push_back(player->playerCode);
            else if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(r))
                codes.push_back(room->code);
        }
        TDXLAPIMsg::msgSendOther(msg, 0, codes, [weak](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s) return;
            if (e->succeed()) {
                TDXHUD::showWithText(std::string("发送成功"));
                if (s->bgView_) s->bgView_->setAlpha(1);
                setStatusBarHidden(true);
                s->play();
            } else {
                TDXHUD::showWithText(e->errDesc());
            }
        });
    };
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(picker))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isSelfConsider", false},
                                            {"isPresent", true},
                                            {"needSelRoom", true},
                                            {"isMulti", true},
                                            {"maxSelCount", 9},
                                            {"selectType", 0},
                                            {TDXVCChat::kPickerBlock, block}});
    pause();
    picker_ = picker;
    if (opener) {
        auto from = opener->navigationController()
                        ? opener->navigationController()->sharedController()
                        : opener->sharedController();
        from->presentViewController(picker, true);
    }
    if (bgView_) bgView_->setAlpha(0);
    setStatusBarHidden(false);
    TDXAlertView::dismiss();
}

void TDXVCVideoPlayer::save() {
    const std::string path = filePath();
    auto saved = TDXPhotoPickerManager::shareManager().library().saveVideoAtPath(path);
    play();
    TDXAlertView::dismiss();
    if (saved)
        TDXHUD::showWithType(0, std::string("已保存到本地"));
    else
        TDXHUD::showWithType(2, std::string("保存到本地失败"));
}

void TDXVCVideoPlayer::rotateView(int orientation) {
    if (!bottomView_) return;
    if (orientation == kLandscapeLeft || orientation == kLandscapeRight) {
        setStatusBarHidden(true);
        const double angle = orientation == kLandscapeRight ? -M_PI / 2 : M_PI / 2;
        UIView::animate(0.25, [this, angle] {
            layout(true, false);
            view()->setTransform(CGAffineTransform::makeRotation(angle));
        });
    } else if (orientation == kPortrait) {
        UIView::animate(
            0.25,
            [this] {
                layout(false, true);
                view()->setTransform(CGAffineTransform());
            },
            [](bool) { setStatusBarHidden(false); });
    }
}

void TDXVCVideoPlayer::layout(bool landscape, bool) {
    const CGSize s = playerScreenSize();
    const double w = landscape ? s.height : s.width, h = landscape ? s.width : s.height;
    view()->setBounds(CGRect(0, 0, w, h));
    bottomView_->setFrame(CGRect(0, h - 44, w, 44));
    lblCurTime_->setFrame(CGRect(0, 12, 50, 20));
    slider_->setFrame(CGRect(50, 17, w - 150, 10));
    lblTotalTime_->setFrame(CGRect(slider_->frame().maxX(), 12, 50, 20));
    btnPlay_->setFrame(landscape ? CGRect(w - 50, 7, 30, 30) : CGRect(w - 50, 2, 40, 40));
    if (movieView_) movieView_->setFrame(CGRect(0, 0, w, h));
    if (playerLayer_) playerLayer_->frame = CGRect(0, 0, w, h);
    if (imgVCover_) imgVCover_->setFrame(CGRect(0, 0, w, h));
}

void TDXVCVideoPlayer::dismiss() {
    cleanSelf();
    isShow_ = false;
    setStatusBarHidden(false);
    if (auto done = dimissCompleteBlock) done();
}

void TDXVCVideoPlayer::cleanSelf() {
    // The shared player is shown again later: it releases what one showing built and stays
    // usable (the base teardown, which ends a screen for good, is not run).
    for (auto* v : {bgView_.get(), bottomView_.get(), movieView_.get()})
        if (v) v->removeFromSuperview();
    if (view()) view()->removeFromSuperview();
    bgView_.reset();
    bottomView_.reset();
    slider_.reset();
    btnPlay_.reset();
    lblCurTime_.reset();
    lblTotalTime_.reset();
    imgVCover_.reset();
    movieView_.reset();
    vc_.reset();
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (player_) player_->pause();
    playerLayer_.reset();
    player_.reset();
    removeNotifications();
}
