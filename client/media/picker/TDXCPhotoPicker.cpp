#include "client/media/picker/TDXCPhotoPicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/browser/TDXVCPhotoBrowser.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kCellReuse = "cell_reuse";
constexpr int64_t kTitleTag = 10001;

std::string text(const std::string& key) {
    return TDXBundle::localizedStringOrEmpty(key, "");
}

bool bigScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

}  // namespace

// ---- cell ----

TDXVPhotoPickerCell::TDXVPhotoPickerCell(const pf::CGRect& frame)
    : pf::UICollectionViewCell(frame) {
    const auto w = frame.size.width, h = frame.size.height;
    photoView_ = std::make_shared<pf::UIImageView>(pf::CGRect{0, 2, w, std::max(0.0, h - 4)});
    photoView_->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    photoView_->setBackgroundColor(pf::UIColor::clearColor());
    photoView_->setClipsToBounds(true);
    addSubview(photoView_);
    btnOpr_ = std::make_shared<pf::UIButton>(pf::CGRect{97, 2, 22, 22});
    btnOpr_->setBackgroundColor(pf::UIColor::clearColor());
    btnOpr_->layer().cornerRadius = 11;
    btnOpr_->setClipsToBounds(true);
    addSubview(btnOpr_);
    auto& theme = TDXThemeConfig::sharedInstance();
    labelTime_ = std::make_shared<pf::UILabel>(pf::CGRect{0, 116, 118, 22});
    labelTime_->setBackgroundColor(pf::UIColor{0, 0, 0, 0.5});
    labelTime_->setTextAlignment(pf::NSTextAlignment::Right);
    labelTime_->setTextColor(theme.color_Notify());
    labelTime_->setFont(theme.font_Text());
    labelTime_->setHidden(true);
    photoView_->addSubview(labelTime_);
    btnOpr_->addAction(pf::UIControlEventTouchUpInside, [](pf::UIControl& button) {
        if (auto* cell = dynamic_cast<TDXVPhotoPickerCell*>(button.superview()))
            cell->buttonClicked();
    });
    auto badge = std::make_shared<pf::UIImageView>(pf::CGRect{2, (22 - 9) / 2.0, 15, 9});
    badge->setImage(imageWithFileName("ic_chat_video_sign"));
    badge->setTag(kVideoBadgeTag);
    labelTime_->addSubview(badge);
}

void TDXVPhotoPickerCell::setPhoto(const PhotoListCellModelPtr& photo) {
    if (photo == photo_) return;
    photo_ = photo;
    const auto size = bounds().size;
    btnOpr_->setFrame({size.width - 22, 2, 22, 22});
    labelTime_->setFrame({0, 116, size.width, 22});
    btnOpr_->setSelected(photo && photo->isSelected);
    photoView_->setFrame({0, 2, size.width, std::max(0.0, size.height - 4)});
    photoView_->setImage(photo ? photo->image : nullptr);
    auto rep = photo && photo->asset ? photo->asset->defaultRepresentation() : nullptr;
    photoSize = rep ? double(rep->size()) / 1024.0 : 0;
}

void TDXVPhotoPickerCell::layoutSubviews() {
    pf::UICollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    photoView_->setFrame({0, 2, size.width, std::max(0.0, size.height - 4)});
    labelTime_->setFrame({0, 116, size.width, 22});
    auto f = btnOpr_->frame();
    // The strip moves the tick mark of its right-most cell; others sit at the right edge.
    if (f.origin.x + 22 > size.width || f.origin.x < 1) f.origin.x = size.width - 22;
    btnOpr_->setFrame(f);
}

std::string TDXVPhotoPickerCell::getSizeDesc(double kb) {
    if (kb > 1024) return mediaFormat("%.1fM", kb / 1024.0);
    return mediaFormat("%dKB", int(kb));
}

void TDXVPhotoPickerCell::refreshStatus(bool notTicked, bool hideButton) {
    btnOpr_->setHidden(hideButton);
    btnOpr_->setImage(imageWithFileName(notTicked ? "ic_check_alpha_nor" : "ic_check_blue_sel"),
                      pf::UIControlStateNormal);
    auto* badge = labelTime_->viewWithTag(kVideoBadgeTag);
    if (photo_ && photo_->isVideo()) {
        const int seconds = int(photo_->asset->duration());
        labelTime_->setText(mediaFormat("\t%02d:%02d", seconds / 60, seconds % 60));
        if (badge) badge->setHidden(false);
    } else {
        labelTime_->setText(getSizeDesc(photoSize));
        if (badge) badge->setHidden(true);
    }
    labelTime_->setHidden(!(photo_ && photo_->isOrigin && photo_->isSelected));
}

void TDXVPhotoPickerCell::buttonClicked() {
    if (!btnOpr_->isSelected()) {
        auto button = btnOpr_;
        button->setTransform(pf::CGAffineTransform::makeScale(0.1, 0.1));
        pf::UIView::animateSpring(1.0, 0, 0.4, 1.0, pf::UIViewAnimationOptionCurveLinear, [button] {
            button->setTransform(pf::CGAffineTransform::identity());
        });
    }
    if (auto d = delegate.lock()) d->photoPickerCell(*this, *btnOpr_);
}

// ---- sheet ----

std::shared_ptr<TDXCPhotoPicker> TDXCPhotoPicker::photoPicker() {
    return std::make_shared<TDXCPhotoPicker>();
}

pf::CGRect TDXCPhotoPicker::maskRectForCropType(int64_t type) {
    const auto s = mediaScreenSize();
    const double W = s.width, H = s.height;
    switch (type) {
        case 1:
            return {4, (H - W + 4) / 2, W - 8, W - 8};
        case 2:
            return {4, (H - W * 236 / 320) / 2, W - 8, W * 236 / 320};
        case 3:
            return {4, (H - (W - 8)) / 2, W - 8, W - 8};
        case 4: {
            const double m = (W - 8) * 334 / 800;
            return {4, (H - m) / 2, W - 8, m};
        }
        default:
            return {};
    }
}

void TDXCPhotoPicker::showInController(const std::shared_ptr<pf::UIViewController>& controller) {
    controllerEx_ = controller;
    modalPresentationStyle = pf::UIModalPresentationStyle::OverFullScreen;
    (void)view();
    controller->presentViewController(sharedController(), true);
}

void TDXCPhotoPicker::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Opened through the registry, the options come with the screen's parameters.
    if (mDicParam) {
        auto number = [&](const char* key, int64_t fallback) -> int64_t {
            auto it = mDicParam->find(key);
            if (it == mDicParam->end()) return fallback;
            if (auto* v = std::any_cast<int64_t>(&it->second)) return *v;
            if (auto* v = std::any_cast<int>(&it->second)) return *v;
            if (auto* v = std::any_cast<bool>(&it->second)) return *v;
            return fallback;
        };
        isPickImage = number("isPickImage", isPickImage) != 0;
        maxSelectCount = number("maxSelectCount", maxSelectCount);
        cropType = number("cropType", cropType);
    }
    if (!lib) lib = std::make_shared<pf::ALAssetsLibrary>();
    setup();
    setupData();
}

void TDXCPhotoPicker::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (controllerEx_.expired() && presentingViewController())
        controllerEx_ = presentingViewController()->sharedController();
    if (strip_) strip_->reloadData();
    refreshBtnSend();
}

void TDXCPhotoPicker::setup() {
    const auto screen = mediaScreenSize();
    view()->setBackgroundColor(pf::UIColor::clearColor());
    // The dimmed backdrop over the opener; a touch on it closes the sheet unheard.
    bgView_ = std::make_shared<pf::UIView>(view()->bounds());
    view()->addSubview(bgView_);
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    bgView_->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto s = weak.lock(); s && g.state() == pf::UIGestureRecognizerState::Ended)
                s->dismiss();
        }));
    auto bg = bgView_;
    pf::UIView::animate(0.25, [bg] { bg->setBackgroundColor(pf::UIColor{0, 0, 0, 0.5}); });

    const double sheet = bigScreen() ? 309 : 300;
    table_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, screen.height - sheet, screen.width, sheet});
    table_->setBackgroundColor(pf::UIColor::clearColor());
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->scrollEnabled = false;
    table_->pagingEnabled = false;
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self());
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self()));
    view()->addSubview(table_);

    auto layout = std::make_shared<pf::UICollectionViewFlowLayout>();
    layout->scrollDirection = pf::UICollectionViewScrollDirection::Horizontal;
    layout->minimumLineSpacing = 2;
    layout->minimumInteritemSpacing = 5;
    strip_ = std::make_shared<pf::UICollectionView>(pf::CGRect{0, 0, screen.width, 150}, layout);
    strip_->setContentInset({0, 5, 0, 5});
    strip_->registerCell(kCellReuse, [] {
        return std::make_shared<TDXVPhotoPickerCell>(pf::CGRect{0, 0, 118, kItemHeight});
    });
    strip_->setBackgroundColor(pf::UIColor::whiteColor());
    strip_->showsHorizontalScrollIndicator = false;
    strip_->alwaysBounceHorizontal = true;
    strip_->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self());
    strip_->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegate>(
        std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self())));
    table_->setTableHeaderView(strip_);
}

void TDXCPhotoPicker::setupData() {
    photos_.clear();
    selected_.clear();
    oprName_ = text(isPickImage ? "actTakePicture" : "actTakeVideo");
    titles_ = {oprName_, text("actSelectPicture"), text("actCancel")};
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    auto library = lib;
    const bool pictures = isPickImage;
    pf::globalQueue()->async([weak, library, pictures] {
        for (auto& group : library->groupsWithTypes(pf::ALAssetsGroupSavedPhotos)) {
            group->setAssetsFilter(pictures ? pf::ALAssetsFilter::AllPhotos
                                            : pf::ALAssetsFilter::AllVideos);
            if (group->numberOfAssets() == 0) {
                pf::mainQueue()->async([weak] {
                    if (auto s = weak.lock()) s->stripBecameEmpty();
                });
                continue;
            }
            pf::mainQueue()->async([weak, group] {
                if (auto s = weak.lock()) s->assetsGroup_ = group;
            });
            int64_t counter = 0;
            group->enumerateAssets(
                pf::ALEnumerationOptions::Reverse,
                [&](const pf::ALAssetPtr& asset, int64_t, bool& stop) {
                    if (!asset) return;
                    if (weak.expired()) {
                        stop = true;
                        return;
                    }
                    auto r = PhotoListCellModel::withAsset(asset, counter);
                    if (counter < kStripLimit) r->image = asset->aspectRatioThumbnail();
                    ++counter;
                    // Appends happen on the main queue, where the strip reads.
                    pf::mainQueue()->async([weak, r] {
                        auto s = weak.lock();
                        if (!s || s->ended_) return;
                        s->photos_.push_back(r);
                        if (s->photos_.size() <= size_t(kStripLimit) && s->strip_)
                            s->strip_->reloadData();
                    });
                });
        }
    });
}

void TDXCPhotoPicker::stripBecameEmpty() {
    if (!table_) return;
    const auto screen = mediaScreenSize();
    table_->setTableHeaderView(nullptr);
    table_->setFrame(bigScreen() ? pf::CGRect{0, screen.height - 159, screen.width, 309}
                                 : pf::CGRect{0, screen.height - 150, screen.width, 300});
}

double TDXCPhotoPicker::itemWidth(const PhotoListCellModel& record) const {
    if (!record.asset) return kItemHeight;
    const auto& a = record.asset->phAsset();
    if (a.pixelWidth <= 0 || a.pixelHeight <= 0) return kItemHeight;
    return kItemHeight * double(a.pixelWidth) / double(a.pixelHeight);
}

double TDXCPhotoPicker::totalLength() const {
    double total = 0;
    for (size_t i = 0; i < photos_.size() && i < size_t(kStripLimit); ++i)
        total += itemWidth(*photos_[i]);
    return total;
}

double TDXCPhotoPicker::centredOffset(double c, double length, double W) {
    if (W / 2 < c && c < length - W / 2) return c - W / 2;
    if (c <= W / 2) return -5;
    return length - W;
}

// ---- strip ----

int64_t TDXCPhotoPicker::numberOfItems(pf::UICollectionView&, int64_t) {
    return std::min<int64_t>(int64_t(photos_.size()), kStripLimit);
}

std::optional<pf::CGSize> TDXCPhotoPicker::sizeForItem(pf::UICollectionView&,
                                                       pf::UICollectionViewLayout&,
                                                       pf::NSIndexPath ip) {
    if (ip.item() < 0 || ip.item() >= int64_t(photos_.size())) return std::nullopt;
    return pf::CGSize{itemWidth(*photos_[size_t(ip.item())]), kItemHeight};
}

std::shared_ptr<pf::UICollectionViewCell> TDXCPhotoPicker::cellForItem(pf::UICollectionView& cv,
                                                                       pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVPhotoPickerCell>(kCellReuse, ip);
    if (!cell || ip.item() >= int64_t(photos_.size())) return cell;
    cell->arrayIndex = ip.item();
    auto& record = photos_[size_t(ip.item())];
    cell->setPhoto(record);
    cell->refreshStatus(!record->isSelected, cropType != 0);
    cell->delegate = std::static_pointer_cast<TDXVPhotoPickerCellDelegate>(self());
    return cell;
}

void TDXCPhotoPicker::scrollViewDidScroll(pf::UIScrollView& sv) {
    if (&sv != strip_.get()) return;
    // The right-most visible cell keeps its tick mark on screen while it is partly shown.
    std::shared_ptr<TDXVPhotoPickerCell> last;
    int64_t best = -1;
    for (auto& ip : strip_->indexPathsForVisibleItems())
        if (ip.item() > best) {
            best = ip.item();
            last = std::dynamic_pointer_cast<TDXVPhotoPickerCell>(strip_->cellForItem(ip));
        }
    const double W = mediaScreenSize().width;
    if (last) {
        lastCell_ = last;
        auto f = last->btnOpr()->frame();
        const double w = last->frame().size.width;
        f.origin.x =
            std::max(1.0, std::min(sv.contentOffset().x + W - last->frame().origin.x - 22, w - 22));
        last->btnOpr()->setFrame(f);
    } else if (auto cell = lastCell_.lock()) {
        auto f = cell->btnOpr()->frame();
        f.origin.x = cell->frame().size.width - 22;
        cell->btnOpr()->setFrame(f);
    }
}

void TDXCPhotoPicker::setFirstTitle(size_t count, bool video) {
    if (titles_.empty()) return;
    titles_[0] = count > 0 ? mediaFormat(video ? "%s(%d个)" : "%s(%d张)", text("actSend").c_str(),
                                         int(count))
                           : oprName_;
    if (table_) table_->reloadData();
}

void TDXCPhotoPicker::photoPickerCell(TDXVPhotoPickerCell& cell, pf::UIButton& button) {
    if (cell.arrayIndex < 0 || cell.arrayIndex >= int64_t(photos_.size())) return;
    auto record = photos_[size_t(cell.arrayIndex)];
    if (!selected_.empty() && selected_[0]->isVideo() != record->isVideo()) {
        TDXHUD::showWithText(std::string("不能同时选择照片和视频"));
        return;
    }
    if (int64_t(selected_.size()) >= maxSelectCount && !button.isSelected()) {
        if (maxSelectCount == 1) {
            // One at a time: the new item replaces the ticked one.
            for (auto& r : photos_) r->isSelected = false;
            for (auto& c : strip_->visibleCells())
                if (auto* pc = dynamic_cast<TDXVPhotoPickerCell*>(c.get())) {
                    pc->btnOpr()->setSelected(false);
                    pc->refreshStatus(true, cropType != 0);
                }
            selected_.clear();
            photosSize_ = 0;
        } else {
            TDXHUD::showWithText(
                mediaFormat(record->isVideo() ? "视频不能超过%ld个" : "图片不能超过%ld张",
                            long(maxSelectCount)));
            return;
        }
    }
    const bool on = !button.isSelected();
    if (on) {
        // A picture must be on the device to be sent; a failed read ticks nothing.
        auto rep = record->asset ? record->asset->defaultRepresentation() : nullptr;
        auto bytes = rep ? rep->allBytes() : std::nullopt;
        if (!bytes) {
            TDXHUD::showWithText(std::string("图片未从iCloud同步"));
            return;
        }
        record->md5 = TDXDataMedia::getMediaMD5(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    }
    button.setSelected(on);
    record->isSelected = on;
    if (!on) {
        record->isOrigin = false;
        cell.labelTime()->setHidden(true);
    }
    cell.refreshStatus(!on, cropType != 0);
    if (!on) {
        selected_.erase(std::remove(selected_.begin(), selected_.end(), record), selected_.end());
        photosSize_ -= cell.photoSize;
    } else {
        selected_.push_back(record);
        photosSize_ += cell.photoSize;
        const double c = cell.frame().origin.x + cell.frame().size.width / 2;
        strip_->setContentOffset({centredOffset(c, totalLength(), mediaScreenSize().width), 0},
                                 true);
    }
    setFirstTitle(selected_.size(), record->isVideo());
}

void TDXCPhotoPicker::refreshBtnSend() {
    if (isFromSelect_) {
        selected_.clear();
        for (auto& r : photos_)
            if (r->isSelected) selected_.push_back(r);
    } else {
        selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                                       [](const auto& r) { return !r->isSelected; }),
                        selected_.end());
        for (auto& r : photos_)
            if (r->isSelected &&
                std::find(selected_.begin(), selected_.end(), r) == selected_.end())
                selected_.push_back(r);
    }
    size_t n = 0;
    PhotoListCellModelPtr first;
    for (auto& r : photos_)
        if (r->isSelected) {
            if (!first) first = r;
            ++n;
        }
    if (n == 0) oprName_ = text(isPickImage ? "actTakePicture" : "actTakeVideo");
    setFirstTitle(n, first && first->isVideo());
}

void TDXCPhotoPicker::didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) {
    if (ip.item() < 0 || ip.item() >= int64_t(photos_.size())) return;
    auto record = photos_[size_t(ip.item())];
    if (cropType == 0) {
        auto browser = std::make_shared<TDXVCPhotoBrowser>();
        browser->maxSelect = maxSelectCount;
        browser->delegate = std::static_pointer_cast<TDXPhotoListDelegate>(self());
        auto list = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
        if (record->isSelected) {
            for (auto& r : selected_) list->push_back(r);
            browser->currentPhotoIndex =
                std::find(selected_.begin(), selected_.end(), record) - selected_.begin();
            browser->mArrData = list;
            isFromSelect_ = true;
        } else {
            // The browser pages over a copy of the list, so nothing it does moves the pages.
            for (auto& r : photos_) list->push_back(r);
            browser->isFromPreview = true;
            browser->currentPhotoIndex = ip.item();
            browser->mArrFilted = list;
            isFromSelect_ = false;
        }
        presentViewController(TDXNavigationController::withRoot(browser), true);
        return;
    }
    if (cropType == 5) {
        auto rep = record->asset ? record->asset->defaultRepresentation() : nullptr;
        auto picture = rep ? rep->fullResolutionImage() : nullptr;
        if (!picture) {
            TDXHUD::showWithText(std::string("图片未从iCloud同步"));
            return;
        }
        if (auto d = delegate.lock()) d->didPhotoPickerSendImage(picture);
        return;
    }
    openCropper(*record);
}

void TDXCPhotoPicker::openCropper(const PhotoListCellModel& record) {
    auto rep = record.asset ? record.asset->defaultRepresentation() : nullptr;
    auto picture = rep ? rep->fullScreenImage() : nullptr;
    if (!picture) {
        TDXHUD::showWithText(std::string("图片未从iCloud同步"));
        return;
    }
    const double W = mediaScreenSize().width;
    double zw = W - 8, zh = W - 8;
    if (cropType == 2) zh = 228;
    if (cropType == 4) zh = (W - 8) * 334 / 800;
    const auto p = picture->size();
    const double scale = p.width / p.height > zw / zh ? zh / p.height : zw / p.width;
    auto cropper = std::make_shared<pf::ImageCropViewController>(picture);
    cropper->dataSource = std::static_pointer_cast<pf::ImageCropViewControllerDataSource>(self());
    cropper->delegate = std::static_pointer_cast<pf::ImageCropViewControllerDelegate>(self());
    cropper->headCrop = cropType == 1;
    cropper->imageScale = scale;
    cropper_ = cropper;
    auto f = table_->frame();
    f.origin.y += f.size.height;
    table_->setFrame(f);
    auto bg = bgView_;
    pf::UIView::animate(0.25, [bg] { bg->setBackgroundColor(pf::UIColor::clearColor()); });
    presentViewController(cropper, true);
}

pf::CGRect TDXCPhotoPicker::imageCropViewControllerCustomMaskRect(pf::ImageCropViewController&) {
    return maskRectForCropType(cropType);
}

std::optional<pf::UIBezierPath> TDXCPhotoPicker::imageCropViewControllerCustomMaskPath(
    pf::ImageCropViewController&) {
    return mediaCropMaskPath(cropType, maskRectForCropType(cropType));
}

pf::CGRect TDXCPhotoPicker::imageCropViewControllerCustomMovementRect(
    pf::ImageCropViewController& vc) {
    return vc.maskRect().size.width > 0 ? vc.maskRect() : maskRectForCropType(cropType);
}

void TDXCPhotoPicker::imageCropViewControllerDidCancelCrop(pf::ImageCropViewController& vc) {
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    vc.dismissViewController(true, [weak] {
        if (auto s = weak.lock()) s->dismiss();
    });
}

void TDXCPhotoPicker::imageCropViewControllerDidCropImage(pf::ImageCropViewController& vc,
                                                          std::shared_ptr<pf::UIImage> cropped,
                                                          const pf::CGRect&) {
    if (auto d = delegate.lock(); d && cropped) d->didPhotoPickerSendImage(cropped);
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    vc.dismissViewController(true, [weak] {
        if (auto s = weak.lock()) s->dismiss();
    });
}

// ---- menu ----

int64_t TDXCPhotoPicker::numberOfRows(pf::UITableView&, int64_t) {
    return int64_t(titles_.size());
}

pf::CGFloat TDXCPhotoPicker::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return bigScreen() ? 53 : 50;
}

std::shared_ptr<pf::UITableViewCell> TDXCPhotoPicker::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    const double W = mediaScreenSize().width, h = heightForRow(tv, ip);
    auto& theme = TDXThemeConfig::sharedInstance();
    auto cell =
        std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default, "no_reuse");
    cell->layer().addSublayer(lineWithFrame({0, 0, W, 0.5}));
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, W, h});
    label->setTag(kTitleTag);
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTextColor(theme.color_Title());
    label->setFont(theme.font_Title());
    label->setText(ip.row < int64_t(titles_.size()) ? titles_[size_t(ip.row)] : std::string());
    cell->addSubview(label);
    cell->setBackgroundColor(pf::UIColor::whiteColor());
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::Gray;
    return cell;
}

void TDXCPhotoPicker::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const PhotoList chosen = selected_;
    if (ip.row == 2) dismiss();
    sendImages(chosen, ip.row);
}

// ---- ending ----

void TDXCPhotoPicker::dismiss() {
    if (ended_ && !table_) return;
    auto table = table_;
    auto bg = bgView_;
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    pf::UIView::animate(
        0.25,
        [table, bg] {
            if (table) {
                auto f = table->frame();
                f.origin.y += f.size.height;
                table->setFrame(f);
            }
            if (bg) bg->setBackgroundColor(pf::UIColor::clearColor());
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->finishDismissal();
        });
}

void TDXCPhotoPicker::whenGone(std::function<void()> work) {
    if (gone_) {
        work();
        return;
    }
    whenGone_.push_back(std::move(work));
}

void TDXCPhotoPicker::runWhenGone() {
    gone_ = true;
    auto work = std::move(whenGone_);
    whenGone_.clear();
    for (auto& w : work) w();
}

void TDXCPhotoPicker::finishDismissal() {
    std::weak_ptr<TDXCPhotoPicker> weak = self();
    auto done = [weak] {
        if (auto s = weak.lock()) {
            s->runWhenGone();
            s->cleanSelf();
        }
    };
    if (presentingViewController())
        presentingViewController()->dismissViewController(false, done);
    else
        done();
}

void TDXCPhotoPicker::sendImages(const PhotoList& images, int64_t index) {
    // One pick reports once, whichever way it ends first.
    if (ended_) return;
    ended_ = true;
    const PhotoList copy = images;
    if (index != 2) {
        std::weak_ptr<TDXCPhotoPicker> weak = self();
        if (auto* presenter = presentingViewController())
            presenter->dismissViewController(false, [weak] {
                if (auto s = weak.lock()) {
                    s->runWhenGone();
                    s->cleanSelf();
                }
            });
    }
    if (auto d = delegate.lock()) d->didSelectMenu(*this, index, copy);
    selected_.clear();
    photos_.clear();
}

void TDXCPhotoPicker::cleanSelf() {
    if (hadCleaned()) return;
    if (bgView_) bgView_->removeFromSuperview();
    bgView_.reset();
    titles_.clear();
    photos_.clear();
    selected_.clear();
    if (strip_) {
        strip_->dataSource.reset();
        strip_->setDelegate(nullptr);
        strip_->removeFromSuperview();
    }
    if (table_) {
        table_->dataSource.reset();
        table_->setDelegate(nullptr);
        table_->removeFromSuperview();
    }
    strip_.reset();
    table_.reset();
    assetsGroup_.reset();
    controllerEx_.reset();
    lastCell_.reset();
    TDXViewController::cleanSelf();
}
