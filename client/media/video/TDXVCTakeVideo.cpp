#include "client/media/video/TDXVCTakeVideo.h"

#include <chrono>
#include <cstdio>
#include <numeric>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/video/TDXVideoProgressView.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"
#include "platform/media/video/AVComposition.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

CGSize screenSize() {
    return UIScreen::mainScreen().bounds().size;
}

size_t utf16Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    return n;
}

// Exports `input` at medium quality to `output` on the calling thread; false on any failure.
bool compress(const std::string& input, const std::string& output) {
    auto session = AVAssetExportSession::exportSessionWithAsset(
        AVURLAsset::assetWithPath(input), AVAssetExportSession::Preset::MediumQuality);
    if (!session) return false;
    session->outputURL = output;
    return session->exportNow();
}

}  // namespace

std::function<std::shared_ptr<CameraSource>()>& TDXVCTakeVideo::cameraSource() {
    static std::function<std::shared_ptr<CameraSource>()> f = [] {
        return CameraCapture::defaultSource();
    };
    return f;
}

int64_t TDXVCTakeVideo::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(pf::now().time_since_epoch())
        .count();
}

std::string TDXVCTakeVideo::segmentPath(size_t k) const {
    return videoPath + "/" + std::to_string(k) + ".mp4";
}

void TDXVCTakeVideo::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam) {
        if (auto it = mDicParam->find("videoPath"); it != mDicParam->end())
            if (auto* p = std::any_cast<std::string>(&it->second)) videoPath = *p;
        if (auto it = mDicParam->find(TDXVCChat::kPickerBlock); it != mDicParam->end())
            if (auto* b = std::any_cast<TDXRecordedVideoBlock>(&it->second)) block = *b;
    }
    setup();
    setupData();
    setupCamera();
    // Every visit starts from an empty folder: segments of an earlier visit never join in.
    TDXPhotoPickerManager::deleteForder(videoPath);
    TDXPhotoPickerManager::createFolder(videoPath);
    TDXPhotoPickerManager::deleteFiles(videoPath);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
    UIApplication::sharedApplication().setStatusBarHidden(false);
}

void TDXVCTakeVideo::setup() {
    const CGSize s = screenSize();
    const double W = s.width, H = s.height;
    auto& theme = TDXThemeConfig::sharedInstance();
    preview_ = std::make_shared<UIView>(CGRect(0, 64, W, H - 179));
    preview_->setBackgroundColor(UIColor(0, 0, 0, 1));
    preview_->layer().masksToBounds = true;
    view()->addSubview(preview_);
    picture_ = std::make_shared<UIImageView>(preview_->bounds());
    picture_->setContentMode(UIViewContentMode::ScaleAspectFill);
    preview_->addSubview(picture_);
    auto cursor = std::make_shared<UIImageView>(CGRect(0, 0, 80, 80));
    cursor->setImage(imageWithFileName("ic_chat_video_focus"));
    cursor->setAlpha(0);
    preview_->addSubview(cursor);
    focusCursor_ = cursor;
    const double ph = preview_->frame().size.height;
    auto band = std::make_shared<UIView>(CGRect(0, ph - 27, W, 27));
    band->setBackgroundColor(UIColor(0, 0, 0, 0.6));
    preview_->addSubview(band);
    lblHint_ = std::make_shared<UILabel>(CGRect(0, 0, W, 22));
    lblHint_->setBackgroundColor(UIColor::clearColor());
    lblHint_->setTextColor(UIColor(1, 1, 1, 1));
    lblHint_->setFont(theme.font_Button());
    lblHint_->setTextAlignment(NSTextAlignment::Center);
    band->addSubview(lblHint_);
    setHint("按住按钮，开始拍摄");

    auto holder = std::make_shared<UIView>(CGRect(0, H - 115, W, 9));
    holder->setBackgroundColor(UIColor(1, 1, 1, 1));
    view()->addSubview(holder);
    bar_ = std::make_shared<TDXVideoProgressView>(CGRect(0, 0, W, 9));
    bar_->setBackgroundColor(UIColor(1, 1, 1, 1));
    holder->addSubview(bar_);

    auto panel = std::make_shared<UIView>(CGRect(0, H - 106, W, 106));
    panel->setBackgroundColor(colorWithARGBString("#383838"));
    view()->addSubview(panel);
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    auto button = [&](CGRect frame, const char* image, const char* title, double imageLeft) {
        auto b = std::make_shared<UIButton>(frame);
        b->setImage(imageWithFileName(image), UIControlStateNormal);
        if (title) {
            b->setTitle(std::string(title), UIControlStateNormal);
            b->setTitleFont(theme.font_Button());
            b->titleEdgeInsets = UIEdgeInsets{25, -32, 0, 0};
            b->imageEdgeInsets = UIEdgeInsets{0, imageLeft, 27, 0};
        }
        panel->addSubview(b);
        return b;
    };
    btnDelete_ = button(CGRect(45, 29, 34, 55), "ic_chat_video_delete", "回删", 2);
    btnDelete_->setAlpha(0);
    btnDelete_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->deleteClick();
    });
    btnRecord_ = button(CGRect(W / 2 - 26, 29, 52, 55), "ic_chat_video_record_def", nullptr, 0);
    btnRecord_->setImage(imageWithFileName("ic_chat_video_record_pre"), UIControlStateSelected);
    btnRecord_->adjustsImageWhenHighlighted = false;
    btnRecord_->addAction(UIControlEventTouchDown, [weak](UIControl&) {
        if (auto s = weak.lock()) s->recordClickDown();
    });
    auto hold = std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
        auto s = weak.lock();
        if (!s) return;
        if (g.state() == UIGestureRecognizerState::Began)
            s->recordClickBegan();
        else if (g.state() == UIGestureRecognizerState::Ended)
            s->recordClickEnded();
    });
    hold->minimumPressDuration = 0.3;
    btnRecord_->addGestureRecognizer(hold);
    btnNextStep_ = button(CGRect(W - 79, 29, 52, 55), "ic_chat_video_next", "下一步", 11);
    btnNextStep_->setAlpha(0);
    btnNextStep_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto s = weak.lock()) s->nextStepClick();
    });

    auto titleView = std::make_shared<UIView>(CGRect(0, 0, 50, 44));
    auto camera = std::make_shared<UIButton>(CGRect(0, 0, 50, 44));
    camera->setImage(imageWithFileName("ic_chat_video_change_camera"), UIControlStateNormal);
    titleView->addSubview(camera);
    navigationItem().titleView = titleView;
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::string());
}

void TDXVCTakeVideo::setupData() {
    const double W = screenSize().width;
    isDeletable_ = false;
    clickDownTime_ = clickUpTime_ = 0;
    interval_ = float(30.0 / W);
    progressInterval_ = float(W / W);
    timesArray_.clear();
    durationArray_.clear();
    if (videoPath.find_first_not_of(" \t\n") == std::string::npos)
        videoPath = TDXThemeConfig::path_TempVideo();
}

void TDXVCTakeVideo::setupCamera() {
    source_ = cameraSource() ? cameraSource()() : nullptr;
    auto& permission = CameraCapture::permission();
    if (source_ && permission.status() == AVAuthorizationStatus::NotDetermined)
        permission.request([](AVAuthorizationStatus) {});
    if (!source_)
        TDXAlertView::alertWithTitle(std::string("取得摄像头时出现问题"),
                                     std::vector<std::string>{"确定"},
                                     [](int64_t, bool) { TDXAlertView::dismiss(); });
}

void TDXVCTakeVideo::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (!timesArray_.empty()) showButtons(true);
}

std::string TDXVCTakeVideo::prosessText(const std::string& text) {
    for (const char* word : {"按住", "松开"})
        if (text.find(word) != std::string::npos) return word;
    return {};
}

void TDXVCTakeVideo::setHint(const std::string& text) {
    TextAttributes plain;
    plain.font = TDXThemeConfig::sharedInstance().font_Button();
    plain.foregroundColor = UIColor(1, 1, 1, 1);
    auto s = std::make_shared<NSMutableAttributedString>(text, plain);
    const std::string word = prosessText(text);
    if (!word.empty()) {
        TextAttributes strong;
        strong.font = UIFont::boldSystemFontOfSize(19);
        strong.foregroundColor = colorWithARGBString("#3696eb");
        const size_t at = utf16Length(text.substr(0, text.find(word)));
        s->addAttributes(strong, NSRange{at, utf16Length(word)});
    }
    lblHint_->setAttributedText(s);
}

void TDXVCTakeVideo::showButtons(bool on) {
    btnDelete_->setAlpha(on ? 1 : 0);
    btnNextStep_->setAlpha(on ? 1 : 0);
}

void TDXVCTakeVideo::recordClickDown() {
    const int64_t total =
        durationArray_.empty()
            ? nowMs() - clickDownTime_
            : std::accumulate(durationArray_.begin(), durationArray_.end(), int64_t(0));
    if (total >= kMaxTotalMs) {
        nextStepClick();
        return;
    }
    if (isDeletable_) {
        bar_->setBlueLine();
        isDeletable_ = false;
        btnDelete_->setImage(imageWithFileName("ic_chat_video_delete"), UIControlStateNormal);
    }
}

void TDXVCTakeVideo::recordClickBegan() {
    isHoldRecordBtn_ = true;
    setHint("松开按钮，暂停拍摄");
    UIView::animate(0.5, [this] {
        showButtons(false);
        btnRecord_->setTransform(CGAffineTransform::makeScale(1.5, 1.5));
    });
    btnRecord_->setSelected(true);
    times_ = timesArray_.empty() ? 0 : timesArray_.back();
    if (times_ >= int32_t(screenSize().width)) return;
    record();
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    if (timer_) timer_->invalidate();
    timer_ = Timer::scheduled(fromSeconds(interval_), true, [weak](Timer&) {
        if (auto s = weak.lock()) s->updateProgress();
    });
    clickDownTime_ = nowMs();
}

void TDXVCTakeVideo::record() {
    if (!source_ || (capture_ && capture_->isCapturingVideo())) return;
    const size_t k = timesArray_.size();
    auto capture = std::make_shared<CameraCapture>(source_, videoPath);
    capture->videoMaximumDuration = kMaxTotalMs / 1000.0 + 1;
    std::weak_ptr<int> alive = life_;
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    ++pending_;
    capture->onFinish = [weak, k](const CameraResult& r) {
        if (auto s = weak.lock()) s->segmentEnded(k, r.mediaURL);
    };
    capture->onFail = [weak, k](const std::string&) {
        if (auto s = weak.lock()) s->segmentEnded(k, std::string());
    };
    capture->onPreview = [weak](const std::shared_ptr<UIImage>& picture) {
        if (auto s = weak.lock(); s && s->picture_) s->picture_->setImage(picture);
    };
    capture_ = capture;
    // A stopping segment reports its end later: it is kept until it has.
    finishing_[k] = capture;
    if (!capture->startVideoCapture()) capture_.reset();
}

void TDXVCTakeVideo::segmentEnded(size_t k, const std::string& file) {
    // The segment takes its number only once complete, so a join never reads half a file.
    if (!file.empty()) std::rename(file.c_str(), segmentPath(k).c_str());
    finishing_.erase(k);
    --pending_;
    if (pending_ <= 0 && mergeWaiting_) {
        mergeWaiting_ = false;
        mergeAndSaveVideo();
    }
}

void TDXVCTakeVideo::stopRecord() {
    if (capture_ && capture_->isCapturingVideo()) capture_->stopVideoCapture();
}

void TDXVCTakeVideo::updateProgress() {
    const int64_t total =
        std::accumulate(durationArray_.begin(), durationArray_.end(), int64_t(0)) +
        (nowMs() - clickDownTime_);
    if (total < kMaxTotalMs) {
        ++times_;
        bar_->setTimes(progressInterval_);
        return;
    }
    const int32_t W = int32_t(screenSize().width);
    timesArray_.push_back(W);
    stopRecord();
    bar_->setDone();
    if (timer_) timer_->invalidate();
    timer_.reset();
    times_ = W;
    bar_->setTimes(progressInterval_);
    bar_->fillWithColor(TDXVideoProgressView::barBlue());
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    mainQueue()->after(fromSeconds(0.2), [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->nextStepClick();
    });
    durationArray_.push_back(nowMs() - clickDownTime_);
}

void TDXVCTakeVideo::recordClickEnded() {
    setHint("换个场景，按住继续拍摄");
    isHoldRecordBtn_ = false;
    UIView::animate(0.5, [this] {
        showButtons(true);
        btnRecord_->setTransform(CGAffineTransform());
    });
    btnRecord_->setSelected(false);
    clickUpTime_ = nowMs();
    if (clickUpTime_ - clickDownTime_ >= kShortHoldMs) {
        recordClickUp();
        return;
    }
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    mainQueue()->after(fromSeconds(0.2), [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->recordClickUp();
    });
}

void TDXVCTakeVideo::recordClickUp() {
    if (times_ >= int32_t(screenSize().width)) return;
    stopRecord();
    timesArray_.push_back(times_);
    durationArray_.push_back(clickUpTime_ - clickDownTime_);
    if (timer_) timer_->invalidate();
    timer_.reset();
    bar_->pause();
}

void TDXVCTakeVideo::deleteClick() {
    if (!isDeletable_) {
        bar_->setRedLine();
        isDeletable_ = true;
        btnDelete_->setImage(imageWithFileName("ic_chat_video_deleteex"), UIControlStateNormal);
        return;
    }
    // With no segment left there is nothing to remove.
    if (!timesArray_.empty()) {
        timesArray_.pop_back();
        durationArray_.pop_back();
        bar_->deleteRedLine();
        removeTree(segmentPath(timesArray_.size()));
        removeTree(videoPath + "/" + kMergeName);
    }
    isDeletable_ = false;
    btnDelete_->setImage(imageWithFileName("ic_chat_video_delete"), UIControlStateNormal);
}

void TDXVCTakeVideo::nextStepClick() {
    btnRecord_->setTransform(CGAffineTransform());
    if (merging_) return;
    removeTree(videoPath + "/" + kMergeName);
    mergeAndSaveVideo();
}

void TDXVCTakeVideo::mergeAndSaveVideo() {
    if (merging_) return;
    if (pending_ > 0) {
        // Joined only after every segment has reported its end.
        mergeWaiting_ = true;
        return;
    }
    std::vector<std::string> files;
    for (size_t k = 0; k < timesArray_.size(); ++k)
        if (fileExists(segmentPath(k))) files.push_back(segmentPath(k));
    if (files.empty()) return;
    merging_ = true;
    const std::string merged = videoPath + "/" + kMergeName;
    const bool single = files.size() == 1;
    if (single) {
        getVideoPreViewImage(files.front());
        TDXHUD::showWithType(3, std::string("处理中..."));
    } else {
        TDXPhotoPickerManager::shareManager().showLoadingInView(*view());
    }
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    const std::string joined = videoPath + "/joined.tmp.mp4";
    globalQueue()->async([weak, files, merged, joined, single] {
        bool ok;
        if (single) {
            ok = compress(files.front(), merged);
        } else {
            std::string error;
            removeTree(joined);
            ok = AVComposition::joinFilms(files, joined, error) && compress(joined, merged);
            removeTree(joined);
        }
        mainQueue()->async([weak, ok, merged, single] {
            auto s = weak.lock();
            if (single)
                TDXHUD::dismiss();
            else
                TDXPhotoPickerManager::shareManager().removeLodingView();
            if (!s || s->hadCleaned()) return;
            s->merging_ = false;
            if (!ok) {
                s->mergeFailed();
                return;
            }
            if (!single) s->getVideoPreViewImage(merged);
            const auto size = fileSize(merged);
            s->openPreview(merged, size ? uint64_t(*size) : 0);
        });
    });
}

void TDXVCTakeVideo::mergeFailed() {
    TDXHUD::showWithType(2, std::string("压缩失败"));
}

void TDXVCTakeVideo::getVideoPreViewImage(const std::string& path) {
    duration_ = AVURLAsset::assetWithPath(path)->duration();
    thumbImage_ = AVAssetImageGenerator::firstFrame(path);
}

void TDXVCTakeVideo::openPreview(const std::string& merged, uint64_t size) {
    auto preview = std::make_shared<TDXVCPreviewVideo>();
    preview->videoPath = merged;
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    preview->block = [weak, merged, size](const std::string&, std::shared_ptr<UIImage>, double,
                                          uint64_t) {
        auto s = weak.lock();
        if (s && s->block) s->block(merged, s->thumbImage_, s->duration_, size);
    };
    if (auto nav = navigationController()) nav->pushViewController(preview, true);
}

void TDXVCTakeVideo::dismissClick() {
    std::weak_ptr<TDXVCTakeVideo> weak = sharedAs<TDXVCTakeVideo>();
    auto leave = [weak] {
        auto s = weak.lock();
        if (!s) return;
        if (auto nav = s->navigationController())
            nav->dismissViewController(true);
        else
            s->dismissViewController(true);
        s->cleanSelf();
    };
    if (timesArray_.empty()) {
        leave();
        return;
    }
    TDXAlertView::alertWithTitle(std::string("是否要放弃已拍摄的视频？"),
                                 std::vector<std::string>{"取消", "确定"},
                                 [leave](int64_t index, bool) {
                                     TDXAlertView::dismiss();
                                     if (index == 1) leave();
                                 });
}

void TDXVCTakeVideo::cleanSelf() {
    if (hadCleaned()) return;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (capture_ && capture_->isCapturingVideo()) capture_->stopVideoCapture();
    capture_.reset();
    finishing_.clear();
    source_.reset();
    timesArray_.clear();
    TDXViewController::cleanSelf();
}
