// The card of every user-content message (display kind 0): text, sticker, location, link,
// voice, picture, name card, video and document. For pictures, video and locations the bubble
// draws the picture and the card adds what lies on top (progress, play symbol, strips); voice
// and the other kinds are drawn by the card. Per-message state lives in the message's cache,
// since the card is rebuilt on every layout of its cell.
#pragma once

#include <memory>

#include "client/messages/chat/TDXBoardBase.h"

class TDXImageView;
class TDXVCAVPlayer;
namespace pf {
class UIActivityIndicatorView;
class UILabel;
class UIProgressView;
}  // namespace pf

class TDXBoardMedia : public TDXBoardBase {
public:
    static constexpr const char* kVoicePlay = "kVoicePlay";
    static constexpr const char* kUIImage = "kUIImage";
    static constexpr const char* kAnimateKey = "animateKey";

    static double needHeightForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    static double needWidthForBoard(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);

    void rebuildContent() override;
    void setProgress(int64_t progress) override;
    void audioPlay(bool on);
    void handleSingleTapMedia();
    void dispose() override;

    // Views of the last rebuild (null when the kind has none).
    std::shared_ptr<TDXImageView> imgView() const { return imgView_.lock(); }
    std::shared_ptr<pf::UIProgressView> progressBar() const { return progressBar_.lock(); }
    std::shared_ptr<pf::UIProgressView> progressRing() const { return progressRing_.lock(); }
    std::shared_ptr<pf::UIActivityIndicatorView> activity() const { return activity_.lock(); }
    std::shared_ptr<pf::UILabel> labProgress() const { return labProgress_.lock(); }
    // The inline player of an autoplay video.
    const std::shared_ptr<TDXVCAVPlayer>& avPlayer() const { return avPlayer_; }

private:
    void setupMedia();
    pf::UIColor chatTitleColor() const;
    void drawActivity(const pf::CGRect& rect);
    void drawImage(const pf::CGRect& rect);
    void drawAudio(const pf::CGRect& rect);
    void drawVideo(const pf::CGRect& rect);
    void drawVideoAV(const pf::CGRect& rect);
    void drawMap(const pf::CGRect& rect);
    void drawText(const pf::CGRect& rect);
    void drawFace(const pf::CGRect& rect);
    void drawCard(const pf::CGRect& rect);
    void drawUrl(const pf::CGRect& rect);
    void drawDocument(const pf::CGRect& rect);
    std::shared_ptr<pf::UILabel> addLabel(const pf::CGRect& frame, const std::string& text,
                                          const pf::UIColor& color, const pf::UIFont& font,
                                          int lines = 1);
    double sideOfPicture() const;

    std::weak_ptr<TDXImageView> imgView_;
    std::weak_ptr<pf::UIProgressView> progressBar_, progressRing_;
    std::weak_ptr<pf::UIActivityIndicatorView> activity_;
    std::weak_ptr<pf::UILabel> labProgress_;
    std::shared_ptr<TDXVCAVPlayer> avPlayer_;
    bool styled_ = false;
};
