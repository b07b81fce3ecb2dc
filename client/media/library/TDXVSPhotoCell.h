// One item of the photo library in a grid or strip: its picture, a check button in the top
// right corner, and a bottom bar with the byte size of a full-size picture or a video's mark
// and duration. The cell never changes the selection: a tap on the check button goes to its
// owner, which then tells the cell how to look.
#pragma once

#include <functional>
#include <memory>

#include "client/media/library/TDXPhotoModel.h"
#include "platform/base/notification.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVSPhotoCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kOffsetNotification = "PhotoPickercontentOffsetX";
    static constexpr const char* kIdentifier = "cellIdentifier";
    using SelectBlock = std::function<void(const std::shared_ptr<TDXPhotoModel>&, TDXVSPhotoCell&)>;

    explicit TDXVSPhotoCell(const pf::CGRect& frame);
    ~TDXVSPhotoCell() override;
    // Item side in points: 4 columns on phones, 7 on screens wider than 414 points.
    static double itemWidth();

    void refreshCell(const std::shared_ptr<TDXPhotoModel>& model, bool isFormPicker);
    void setBtnClick(bool selected, const std::shared_ptr<TDXPhotoModel>& model);
    void hideBtn();
    SelectBlock btnSelectBlock;
    void btnClick();
    void floatEffect(double x);
    void layoutSubviews() override;

    const std::shared_ptr<TDXPhotoModel>& photoModel() const { return model_; }
    pf::UIImageView* imgV() const { return imgV_.get(); }
    pf::UIView* bottomView() const { return bottomView_.get(); }
    pf::UILabel* lblBytes() const { return lblBytes_.get(); }
    pf::UILabel* lblDuration() const { return lblDuration_.get(); }
    pf::UIImageView* imgVVideo() const { return imgVVideo_.get(); }
    pf::UIButton* btnSelect() const { return btnSelect_.get(); }

private:
    void setupUI();
    void hideVideoView();
    void hideImageView();

    std::shared_ptr<TDXPhotoModel> model_;
    std::shared_ptr<pf::UIImageView> imgV_, imgVVideo_;
    std::shared_ptr<pf::UIView> bottomView_;
    std::shared_ptr<pf::UILabel> lblBytes_, lblDuration_;
    std::shared_ptr<pf::UIButton> btnSelect_;
    pf::ObserverToken token_ = 0;
};
