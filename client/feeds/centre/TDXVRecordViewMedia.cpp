// The voice-note panel's ending, playback and media record.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "client/feeds/centre/TDXVRecordView.h"
#include "client/foundation/FileHelper.h"
#include "client/messages/input/AudioConverter.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"

void TDXVRecordView::recordEnd() {
    if (audioRecorder_) audioRecorder_->stop();
    if (recordPath_.empty()) return;
    // Only the extension changes: a folder whose name holds "wav" stays where it is.
    const std::string target = std::filesystem::path(recordPath_).replace_extension("amr").string();
    if (AudioConverter::converter(recordPath_, target, true)) audioPath_ = target;
}

void TDXVRecordView::recordDelete() {
    if (audioRecorder_) {
        audioRecorder_->stop();
        audioRecorder_.reset();
    }
    if (!recordPath_.empty()) FileHelper::deleteFileAtPath(recordPath_);
    recordPath_.clear();
    dataMedia_.reset();
    audioPath_.clear();
}

void TDXVRecordView::recordPlay() {
    std::string error = "no recording";
    audioPlayer_ =
        recordPath_.empty() ? nullptr : pf::AudioPlayer::withContentsOfFile(recordPath_, &error);
    if (audioPlayer_) audioPlayer_->setVolume(1.0f);
    char text[64];
    std::snprintf(text, sizeof text, "%f", audioPlayer_ ? audioPlayer_->duration() : 0.0);
    TDXHUD::showWithText(std::string(text));
    if (!audioPlayer_) {
        TDXHUD::showWithText(std::string("播放出错"));
        return;
    }
    audioPlayer_->play();
}

void TDXVRecordView::recordPlayStop() {
    if (audioPlayer_) audioPlayer_->stop();
    updataTime(audioPlayer_ ? int64_t(audioPlayer_->duration()) : 0);
}

std::shared_ptr<TDXDataMedia> TDXVRecordView::dataMedia() {
    if (audioPath_.empty()) return nullptr;
    auto bytes = pf::readFile(audioPath_);
    if (!bytes || bytes->empty()) return nullptr;
    audioPlayer_ = pf::AudioPlayer::withContentsOfFile(audioPath_);
    auto data = std::make_shared<const TDXBytes>(bytes->begin(), bytes->end());
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 8);
    media->mediaMD5 = TDXDataMedia::getMediaMD5(*data);
    media->timeSpan = audioPlayer_ ? uint32_t(std::lround(audioPlayer_->duration())) : 0;
    media->dataSize = uint32_t(data->size());
    media->mediaData = data;
    dataMedia_ = media;
    return media;
}
