// The album picture grid: the pictures (or videos) of one album as square thumbnails. With crop
// type 0 the user ticks up to a limit, previews and sends the records; with types 1 to 4 a tap
// crops one picture to the type's mask, with type 5 it hands the picture over whole. A pick ends
// by handing the result to the delegate and closing the whole modal stack.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/media/PhotoListCellModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/UICollectionView.h"

class TDXVPhotoListDetailItem;

namespace pf {
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVPhotoListDetailItemDelegate {
public:
    virtual ~TDXVPhotoListDetailItemDelegate() = default;
    virtual void didChangeSelectState(TDXVPhotoListDetailItem& cell,
                                      const PhotoListCellModelPtr& model) = 0;
};

class TDXVPhotoListDetailItem : public pf::UICollectionViewCell {
public:
    explicit TDXVPhotoListDetailItem(const pf::CGRect& frame);

    std::weak_ptr<TDXVPhotoListDetailItemDelegate> delegate;
    const PhotoListCellModelPtr& model() const { return model_; }
    // `isSelectHead` hides the check button (single-picture picks).
    void refreshCellWithModel(const PhotoListCellModelPtr& model, bool isSelectHead);
    void click();
    void hideSelectBtn(bool hide);
    // "%02d:%02d", or with hours from an hour on; empty for anything but a video.
    static std::string getAssetDuration(const pf::ALAsset& asset);
    static double getAssetSize(const pf::ALAsset& asset);
    void layoutSubviews() override;

    pf::UIButton* btnSelect() const { return btnSelect_.get(); }
    pf::UIView* maskView() const { return maskView_.get(); }
    pf::UILabel* lblDuration() const { return lblDuration_.get(); }
    pf::UILabel* lblImageSize() const { return lblImageSize_.get(); }

private:
    PhotoListCellModelPtr model_;
    std::shared_ptr<pf::UIImageView> thumbImageView_;
    std::shared_ptr<pf::UIView> maskView_;
    std::shared_ptr<pf::UIView> bottomMaskView_;
    std::shared_ptr<pf::UIButton> btnSelect_;
    std::shared_ptr<pf::UILabel> lblImageSize_;
    std::shared_ptr<pf::UIImageView> imgVVideo_;
    std::shared_ptr<pf::UILabel> lblDuration_;
};

class TDXVCPhotoListDetail : public TDXViewController,
                             public pf::UICollectionViewDataSource,
                             public pf::UICollectionViewDelegateFlowLayout,
                             public TDXVPhotoListDetailItemDelegate,
                             public TDXPhotoListDelegate,
                             public pf::ImageCropViewControllerDataSource,
                             public pf::ImageCropViewControllerDelegate {
public:
    bool isPickImage = true;
    pf::ALAssetsGroupPtr group;
    // Ready records shown instead of an album; the grid takes the list over.
    TDXDataList modelArray;
    std::weak_ptr<TDXPhotoListDelegate> delegate;
    std::shared_ptr<pf::ALAssetsLibrary> assetLib;
    int64_t maxSelect = 9;
    int64_t cropType = 0;

    float totalSize() const { return totalSize_; }
    int64_t totalAsstes() const { return totalAssets_; }
    pf::UICollectionView* collectionView() const { return grid_.get(); }
    pf::UIButton* btnPreview() const { return btnPreview_.get(); }
    pf::UIButton* btnSend() const { return btnSend_.get(); }
    std::shared_ptr<pf::ImageCropViewController> cropper() const { return cropper_.lock(); }

    // Bytes: "%.1fM" above 1024 KB, else whole kilobytes "%dKB".
    static std::string getSizeDesc(double bytes);
    // The side of a square cell on a screen this wide: 7 columns above 414 points, else 4.
    static double cellSide(double screenWidth);
    static pf::CGRect maskRectForCropType(int64_t cropType);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void cleanSelf() override;

    void updateBtn();
    void scrollToBottomAnimated();
    void previewClick();
    void sendClick();
    void dismissClick();

    void didChangeSelectState(TDXVPhotoListDetailItem& cell,
                              const PhotoListCellModelPtr& model) override;
    void sendImages(const PhotoList& images) override;
    void sendImage(const std::shared_ptr<pf::UIImage>& image) override;

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::UICollectionReusableView> viewForSupplementaryElement(
        pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> referenceSizeForFooter(pf::UICollectionView& cv,
                                                     pf::UICollectionViewLayout& l,
                                                     int64_t section) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

    pf::CGRect imageCropViewControllerCustomMaskRect(pf::ImageCropViewController& vc) override;
    std::optional<pf::UIBezierPath> imageCropViewControllerCustomMaskPath(
        pf::ImageCropViewController& vc) override;
    pf::CGRect imageCropViewControllerCustomMovementRect(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCancelCrop(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCropImage(pf::ImageCropViewController& vc,
                                             std::shared_ptr<pf::UIImage> cropped,
                                             const pf::CGRect& cropRect) override;

private:
    std::shared_ptr<TDXVCPhotoListDetail> self() {
        return std::static_pointer_cast<TDXVCPhotoListDetail>(sharedController());
    }
    std::shared_ptr<PhotoListCellModel> recordAt(int64_t i) const;
    void loadGroup(const pf::ALAssetsGroupPtr& g);
    void rebuildChoice();
    // Hands one picture over once and closes the stack.
    void finishWithImage(const std::shared_ptr<pf::UIImage>& image);

    std::shared_ptr<pf::UICollectionView> grid_;
    std::shared_ptr<pf::UIButton> btnPreview_;
    std::shared_ptr<pf::UIButton> btnSend_;
    std::shared_ptr<pf::UILabel> lblTotalImageSize_;
    std::weak_ptr<pf::ImageCropViewController> cropper_;
    float totalSize_ = 0;
    int64_t totalAssets_ = 0;
    bool sent_ = false;
};
