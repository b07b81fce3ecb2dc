// A view that shows a video player's pictures in a player layer filling its bounds.
#pragma once

#include <memory>

#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIView.h"

class TDXVAVPlayer : public pf::UIView {
public:
    explicit TDXVAVPlayer(const pf::CGRect& frame);
    std::shared_ptr<pf::AVPlayer> player() const { return playerLayer_->player(); }
    void setPlayer(std::shared_ptr<pf::AVPlayer> player);
    // Changes only the layer's gravity when there is no player.
    void setVideoFillMode(pf::AVLayerVideoGravity gravity);
    const std::shared_ptr<pf::AVPlayerLayer>& playerLayer() const { return playerLayer_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<pf::AVPlayerLayer> playerLayer_;
};
