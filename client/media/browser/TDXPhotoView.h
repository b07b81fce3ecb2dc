// One full-screen page of a picture browser: a picture fitted to the screen's width that
// zooms by pinching and double tapping, a library video that plays in place behind a play
// badge, and a single tap and long press reported to the owner. TDXImageViewPhoto is what a
// page shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/media/browser/TDXPhotoCache.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "platform/ui/UIAnimatedImageView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"

class TDXDataMsg;
class TDXPhotoView;

namespace pf {
class AVPlayer;
class AVPlayerLayer;
}  // namespace pf

// The picture of one page: a library asset, else a file at `url` (or the default picture by
// its resource name), else `image`.
class TDXImageViewPhoto {
public:
    static constexpr const char* kDefaultImageName = "ic_imageScanViewController_default";

    // The message code, the circle picture index or the media tag code; 0 otherwise.
    uint64_t code = 0;
    pf::ALAssetPtr asset;
    std::string url;
    std::string des;
    std::shared_ptr<pf::UIImage> image;
    bool isBigImagePulled = false;
    std::shared_ptr<TDXDataMsg> msg;
};

class TDXPhotoViewDelegate {
public:
    virtual ~TDXPhotoViewDelegate() = default;
    virtual void photoImageFinishLoad(TDXPhotoView& view) {}
    // After a single tap that was not part of a double tap.
    virtual void photoViewSigleTap(TDXPhotoView& view) {}
    virtual void photoViewDoubleTap(TDXPhotoView& view) {}
    // Once, when a long press begins.
    virtual void photoViewLongTap(TDXPhotoView& view) {}
};

class TDXPhotoView : public pf::UIScrollView,
                     public pf::UIScrollViewDelegate,
                     public pf::UIGestureRecognizerDelegate {
public:
    static constexpr double kSingleTapDelay = 0.3;
    static constexpr double kLongPressSeconds = 0.8;

    static std::shared_ptr<TDXPhotoView> initWithFrame(const pf::CGRect& frame);
    explicit TDXPhotoView(const pf::CGRect& frame);
    ~TDXPhotoView() override;

    const std::shared_ptr<TDXImageViewPhoto>& photo() const { return photo_; }
    // Shows it at once.
    void setPhoto(std::shared_ptr<TDXImageViewPhoto> photo);
    void showImage();
    // Fits the picture to the screen's width and sets the zoom limits.
    void adjustFrame();
    void startAnimate();
    void stopAnimate();
    // Stops and lets go of the playback and the picture.
    void cleanView();

    pf::UIAnimatedImageView* mImageView() const { return imageView_.get(); }
    pf::UIButton* btnPlay() const { return btnPlay_.get(); }
    const std::shared_ptr<pf::AVPlayer>& player() const { return player_; }
    pf::CGRect mFrame() const { return mFrame_; }
    bool mDoubleTap() const { return doubleTap_; }
    bool isVideo() const;

    std::weak_ptr<TDXPhotoViewDelegate> photoViewDelegate;
    std::weak_ptr<pf::UIView> parentView;
    std::shared_ptr<TDXPhotoCache> cache;
    int64_t index = 0;

    void playClick();
    void handleSingleTap();
    void hide();
    void handleDoubleTap(pf::UIGestureRecognizer& g);
    void photoViewLongTap(pf::UIGestureRecognizer& g);

    pf::UIView* viewForZooming(pf::UIScrollView& sv) override;
    void scrollViewDidZoom(pf::UIScrollView& sv) override;
    // The single and the double tap both see every tap; mDoubleTap and a delay tell them apart.
    bool shouldRecognizeSimultaneously(pf::UIGestureRecognizer& g,
                                       pf::UIGestureRecognizer& other) override;

    // How a library picture is read: whole when very tall (or of unusable dimensions), so that
    // zooming into it stays sharp, else at the screen's size.
    static bool wantsFullResolution(pf::CGSize dimensions);
    static std::shared_ptr<pf::UIImage> decodeAsset(const pf::ALAsset& asset);
    static std::string cacheKey(const pf::ALAsset& asset);

private:
    void setup();
    void playbackFinished();
    void dropPlayer();

    std::shared_ptr<TDXImageViewPhoto> photo_;
    std::shared_ptr<pf::UIAnimatedImageView> imageView_;
    std::shared_ptr<pf::UIButton> btnPlay_;
    std::shared_ptr<pf::AVPlayer> player_;
    std::shared_ptr<pf::AVPlayerLayer> playLayer_;
    pf::CGRect mFrame_{};
    bool doubleTap_ = false;
};
