// The input bar's hold-to-talk recording and the family chat's service row.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/messages/input/AudioConverter.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/messages/input/TDXVoiceHud.h"
#include "client/messages/input/VoicePlayer.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/media/audio/audio_session.h"
#include "platform/ui/UIWindow.h"

namespace {

// A folder only this process may read, for one bar's recordings.
std::string makePrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tdx-voice-XXXXXX";
    if (char* p = ::mkdtemp(tmpl.data())) return p;
    return {};
}

}  // namespace

void TDXVChatInput::recordBegin() {
    fingerDown_ = true;
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    TDXAppSettings::isMicrophoneAvailable([weak](bool granted) {
        auto bar = weak.lock();
        if (!bar) return;
        bar->isMicrophoneAvailable_ = granted;
        // A finger lifted before the answer came has nothing left to record.
        if (!granted || !bar->fingerDown_ || bar->mLoopTimer_) return;
        bar->startRecording();
    });
}

void TDXVChatInput::startRecording() {
    auto& session = pf::AudioSession::sharedInstance();
    std::string error;
    if (!session.setCategory(pf::AudioSession::Category::PlayAndRecord, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    session.overrideOutputAudioPortSpeaker(true);
    if (mVoiceHud_) {
        if (!mVoiceHud_->superview())
            if (auto* w = pf::UIApplication::sharedApplication().keyWindow())
                w->addSubview(mVoiceHud_);
        mVoiceHud_->recordBegin();
    }
    VoicePlayer::stopPlay();
    session.setActive(true);

    if (recordFolder_.empty()) recordFolder_ = makePrivateFolder();
    if (recordFolder_.empty()) return;
    // Each recording has files of its own, so nothing of an earlier one can be sent by mistake.
    mAudioRecordPath_ = recordFolder_ + "/voice" + std::to_string(++recordSerial_) + ".wav";
    std::remove(mAudioRecordPath_.c_str());
    pf::AudioRecorderSettings settings;
    settings.sampleRate = 8000;
    settings.channels = 1;
    settings.bitDepth = 16;
    mAudioRecorder_ = pf::AudioRecorder::withPath(mAudioRecordPath_, settings);
    if (mAudioRecorder_) {
        mAudioRecorder_->prepareToRecord();
        mAudioRecorder_->record();
        mAudioRecorder_->setMeteringEnabled(true);
    }
    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    mLoopTimer_ = pf::Timer::scheduled(
        pf::fromSeconds(kRecordMaxSeconds), false,
        [weak](pf::Timer&) {
            if (auto bar = weak.lock()) bar->recordOvertime();
        },
        pf::TimerMode::Common);
    mWatchVoiceTimer_ = pf::Timer::scheduled(
        pf::fromSeconds(0.3), true,
        [weak](pf::Timer&) {
            if (auto bar = weak.lock()) bar->changeVoice();
        },
        pf::TimerMode::Common);
}

void TDXVChatInput::changeVoice() {
    if (!mAudioRecorder_ || !mVoiceHud_) return;
    mAudioRecorder_->updateMeters();
    const double p = std::min(0.0f, mAudioRecorder_->peakPowerForChannel(0));
    mVoiceHud_->recordVolumeChanged(std::pow(10.0, 0.05 * p));
}

void TDXVChatInput::recordPrepareCancel() {
    if (mVoiceHud_) mVoiceHud_->recordWillCancel();
}

void TDXVChatInput::recordContinue() {
    if (mVoiceHud_) mVoiceHud_->recordWorking();
}

void TDXVChatInput::stopTimers() {
    if (mLoopTimer_) mLoopTimer_->invalidate();
    mLoopTimer_.reset();
    if (mWatchVoiceTimer_) mWatchVoiceTimer_->invalidate();
    mWatchVoiceTimer_.reset();
}

void TDXVChatInput::recordEnd() {
    fingerDown_ = false;
    if (!mLoopTimer_) return;
    stopTimers();
    const double t = mAudioRecorder_ ? mAudioRecorder_->currentTime() : 0;
    if (mAudioRecorder_) mAudioRecorder_->stop();
    if (t < kRecordMinSeconds) {
        std::remove(mAudioRecordPath_.c_str());
        if (mVoiceHud_) mVoiceHud_->recordTimeLack();
        return;
    }
    std::string amr = mAudioRecordPath_;
    amr.replace(amr.size() - 3, 3, "amr");
    const bool converted = AudioConverter::converter(mAudioRecordPath_, amr, true);
    std::remove(mAudioRecordPath_.c_str());
    if (!converted) {
        // Only a clip that converted is sent; a failed one leaves nothing behind.
        std::remove(amr.c_str());
    } else if (auto d = delegate()) {
        d->chatInputSendAudio(amr, std::ceil(t * 1000));
    }
    if (mVoiceHud_) mVoiceHud_->recordEnd();
}

void TDXVChatInput::recordCancel() {
    fingerDown_ = false;
    if (!mLoopTimer_) return;
    stopTimers();
    if (mAudioRecorder_) {
        mAudioRecorder_->stop();
        mAudioRecorder_->deleteRecording();
    }
    std::remove(mAudioRecordPath_.c_str());
    if (mVoiceHud_) mVoiceHud_->recordDidCancel();
}

void TDXVChatInput::recordOvertime() {
    if (mVoiceHud_) mVoiceHud_->recordTimeOver();
    recordEnd();
}

// --- Family service row. ---

void TDXVChatInput::setupFamily() {
    auto& theme = TDXThemeConfig::sharedInstance();
    mBtnFamily_ = makeButton({9.5, 8, 30, 30}, "ic_chat_input_out_service_def",
                             "ic_chat_input_out_service_pre", [](auto& b) { b.familyShowClick(); });
    vertivalLine_ =
        lineWithFrame({mBtnFamily_->frame().maxX() + 5, 0, 0.5, kHeight}, theme.color_Separate());
    mInputBar_->layer().addSublayer(vertivalLine_);

    familyInputBar_ = std::make_shared<pf::UIView>(pf::CGRect{0, kHeight, W_, kHeight});
    familyInputBar_->setBackgroundColor(
        pf::UIColor::colorWithHex("#fafafa", pf::UIColor::whiteColor()));
    familyInputBar_->setHidden(true);
    addSubview(familyInputBar_);
    familyInputBar_->layer().addSublayer(lineWithFrame({0, 0, W_, 0.5}, theme.color_Separate()));
    familyInputBar_->layer().addSublayer(lineWithFrame({0, 47.5, W_, 0.5}, theme.color_Separate()));

    std::weak_ptr<TDXVChatInput> weak = sharedAs<TDXVChatInput>();
    auto back = std::make_shared<pf::UIButton>(pf::CGRect{10, 8, 30, 30});
    back->setImage(imageWithFileName("ic_chat_input_in_service_def"), pf::UIControlStateNormal);
    back->setImage(imageWithFileName("ic_chat_input_in_service_pre"),
                   pf::UIControlStateHighlighted);
    back->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto bar = weak.lock()) bar->familyHideClick();
    });
    familyInputBar_->addSubview(back);

    const double x0 = back->frame().maxX() + 5;
    const double w = (W_ - x0) / 2;
    const char* titles[] = {"常见问题", "功能介绍"};
    for (int i = 0; i < 2; ++i) {
        auto b = std::make_shared<pf::UIButton>(pf::CGRect{x0 + w * i + 0.5, 0.5, w, 47});
        b->setTag(90 + i);
        b->setTitle(std::string(titles[i]), pf::UIControlStateNormal);
        customStyleWithColor(*b, pf::UIColor::colorWithHex("#fafafa", pf::UIColor::whiteColor()),
                             0);
        b->setTitleColor(theme.color_333333(), pf::UIControlStateNormal);
        b->setTitleFont(theme.font_Button());
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto bar = weak.lock()) bar->familyClick(c.tag());
        });
        familyInputBar_->addSubview(b);
        familyInputBar_->layer().addSublayer(
            lineWithFrame({x0 + w * i, 0, 0.5, kHeight}, theme.color_Separate()));
    }
    familyShowClick();
}

void TDXVChatInput::familyShowClick() {
    hideKeyBoard(false, false);
    familyInputBar_->setHidden(false);
    pf::UIView::animate(0.2, 0, 0, [this] {
        auto f = familyInputBar_->frame();
        const double rowH = mInputBar_->frame().size.height;
        familyInputBar_->setFrame({f.origin.x, rowH - kHeight, f.size.width, f.size.height});
        auto r = mInputBar_->frame();
        mInputBar_->setFrame({r.origin.x, 144, r.size.width, r.size.height});
    });
}

void TDXVChatInput::familyHideClick() {
    std::weak_ptr<pf::UIView> row = familyInputBar_;
    pf::UIView::animate(
        0.2, 0, 0,
        [this] {
            auto f = familyInputBar_->frame();
            familyInputBar_->setFrame({f.origin.x, kHeight, f.size.width, f.size.height});
            auto r = mInputBar_->frame();
            mInputBar_->setFrame({r.origin.x, 0, r.size.width, r.size.height});
        },
        [row](bool) {
            if (auto r = row.lock()) r->setHidden(true);
        });
}

void TDXVChatInput::familyClick(int64_t tag) {
    if (auto d = delegate()) d->chatInputFamily(tag - 90);
}
