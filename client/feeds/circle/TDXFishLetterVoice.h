// What the screens that list fish letters (the letter zone, the post detail) do alike: play one
// letter's voice at a time through the shared voice player, switch between earpiece and
// speaker, and delete a letter after asking.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "platform/base/notification.h"

class TDXFishLetterVoice : public std::enable_shared_from_this<TDXFishLetterVoice> {
public:
    // The letters the screen lists now, and the redraw of one letter's row.
    using Posts = std::function<std::vector<TDXCircle>()>;
    using Redraw = std::function<void(const TDXCircle&)>;

    // Starts observing the shared player's status; stops when the object goes.
    static std::shared_ptr<TDXFishLetterVoice> make(Posts posts, Redraw redraw);
    ~TDXFishLetterVoice();

    // Plays the letter's voice, or pauses it when it is the one playing; a voice not on the
    // device is pulled first and played when it comes, if the letter is still listed.
    void playAudio(const TDXCircle& letter);
    void stopAudio(const TDXCircle& letter);
    void handleVoiceStatusChanged(const pf::Notification& n);

    // Asks, then deletes the letter: a revocation (the unconfirmed fish go back) when the user
    // sent it. `done` hears the answer of a deletion that went ahead.
    static void deleteLetter(const TDXCircle& letter, TDXResultBlock done);
    // Offers the other of earpiece and speaker; `changed` runs once the setting is switched.
    static void changeVoiceMode(std::function<void()> changed);
    // The name of the mode offered ("<mode>模式").
    static std::string offeredModeText();

    // The letter whose voice was started last; null when none plays.
    TDXCircle msgAudio;

private:
    TDXFishLetterVoice(Posts posts, Redraw redraw);
    bool isListed(const TDXCircle& letter) const;

    Posts posts_;
    Redraw redraw_;
    pf::ObserverToken token_ = 0;
};
