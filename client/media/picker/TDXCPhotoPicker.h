// The picker sheet: slides up over its opener with a strip of the newest camera-roll items
// (ticked within a limit, previewed in the album picture browser, or cropped to a mask) and
// three rows: take (or send the ticked items), choose from album, cancel. It reports the row and
// the ticked records, or one picture, to its delegate; it takes no picture itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/media/PhotoListCellModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"

class TDXCPhotoPicker;
class TDXVPhotoPickerCell;

namespace pf {
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXCPhotoPickerDelegate {
public:
    virtual ~TDXCPhotoPickerDelegate() = default;
    // Row 0 take or send, 1 choose from album, 2 cancel, with the ticked records.
    virtual void didSelectMenu(TDXCPhotoPicker& picker, int64_t index,
                               const PhotoList& selectedPhotos) = 0;
    // The cropped picture, or the full-resolution one for crop type 5.
    virtual void didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) {}
};

class TDXVPhotoPickerCellDelegate {
public:
    virtual ~TDXVPhotoPickerCellDelegate() = default;
    virtual void photoPickerCell(TDXVPhotoPickerCell& cell, pf::UIButton& button) = 0;
};

// One strip item: the picture, a round tick mark and a bottom line with the picture's size or
// the film's length, shown while the item is ticked for sending at full size.
class TDXVPhotoPickerCell : public pf::UICollectionViewCell {
public:
    static constexpr int64_t kVideoBadgeTag = 1443;

    explicit TDXVPhotoPickerCell(const pf::CGRect& frame = {});

    std::weak_ptr<TDXVPhotoPickerCellDelegate> delegate;
    const PhotoListCellModelPtr& photo() const { return photo_; }
    void setPhoto(const PhotoListCellModelPtr& photo);
    void refreshStatus(bool notTicked, bool hideButton);
    // Kilobytes: above 1024 "%.1fM", else whole kilobytes "%dKB".
    static std::string getSizeDesc(double kilobytes);
    void buttonClicked();
    // The strip sizes its cells after making them; the parts follow the cell's size.
    void layoutSubviews() override;

    pf::UIButton* btnOpr() const { return btnOpr_.get(); }
    pf::UILabel* labelTime() const { return labelTime_.get(); }
    pf::UIImageView* photoView() const { return photoView_.get(); }
    double photoSize = 0;
    int64_t arrayIndex = 0;

private:
    PhotoListCellModelPtr photo_;
    std::shared_ptr<pf::UIImageView> photoView_;
    std::shared_ptr<pf::UIButton> btnOpr_;
    std::shared_ptr<pf::UILabel> labelTime_;
};

class TDXCPhotoPicker : public TDXViewController,
                        public TDXPhotoListDelegate,
                        public TDXVPhotoPickerCellDelegate,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public pf::UICollectionViewDataSource,
                        public pf::UICollectionViewDelegateFlowLayout,
                        public pf::ImageCropViewControllerDataSource,
                        public pf::ImageCropViewControllerDelegate {
public:
    static constexpr int64_t kStripLimit = 20;
    static constexpr double kItemHeight = 144;

    static std::shared_ptr<TDXCPhotoPicker> photoPicker();

    std::weak_ptr<TDXCPhotoPickerDelegate> delegate;
    std::shared_ptr<pf::ALAssetsLibrary> lib;
    bool isPickImage = true;
    int64_t cropType = 0;
    int64_t maxSelectCount = 1;

    void showInController(const std::shared_ptr<pf::UIViewController>& controller);
    void dismiss();
    void sendImages(const PhotoList& images) override { sendImages(images, 0); }
    void sendImages(const PhotoList& images, int64_t index);
    void refreshBtnSend();
    double totalLength() const;
    void cleanSelf() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const PhotoList& mArrPhotos() const { return photos_; }
    const PhotoList& mArrPhotoSelected() const { return selected_; }
    const std::vector<std::string>& mArrTitles() const { return titles_; }
    pf::UICollectionView* collectionView() const { return strip_.get(); }
    pf::UITableView* tableView() const { return table_.get(); }
    double photosSize() const { return photosSize_; }
    // The cropper on show, if any.
    std::shared_ptr<pf::ImageCropViewController> cropper() const { return cropper_.lock(); }
    // Where ticking a cell whose centre lies at `centerX` scrolls the strip.
    static double centredOffset(double centerX, double totalLength, double screenWidth);

    // Menu.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    // Strip.
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void photoPickerCell(TDXVPhotoPickerCell& cell, pf::UIButton& button) override;
    // Cropper.
    pf::CGRect imageCropViewControllerCustomMaskRect(pf::ImageCropViewController& vc) override;
    std::optional<pf::UIBezierPath> imageCropViewControllerCustomMaskPath(
        pf::ImageCropViewController& vc) override;
    pf::CGRect imageCropViewControllerCustomMovementRect(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCancelCrop(pf::ImageCropViewController& vc) override;
    void imageCropViewControllerDidCropImage(pf::ImageCropViewController& vc,
                                             std::shared_ptr<pf::UIImage> cropped,
                                             const pf::CGRect& cropRect) override;

    // The mask of a crop type on the main screen (empty for types without one).
    static pf::CGRect maskRectForCropType(int64_t cropType);

protected:
    // Runs once the sheet has left its opener's screen.
    void whenGone(std::function<void()> work);

private:
    void runWhenGone();
    std::vector<std::function<void()>> whenGone_;
    bool gone_ = false;
    std::shared_ptr<TDXCPhotoPicker> self() {
        return std::static_pointer_cast<TDXCPhotoPicker>(sharedController());
    }
    void setup();
    void setupData();
    void appendRecord(const pf::ALAssetPtr& asset, bool withImage);
    void stripBecameEmpty();
    double itemWidth(const PhotoListCellModel& record) const;
    void openCropper(const PhotoListCellModel& record);
    void setFirstTitle(size_t count, bool video);
    void finishDismissal();

    std::shared_ptr<pf::UIView> bgView_;
    std::string oprName_;
    std::weak_ptr<pf::UIViewController> controllerEx_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UICollectionView> strip_;
    std::weak_ptr<TDXVPhotoPickerCell> lastCell_;
    std::weak_ptr<pf::ImageCropViewController> cropper_;
    bool isFromSelect_ = false;
    bool ended_ = false;
    PhotoList photos_;
    PhotoList selected_;
    std::vector<std::string> titles_;
    double photosSize_ = 0;
    pf::ALAssetsGroupPtr assetsGroup_;
};
