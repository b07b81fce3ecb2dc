#include "client/media/picker/TDXVCPhotoListDetail.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/browser/TDXVCPhotoBrowser.h"
#include "client/media/picker/TDXVPhotoDetailFooter.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kItemReuse = "TDXVPhotoListDetailItem";
constexpr const char* kFooterReuse = "TDXVPhotoDetailFooterView";

}  // namespace

// ---- cell ----

TDXVPhotoListDetailItem::TDXVPhotoListDetailItem(const pf::CGRect& frame)
    : pf::UICollectionViewCell(frame) {
    thumbImageView_ = std::make_shared<pf::UIImageView>();
    thumbImageView_->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    thumbImageView_->setClipsToBounds(true);
    addSubview(thumbImageView_);
    maskView_ = std::make_shared<pf::UIView>();
    maskView_->setBackgroundColor(pf::UIColor{0, 0, 0, 0.2});
    maskView_->setHidden(true);
    addSubview(maskView_);
    bottomMaskView_ = std::make_shared<pf::UIView>();
    bottomMaskView_->setBackgroundColor(pf::UIColor{0, 0, 0, 0.7});
    bottomMaskView_->setHidden(true);
    addSubview(bottomMaskView_);
    btnSelect_ = std::make_shared<pf::UIButton>();
    btnSelect_->addAction(pf::UIControlEventTouchUpInside, [](pf::UIControl& button) {
        if (auto* cell = dynamic_cast<TDXVPhotoListDetailItem*>(button.superview())) cell->click();
    });
    addSubview(btnSelect_);
    const auto font = TDXThemeConfig::sharedInstance().font_12();
    lblImageSize_ = std::make_shared<pf::UILabel>();
    lblImageSize_->setTextColor(pf::UIColor::whiteColor());
    lblImageSize_->setTextAlignment(pf::NSTextAlignment::Right);
    lblImageSize_->setFont(font);
    lblImageSize_->setHidden(true);
    addSubview(lblImageSize_);
    imgVVideo_ = std::make_shared<pf::UIImageView>(imageWithFileName("ic_chat_video_sign"));
    imgVVideo_->setHidden(true);
    addSubview(imgVVideo_);
    lblDuration_ = std::make_shared<pf::UILabel>();
    lblDuration_->setTextColor(pf::UIColor::whiteColor());
    lblDuration_->setFont(font);
    lblDuration_->setHidden(true);
    addSubview(lblDuration_);
    layoutSubviews();
}

void TDXVPhotoListDetailItem::layoutSubviews() {
    pf::UICollectionViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    thumbImageView_->setFrame({0, 0, w, h});
    maskView_->setFrame({0, 0, w, h});
    bottomMaskView_->setFrame({0, h - 20, w, 20});
    btnSelect_->setFrame({w - w / 3, 0, w / 3, w / 3});
    lblImageSize_->setFrame({w / 2, h - 20, w / 2, 20});
    imgVVideo_->setFrame({5, h - 14, 15, 9});
    lblDuration_->setFrame({1, h - 20, w / 2, 20});
}

std::string TDXVPhotoListDetailItem::getAssetDuration(const pf::ALAsset& asset) {
    if (asset.type() != pf::ALAssetType::Video) return {};
    const int d = int(asset.duration());
    if (d >= 3600) return mediaFormat("%02d:%02d:%02d", d / 3600, d % 3600 / 60, d % 60);
    return mediaFormat("%02d:%02d", d / 60, d % 60);
}

double TDXVPhotoListDetailItem::getAssetSize(const pf::ALAsset& asset) {
    auto rep = asset.defaultRepresentation();
    return rep ? double(rep->size()) / 1048576.0 : 0;
}

void TDXVPhotoListDetailItem::hideSelectBtn(bool hide) {
    btnSelect_->setHidden(hide);
}

void TDXVPhotoListDetailItem::refreshCellWithModel(const PhotoListCellModelPtr& model,
                                                   bool isSelectHead) {
    if (model != model_) {
        model_ = model;
        thumbImageView_->setImage(model && model->asset ? model->asset->thumbnail()
                                                        : (model ? model->image : nullptr));
    }
    const bool chosen = model && model->isSelected;
    const bool video = model && model->isVideo();
    btnSelect_->setImage(imageWithFileName(chosen ? "ic_check_blue_sel" : "ic_check_alpha_nor"),
                         pf::UIControlStateNormal);
    if (chosen) {
        maskView_->setHidden(false);
        if (video) {
            bottomMaskView_->setHidden(false);
            lblDuration_->setHidden(false);
            lblDuration_->setText(getAssetDuration(*model->asset));
        } else {
            bottomMaskView_->setHidden(!model->isOrigin);
            lblDuration_->setHidden(true);
        }
    } else {
        maskView_->setHidden(true);
        bottomMaskView_->setHidden(true);
        lblDuration_->setHidden(true);
        if (model) model->isOrigin = false;
    }
    const bool showSize = chosen && model->isOrigin;
    lblImageSize_->setHidden(!showSize);
    if (showSize) lblImageSize_->setText(TDXVCPhotoListDetail::getSizeDesc(model->size()));
    hideSelectBtn(isSelectHead);
}

void TDXVPhotoListDetailItem::click() {
    if (model_ && !model_->isSelected) {
        auto button = btnSelect_;
        button->setTransform(pf::CGAffineTransform::makeScale(0.1, 0.1));
        pf::UIView::animateSpring(1.0, 0, 0.4, 1.0, pf::UIViewAnimationOptionCurveLinear, [button] {
            button->setTransform(pf::CGAffineTransform::identity());
        });
    }
    if (auto d = delegate.lock()) d->didChangeSelectState(*this, model_);
}

// ---- grid ----

std::string TDXVCPhotoListDetail::getSizeDesc(double bytes) {
    const double k = bytes / 1024;
    if (k > 1024) return mediaFormat("%.1fM", k / 1024);
    return mediaFormat("%dKB", int(k));
}

double TDXVCPhotoListDetail::cellSide(double W) {
    return W > 414 ? (W - 14) / 7 : (W - 6) / 4;
}

pf::CGRect TDXVCPhotoListDetail::maskRectForCropType(int64_t type) {
    const auto s = mediaScreenSize();
    const double W = s.width, H = s.height;
    switch (type) {
        case 1:
            return {4, (H - W + 4) / 2, W - 8, W - 8};
        case 2:
            return {4, (H - 228) / 2, W - 8, 228};
        case 3:
            return {4, (H - (W - 8)) / 2, W - 8, W - 8};
        case 4: {
            const double h = (W - 8) * 334 / 800;
            return {4, (H - h) / 2, W - 8, h};
        }
        default:
            return {};
    }
}

std::shared_ptr<PhotoListCellModel> TDXVCPhotoListDetail::recordAt(int64_t i) const {
    if (!mArrData || i < 0 || i >= int64_t(mArrData->size())) return nullptr;
    return std::dynamic_pointer_cast<PhotoListCellModel>((*mArrData)[size_t(i)]);
}

void TDXVCPhotoListDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    const auto screen = mediaScreenSize();
    const double s = cellSide(screen.width);
    auto weak = std::weak_ptr<TDXVCPhotoListDetail>(self());
    automaticallyAdjustsScrollViewInsets = false;

    auto layout = std::make_shared<pf::UICollectionViewFlowLayout>();
    layout->minimumLineSpacing = 2;
    layout->minimumInteritemSpacing = 2;
    layout->itemSize = {s, s};
    auto frame = view()->frame();
    frame.origin.y = 64;
    frame.size.height -= cropType == 0 ? 114 : 64;
    grid_ = std::make_shared<pf::UICollectionView>(frame, layout);
    grid_->setContentInset({2, 0, 2, 0});
    grid_->setBackgroundColor(pf::UIColor::whiteColor());
    grid_->alwaysBounceVertical = true;
    grid_->registerCell(kItemReuse, [s] {
        return std::make_shared<TDXVPhotoListDetailItem>(pf::CGRect{0, 0, s, s});
    });
    grid_->registerSupplementaryView(pf::UICollectionElementKindSectionFooter, kFooterReuse, [] {
        return std::make_shared<TDXVPhotoDetailFooterView>(
            pf::CGRect{0, 0, mediaScreenSize().width, TDXVPhotoDetailFooterView::kHeight});
    });
    grid_->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(self());
    grid_->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegate>(
        std::static_pointer_cast<pf::UICollectionViewDelegateFlowLayout>(self())));
    view()->addSubview(grid_);

    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto g = weak.lock()) g->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::nullopt);

    if (cropType == 0) {
        auto bar =
            std::make_shared<pf::UIView>(pf::CGRect{0, screen.height - 50, screen.width, 50});
        bar->setBackgroundColor(colorWithARGBString("#f7f7f7"));
        view()->addSubview(bar);
        auto line = std::make_shared<pf::UIView>(pf::CGRect{0, 0, screen.width, 1});
        line->setBackgroundColor(colorWithARGBString("#e2e4e5"));
        bar->addSubview(line);
        auto& theme = TDXThemeConfig::sharedInstance();
        btnPreview_ = std::make_shared<pf::UIButton>(pf::CGRect{6, 15, 50, 20});
        btnPreview_->setTitle(std::string("预览"), pf::UIControlStateNormal);
        btnPreview_->setTitleFont(theme.font_Button());
        btnPreview_->setTitleColor(colorWithARGBString("#515356"), pf::UIControlStateNormal);
        btnPreview_->setTitleColor(colorWithARGBString("#898b8e"), pf::UIControlStateDisabled);
        btnPreview_->setEnabled(false);
        btnPreview_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
            if (auto g = weak.lock()) g->previewClick();
        });
        bar->addSubview(btnPreview_);
        btnSend_ = std::make_shared<pf::UIButton>(pf::CGRect{screen.width - 80, 12.5, 60, 25});
        customStyle(*btnSend_, "#1a97ea", 3);
        btnSend_->setTitleFont(theme.font_Button());
        btnSend_->setTitle(std::string("发送"), pf::UIControlStateNormal);
        btnSend_->setEnabled(false);
        btnSend_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
            if (auto g = weak.lock()) g->sendClick();
        });
        bar->addSubview(btnSend_);
        lblTotalImageSize_ =
            std::make_shared<pf::UILabel>(pf::CGRect{screen.width - 80 - 95, 12.5, 80, 25});
        lblTotalImageSize_->setFont(theme.font_Button());
        lblTotalImageSize_->setTextAlignment(pf::NSTextAlignment::Right);
        lblTotalImageSize_->setTextColor(colorWithARGBString("#89888a"));
        lblTotalImageSize_->setHidden(true);
        bar->addSubview(lblTotalImageSize_);
    }

    // The items.
    mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (modelArray) {
        mArrData = modelArray;
        totalAssets_ = int64_t(mArrData->size());
        grid_->reloadData();
        return;
    }
    mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (group) {
        loadGroup(group);
        return;
    }
    if (!assetLib) assetLib = std::make_shared<pf::ALAssetsLibrary>();
    assetLib->enumerateGroupsWithTypes(
        pf::ALAssetsGroupSavedPhotos,
        [weak](const pf::ALAssetsGroupPtr& g, bool&) {
            auto s = weak.lock();
            if (!g || !s || s->hadCleaned()) return;
            s->group = g;
            s->loadGroup(g);
        },
        // Without access the grid stays empty; its footer counts nothing.
        [](const std::string&) {});
}

void TDXVCPhotoListDetail::loadGroup(const pf::ALAssetsGroupPtr& g) {
    g->setAssetsFilter(isPickImage ? pf::ALAssetsFilter::AllPhotos : pf::ALAssetsFilter::AllVideos);
    totalAssets_ = g->numberOfAssets();
    TDXNavigationItem::setNewTitle(navigationItem(), g->name());
    g->enumerateAssets([this](const pf::ALAssetPtr& asset, int64_t, bool&) {
        if (!asset) return;
        auto r = PhotoListCellModel::withAsset(asset);
        mArrData->push_back(r);
    });
    grid_->reloadData();
    const double s = cellSide(mediaScreenSize().width);
    const int64_t rows =
        int64_t(std::floor(mediaScreenSize().height - 114)) / int64_t(std::floor(s));
    if (totalAssets_ > 4 * rows) scrollToBottomAnimated();
}

void TDXVCPhotoListDetail::scrollToBottomAnimated() {
    if (!grid_) return;
    grid_->layoutIfNeeded();
    const double s = cellSide(mediaScreenSize().width);
    // Never past the end of the content, however the count and the cell side disagree.
    const double y = std::min(double(totalAssets_) * s / 4, grid_->maxContentOffset().y);
    grid_->setContentOffset({grid_->contentOffset().x, std::max(y, grid_->minContentOffset().y)});
}

void TDXVCPhotoListDetail::viewWillAppear(bool animated) {
    pf::UIViewController::viewWillAppear(animated);
    if (grid_) grid_->reloadData();
    rebuildChoice();
}

void TDXVCPhotoListDetail::rebuildChoice() {
    if (!mArrFilted) mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    mArrFilted->clear();
    totalSize_ = 0;
    if (mArrData)
        for (auto& d : *mArrData)
            if (auto r = std::dynamic_pointer_cast<PhotoListCellModel>(d); r && r->isSelected) {
                mArrFilted->push_back(r);
                totalSize_ += r->size();
            }
    updateBtn();
}

void TDXVCPhotoListDetail::updateBtn() {
    if (!btnSend_) return;
    const size_t n = mArrFilted ? mArrFilted->size() : 0;
    btnSend_->setEnabled(n > 0);
    btnPreview_->setEnabled(n > 0);
    btnSend_->setTitle(
        n > 0 ? mediaFormat("发送 (%lu)", static_cast<unsigned long>(n)) : std::string("发送"),
        pf::UIControlStateNormal);
    lblTotalImageSize_->setText("共" + getSizeDesc(totalSize_));
    lblTotalImageSize_->setHidden(true);
}

void TDXVCPhotoListDetail::didChangeSelectState(TDXVPhotoListDetailItem& cell,
                                                const PhotoListCellModelPtr& model) {
    if (!model || !mArrData) return;
    if (!model->isSelected && model->asset && !model->asset->defaultRepresentation()) {
        TDXHUD::showWithText(std::string("图片未从iCloud同步"));
        return;
    }
    if (maxSelect == 1) {
        for (auto& d : *mArrData)
            if (d != model) d->isSelected = false;
        for (auto& c : grid_->visibleCells())
            if (auto* item = dynamic_cast<TDXVPhotoListDetailItem*>(c.get()))
                item->refreshCellWithModel(item->model(), cropType != 0);
        model->isSelected = !model->isSelected;
        cell.refreshCellWithModel(model, cropType != 0);
        mArrFilted->clear();
        if (model->isSelected) {
            mArrFilted->push_back(model);
            totalSize_ = model->size();
            auto asset = model->asset;
            std::weak_ptr<PhotoListCellModel> weakModel = model;
            pf::globalQueue()->async([asset, weakModel] {
                auto rep = asset ? asset->defaultRepresentation() : nullptr;
                auto full = rep ? rep->fullResolutionImage() : nullptr;
                if (!full) return;
                auto jpeg = full->jpegData(1.0);
                auto md5 = TDXDataMedia::getMediaMD5(jpeg);
                pf::mainQueue()->async([weakModel, md5] {
                    if (auto m = weakModel.lock()) m->md5 = md5;
                });
            });
        } else {
            totalSize_ = 0;
        }
        updateBtn();
        return;
    }
    if (int64_t(mArrFilted->size()) >= maxSelect && !model->isSelected) {
        TDXHUD::showWithText(mediaFormat("选择的数量已经超过%ld", long(maxSelect)));
        return;
    }
    model->isSelected = !model->isSelected;
    cell.refreshCellWithModel(model, cropType != 0);
    rebuildChoice();
}

void TDXVCPhotoListDetail::previewClick() {
    if (!mArrFilted || mArrFilted->empty()) return;
    // The browser pages over this copy, fixed while it shows: un-choosing there moves no page.
    auto sorted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(*mArrFilted);
    std::stable_sort(sorted->begin(), sorted->end(), [](const auto& a, const auto& b) {
        auto ra = std::dynamic_pointer_cast<PhotoListCellModel>(a);
        auto rb = std::dynamic_pointer_cast<PhotoListCellModel>(b);
        return ra && rb && ra->index < rb->index;
    });
    mArrFilted = sorted;
    auto browser = std::make_shared<TDXVCPhotoBrowser>();
    browser->isFromPreview = true;
    browser->currentPhotoIndex = 0;
    browser->delegate = std::static_pointer_cast<TDXPhotoListDelegate>(self());
    browser->maxSelect = maxSelect;
    browser->mArrFilted = mArrFilted;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(browser, true);
}

void TDXVCPhotoListDetail::sendClick() {
    if (sent_ || !mArrFilted) return;
    PhotoList chosen;
    for (auto& d : *mArrFilted)
        if (auto r = std::dynamic_pointer_cast<PhotoListCellModel>(d); r && r->isSelected)
            chosen.push_back(r);
    sent_ = true;
    if (auto d = delegate.lock()) d->sendImages(chosen);
    dismissViewController(true);
}

void TDXVCPhotoListDetail::dismissClick() {
    dismissViewController(true);
}

void TDXVCPhotoListDetail::sendImages(const PhotoList& images) {
    // The browser's send ends the pick; it hands over once.
    if (sent_) return;
    sent_ = true;
    if (auto d = delegate.lock()) d->sendImages(images);
}

void TDXVCPhotoListDetail::sendImage(const std::shared_ptr<pf::UIImage>& image) {
    if (auto d = delegate.lock()) d->sendImage(image);
}

void TDXVCPhotoListDetail::finishWithImage(const std::shared_ptr<pf::UIImage>& image) {
    if (sent_) return;
    sent_ = true;
    if (auto d = delegate.lock(); d && image) d->sendImage(image);
    dismissViewController(true);
}

int64_t TDXVCPhotoListDetail::numberOfItems(pf::UICollectionView&, int64_t) {
    return mArrData ? int64_t(mArrData->size()) : 0;
}

std::optional<pf::CGSize> TDXVCPhotoListDetail::sizeForItem(pf::UICollectionView&,
                                                            pf::UICollectionViewLayout&,
                                                            pf::NSIndexPath) {
    const double s = cellSide(mediaScreenSize().width);
    return pf::CGSize{s, s};
}

std::optional<pf::CGSize> TDXVCPhotoListDetail::referenceSizeForFooter(pf::UICollectionView&,
                                                                       pf::UICollectionViewLayout&,
                                                                       int64_t) {
    return pf::CGSize{mediaScreenSize().width, TDXVPhotoDetailFooterView::kHeight};
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCPhotoListDetail::cellForItem(
    pf::UICollectionView& cv, pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVPhotoListDetailItem>(kItemReuse, ip);
    if (!cell) return cell;
    cell->refreshCellWithModel(recordAt(ip.item()), cropType >= 1 && cropType <= 5);
    cell->delegate = std::static_pointer_cast<TDXVPhotoListDetailItemDelegate>(self());
    return cell;
}

std::shared_ptr<pf::UICollectionReusableView> TDXVCPhotoListDetail::viewForSupplementaryElement(
    pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) {
    auto footer = std::dynamic_pointer_cast<TDXVPhotoDetailFooterView>(
        cv.dequeueReusableSupplementaryView(kind, kFooterReuse, ip));
    if (footer)
        footer->lblCount()->setText(
            mediaFormat(isPickImage ? "共有%ld张照片" : "共有%ld个视频", long(totalAssets_)));
    return footer;
}

void TDXVCPhotoListDetail::didSelectItem(pf::UICollectionView&, pf::NSIndexPath ip) {
    auto record = recordAt(ip.item());
    if (!record) return;
    auto* nav = aNavigationController(*this);
    if (cropType == 0) {
        auto browser = std::make_shared<TDXVCPhotoBrowser>();
        browser->maxSelect = maxSelect;
        browser->currentPhotoIndex = ip.item();
        browser->mArrData = mArrData;
        browser->delegate = std::static_pointer_cast<TDXPhotoListDelegate>(self());
        if (nav) nav->pushViewController(browser, true);
        return;
    }
    auto rep = record->asset ? record->asset->defaultRepresentation() : nullptr;
    if (cropType == 5) {
        auto picture = rep ? rep->fullResolutionImage() : nullptr;
        if (!picture) {
            TDXHUD::showWithText(std::string("图片未从iCloud同步"));
            return;
        }
        finishWithImage(picture);
        return;
    }
    // The cropper opens on the picture as it is delivered the first time, at full quality.
    auto picture = rep ? rep->fullScreenImage() : nullptr;
    if (!picture) {
        TDXHUD::showWithText(std::string("图片未从iCloud同步"));
        return;
    }
    const auto mask = maskRectForCropType(cropType);
    const auto p = picture->size();
    double zoom = 1;
    if (p.width > 0 && p.height > 0 && mask.size.height > 0)
        zoom = p.width / p.height >= mask.size.width / mask.size.height
                   ? mask.size.height / p.height
                   : mask.size.width / p.width;
    auto cropper = std::make_shared<pf::ImageCropViewController>(picture);
    cropper->dataSource = std::static_pointer_cast<pf::ImageCropViewControllerDataSource>(self());
    cropper->delegate = std::static_pointer_cast<pf::ImageCropViewControllerDelegate>(self());
    cropper->headCrop = cropType == 1;
    cropper->imageScale = zoom;
    cropper_ = cropper;
    if (nav) nav->pushViewController(cropper, true);
}

pf::CGRect TDXVCPhotoListDetail::imageCropViewControllerCustomMaskRect(
    pf::ImageCropViewController&) {
    return maskRectForCropType(cropType);
}

std::optional<pf::UIBezierPath> TDXVCPhotoListDetail::imageCropViewControllerCustomMaskPath(
    pf::ImageCropViewController&) {
    return mediaCropMaskPath(cropType, maskRectForCropType(cropType));
}

pf::CGRect TDXVCPhotoListDetail::imageCropViewControllerCustomMovementRect(
    pf::ImageCropViewController& vc) {
    return vc.maskRect();
}

void TDXVCPhotoListDetail::imageCropViewControllerDidCancelCrop(pf::ImageCropViewController&) {
    if (auto* nav = aNavigationController(*this)) nav->popViewController(true);
}

void TDXVCPhotoListDetail::imageCropViewControllerDidCropImage(pf::ImageCropViewController&,
                                                               std::shared_ptr<pf::UIImage> cropped,
                                                               const pf::CGRect&) {
    finishWithImage(cropped);
}

void TDXVCPhotoListDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (grid_) {
        grid_->dataSource.reset();
        grid_->setDelegate(nullptr);
    }
    grid_.reset();
    assetLib.reset();
    if (mArrData) mArrData->clear();
    if (modelArray) modelArray->clear();
    if (mArrFilted) mArrFilted->clear();
    modelArray.reset();
    TDXViewController::cleanSelf();
}
