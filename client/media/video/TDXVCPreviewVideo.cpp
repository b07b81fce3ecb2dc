#include "client/media/video/TDXVCPreviewVideo.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

void TDXVCPreviewVideo::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
}

void TDXVCPreviewVideo::setup() {
    const CGSize s = UIScreen::mainScreen().bounds().size;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("预览"));
    preview_ = std::make_shared<UIView>(CGRect(0, 64, s.width, s.height - 170));
    preview_->setBackgroundColor(UIColor(0, 0, 0, 1));
    std::weak_ptr<TDXVCPreviewVideo> weak = sharedAs<TDXVCPreviewVideo>();
    preview_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto self = weak.lock(); self && g.state() == UIGestureRecognizerState::Ended)
                self->tapClick();
        }));
    view()->addSubview(preview_);
    player_ = AVPlayer::playerWithPath(videoPath);
    addNotification();
    layer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
    layer_->videoGravity = AVLayerVideoGravity::ResizeAspectFill;
    layer_->frame = CGRect(0, 0, s.width, s.height - 170);
    preview_->layer().addSublayer(layer_);
    const double h = preview_->frame().size.height;
    btnPlay_ = std::make_shared<UIButton>(CGRect(s.width / 2 - 40, h / 2 - 40, 80, 80));
    btnPlay_->setImage(imageWithFileName("ic_chat_video_play"), UIControlStateNormal);
    auto self = sharedAs<TDXVCPreviewVideo>();
    btnPlay_->addTarget(self, &TDXVCPreviewVideo::playClick, UIControlEventTouchUpInside);
    preview_->addSubview(btnPlay_);

    auto bar = std::make_shared<UIView>(CGRect(0, s.height - 106, s.width, 106));
    bar->setBackgroundColor(colorWithARGBString("#383838"));
    view()->addSubview(bar);
    auto button = [&](CGRect frame, const char* image, const char* title,
                      void (TDXVCPreviewVideo::*action)(UIControl&)) {
        auto b = std::make_shared<UIButton>(frame);
        b->setImage(imageWithFileName(image), UIControlStateNormal);
        b->setTitle(std::string(title), UIControlStateNormal);
        b->setTitleFont(TDXThemeConfig::sharedInstance().font_Button());
        b->titleEdgeInsets = UIEdgeInsets{25, -32, 0, 0};
        b->imageEdgeInsets = UIEdgeInsets{0, 11, 27, 0};
        b->addTarget(self, action, UIControlEventTouchUpInside);
        bar->addSubview(b);
        return b;
    };
    btnSave_ =
        button(CGRect(45, 25, 52, 55), "ic_chat_video_save", "保存", &TDXVCPreviewVideo::saveClick);
    btnSend_ = button(CGRect(s.width - 97, 25, 52, 55), "ic_chat_video_send", "发送",
                      &TDXVCPreviewVideo::sendClick);
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto p = weak.lock()) p->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::string());
}

void TDXVCPreviewVideo::addNotification() {
    std::weak_ptr<TDXVCPreviewVideo> weak = sharedAs<TDXVCPreviewVideo>();
    // Only this screen's film ends it.
    endToken_ = NotificationCenter::defaultCenter().addObserver(
        AVPlayerItemDidPlayToEndTimeNotification, player_.get(), [weak](const Notification&) {
            if (auto p = weak.lock()) p->playbackFinished();
        });
}

void TDXVCPreviewVideo::removeNotification() {
    if (endToken_) NotificationCenter::defaultCenter().removeObserver(endToken_);
    endToken_ = 0;
}

void TDXVCPreviewVideo::playClick(UIControl&) {
    if (!player_) return;
    if (!player_->isPlaying()) {
        player_->play();
        btnPlay_->setAlpha(0);
    } else {
        player_->pause();
        btnPlay_->setAlpha(1);
    }
}

void TDXVCPreviewVideo::tapClick() {
    if (!player_ || !player_->isPlaying()) return;
    btnPlay_->setAlpha(1);
    player_->pause();
}

void TDXVCPreviewVideo::playbackFinished() {
    if (player_) player_->seekToZero();
    if (btnPlay_) btnPlay_->setAlpha(1);
}

void TDXVCPreviewVideo::saveClick(UIControl&) {
    auto saved = TDXPhotoPickerManager::shareManager().library().saveVideoAtPath(videoPath);
    TDXPhotoPickerManager::shareManager().showInView(*view(),
                                                     saved ? "已保存到本地" : "保存到本地失败");
}

void TDXVCPreviewVideo::sendClick(UIControl&) {
    // Taken first: the stack closes below, and a second press finds nothing to call.
    auto send = std::move(block);
    block = nullptr;
    if (send) send(videoPath, nullptr, 0, 0);
    closeStack();
}

void TDXVCPreviewVideo::dismissClick() {
    std::weak_ptr<TDXVCPreviewVideo> weak = sharedAs<TDXVCPreviewVideo>();
    TDXAlertView::alertWithTitle(std::string("是否要放弃已拍摄的视频？"),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak](int64_t index, bool) {
                                     if (auto p = weak.lock()) p->alertClickedButtonAtIndex(index);
                                 });
}

void TDXVCPreviewVideo::alertClickedButtonAtIndex(int64_t index) {
    TDXAlertView::dismiss();
    if (index == 1) closeStack();
}

void TDXVCPreviewVideo::closeStack() {
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

void TDXVCPreviewVideo::cleanSelf() {
    if (hadCleaned()) return;
    removeNotification();
    if (player_) player_->pause();
    layer_.reset();
    player_.reset();
    btnPlay_.reset();
    preview_.reset();
    TDXViewController::cleanSelf();
}
