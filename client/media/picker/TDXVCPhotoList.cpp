#include "client/media/picker/TDXVCPhotoList.h"

#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/picker/TDXVCPhotoListDetail.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

TDXVPhotoListCell::TDXVPhotoListCell(pf::UITableViewCellStyle style, std::string reuseIdentifier)
    : TDXTableViewCell(style, std::move(reuseIdentifier)) {
    setupUI();
}

void TDXVPhotoListCell::setupUI() {
    const double W = mediaScreenSize().width;
    auto& theme = TDXThemeConfig::sharedInstance();
    thumbImageView_ = std::make_shared<pf::UIImageView>(pf::CGRect{15, 7, 61, 61});
    thumbImageView_->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    thumbImageView_->setClipsToBounds(true);
    addSubview(thumbImageView_);
    lblTitle_ = std::make_shared<pf::UILabel>(pf::CGRect{91, 20, W - 121, 18});
    lblTitle_->setFont(theme.font_Title());
    lblTitle_->setTextColor(theme.color_Title());
    lblTitle_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                   pf::UIViewAutoresizingFlexibleRightMargin);
    addSubview(lblTitle_);
    lblCount_ = std::make_shared<pf::UILabel>(pf::CGRect{91, 43, W - 121, 14});
    lblCount_->setFont(theme.font_Title());
    lblCount_->setTextAlignment(pf::NSTextAlignment::Left);
    lblCount_->setTextColor(theme.color_Title());
    addSubview(lblCount_);
    auto line = std::make_shared<pf::UIView>(pf::CGRect{0, 74.5, W, 0.5});
    line->setBackgroundColor(theme.color_Section());
    addSubview(line);
    selectionStyle = pf::UITableViewCellSelectionStyle::Gray;
}

std::shared_ptr<pf::UINavigationController> TDXVCPhotoList::albumStack(
    std::shared_ptr<pf::ALAssetsLibrary> lib, bool isPickImage, int64_t maxSelect, int64_t cropType,
    const std::shared_ptr<TDXPhotoListDelegate>& delegate) {
    auto list = std::make_shared<TDXVCPhotoList>();
    list->assetLib = lib;
    list->isPickImage = isPickImage;
    list->maxSelect = maxSelect;
    list->cropType = cropType;
    list->delegate = delegate;
    auto grid = std::make_shared<TDXVCPhotoListDetail>();
    grid->assetLib = lib;
    grid->isPickImage = isPickImage;
    grid->maxSelect = maxSelect;
    grid->cropType = cropType;
    grid->delegate = list;
    auto nav = std::make_shared<TDXNavigationController>();
    nav->setViewControllers({list, grid}, false);
    return nav;
}

void TDXVCPhotoList::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("照片"));
    std::weak_ptr<TDXVCPhotoList> weak =
        std::static_pointer_cast<TDXVCPhotoList>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::nullopt);
    // Below the navigation bar, which this platform does not inset lists for.
    auto frame = pf::UIScreen::mainScreen().bounds();
    frame.origin.y = 64;
    frame.size.height -= 64;
    table_ = std::make_shared<pf::UITableView>(frame);
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(weak.lock());
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(weak.lock()));
    view()->addSubview(table_);
    setupAssetData();
}

void TDXVCPhotoList::setupAssetData() {
    groups_.clear();
    if (!assetLib) assetLib = std::make_shared<pf::ALAssetsLibrary>();
    std::weak_ptr<TDXVCPhotoList> weak =
        std::static_pointer_cast<TDXVCPhotoList>(sharedController());
    const bool pictures = isPickImage;
    assetLib->enumerateGroupsWithTypes(
        pf::ALAssetsGroupAll,
        [weak, pictures](const pf::ALAssetsGroupPtr& g, bool&) {
            auto s = weak.lock();
            if (!g || !s || s->hadCleaned()) return;
            g->setAssetsFilter(pictures ? pf::ALAssetsFilter::AllPhotos
                                        : pf::ALAssetsFilter::AllVideos);
            if (g->numberOfAssets() == 0) return;
            s->groups_.push_back(g);
            if (s->table_) s->table_->reloadData();
        },
        // Without access the list stays empty; cancel still closes the stack.
        [](const std::string&) {});
}

void TDXVCPhotoList::dismissClick() {
    dismissViewController(true);
}

void TDXVCPhotoList::sendImages(const PhotoList& images) {
    if (auto d = delegate.lock()) d->sendImages(images);
}

void TDXVCPhotoList::sendImage(const std::shared_ptr<pf::UIImage>& image) {
    if (auto d = delegate.lock()) d->sendImage(image);
}

int64_t TDXVCPhotoList::numberOfRows(pf::UITableView&, int64_t) {
    return int64_t(groups_.size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCPhotoList::cellForRow(pf::UITableView& tv,
                                                                pf::NSIndexPath ip) {
    static const std::string kReuse = "TDXVCAssetsLibraryCell";
    auto cell = tv.dequeue<TDXVPhotoListCell>(kReuse);
    if (!cell)
        cell = std::make_shared<TDXVPhotoListCell>(pf::UITableViewCellStyle::Subtitle, kReuse);
    cell->setAccessoryType(pf::UITableViewCellAccessoryType::DisclosureIndicator);
    if (ip.row < 0 || ip.row >= int64_t(groups_.size())) return cell;
    auto& g = groups_[size_t(ip.row)];
    cell->thumbImageView()->setImage(g->posterImage());
    cell->lblTitle()->setText(g->name());
    cell->lblCount()->setText(mediaFormat("%ld", long(g->numberOfAssets())));
    return cell;
}

void TDXVCPhotoList::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, false);
    if (ip.row < 0 || ip.row >= int64_t(groups_.size())) return;
    auto grid = std::make_shared<TDXVCPhotoListDetail>();
    grid->maxSelect = maxSelect;
    grid->cropType = cropType;
    grid->isPickImage = isPickImage;
    grid->delegate = std::static_pointer_cast<TDXPhotoListDelegate>(
        std::static_pointer_cast<TDXVCPhotoList>(sharedController()));
    grid->group = groups_[size_t(ip.row)];
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(grid, true);
}

void TDXVCPhotoList::cleanSelf() {
    if (hadCleaned()) return;
    if (table_) {
        table_->dataSource.reset();
        table_->setDelegate(nullptr);
    }
    table_.reset();
    assetLib.reset();
    groups_.clear();
    TDXViewController::cleanSelf();
}
