// One album of the photo library as a grid of square cells: multiple choice with a bottom bar
// that previews and sends the ticked items, or a single pick that sends the tapped picture at
// once. What is sent goes to `sendBlock` as copies written into `imagePath`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "client/media/library/TDXVSPhotoCell.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class UIButton;
class UIImage;
}  // namespace pf

class TDXVCPhotoDetail : public TDXViewController,
                         public pf::UICollectionViewDataSource,
                         public pf::UICollectionViewDelegateFlowLayout {
public:
    using SendBlock = std::function<void(std::vector<std::shared_ptr<TDXDataPhotoInfo>>)>;

    std::shared_ptr<TDXAlbumModel> album;  // empty: the library's default album
    bool isPickVideo = false;
    uint8_t cutType = 0;
    int64_t maxSelCount = 9;
    std::string imagePath;
    bool isAllowMulSel = true;
    SendBlock sendBlock;
    std::function<void()> dismissBlock;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setupData() override;
    void setup() override;
    void cleanSelf() override;

    void refreshBtnSend();
    // The first scroll shows the newest items at the end, never past the content.
    void scrollToBottom();
    void previewClick();
    void sendClick();
    void dismissClick();

    pf::UICollectionView* collectionView() const { return collectionView_.get(); }
    pf::UIButton* btnPreview() const { return btnPreview_.get(); }
    pf::UIButton* btnSend() const { return btnSend_.get(); }
    std::vector<std::shared_ptr<TDXPhotoModel>> models() const;
    std::vector<std::shared_ptr<TDXPhotoModel>> scope() const;

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::UICollectionReusableView> viewForSupplementaryElement(
        pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> referenceSizeForFooter(pf::UICollectionView&,
                                                     pf::UICollectionViewLayout&, int64_t) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    // The cell's check button.
    void tick(const std::shared_ptr<TDXPhotoModel>& model, TDXVSPhotoCell& cell);

private:
    void setBottomView();
    // Pushes the cropper over `picture`; a crop is sent as one record.
    void crop(const std::shared_ptr<pf::UIImage>& picture);
    // Pushes the preview over `items` at `at`, sharing the selection.
    void openBrowser(const TDXDataList& items, int64_t at);
    void showRecords(const std::vector<std::shared_ptr<TDXPhotoModel>>& records);
    void closeAfterSend();

    std::shared_ptr<pf::UICollectionView> collectionView_;
    std::shared_ptr<pf::UIButton> btnPreview_, btnSend_;
    bool isDidDisAppare_ = false;
    bool sending_ = false;
};
