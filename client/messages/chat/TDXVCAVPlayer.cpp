#include "client/messages/chat/TDXVCAVPlayer.h"

TDXVCAVPlayer::~TDXVCAVPlayer() {
    cleanSelf();
}

void TDXVCAVPlayer::loadView() {
    playerView = std::make_shared<TDXVAVPlayer>(pf::CGRect(0, 0, 200, 200));
    setView(playerView);
}

void TDXVCAVPlayer::setURL(const std::string& path) {
    url_ = path;
    prepareToPlay();
}

void TDXVCAVPlayer::prepareToPlay() {
    if (!playerView) view();
    if (!player) {
        auto fresh = pf::AVPlayer::playerWithPath(url_);
        // A file that cannot be read leaves the view empty; nothing is reported.
        if (fresh->status() != pf::AVPlayerStatus::ReadyToPlay) return;
        player = fresh;
        std::weak_ptr<TDXVCAVPlayer> self = sharedAs<TDXVCAVPlayer>();
        // Only this player's end loops it: other films ending elsewhere leave it alone.
        player->onPlayedToEnd = [self] {
            if (auto s = self.lock()) s->runLoopTheMovie();
        };
    } else {
        player->replaceCurrentItemWithPath(url_);
        if (player->status() != pf::AVPlayerStatus::ReadyToPlay) return;
    }
    player->setVolume(0);
    player->play();
    if (playerView) {
        playerView->setPlayer(player);
        playerView->setVideoFillMode(pf::AVLayerVideoGravity::Resize);
    }
}

void TDXVCAVPlayer::runLoopTheMovie() {
    if (!player) return;
    player->seekToZero();
    player->play();
}

void TDXVCAVPlayer::cleanSelf() {
    if (player) {
        player->onPlayedToEnd = nullptr;
        player->pause();
    }
    if (playerView) playerView->setPlayer(nullptr);
    url_.clear();
    player.reset();
    playerView.reset();
}
