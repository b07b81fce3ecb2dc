#include "client/messages/chat/TDXVAVPlayer.h"

TDXVAVPlayer::TDXVAVPlayer(const pf::CGRect& frame) : pf::UIView(frame) {
    playerLayer_ = pf::AVPlayerLayer::playerLayerWithPlayer(nullptr);
    playerLayer_->frame = bounds();
    layer().addSublayer(playerLayer_);
}

void TDXVAVPlayer::setPlayer(std::shared_ptr<pf::AVPlayer> player) {
    playerLayer_->setPlayer(std::move(player));
}

void TDXVAVPlayer::setVideoFillMode(pf::AVLayerVideoGravity gravity) {
    playerLayer_->videoGravity = gravity;
    playerLayer_->setNeedsDisplay();
}

void TDXVAVPlayer::layoutSubviews() {
    playerLayer_->frame = bounds();
}
