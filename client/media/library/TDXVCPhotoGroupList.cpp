#include "client/media/library/TDXVCPhotoGroupList.h"

#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/library/TDXVCPhotoDetail.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

TDXVPhotoGroupListCell::TDXVPhotoGroupListCell(UITableViewCellStyle style,
                                               std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setupUI();
}

void TDXVPhotoGroupListCell::setupUI() {
    const double W = mediaScreenSize().width;
    auto& theme = TDXThemeConfig::sharedInstance();
    thumbImageView_ = std::make_shared<UIImageView>(CGRect{15, 7, 61, 61});
    thumbImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    thumbImageView_->setClipsToBounds(true);
    addSubview(thumbImageView_);
    const double x = thumbImageView_->frame().maxX() + 15;
    lblTitle_ = std::make_shared<UILabel>(CGRect{x, 20, W - x - 30, 18});
    lblTitle_->setFont(theme.font_Title());
    lblTitle_->setTextColor(theme.color_Title());
    lblTitle_->highlightedTextColor = UIColor::whiteColor();
    lblTitle_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                   UIViewAutoresizingFlexibleRightMargin);
    addSubview(lblTitle_);
    const CGRect t = lblTitle_->frame();
    lblCount_ = std::make_shared<UILabel>(CGRect{t.origin.x, t.maxY() + 5, t.size.width, 14});
    lblCount_->setFont(theme.font_Title());
    lblCount_->setTextAlignment(NSTextAlignment::Left);
    lblCount_->setTextColor(theme.color_Title());
    lblCount_->highlightedTextColor = UIColor::whiteColor();
    addSubview(lblCount_);
    auto line = std::make_shared<CALayer>();
    line->frame = CGRect{0, 74.5, W, 0.5};
    line->backgroundColor = theme.color_Section();
    layer().addSublayer(line);
    selectionStyle = UITableViewCellSelectionStyle::Gray;
}

void TDXVPhotoGroupListCell::setModel(const std::shared_ptr<TDXAlbumModel>& model) {
    model_ = model;
    thumbImageView_->setImage(nullptr);
    if (!model) return;
    lblTitle_->setText(model->name);
    lblCount_->setText(mediaFormat("%d", int(model->count)));
    std::weak_ptr<TDXVPhotoGroupListCell> weak = sharedAs<TDXVPhotoGroupListCell>();
    TDXPhotoPickerManager::shareManager().getPostImageWithAlbumModel(
        model, [weak, model](std::shared_ptr<UIImage> poster) {
            // A reused row shows the poster of the album it shows now.
            if (auto c = weak.lock(); c && c->model_ == model) c->thumbImageView_->setImage(poster);
        });
}

void TDXVCPhotoGroupList::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupData();
    setup();
}

void TDXVCPhotoGroupList::setup() {
    const CGSize s = mediaScreenSize();
    edgesForExtendedLayout = UIRectEdgeNone;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("照片"));
    std::weak_ptr<TDXVCPhotoGroupList> weak = sharedAs<TDXVCPhotoGroupList>();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::nullopt);
    tableView_ = std::make_shared<UITableView>(CGRect{0, 0, s.width, s.height - 44 - 20});
    tableView_->separatorStyle = UITableViewCellSeparatorStyle::None;
    tableView_->dataSource = sharedAs<TDXVCPhotoGroupList>();
    tableView_->setDelegate(sharedAs<TDXVCPhotoGroupList>());
    showEmptyView = true;
    attachEmptyDataSet(*tableView_);
    view()->addSubview(tableView_);
    tableView_->reloadData();
}

void TDXVCPhotoGroupList::setupData() {
    std::weak_ptr<TDXVCPhotoGroupList> weak = sharedAs<TDXVCPhotoGroupList>();
    TDXPhotoPickerManager::shareManager().getAllAlbums(
        isPickVideo, [weak](std::vector<std::shared_ptr<TDXAlbumModel>> albums) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(albums.begin(),
                                                                                  albums.end());
            if (s->tableView_) s->tableView_->reloadData();
        });
}

std::vector<std::shared_ptr<TDXAlbumModel>> TDXVCPhotoGroupList::albums() const {
    std::vector<std::shared_ptr<TDXAlbumModel>> out;
    if (mArrData)
        for (auto& d : *mArrData)
            if (auto a = std::dynamic_pointer_cast<TDXAlbumModel>(d)) out.push_back(a);
    return out;
}

int64_t TDXVCPhotoGroupList::numberOfRows(UITableView&, int64_t) {
    return mArrData ? int64_t(mArrData->size()) : 0;
}

std::shared_ptr<UITableViewCell> TDXVCPhotoGroupList::cellForRow(UITableView& tv, NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVPhotoGroupListCell>(kIdentifier);
    if (!cell)
        cell =
            std::make_shared<TDXVPhotoGroupListCell>(UITableViewCellStyle::Subtitle, kIdentifier);
    auto all = albums();
    cell->setModel(ip.row >= 0 && size_t(ip.row) < all.size() ? all[size_t(ip.row)] : nullptr);
    return cell;
}

void TDXVCPhotoGroupList::didSelectRow(UITableView& tv, NSIndexPath ip) {
    tv.deselectRow(ip, false);
    auto all = albums();
    auto grid = std::make_shared<TDXVCPhotoDetail>();
    grid->isPickVideo = isPickVideo;
    grid->maxSelCount = maxSelCount;
    grid->cutType = cutType;
    grid->imagePath = imagePath;
    grid->isAllowMulSel = isAllowMulSel;
    grid->album = ip.row >= 0 && size_t(ip.row) < all.size() ? all[size_t(ip.row)] : nullptr;
    std::weak_ptr<TDXVCPhotoGroupList> weak = sharedAs<TDXVCPhotoGroupList>();
    grid->sendBlock = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto s = weak.lock();
        if (!s) return;
        auto block = s->sendBlock;
        s->dismissViewController(true);
        if (block) block(std::move(infos));
    };
    if (auto* nav = navigationController()) nav->pushViewController(grid, true);
}

std::shared_ptr<NSAttributedString> TDXVCPhotoGroupList::titleForEmptyDataSet(UIScrollView&) {
    auto& theme = TDXThemeConfig::sharedInstance();
    TextAttributes a;
    a.font = fontWithSize_M(theme.fontSize_15());
    a.foregroundColor = theme.color_666666();
    return std::make_shared<NSAttributedString>(
        std::string(isPickVideo ? "您的相册中没有视频！" : "您的相册中没有照片！"), a);
}

std::shared_ptr<UIImage> TDXVCPhotoGroupList::imageForEmptyDataSet(UIScrollView&) {
    return imageWithFileName("ic_error_empty");
}

void TDXVCPhotoGroupList::dismissClick() {
    cleanSelf();
    dismissViewController(true);
}

void TDXVCPhotoGroupList::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->emptyDataSetSource.reset();
        tableView_->emptyDataSetDelegate.reset();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}
