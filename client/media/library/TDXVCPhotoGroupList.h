// The albums of the photo library ("照片"), one row per album with its poster, name and count,
// at the bottom of the picker window's album flow: a row opens the album's grid with the
// picker's settings, and what the grid sends is passed on to the picker.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/media/library/TDXPhotoModel.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVPhotoGroupListCell : public pf::UITableViewCell {
public:
    TDXVPhotoGroupListCell(pf::UITableViewCellStyle style, std::string reuseIdentifier);
    void setModel(const std::shared_ptr<TDXAlbumModel>& model);
    const std::shared_ptr<TDXAlbumModel>& model() const { return model_; }
    pf::UILabel* lblTitle() const { return lblTitle_.get(); }
    pf::UILabel* lblCount() const { return lblCount_.get(); }
    pf::UIImageView* thumbImageView() const { return thumbImageView_.get(); }

private:
    void setupUI();
    std::shared_ptr<TDXAlbumModel> model_;
    std::shared_ptr<pf::UILabel> lblTitle_, lblCount_;
    std::shared_ptr<pf::UIImageView> thumbImageView_;
};

class TDXVCPhotoGroupList : public TDXViewController,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate {
public:
    using SendBlock = std::function<void(std::vector<std::shared_ptr<TDXDataPhotoInfo>>)>;
    static constexpr double kRowHeight = 75;
    static constexpr const char* kIdentifier = "cellIdentifier";

    bool isPickVideo = false;
    uint8_t cutType = 0;
    bool isAllowMulSel = true;
    int64_t maxSelCount = 9;
    std::string imagePath;
    SendBlock sendBlock;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void dismissClick();

    pf::UITableView* tableView() const { return tableView_.get(); }
    std::vector<std::shared_ptr<TDXAlbumModel>> albums() const;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        return kRowHeight;
    }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -50; }

private:
    std::shared_ptr<pf::UITableView> tableView_;
};
