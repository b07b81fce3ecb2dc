// The bottom sheet of the picker window: a strip of the newest library items over three rows
// (take a photo or record a video, choose from the albums, cancel). Items are selected in the
// strip, previewed, sent at once or cropped; every outcome leaves through `sendBlock` (the
// picked copies) or `dismissBlock` (closed without a result).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "client/media/library/TDXVSPhotoCell.h"
#include "client/shell/TDXViewController.h"
#include "platform/media/video/UIImagePickerController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIGestureRecognizer.h"

namespace pf {
class UIActivityIndicatorView;
class UIButton;
}  // namespace pf

class TDXSPhotoPicker : public TDXViewController,
                        public pf::UICollectionViewDataSource,
                        public pf::UICollectionViewDelegateFlowLayout,
                        public pf::UIGestureRecognizerDelegate,
                        public pf::UIImagePickerControllerDelegate {
public:
    using SendBlock = std::function<void(std::vector<std::shared_ptr<TDXDataPhotoInfo>>)>;
    static constexpr int64_t kTagFirstRow = 10;
    static constexpr double kAnimation = 0.3;

    bool isPickVideo = false;
    bool isAllowMulSel = false;
    uint8_t cutType = 0;
    int64_t maxSelCount = 0;           // below 1: 9 pictures or 1 video
    int64_t maxImageShowInPicker = 0;  // below 1: 30
    std::string imagePath;
    // The picked copies; an empty list when a recording could not be handed over.
    SendBlock sendBlock;
    std::function<void()> dismissBlock;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;
    void cleanSelf() override;

    void getData();
    void setUI();
    void showViewWithAnimate();
    void hideViewWithAnimate(std::function<void(bool)> completion);
    void dismissView();
    void refreshFirstBtnTitle();
    void btnClick(int64_t tag);
    void showPermiss();
    // The select button of a strip cell.
    void selectItem(const std::shared_ptr<TDXPhotoModel>& model, TDXVSPhotoCell& cell);

    std::vector<std::shared_ptr<TDXPhotoModel>> items() const;
    std::vector<std::shared_ptr<TDXPhotoModel>> selection() const;
    pf::UIView* bottomView() const { return bottomView_.get(); }
    pf::UICollectionView* collectionView() const { return collectionView_.get(); }
    pf::UIButton* row(int64_t tag) const;
    const std::shared_ptr<pf::UIImagePickerController>& take() const { return take_; }

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    bool shouldReceiveTouch(pf::UIGestureRecognizer& g, const pf::UITouch& touch) override;

    void imagePickerControllerDidFinishPickingMediaWithInfo(
        pf::UIImagePickerController& picker, const pf::UIImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(pf::UIImagePickerController& picker) override;

    // Strip item width for a picture of `pixels`: 140 high, 100 to 240 wide.
    static double itemWidth(pf::CGSize pixels);

private:
    void setupCollectionView();
    void sendSelection();
    void openPreview(int64_t row);
    void openAlbums();
    void openCapture();
    void crop(const std::shared_ptr<pf::UIImage>& picture);
    void sendAfterHiding(std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos);
    std::shared_ptr<pf::UINavigationController> stackWithBar(
        const std::vector<std::shared_ptr<pf::UIViewController>>& screens);

    std::shared_ptr<pf::UIView> bottomView_;
    std::shared_ptr<pf::UICollectionView> collectionView_;
    std::shared_ptr<pf::UIImagePickerController> take_;
    std::shared_ptr<pf::UIActivityIndicatorView> indicator_;
    bool sending_ = false;
};
