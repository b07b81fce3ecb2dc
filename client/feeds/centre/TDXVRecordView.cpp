#include "client/feeds/centre/TDXVRecordView.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/media/audio/audio_session.h"
#include "platform/media/video/private_folder.h"

namespace {

constexpr double kTick = 0.1;

}  // namespace

std::shared_ptr<TDXVRecordView> TDXVRecordView::initWithFrame(const pf::CGRect& frame) {
    auto view = std::make_shared<TDXVRecordView>(frame);
    view->setupUI();
    return view;
}

TDXVRecordView::TDXVRecordView(const pf::CGRect& frame) : pf::UIView(frame) {}

TDXVRecordView::~TDXVRecordView() {
    if (timer_) timer_->invalidate();
    if (recordTimer_) recordTimer_->invalidate();
    if (audioRecorder_) audioRecorder_->stop();
    if (audioPlayer_) audioPlayer_->stop();
    // The host has taken what it sends as bytes; the files die with the panel.
    if (!recordFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(recordFolder_, ec);
    }
}

void TDXVRecordView::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double W = bounds().size.width, H = bounds().size.height;
    setBackgroundColor(pf::UIColor::whiteColor());

    auto button = TDXVRecordButton::initWithFrame(pf::CGRect{0, 0, 70, 70});
    button->setCenter({W / 2, H / 2 + 10});
    addSubview(button);
    recordButton_ = button;

    auto del = std::make_shared<pf::UIButton>(pf::CGRect{30, (H - 30) / 2, 30, 50});
    del->setHidden(true);
    del->setImage(imageWithFileName("ic_chat_video_deleteex"), pf::UIControlStateNormal);
    del->imageEdgeInsets = pf::UIEdgeInsets{0, 0, 20, 0};
    del->setTitleFont(theme.font_11());
    del->setTitleColor(theme.color_16a8ef(), pf::UIControlStateNormal);
    std::weak_ptr<TDXVRecordView> weak = sharedAs<TDXVRecordView>();
    del->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto self = weak.lock()) self->actionDelete();
    });
    auto delText = std::make_shared<pf::UILabel>(pf::CGRect{0, 30, 30, 20});
    delText->setText("删除");
    delText->setFont(theme.font_11());
    delText->setTextAlignment(pf::NSTextAlignment::Center);
    delText->setTextColor(theme.color_Content());
    del->addSubview(delText);
    addSubview(del);
    btnDelete_ = del;

    const pf::CGSize size =
        TDXRichTextView::sizeOfText("点击录音", specFromFont(theme.font_Content()), 150);
    auto count = std::make_shared<pf::UILabel>(
        pf::CGRect{(W - size.width) / 2, 10, size.width, size.height});
    count->setText("点击录音");
    count->setFont(theme.font_Content());
    count->setTextColor(theme.color_Title());
    count->setTextAlignment(pf::NSTextAlignment::Center);
    addSubview(count);
    labCount_ = count;

    const pf::CGRect c = count->frame();
    auto left = std::make_shared<pf::UIImageView>(pf::CGRect{c.minX() - 17, c.midY() - 3, 17, 5});
    auto right = std::make_shared<pf::UIImageView>(pf::CGRect{c.maxX(), c.midY() - 3, 17, 5});
    for (auto& mark : {left, right}) {
        mark->setImage(imageWithFileName("ic_center_vol"));
        mark->setHidden(true);
        addSubview(mark);
    }
    imgVVol_ = left;
    imgVVol1_ = right;
}

// --- Timers. ---

std::shared_ptr<pf::Timer> TDXVRecordView::timer() {
    if (timer_) timer_->invalidate();
    std::weak_ptr<TDXVRecordView> weak = sharedAs<TDXVRecordView>();
    // Common modes: the counter goes on while the host's pager tracks a finger.
    timer_ = pf::Timer::scheduled(
        pf::fromSeconds(kTick), true,
        [weak](pf::Timer&) {
            if (auto self = weak.lock()) self->timeCountTick();
        },
        pf::TimerMode::Common);
    return timer_;
}

std::shared_ptr<pf::Timer> TDXVRecordView::recordTimer() {
    if (recordTimer_) recordTimer_->invalidate();
    std::weak_ptr<TDXVRecordView> weak = sharedAs<TDXVRecordView>();
    recordTimer_ = pf::Timer::scheduled(
        pf::fromSeconds(kTick), true,
        [weak](pf::Timer&) {
            if (auto self = weak.lock()) self->recordCountTick();
        },
        pf::TimerMode::Common);
    return recordTimer_;
}

void TDXVRecordView::startTimer(const std::shared_ptr<pf::Timer>& t) {
    // The first tick comes as counting starts.
    if (t) t->fire();
}

void TDXVRecordView::stopTimer(const std::shared_ptr<pf::Timer>& t) {
    if (t) t->invalidate();
}

void TDXVRecordView::timeCountTick() {
    timeCount = float(double(timeCount) + kTick);
    updataTime(int64_t(timeCount));
    if (double(timeCount) > 60.0 + 0.006 * double(timeCount)) {
        stopTimer(timer());
        recordStatus = ERecord_End;
        if (auto* b = recordButton()) b->layoutForRecordStatus(ERecord_End);
        if (auto* d = btnDelete()) d->setHidden(false);
        recordEnd();
        hideVol(true);
    }
}

void TDXVRecordView::recordCountTick() {
    recordCount = float(double(recordCount) + kTick);
    updataTime(int64_t(recordCount));
    if (recordCount > timeCount) {
        recordStatus = ERecord_End;
        stopTimer(recordTimer());
        if (auto* b = recordButton()) b->layoutForRecordStatus(ERecord_End);
        recordPlayStop();
        hideVol(true);
    }
}

void TDXVRecordView::updataTime(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", long(seconds / 60), long(seconds % 60));
    if (auto* l = labCount()) l->setText(std::string(text));
}

// --- Taps. ---

void TDXVRecordView::touchesBegan(const pf::UITouchSet& touches, pf::UIEvent*) {
    auto* button = recordButton();
    bool onButton = false;
    for (auto* t : touches)
        if (t && button && t->view.lock().get() == button) onButton = true;
    if (!onButton) return;

    switch (recordStatus) {
        case ERecord_Init:
            recordStatus = ERecord_Begin;
            button->layoutForRecordStatus(ERecord_Begin);
            startTimer(timer());
            recordBegin();
            hideVol(false);
            break;
        case ERecord_Begin:
            recordStatus = ERecord_End;
            button->layoutForRecordStatus(ERecord_End);
            if (auto* d = btnDelete()) d->setHidden(false);
            stopTimer(timer());
            recordEnd();
            hideVol(true);
            if (timeCount <= 1.0f) {
                TDXHUD::showWithText(std::string("录音时间太短"));
                actionDelete();
            }
            break;
        case ERecord_End:
            recordStatus = ERecord_Play;
            recordCount = 0;
            startTimer(recordTimer());
            button->setRecordCount(int64_t(timeCount));
            button->layoutForRecordStatus(ERecord_Play);
            recordPlay();
            hideVol(false);
            break;
        case ERecord_Play:
            recordStatus = ERecord_End;
            stopTimer(recordTimer());
            button->layoutForRecordStatus(ERecord_End);
            recordPlayStop();
            hideVol(true);
            break;
        default:
            break;
    }
}

void TDXVRecordView::resetAllStatus() {
    recordStatus = ERecord_Init;
    timeCount = 0;
    recordCount = 0;
    stopTimer(timer());
    stopTimer(recordTimer());
    if (auto* b = recordButton()) b->layoutForRecordStatus(ERecord_Init);
    if (auto* l = labCount()) l->setText(std::string("点击录音"));
}

void TDXVRecordView::actionDelete() {
    if (auto* d = btnDelete()) d->setHidden(true);
    resetAllStatus();
    recordDelete();
}

void TDXVRecordView::hideVol(bool hidden) {
    if (auto* v = imgVVol()) v->setHidden(hidden);
    if (auto* v = imgVVol1()) v->setHidden(hidden);
}

// --- The recorder. ---

void TDXVRecordView::recordBegin() {
    const uint64_t serial = ++recordSerial_;
    std::weak_ptr<TDXVRecordView> weak = sharedAs<TDXVRecordView>();
    TDXAppSettings::isMicrophoneAvailable([weak, serial](bool granted) {
        auto self = weak.lock();
        // A tap that stopped (or a delete that cleared) this recording before the answer came
        // leaves nothing to start.
        if (!self || serial != self->recordSerial_ || self->recordStatus != ERecord_Begin) return;
        if (!granted) {
            // Nothing can be recorded: the panel goes back to where the user began.
            self->hideVol(true);
            self->resetAllStatus();
            return;
        }
        self->startRecorder();
    });
}

void TDXVRecordView::startRecorder() {
    auto& session = pf::AudioSession::sharedInstance();
    std::string error;
    if (!session.setCategory(pf::AudioSession::Category::PlayAndRecord, &error)) {
        std::fprintf(stderr, "TDXVRecordView: %s\n", error.c_str());
        return;
    }
    VoicePlayer::stopPlay();
    session.overrideOutputAudioPortSpeaker(true);
    session.setActive(true);

    recordPath_ = nextRecordPath();
    if (recordPath_.empty()) return;
    FileHelper::deleteFileAtPath(recordPath_);
    pf::AudioRecorderSettings settings;
    settings.sampleRate = 8000;
    settings.channels = 1;
    settings.bitDepth = 16;
    audioRecorder_ = pf::AudioRecorder::withPath(recordPath_, settings, &error);
    if (!audioRecorder_) {
        std::fprintf(stderr, "TDXVRecordView: %s\n", error.c_str());
        return;
    }
    audioRecorder_->prepareToRecord();
    audioRecorder_->record();
    audioRecorder_->setMeteringEnabled(true);
}

std::string TDXVRecordView::nextRecordPath() {
    // Notes live in a folder of the panel's own under the app root, each under a name of its
    // own, so no other process can read or swap them and no note overwrites another.
    if (recordFolder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(pf::clientFolder(), ec);
        recordFolder_ = pf::makePrivateFolder("voice-note-", pf::clientFolder()).value_or("");
        if (recordFolder_.empty()) return {};
    }
    return pf::makeUniqueFile(recordFolder_, "temp", "wav").value_or("");
}
