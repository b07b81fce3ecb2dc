// The one process-wide player of voice messages. It turns a message's AMR clip into a cached
// WAV file named by the clip's MD5, plays it on the speaker or the receiver (by the account's
// setting and the proximity sensor) and announces its state with
// "Notification_VoiceStatus_Changed" (sender: the player) when it changes and every second
// while it plays. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/base/notification.h"
#include "platform/dispatch/timer.h"
#include "platform/media/audio/audio_player.h"

extern const char* const Notification_VoiceStatus_Changed;

class VoicePlayer : public pf::AudioPlayerDelegate,
                    public std::enable_shared_from_this<VoicePlayer> {
public:
    // Playback states.
    enum : int32_t {
        kStateReady = 0,  // a player was made and is about to start
        kStatePlaying = 1,
        kStateStopped = 2,  // ended before the end: stopped, or could not play (errorKind 1)
        kStateFinished = 3,
    };

    static std::shared_ptr<VoicePlayer> sharedInstance();
    static void playAudio();
    static void stopPlay();
    static void updateVoiceModel();
    // Makes this player the one the chat screen plays voice messages with.
    static void installForChat();

    // Keeps a copy of the message; the copy keeps the media's MD5 (it names the cache).
    void setDataMsg(const TDXMsg& msg);
    const TDXMsg& dataMsg() const { return dataMsg_; }

    // Plays the message; while one plays it ends that one as finished and starts nothing. A
    // clip that cannot be played ends in state 2 with errorKind 1 and its reason, never in 1.
    void play();
    // Ends playback as stopped; nothing while idle.
    void stop();
    // Picks the route: receiver at the ear, else by the account's `isMicro` setting.
    void updateModel();

    void setState(int32_t state);
    int32_t state() const { return state_; }
    // Stores a new error text (errorKind 1) and announces it; the same text again does nothing.
    void setErrorInfo(const std::string& text);
    std::string errorInfo() const;
    int32_t errorKind() const { return errorKind_; }
    bool isProxi() const { return isProxi_; }
    bool isPlaying() const { return audioPlayer_ && audioPlayer_->isPlaying(); }

    // Where a clip of this MD5 is cached; empty unless `md5` is 32 hexadecimal digits.
    static std::string cachePathForMD5(const std::string& md5);

    void audioPlayerDidFinishPlaying(pf::AudioPlayer& player, bool successfully) override;
    void audioPlayerDecodeErrorDidOccur(pf::AudioPlayer& player, const std::string& error) override;

    // Tests: a fresh player state (stops and forgets the current message).
    static void resetForTesting();

private:
    VoicePlayer() = default;
    void finish(bool successfully);
    // The playable file of the message, or empty with *reason.
    std::string prepareFile(std::string* reason);
    void fail(const std::string& reason);
    void sensorStateChange();
    void stopObservingSensor();
    void mainThreadStateNotification();

    TDXMsg dataMsg_;
    std::shared_ptr<pf::AudioPlayer> audioPlayer_;
    int32_t state_ = kStateReady;
    int32_t errorKind_ = 0;
    mutable std::mutex errorLock_;
    std::string errorInfo_;
    bool isProxi_ = false;
    std::shared_ptr<pf::Timer> notTimer_;
    bool notiStart_ = false;
    pf::ObserverToken sensorToken_ = 0;
};
