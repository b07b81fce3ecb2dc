// The picture editor of a post that already exists: pictures gathered from the library into a
// grid (at most 10), reordered by dragging and removed, then sent with the finish button as
// picture items of that post, one command per picture. A picture goes out once; without its
// post none goes out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/media/PhotoListCellModel.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class ALAssetsLibrary;
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

// One picture of the grid.
class TDXVCCircleEditModel {
public:
    // Where the picture stands on its way out.
    enum class Send { None, Sending, Sent };
    // Made empty on first use.
    std::shared_ptr<PhotoListCellModel> photoModel();
    std::shared_ptr<PhotoListCellModel> photoModel_;
    std::string strDes;
    bool isNewAdd = false;
    Send sendState = Send::None;
};

class TDXVCCircleEditCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kReuse = "TDXVCCircleEditCell";
    explicit TDXVCCircleEditCell(const pf::CGRect& frame);
    void setup();
    std::weak_ptr<pf::UIImageView> imageView;
    std::weak_ptr<pf::UIImageView> imageViewNew;
    std::weak_ptr<pf::UILabel> lblText;
    std::weak_ptr<pf::UIButton> btnDelete;
};

class TDXVCCircleEdit : public TDXViewController,
                        public pf::UICollectionViewDataSource,
                        public pf::UICollectionViewDelegateFlowLayout,
                        public TDXPhotoListDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleEdit";
    static constexpr size_t kMaxPictures = 10;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // Grid geometry: columns and the side of a square.
    static int64_t columns();
    static double side();

    void addPic();
    void sendImages(const PhotoList& images) override;
    void deleteModel(size_t index);
    void updateBtnFrame();
    void publishClick();
    void prepareToSendImage(const std::vector<std::shared_ptr<TDXVCCircleEditModel>>& list);
    TDXCircle getSendMsg();
    // Builds the picture item of one model; null when the model holds no picture.
    TDXCircle pictureItem(TDXVCCircleEditModel& model);
    void sendMsg(const TDXCircle& item, const std::shared_ptr<TDXVCCircleEditModel>& model);

    TDXCircle msgCircle;
    std::vector<std::shared_ptr<TDXVCCircleEditModel>> models;
    std::weak_ptr<pf::UICollectionView> collectionView;
    std::weak_ptr<pf::UIButton> btnAdd;
    bool isEditable = false;
    std::shared_ptr<pf::ALAssetsLibrary> lib;

    // Grid.
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::optional<pf::UIEdgeInsets> insetForSection(pf::UICollectionView& cv,
                                                    pf::UICollectionViewLayout& l,
                                                    int64_t s) override;
    bool canMoveItemAtIndexPath(pf::UICollectionView& cv, pf::NSIndexPath ip) override {
        return true;
    }
    // A drag ended with the item moved: the grid takes the new order and the delete buttons
    // flip.
    bool moveItemAtIndexPath(pf::UICollectionView& cv, pf::NSIndexPath from,
                             pf::NSIndexPath to) override;

    // The empty grid's placeholder.
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::NSAttributedString> buttonTitleForEmptyDataSet(
        pf::UIScrollView& list) override;
    void emptyDataSetDidTapButton(pf::UIScrollView& list, pf::UIButton& button) override;

private:
    std::shared_ptr<TDXVCCircleEdit> me() {
        return std::static_pointer_cast<TDXVCCircleEdit>(sharedController());
    }
    void reload();
};
