// Plays one local video silently and in a loop inside a message card. The card takes the view,
// never pushes the controller, and cleans it up when the card goes.
#pragma once

#include <memory>
#include <string>

#include "client/messages/chat/TDXVAVPlayer.h"
#include "platform/ui/UIViewController.h"

class TDXVCAVPlayer : public pf::UIViewController {
public:
    ~TDXVCAVPlayer() override;
    void loadView() override;
    // The file to play; a second file replaces the film and keeps the player.
    void setURL(const std::string& path);
    const std::string& URL() const { return url_; }
    // The end of this controller's own film: back to its start, playing again.
    void runLoopTheMovie();
    void cleanSelf();

    std::shared_ptr<pf::AVPlayer> player;
    std::shared_ptr<TDXVAVPlayer> playerView;

private:
    void prepareToPlay();
    std::string url_;
};
