#include "client/media/browser/TDXPhotoView.h"

#include <algorithm>
#include <utility>

#include "client/foundation/TDXImageName.h"
#include "client/media/TDXMediaLayout.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIGestureRecognizer.h"

std::shared_ptr<TDXPhotoView> TDXPhotoView::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXPhotoView>(frame);
    v->setup();
    return v;
}

TDXPhotoView::TDXPhotoView(const pf::CGRect& frame) : pf::UIScrollView(frame) {}

TDXPhotoView::~TDXPhotoView() {
    cleanView();
}

void TDXPhotoView::setup() {
    setClipsToBounds(true);
    imageView_ = std::make_shared<pf::UIAnimatedImageView>();
    imageView_->setContentMode(pf::UIViewContentMode::ScaleToFill);
    addSubview(imageView_);
    setBackgroundColor(pf::UIColor::clearColor());
    delegate = std::static_pointer_cast<pf::UIScrollViewDelegate>(sharedAs<TDXPhotoView>());
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth | pf::UIViewAutoresizingFlexibleHeight);

    std::weak_ptr<TDXPhotoView> weak = sharedAs<TDXPhotoView>();
    // The single tap goes first so that a double tap's second touch leaves mDoubleTap set.
    auto singleTap =
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto s = weak.lock(); s && g.state() == pf::UIGestureRecognizerState::Ended)
                s->handleSingleTap();
        });
    auto self = std::static_pointer_cast<pf::UIGestureRecognizerDelegate>(sharedAs<TDXPhotoView>());
    singleTap->delegate = self;
    addGestureRecognizer(singleTap);
    auto doubleTap =
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto s = weak.lock(); s && g.state() == pf::UIGestureRecognizerState::Ended)
                s->handleDoubleTap(g);
        });
    doubleTap->numberOfTapsRequired = 2;
    doubleTap->delegate = self;
    addGestureRecognizer(doubleTap);
    auto longPress =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto s = weak.lock()) s->photoViewLongTap(g);
        });
    longPress->minimumPressDuration = kLongPressSeconds;
    addGestureRecognizer(longPress);

    const auto screen = mediaScreenSize();
    btnPlay_ = std::make_shared<pf::UIButton>(
        pf::CGRect{screen.width / 2 - 40, screen.height / 2 - 40, 80, 80});
    btnPlay_->setImage(imageWithFileName("ic_chat_video_play"), pf::UIControlStateNormal);
    btnPlay_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->playClick();
    });
    btnPlay_->setHidden(true);
    addSubview(btnPlay_);
}

bool TDXPhotoView::isVideo() const {
    return photo_ && photo_->asset && photo_->asset->type() == pf::ALAssetType::Video;
}

void TDXPhotoView::setPhoto(std::shared_ptr<TDXImageViewPhoto> photo) {
    photo_ = std::move(photo);
    showImage();
}

bool TDXPhotoView::wantsFullResolution(pf::CGSize d) {
    // A width of 0 with a height is endlessly tall; no size at all is read at screen size.
    if (d.width <= 0) return d.height > 0;
    const double ratio = d.height / d.width;
    return ratio >= 3 || ratio <= 0;
}

std::string TDXPhotoView::cacheKey(const pf::ALAsset& asset) {
    auto rep = asset.defaultRepresentation();
    return rep ? rep->url() : std::string();
}

std::shared_ptr<pf::UIImage> TDXPhotoView::decodeAsset(const pf::ALAsset& asset) {
    auto rep = asset.defaultRepresentation();
    if (!rep) return nullptr;
    return wantsFullResolution(rep->dimensions()) ? rep->fullResolutionImage()
                                                  : rep->fullScreenImage();
}

void TDXPhotoView::dropPlayer() {
    if (player_) {
        player_->onPlayedToEnd = nullptr;
        player_->pause();
    }
    player_.reset();
    if (playLayer_) playLayer_->removeFromSuperlayer();
    playLayer_.reset();
}

void TDXPhotoView::showImage() {
    setZoomScale(1);
    minimumZoomScale = 1;
    maximumZoomScale = 1;
    if (!photo_) {
        dropPlayer();
        imageView_->setAnimatedImage(nullptr);
        btnPlay_->setHidden(true);
        adjustFrame();
        return;
    }
    if (auto& asset = photo_->asset) {
        std::shared_ptr<pf::UIImage> picture;
        if (cache) picture = cache->objectForKey(cacheKey(*asset));
        if (!picture) picture = decodeAsset(*asset);
        imageView_->setAnimatedImage(pf::AnimatedImage::animatedImageWithImage(picture));
        if (asset->type() == pf::ALAssetType::Video) {
            btnPlay_->setHidden(false);
            dropPlayer();
            player_ = pf::AVPlayer::playerWithPath(asset->phAsset().localIdentifier);
            // The page follows only the player it shows; a replaced one is told nothing more.
            std::weak_ptr<TDXPhotoView> weak = sharedAs<TDXPhotoView>();
            player_->onPlayedToEnd = [weak] {
                if (auto s = weak.lock()) s->playbackFinished();
            };
            playLayer_ = pf::AVPlayerLayer::playerLayerWithPlayer(player_);
            playLayer_->videoGravity = pf::AVLayerVideoGravity::ResizeAspect;
            playLayer_->frame = imageView_->bounds();
            imageView_->layer().addSublayer(playLayer_);
            adjustFrame();
            return;
        }
        if (asset->type() == pf::ALAssetType::Photo) {
            btnPlay_->setHidden(true);
            dropPlayer();
            adjustFrame();
            return;
        }
        imageView_->setAnimatedImage(pf::AnimatedImage::animatedImageWithImage(photo_->image));
        adjustFrame();
        return;
    }
    dropPlayer();
    if (photo_->url.empty()) {
        imageView_->setAnimatedImage(pf::AnimatedImage::animatedImageWithImage(photo_->image));
    } else if (photo_->url == TDXImageViewPhoto::kDefaultImageName) {
        imageView_->setAnimatedImage(pf::AnimatedImage::animatedImageWithImage(
            imageWithFileName(TDXImageViewPhoto::kDefaultImageName)));
    } else {
        imageView_->setAnimatedImage(pf::AnimatedImage::animatedImageWithFile(photo_->url));
    }
    btnPlay_->setHidden(true);
    adjustFrame();
}

void TDXPhotoView::adjustFrame() {
    const auto screen = mediaScreenSize();
    const auto& picture = imageView_->image();
    const double w0 = picture ? picture->size().width : 0;
    const double h0 = picture ? picture->size().height : 0;
    const double scale = w0 > 0 ? screen.width / w0 : 0;
    const double w = w0 * scale, h = h0 * scale;
    const double y = h >= screen.height ? 0 : (screen.height - h) / 2;
    setContentSize({w, h});
    if (isVideo()) {
        minimumZoomScale = maximumZoomScale = 1;
        // The player layer shows the film; the picture only gave its shape.
        imageView_->setAnimatedImage(nullptr);
    } else if (w0 >= screen.width) {
        minimumZoomScale = 1;
        maximumZoomScale = 1.5;
    } else {
        minimumZoomScale = std::max(0.5, w0 / screen.width);
        maximumZoomScale = 1.5;
    }
    imageView_->setFrame({0, y, w, h});
    if (playLayer_) playLayer_->frame = imageView_->bounds();
    setContentOffset({0, 0});
    mFrame_ = imageView_->frame();
}

pf::UIView* TDXPhotoView::viewForZooming(pf::UIScrollView&) {
    return imageView_.get();
}

void TDXPhotoView::scrollViewDidZoom(pf::UIScrollView&) {
    if (!isTracking() || zoomScale() < minimumZoomScale) return;
    const auto size = bounds().size;
    const double cx = contentSize().width > size.width ? contentSize().width : size.width;
    const double cy = contentSize().height > size.height ? contentSize().height : size.height;
    imageView_->setCenter({cx / 2, cy / 2});
}

bool TDXPhotoView::shouldRecognizeSimultaneously(pf::UIGestureRecognizer& g,
                                                 pf::UIGestureRecognizer& other) {
    return dynamic_cast<pf::UITapGestureRecognizer*>(&g) &&
           dynamic_cast<pf::UITapGestureRecognizer*>(&other);
}

void TDXPhotoView::handleSingleTap() {
    doubleTap_ = false;
    std::weak_ptr<TDXPhotoView> weak = sharedAs<TDXPhotoView>();
    pf::mainQueue()->after(pf::fromSeconds(kSingleTapDelay), [weak] {
        if (auto s = weak.lock()) s->hide();
    });
}

void TDXPhotoView::hide() {
    if (doubleTap_) return;
    if (auto d = photoViewDelegate.lock()) d->photoViewSigleTap(*this);
}

void TDXPhotoView::handleDoubleTap(pf::UIGestureRecognizer& g) {
    doubleTap_ = true;
    const auto at = g.locationInView(imageView_.get());
    if (zoomScale() != maximumZoomScale)
        zoomToRect({at.x, at.y, 1, 1}, true);
    else
        setZoomScale(minimumZoomScale, true);
}

void TDXPhotoView::photoViewLongTap(pf::UIGestureRecognizer& g) {
    if (g.state() != pf::UIGestureRecognizerState::Began) return;
    if (auto d = photoViewDelegate.lock()) d->photoViewLongTap(*this);
}

void TDXPhotoView::playClick() {
    if (!player_) return;
    if (!player_->isPlaying()) {
        btnPlay_->setHidden(true);
        player_->play();
    } else {
        player_->pause();
        btnPlay_->setHidden(false);
    }
}

void TDXPhotoView::playbackFinished() {
    if (player_) player_->seekToZero();
    btnPlay_->setHidden(false);
}

void TDXPhotoView::startAnimate() {
    if (imageView_) imageView_->startAnimating();
    if (isVideo()) {
        if (player_) player_->seekToZero();
        btnPlay_->setHidden(false);
    } else {
        btnPlay_->setHidden(true);
    }
}

void TDXPhotoView::stopAnimate() {
    if (imageView_) imageView_->stopAnimating();
    if (isVideo()) {
        if (player_) {
            player_->pause();
            player_->seekToZero();
        }
        btnPlay_->setHidden(false);
    } else {
        btnPlay_->setHidden(true);
    }
}

void TDXPhotoView::cleanView() {
    dropPlayer();
    photo_.reset();
    if (imageView_) imageView_->setAnimatedImage(nullptr);
}
