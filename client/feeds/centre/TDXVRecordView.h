// The voice-note panel of the letter composer: tap the round button to record, tap to stop, tap
// to play back and tap to stop playing; the delete button discards the note. The host reads the
// finished note as an AMR voice media record from dataMedia(). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/feeds/centre/TDXVRecordButton.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/dispatch/timer.h"
#include "platform/media/audio/audio_player.h"
#include "platform/media/audio/audio_recorder.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVRecordView : public pf::UIView {
public:
    // The host gives (0, host height - 140, host width, 140).
    static std::shared_ptr<TDXVRecordView> initWithFrame(const pf::CGRect& frame);
    explicit TDXVRecordView(const pf::CGRect& frame);
    ~TDXVRecordView() override;

    TDXVRecordButton* recordButton() const { return recordButton_.lock().get(); }
    pf::UIButton* btnDelete() const { return btnDelete_.lock().get(); }
    pf::UILabel* labCount() const { return labCount_.lock().get(); }
    pf::UIImageView* imgVVol() const { return imgVVol_.lock().get(); }
    pf::UIImageView* imgVVol1() const { return imgVVol1_.lock().get(); }

    int32_t recordStatus = ERecord_Init;
    // Seconds counted while recording and while playing back, 0.1 a tick.
    float timeCount = 0;
    float recordCount = 0;

    // Each read ends the timer held so far and hands out a new 0.1 s repeating one.
    std::shared_ptr<pf::Timer> timer();
    std::shared_ptr<pf::Timer> recordTimer();

    const std::shared_ptr<pf::AudioRecorder>& audioRecorder() const { return audioRecorder_; }
    const std::shared_ptr<pf::AudioPlayer>& audioPlayer() const { return audioPlayer_; }
    // The WAV file of the current note, in the panel's private folder; empty when none.
    const std::string& recordPath() const { return recordPath_; }
    // The AMR file made from it; empty until a conversion succeeds.
    const std::string& audioPath() const { return audioPath_; }
    // The voice record (class 2, AMR) of the converted note, rebuilt from the file on every call;
    // null when there is no AMR file.
    std::shared_ptr<TDXDataMedia> dataMedia();
    // The last record dataMedia() built.
    const std::shared_ptr<TDXDataMedia>& lastDataMedia() const { return dataMedia_; }

    // The panel's folder for its notes (made on the first recording); removed with the panel.
    const std::string& recordFolder() const { return recordFolder_; }

    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;

    // Stops the recorder and converts its WAV file to AMR beside it.
    void recordEnd();
    // Deletes the WAV file and forgets the paths and the media record.
    void recordDelete();
    // Plays the WAV recording; shows "播放出错" when it cannot.
    void recordPlay();
    // Stops playback and shows the note's length in the counter.
    void recordPlayStop();
    // The delete button's action; also ends a recording that was too short.
    void actionDelete();

private:
    void setupUI();
    void resetAllStatus();
    void hideVol(bool hidden);
    void startTimer(const std::shared_ptr<pf::Timer>& t);
    void stopTimer(const std::shared_ptr<pf::Timer>& t);
    void timeCountTick();
    void recordCountTick();
    void updataTime(int64_t seconds);
    void recordBegin();
    void startRecorder();
    std::string nextRecordPath();

    std::weak_ptr<TDXVRecordButton> recordButton_;
    std::weak_ptr<pf::UIButton> btnDelete_;
    std::weak_ptr<pf::UILabel> labCount_;
    std::weak_ptr<pf::UIImageView> imgVVol_;
    std::weak_ptr<pf::UIImageView> imgVVol1_;
    std::shared_ptr<pf::Timer> timer_;
    std::shared_ptr<pf::Timer> recordTimer_;
    std::shared_ptr<pf::AudioRecorder> audioRecorder_;
    std::shared_ptr<pf::AudioPlayer> audioPlayer_;
    std::string recordPath_;
    std::string audioPath_;
    std::shared_ptr<TDXDataMedia> dataMedia_;
    std::string recordFolder_;
    // Counts the recordings asked for, so a late microphone answer starts only its own.
    uint64_t recordSerial_ = 0;
};
