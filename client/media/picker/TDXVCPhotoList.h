// The album list ("照片"): the albums holding items of the asked kind, each with its poster, name
// and count; a row opens the album's picture grid, whose results pass through to the delegate.
// Callers present it as the first screen of a modal stack with the camera roll's grid on top.
#pragma once

#include <cstdint>
#include <memory>

#include "client/media/PhotoListCellModel.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIImageView;
class UILabel;
class UINavigationController;
}  // namespace pf

class TDXVPhotoListCell : public TDXTableViewCell {
public:
    TDXVPhotoListCell(pf::UITableViewCellStyle style, std::string reuseIdentifier);
    pf::UILabel* lblTitle() const { return lblTitle_.get(); }
    pf::UILabel* lblCount() const { return lblCount_.get(); }
    pf::UIImageView* thumbImageView() const { return thumbImageView_.get(); }

private:
    void setupUI();
    std::shared_ptr<pf::UILabel> lblTitle_;
    std::shared_ptr<pf::UILabel> lblCount_;
    std::shared_ptr<pf::UIImageView> thumbImageView_;
};

class TDXVCPhotoList : public TDXViewController,
                       public pf::UITableViewDataSource,
                       public pf::UITableViewDelegate,
                       public TDXPhotoListDelegate {
public:
    static constexpr double kRowHeight = 75;

    bool isPickImage = true;
    std::shared_ptr<pf::ALAssetsLibrary> assetLib;
    std::weak_ptr<TDXPhotoListDelegate> delegate;
    int64_t maxSelect = 9;
    int64_t cropType = 0;

    // The stack callers present: this list with the camera roll's grid on top.
    static std::shared_ptr<pf::UINavigationController> albumStack(
        std::shared_ptr<pf::ALAssetsLibrary> lib, bool isPickImage, int64_t maxSelect,
        int64_t cropType, const std::shared_ptr<TDXPhotoListDelegate>& delegate);

    void viewDidLoad() override;
    void cleanSelf() override;
    void dismissClick();
    pf::UITableView* tableView() const { return table_.get(); }
    size_t albumCount() const { return groups_.size(); }

    void sendImages(const PhotoList& images) override;
    void sendImage(const std::shared_ptr<pf::UIImage>& image) override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        return kRowHeight;
    }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    void setupAssetData();
    std::vector<pf::ALAssetsGroupPtr> groups_;
    std::shared_ptr<pf::UITableView> table_;
};
