#include "client/media/library/TDXVCSPhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

using namespace pf;

// ---- picture page ----

std::shared_ptr<TDXVSPhotoBrowserCell> TDXVSPhotoBrowserCell::make(const CGRect& frame) {
    auto cell = std::make_shared<TDXVSPhotoBrowserCell>(frame);
    cell->setup();
    return cell;
}

TDXVSPhotoBrowserCell::TDXVSPhotoBrowserCell(const CGRect& frame) : UICollectionViewCell(frame) {}

void TDXVSPhotoBrowserCell::setup() {
    setBackgroundColor(UIColor::blackColor());
    const CGRect b = bounds();
    scrollView_ = std::make_shared<UIScrollView>(b);
    scrollView_->bounces = true;
    scrollView_->maximumZoomScale = kMaxZoom;
    scrollView_->minimumZoomScale = 1;
    scrollView_->delegate =
        std::static_pointer_cast<UIScrollViewDelegate>(sharedAs<TDXVSPhotoBrowserCell>());
    scrollView_->scrollsToTop = false;
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                     UIViewAutoresizingFlexibleHeight);
    scrollView_->delaysContentTouches = false;
    scrollView_->alwaysBounceVertical = false;
    addSubview(scrollView_);

    imageContainerView_ = std::make_shared<UIView>();
    imageContainerView_->setBackgroundColor(UIColor::lightGrayColor());
    imageContainerView_->setClipsToBounds(true);
    scrollView_->addSubview(imageContainerView_);
    imageView_ = std::make_shared<UIAnimatedImageView>();
    imageView_->setBackgroundColor(UIColor(1, 1, 1, 0.5));
    imageView_->setClipsToBounds(true);
    imageContainerView_->addSubview(imageView_);

    std::weak_ptr<TDXVSPhotoBrowserCell> weak = sharedAs<TDXVSPhotoBrowserCell>();
    // Both recognisers see every tap; the single one waits long enough to learn that the tap
    // was the first of a double tap.
    auto single = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::Ended) return;
        auto s = weak.lock();
        if (!s) return;
        s->doubleTapped_ = false;
        mainQueue()->after(fromSeconds(kSingleTapDelay), [weak] {
            if (auto c = weak.lock(); c && !c->doubleTapped_) c->singleTap();
        });
    });
    addGestureRecognizer(single);
    auto twice = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::Ended) return;
        if (auto s = weak.lock()) {
            s->doubleTapped_ = true;
            s->doubleTap(g.locationInView(s->imageView_.get()));
        }
    });
    twice->numberOfTapsRequired = 2;
    addGestureRecognizer(twice);
}

void TDXVSPhotoBrowserCell::setCellImageNil() {
    imageView_->setAnimatedImage(nullptr);
}

void TDXVSPhotoBrowserCell::setPhotoModel(const std::shared_ptr<TDXPhotoModel>& model) {
    photoModel_ = model;
    const uint64_t generation = ++generation_;
    recoverSubviews();
    if (!model) return;
    std::weak_ptr<TDXVSPhotoBrowserCell> weak = sharedAs<TDXVSPhotoBrowserCell>();
    TDXPhotoPickerManager::shareManager().getPhotoWithAsset(
        model->asset, [weak, generation](std::shared_ptr<UIImage> image, bool) {
            auto s = weak.lock();
            if (s && s->generation_ == generation) s->showImage(image);
        });
}

void TDXVSPhotoBrowserCell::showImage(const std::shared_ptr<UIImage>& image) {
    imageView_->setAnimatedImage(image ? AnimatedImage::animatedImageWithImage(image) : nullptr);
    resizeSubviews();
}

void TDXVSPhotoBrowserCell::recoverSubviews() {
    scrollView_->setZoomScale(1.0, false);
    resizeSubviews();
}

void TDXVSPhotoBrowserCell::resizeSubviews() {
    const double w = bounds().size.width, h = bounds().size.height;
    CGRect f{0, 0, w, imageContainerView_->frame().size.height};
    auto image = imageView_->image();
    const double iw = image ? image->size().width : 0, ih = image ? image->size().height : 0;
    if (iw > 0 && ih / iw > h / w) {
        f.size.height = std::floor(ih / (iw / w));
        imageContainerView_->setFrame(f);
    } else {
        double height = iw > 0 ? ih / iw * w : NAN;
        if (height < 1 || std::isnan(height)) height = h;
        f.size.height = std::floor(height);
        imageContainerView_->setFrame(f);
        imageContainerView_->setCenter(CGPoint{imageContainerView_->center().x, h / 2});
    }
    f = imageContainerView_->frame();
    if (f.size.height > h && f.size.height - h <= 1) {
        f.size.height = h;
        imageContainerView_->setFrame(f);
    }
    scrollView_->setContentSize(CGSize{w, std::max(f.size.height, h)});
    scrollView_->scrollRectToVisible(bounds(), false);
    scrollView_->alwaysBounceVertical = f.size.height > h;
    imageView_->setFrame(imageContainerView_->bounds());
}

void TDXVSPhotoBrowserCell::doubleTap(CGPoint p) {
    if (scrollView_->zoomScale() > 1.0) {
        scrollView_->setZoomScale(1.0, true);
        return;
    }
    const double zw = bounds().size.width / scrollView_->maximumZoomScale;
    const double zh = bounds().size.height / scrollView_->maximumZoomScale;
    scrollView_->zoomToRect(CGRect{p.x - zw / 2, p.y - zh / 2, zw, zh}, true);
}

void TDXVSPhotoBrowserCell::singleTap() {
    if (tapBlock) tapBlock();
}

UIView* TDXVSPhotoBrowserCell::viewForZooming(UIScrollView&) {
    return imageContainerView_.get();
}

void TDXVSPhotoBrowserCell::scrollViewDidZoom(UIScrollView& sv) {
    const CGSize content = sv.contentSize();
    const double screenW = mediaScreenSize().width;
    const double dx = screenW > content.width ? (screenW - content.width) / 2 : 0;
    const double dy = sv.bounds().size.height > content.height
                          ? (sv.bounds().size.height - content.height) / 2
                          : 0;
    imageContainerView_->setCenter(CGPoint{content.width / 2 + dx, content.height / 2 + dy});
}

// ---- video page ----

std::shared_ptr<TDXVSPhotoBrowserVideoCell> TDXVSPhotoBrowserVideoCell::make(const CGRect& frame) {
    auto cell = std::make_shared<TDXVSPhotoBrowserVideoCell>(frame);
    cell->setup();
    return cell;
}

TDXVSPhotoBrowserVideoCell::TDXVSPhotoBrowserVideoCell(const CGRect& frame)
    : UICollectionViewCell(frame) {}

TDXVSPhotoBrowserVideoCell::~TDXVSPhotoBrowserVideoCell() {
    dropPlayer();
}

void TDXVSPhotoBrowserVideoCell::setup() {
    setBackgroundColor(UIColor::blackColor());
    const CGSize s = mediaScreenSize();
    std::weak_ptr<TDXVSPhotoBrowserVideoCell> weak = sharedAs<TDXVSPhotoBrowserVideoCell>();
    btnPlay_ = std::make_shared<UIButton>(CGRect{(s.width - 80) / 2, (s.height - 80) / 2, 80, 80});
    btnPlay_->setImage(imageWithFileName("ic_chat_video_play"), UIControlStateNormal);
    btnPlay_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto c = weak.lock()) c->playClick();
    });
    addSubview(btnPlay_);
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::Ended) return;
        if (auto c = weak.lock()) c->tap();
    }));
}

void TDXVSPhotoBrowserVideoCell::dropPlayer() {
    if (playerLayer_) playerLayer_->removeFromSuperlayer();
    playerLayer_.reset();
    if (player_) {
        // The end of playback is followed only for the player on show.
        player_->onPlayedToEnd = nullptr;
        player_->pause();
    }
    player_.reset();
}

void TDXVSPhotoBrowserVideoCell::setPhotoModel(const std::shared_ptr<TDXPhotoModel>& model) {
    photoModel_ = model;
    if (!model) return;
    std::weak_ptr<TDXVSPhotoBrowserVideoCell> weak = sharedAs<TDXVSPhotoBrowserVideoCell>();
    TDXPhotoPickerManager::shareManager().getVideoWithAsset(
        model->asset, [weak, model](std::string path) {
            mainQueue()->async([weak, model, path] {
                auto c = weak.lock();
                if (!c || c->photoModel_ != model) return;
                c->dropPlayer();
                c->btnPlay_->removeFromSuperview();
                c->player_ = AVPlayer::playerWithPath(path);
                c->player_->onPlayedToEnd = [weak] {
                    if (auto cell = weak.lock()) cell->reset();
                };
                c->playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(c->player_);
                c->playerLayer_->frame = c->bounds();
                c->layer().addSublayer(c->playerLayer_);
                c->addSubview(c->btnPlay_);
                c->btnPlay_->setHidden(false);
            });
        });
}

void TDXVSPhotoBrowserVideoCell::playClick() {
    if (!player_) return;
    if (player_->isPlaying()) {
        player_->pause();
        btnPlay_->setHidden(false);
        return;
    }
    if (player_->currentTime() >= player_->duration()) player_->seekToZero();
    player_->play();
    btnPlay_->setHidden(true);
    if (hideBlock) hideBlock();
}

void TDXVSPhotoBrowserVideoCell::reset() {
    btnPlay_->setHidden(false);
    if (tapBlock) tapBlock();
}

void TDXVSPhotoBrowserVideoCell::tap() {
    if (player_) player_->pause();
    btnPlay_->setHidden(false);
    if (tapBlock) tapBlock();
}

// ---- screen ----

void TDXVCSPhotoBrowser::viewDidLoad() {
    TDXViewController::viewDidLoad();
    items_.clear();
    if (mArrData)
        for (auto& d : *mArrData)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) items_.push_back(m);
    if (!mArrFilted) mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    setup();
}

std::vector<std::shared_ptr<TDXPhotoModel>> TDXVCSPhotoBrowser::selection() const {
    std::vector<std::shared_ptr<TDXPhotoModel>> out;
    if (mArrFilted)
        for (auto& d : *mArrFilted)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) out.push_back(m);
    return out;
}

std::shared_ptr<TDXPhotoModel> TDXVCSPhotoBrowser::itemAt(int64_t i) const {
    return i >= 0 && size_t(i) < items_.size() ? items_[size_t(i)] : nullptr;
}

void TDXVCSPhotoBrowser::setup() {
    const CGSize s = mediaScreenSize();
    if (auto* nav = navigationController()) nav->navigationBar().translucent = true;
    automaticallyAdjustsScrollViewInsets = false;
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), true,
        [weak] {
            if (auto b = weak.lock()) b->popOrDismiss();
        },
        std::string("返回"), std::string("ic_navi_back"));
    btnRight_ = std::make_shared<UIButton>(CGRect{0, 0, 30, 30});
    btnRight_->setImage(imageWithFileName("ic_navi_check_nor"), UIControlStateNormal);
    btnRight_->setImage(imageWithFileName("ic_navi_check_sel"), UIControlStateSelected);
    btnRight_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto b = weak.lock()) b->selectClick();
    });
    navigationItem().setRightBarButtonItem(UIBarButtonItem::withCustomView(btnRight_));

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::Horizontal;
    layout->itemSize = s;
    layout->minimumLineSpacing = kPageGap;
    layout->sectionInset = UIEdgeInsets{0, kPageGap / 2, 0, kPageGap / 2};
    collectionView_ = std::make_shared<UICollectionView>(
        CGRect{-kPageGap / 2, 0, s.width + kPageGap, s.height}, layout);
    collectionView_->setBackgroundColor(UIColor::blackColor());
    collectionView_->pagingEnabled = true;
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->alwaysBounceHorizontal = true;
    collectionView_->registerCell(TDXVSPhotoBrowserCell::kIdentifier, [s] {
        return TDXVSPhotoBrowserCell::make(CGRect{0, 0, s.width, s.height});
    });
    collectionView_->registerCell(TDXVSPhotoBrowserVideoCell::kIdentifier, [s] {
        return TDXVSPhotoBrowserVideoCell::make(CGRect{0, 0, s.width, s.height});
    });
    collectionView_->dataSource = sharedAs<TDXVCSPhotoBrowser>();
    collectionView_->setDelegate(sharedAs<TDXVCSPhotoBrowser>());
    view()->addSubview(collectionView_);
    setBottomView();

    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset(CGPoint{double(index) * (s.width + kPageGap), 0});
    auto current = itemAt(index);
    btnRight_->setSelected(current && current->selected);
    refreshTitle(index);
    refreshBtnSend();
}

void TDXVCSPhotoBrowser::setBottomView() {
    const CGSize s = mediaScreenSize();
    auto& theme = TDXThemeConfig::sharedInstance();
    bottomView_ = std::make_shared<UIView>(CGRect{0, s.height - 50, s.width, 50});
    bottomView_->setBackgroundColor(colorWithARGBString("#f7f7f7"));
    auto line = std::make_shared<CALayer>();
    line->frame = CGRect{0, 0, s.width, 1};
    line->backgroundColor = colorWithARGBString("#e2e4e5");
    bottomView_->layer().addSublayer(line);

    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    // Wide enough for the radio image and the whole title in the app's font.
    btnRaw_ = std::make_shared<UIButton>(CGRect{6, 15, 66, 20});
    btnRaw_->setImage(imageWithFileName("ic_radio_blue_nor"), UIControlStateNormal);
    btnRaw_->setImage(imageWithFileName("ic_radio_blue_sel"), UIControlStateSelected);
    btnRaw_->setTitle(std::string(" 原图"), UIControlStateNormal);
    btnRaw_->setTitleColor(theme.color_Title(), UIControlStateNormal);
    btnRaw_->setTitleFont(theme.font_Button());
    btnRaw_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto b = weak.lock()) b->btnRawClick();
    });
    bottomView_->addSubview(btnRaw_);

    lblSize_ = std::make_shared<UILabel>(CGRect{btnRaw_->frame().maxX() + 2, 15, 60, 20});
    lblSize_->setFont(theme.font_Button());
    lblSize_->setTextColor(theme.color_Title());
    bottomView_->addSubview(lblSize_);

    btnSend_ = std::make_shared<UIButton>(CGRect{s.width - 80, 12.5, 60, 25});
    customStyle(*btnSend_, "#1a97ea", 3);
    btnSend_->setTitleFont(theme.font_Button());
    btnSend_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto b = weak.lock()) b->sendClick();
    });
    btnSend_->setEnabled(false);
    bottomView_->addSubview(btnSend_);
    view()->addSubview(bottomView_);
}

int64_t TDXVCSPhotoBrowser::numberOfItems(UICollectionView&, int64_t) {
    return int64_t(items_.size());
}

std::shared_ptr<UICollectionViewCell> TDXVCSPhotoBrowser::cellForItem(UICollectionView& cv,
                                                                      NSIndexPath ip) {
    auto item = itemAt(ip.item());
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    auto toggleBars = [weak] {
        if (auto b = weak.lock()) b->hideShowNavBar();
    };
    if (!item || item->type == TDXPhotoModel::kPicture ||
        item->type == TDXPhotoModel::kLivePicture) {
        auto cell = cv.dequeue<TDXVSPhotoBrowserCell>(TDXVSPhotoBrowserCell::kIdentifier, ip);
        if (!cell) return cell;
        cell->setCellImageNil();
        cell->tapBlock = toggleBars;
        lblSize_->setText(std::string());
        cell->setPhotoModel(item);
        hideBtnRaw(false);
        return cell;
    }
    auto cell = cv.dequeue<TDXVSPhotoBrowserVideoCell>(TDXVSPhotoBrowserVideoCell::kIdentifier, ip);
    if (!cell) return cell;
    cell->tapBlock = toggleBars;
    cell->hideBlock = [weak] {
        if (auto b = weak.lock()) b->hideNavBar(true);
    };
    cell->setPhotoModel(item);
    hideBtnRaw(true);
    return cell;
}

void TDXVCSPhotoBrowser::scrollViewDidEndDecelerating(UIScrollView& sv) {
    const double width = sv.bounds().size.width;
    if (width <= 0) return;
    index = int64_t(std::trunc(std::trunc(sv.contentOffset().x) / width));
    refreshTitle(index);
}

void TDXVCSPhotoBrowser::refreshTitle(int64_t i) {
    TDXNavigationItem::setNewTitle(
        navigationItem(), mediaFormat("%ld/%lu", long(i + 1), (unsigned long)items_.size()));
    auto item = itemAt(i);
    btnRaw_->setSelected(item && item->isRaw);
    btnRight_->setSelected(item && item->selected);
    if (item && item->isRaw)
        measure(item);
    else
        lblSize_->setHidden(true);
}

void TDXVCSPhotoBrowser::measure(const std::shared_ptr<TDXPhotoModel>& item) {
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    TDXPhotoPickerManager::shareManager().getAssetLength(
        item, [weak](std::shared_ptr<TDXPhotoModel> m) {
            auto b = weak.lock();
            if (!b || !m || b->hadCleaned()) return;
            b->lblSize_->setText("(" + TDXPhotoPickerManager::getBytesFromDataLength(m->byteLen) +
                                 ")");
            b->lblSize_->setHidden(false);
        });
}

bool TDXVCSPhotoBrowser::withinLimit(const TDXPhotoModel& item) {
    if (item.selected || int64_t(mArrFilted->size()) < maxSelCount) return true;
    const bool picture =
        item.type == TDXPhotoModel::kPicture || item.type == TDXPhotoModel::kLivePicture;
    TDXPhotoPickerManager::shareManager().showInView(
        *view(),
        mediaFormat(picture ? "图片不能超过%ld张" : "视频不能超过%ld个", long(maxSelCount)));
    return false;
}

void TDXVCSPhotoBrowser::addToSelection(const std::shared_ptr<TDXPhotoModel>& item) {
    auto& list = *mArrFilted;
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void TDXVCSPhotoBrowser::selectClick() {
    auto item = itemAt(index);
    if (!item || !withinLimit(*item)) return;
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    TDXPhotoPickerManager::shareManager().isAssetExistinLocal(
        item->asset, [weak, item](bool local) {
            auto b = weak.lock();
            if (!b || b->hadCleaned()) return;
            auto& manager = TDXPhotoPickerManager::shareManager();
            if (!local) {
                manager.showInView(*b->view(), TDXPhotoPickerManager::kNotLocalText);
                return;
            }
            item->selected = !item->selected;
            b->btnRight_->setSelected(item->selected);
            if (item->selected) {
                b->addToSelection(item);
            } else {
                item->isRaw = false;
                b->btnRaw_->setSelected(false);
                auto& list = *b->mArrFilted;
                list.erase(std::remove(list.begin(), list.end(), item), list.end());
            }
            b->refreshBtnSend();
        });
}

void TDXVCSPhotoBrowser::btnRawClick() {
    auto item = itemAt(index);
    if (!item || !withinLimit(*item)) return;
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    TDXPhotoPickerManager::shareManager().isAssetExistinLocal(
        item->asset, [weak, item](bool local) {
            auto b = weak.lock();
            if (!b || b->hadCleaned()) return;
            if (!local) {
                TDXPhotoPickerManager::shareManager().showInView(
                    *b->view(), TDXPhotoPickerManager::kNotLocalText);
                return;
            }
            if (item->isRaw) {
                b->lblSize_->setHidden(true);
            } else {
                item->selected = true;
                b->btnRight_->setSelected(true);
                b->addToSelection(item);
                b->refreshBtnSend();
                b->measure(item);
            }
            item->isRaw = !item->isRaw;
            b->btnRaw_->setSelected(item->isRaw);
        });
}

void TDXVCSPhotoBrowser::refreshBtnSend() {
    const size_t n = mArrFilted ? mArrFilted->size() : 0;
    btnSend_->setEnabled(n > 0);
    btnSend_->setTitle(mediaFormat("发送(%lu)", (unsigned long)n), UIControlStateNormal);
}

void TDXVCSPhotoBrowser::sendClick() {
    auto picked = selection();
    // One send calls the opener once, however often the button is pressed meanwhile.
    if (picked.empty() || sending_) return;
    sending_ = true;
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    auto& manager = TDXPhotoPickerManager::shareManager();
    if (picked.front()->type == TDXPhotoModel::kVideo) {
        manager.getVideoOutputPathWithAsset(picked.front()->asset, TDXThemeConfig::path_TempVideo(),
                                            [weak](std::shared_ptr<TDXDataPhotoInfo> info) {
                                                auto b = weak.lock();
                                                if (!b) return;
                                                if (!info) {
                                                    b->sending_ = false;
                                                    return;
                                                }
                                                b->finishSend({info});
                                            });
        return;
    }
    manager.putImageInFolder(imagePath, picked,
                             [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
                                 auto b = weak.lock();
                                 if (!b) return;
                                 if (infos.empty()) {
                                     b->sending_ = false;  // nothing written: stay open
                                     return;
                                 }
                                 b->finishSend(std::move(infos));
                             });
}

void TDXVCSPhotoBrowser::finishSend(std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
    if (sendBlock) sendBlock(std::move(infos));
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    dismissViewController(true, [weak] {
        if (auto b = weak.lock()) b->cleanSelf();
    });
}

void TDXVCSPhotoBrowser::hideBtnRaw(bool hidden) {
    btnRaw_->setHidden(hidden);
    lblSize_->setHidden(hidden);
}

void TDXVCSPhotoBrowser::hideNavBar(bool hidden) {
    barsHidden_ = hidden;
    UIApplication::sharedApplication().setStatusBarHidden(hidden);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(hidden, true);
    auto bar = bottomView_;
    const double y = mediaScreenSize().height - (hidden ? 0 : 50);
    UIView::animate(0.2, 0, UIViewAnimationOptionCurveEaseOut, [bar, y] {
        auto f = bar->frame();
        f.origin.y = y;
        bar->setFrame(f);
    });
}

void TDXVCSPhotoBrowser::hideShowNavBar() {
    auto* nav = navigationController();
    hideNavBar(!(nav && nav->isNavigationBarHidden()));
}

void TDXVCSPhotoBrowser::popOrDismiss() {
    // The screen below keeps its bars.
    if (barsHidden_) hideNavBar(false);
    auto* nav = navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    std::weak_ptr<TDXVCSPhotoBrowser> weak = sharedAs<TDXVCSPhotoBrowser>();
    dismissViewController(true, [weak] {
        if (auto b = weak.lock()) b->cleanSelf();
    });
}

void TDXVCSPhotoBrowser::cleanSelf() {
    if (hadCleaned()) return;
    if (barsHidden_) UIApplication::sharedApplication().setStatusBarHidden(false);
    if (collectionView_) {
        collectionView_->dataSource.reset();
        collectionView_->setDelegate(nullptr);
        collectionView_->removeFromSuperview();
    }
    collectionView_.reset();
    // The lists belong to the opener: let go of them without emptying them.
    mArrData.reset();
    mArrFilted.reset();
    TDXViewController::cleanSelf();
}
