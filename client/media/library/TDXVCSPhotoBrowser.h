// The full-screen preview of the picker-window family: pages through library items, zooms a
// picture or plays a video, selects the item on show within a limit, marks pictures to be sent
// at full size (" 原图") and sends the selection as copies (or one exported video) to its opener.
// The opener's item and selection lists are shared, never emptied here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIAnimatedImageView.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class AVPlayer;
class AVPlayerLayer;
class UIButton;
class UILabel;
}  // namespace pf

// A picture page: the picture fitted to the page's width, zooming to 2.5 by pinching or
// double tapping about the tapped point.
class TDXVSPhotoBrowserCell : public pf::UICollectionViewCell, public pf::UIScrollViewDelegate {
public:
    static constexpr const char* kIdentifier = "cellIdentifier";
    static constexpr double kMaxZoom = 2.5;
    static constexpr double kSingleTapDelay = 0.3;

    static std::shared_ptr<TDXVSPhotoBrowserCell> make(const pf::CGRect& frame);
    explicit TDXVSPhotoBrowserCell(const pf::CGRect& frame);

    void setPhotoModel(const std::shared_ptr<TDXPhotoModel>& model);
    const std::shared_ptr<TDXPhotoModel>& photoModel() const { return photoModel_; }
    void setCellImageNil();
    void recoverSubviews();
    void resizeSubviews();
    void doubleTap(pf::CGPoint inImageView);
    void singleTap();
    std::function<void()> tapBlock;

    pf::UIScrollView* scrollView() const { return scrollView_.get(); }
    pf::UIView* imageContainerView() const { return imageContainerView_.get(); }
    pf::UIAnimatedImageView* imageView() const { return imageView_.get(); }

    pf::UIView* viewForZooming(pf::UIScrollView& sv) override;
    void scrollViewDidZoom(pf::UIScrollView& sv) override;

private:
    void setup();
    void showImage(const std::shared_ptr<pf::UIImage>& image);

    std::shared_ptr<TDXPhotoModel> photoModel_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<pf::UIView> imageContainerView_;
    std::shared_ptr<pf::UIAnimatedImageView> imageView_;
    uint64_t generation_ = 0;  // a reused page drops deliveries meant for its last item
    bool doubleTapped_ = false;
};

// A video page: a play button over the video's first picture; playing hides the bars.
class TDXVSPhotoBrowserVideoCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kIdentifier = "cell_reuse";

    static std::shared_ptr<TDXVSPhotoBrowserVideoCell> make(const pf::CGRect& frame);
    explicit TDXVSPhotoBrowserVideoCell(const pf::CGRect& frame);
    ~TDXVSPhotoBrowserVideoCell() override;

    void setPhotoModel(const std::shared_ptr<TDXPhotoModel>& model);
    const std::shared_ptr<TDXPhotoModel>& photoModel() const { return photoModel_; }
    void playClick();
    void reset();
    void tap();
    std::function<void()> tapBlock;   // playback stopped by a tap or its end
    std::function<void()> hideBlock;  // playback started

    const std::shared_ptr<pf::AVPlayer>& player() const { return player_; }
    pf::UIButton* btnPlay() const { return btnPlay_.get(); }
    pf::AVPlayerLayer* playerLayer() const { return playerLayer_.get(); }

private:
    void setup();
    void dropPlayer();

    std::shared_ptr<TDXPhotoModel> photoModel_;
    std::shared_ptr<pf::AVPlayer> player_;
    std::shared_ptr<pf::UIButton> btnPlay_;
    std::shared_ptr<pf::AVPlayerLayer> playerLayer_;
};

class TDXVCSPhotoBrowser : public TDXViewController,
                           public pf::UICollectionViewDataSource,
                           public pf::UICollectionViewDelegateFlowLayout {
public:
    using SendBlock = std::function<void(std::vector<std::shared_ptr<TDXDataPhotoInfo>>)>;
    static constexpr double kPageGap = 40;

    // Set by the opener before the screen loads, with mArrData (the items) and mArrFilted
    // (the selection, in the order selected; the opener's own list).
    int64_t index = 0;
    int64_t maxSelCount = 9;
    std::string imagePath;
    SendBlock sendBlock;

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    bool prefersStatusBarHidden() const override { return barsHidden_; }

    void refreshTitle(int64_t i);
    void selectClick();
    void btnRawClick();
    void refreshBtnSend();
    void sendClick();
    void hideBtnRaw(bool hidden);
    void hideNavBar(bool hidden);
    void hideShowNavBar();
    void popOrDismiss();

    // The items paged, fixed when the screen loads: unselecting while previewing the
    // selection removes the item from the selection but not its page.
    const std::vector<std::shared_ptr<TDXPhotoModel>>& items() const { return items_; }
    std::vector<std::shared_ptr<TDXPhotoModel>> selection() const;
    pf::UICollectionView* collectionView() const { return collectionView_.get(); }
    pf::UIButton* btnRight() const { return btnRight_.get(); }
    pf::UIButton* btnRaw() const { return btnRaw_.get(); }
    pf::UIButton* btnSend() const { return btnSend_.get(); }
    pf::UIView* bottomView() const { return bottomView_.get(); }
    pf::UILabel* lblSize() const { return lblSize_.get(); }

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;

private:
    void setBottomView();
    std::shared_ptr<TDXPhotoModel> itemAt(int64_t i) const;
    // False, with the limit toast, when the item may not be added to a full selection.
    bool withinLimit(const TDXPhotoModel& item);
    void addToSelection(const std::shared_ptr<TDXPhotoModel>& item);
    void measure(const std::shared_ptr<TDXPhotoModel>& item);
    void finishSend(std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos);

    std::vector<std::shared_ptr<TDXPhotoModel>> items_;
    std::shared_ptr<pf::UICollectionView> collectionView_;
    std::shared_ptr<pf::UIButton> btnRight_, btnRaw_, btnSend_;
    std::shared_ptr<pf::UIView> bottomView_;
    std::shared_ptr<pf::UILabel> lblSize_;
    bool barsHidden_ = false;
    bool sending_ = false;
};
