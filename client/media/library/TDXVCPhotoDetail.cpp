#include "client/media/library/TDXVCPhotoDetail.h"

#include <algorithm>
#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXLibraryCrop.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/library/TDXVCSPhotoBrowser.h"
#include "client/media/picker/TDXVPhotoDetailFooter.h"
#include "client/shell/TDXNavigationItem.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

CGSize screen() {
    return UIScreen::mainScreen().bounds().size;
}

}  // namespace

std::vector<std::shared_ptr<TDXPhotoModel>> TDXVCPhotoDetail::models() const {
    std::vector<std::shared_ptr<TDXPhotoModel>> out;
    if (mArrData)
        for (auto& d : *mArrData)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) out.push_back(m);
    return out;
}

std::vector<std::shared_ptr<TDXPhotoModel>> TDXVCPhotoDetail::scope() const {
    std::vector<std::shared_ptr<TDXPhotoModel>> out;
    if (mArrFilted)
        for (auto& d : *mArrFilted)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) out.push_back(m);
    return out;
}

void TDXVCPhotoDetail::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The ticked records, in the order ticked, shared with the preview browser.
    mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    setupData();
    setup();
}

void TDXVCPhotoDetail::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (isDidDisAppare_) {
        refreshBtnSend();
        if (collectionView_) collectionView_->reloadData();
    }
}

void TDXVCPhotoDetail::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    isDidDisAppare_ = false;
}

void TDXVCPhotoDetail::viewDidDisappear(bool animated) {
    TDXViewController::viewDidDisappear(animated);
    isDidDisAppare_ = true;
}

void TDXVCPhotoDetail::showRecords(const std::vector<std::shared_ptr<TDXPhotoModel>>& records) {
    mArrData =
        std::make_shared<std::vector<std::shared_ptr<TDXData>>>(records.begin(), records.end());
    if (collectionView_) {
        collectionView_->reloadData();
        scrollToBottom();
    }
}

void TDXVCPhotoDetail::setupData() {
    auto& manager = TDXPhotoPickerManager::shareManager();
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    auto show = [weak](std::vector<std::shared_ptr<TDXPhotoModel>> records) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->showRecords(records);
    };
    if (album) {
        manager.getAssetsFromResult(album->result, isPickVideo, show);
        return;
    }
    manager.sortAscendingByModificationDate = false;
    manager.getDefalutAlbum(
        isPickVideo, [weak, show, pick = isPickVideo](std::shared_ptr<TDXAlbumModel> a) {
            auto s = weak.lock();
            if (!s || !a) return;
            TDXNavigationItem::setNewTitle(s->navigationItem(), a->name);
            TDXPhotoPickerManager::shareManager().getAssetsFromResult(a->result, pick, show);
        });
}

void TDXVCPhotoDetail::setup() {
    const CGSize s = screen();
    edgesForExtendedLayout = UIRectEdgeNone;
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto p = weak.lock()) p->dismissClick();
        },
        TDXBundle::localizedStringOrEmpty("actCancel", ""), std::string());
    if (album) TDXNavigationItem::setNewTitle(navigationItem(), album->name);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    const double w = TDXVSPhotoCell::itemWidth();
    layout->minimumLineSpacing = 2;
    layout->minimumInteritemSpacing = 2;
    layout->itemSize = CGSize{w, w};
    layout->footerReferenceSize = CGSize{s.width, 20};
    const double h = s.height - 44 - 20 - (cutType == 0 ? 50 : 0);
    collectionView_ = std::make_shared<UICollectionView>(CGRect(0, 0, s.width, h), layout);
    collectionView_->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    collectionView_->setContentInset(UIEdgeInsets{2, 0, 0, 0});
    collectionView_->alwaysBounceVertical = true;
    collectionView_->registerCell(TDXVSPhotoCell::kIdentifier, [w] {
        return std::make_shared<TDXVSPhotoCell>(CGRect(0, 0, w, w));
    });
    collectionView_->registerSupplementaryView(
        UICollectionElementKindSectionFooter, UICollectionElementKindSectionHeader,
        [s] { return std::make_shared<TDXVPhotoDetailFooter>(CGRect(0, 0, s.width, 20)); });
    collectionView_->dataSource = sharedAs<TDXVCPhotoDetail>();
    collectionView_->setDelegate(sharedAs<TDXVCPhotoDetail>());
    view()->addSubview(collectionView_);
    if (cutType == 0) setBottomView();
    scrollToBottom();
}

void TDXVCPhotoDetail::setBottomView() {
    const CGSize s = screen();
    auto& theme = TDXThemeConfig::sharedInstance();
    auto bar = std::make_shared<UIView>(CGRect(0, s.height - 44 - 20 - 50, s.width, 50));
    bar->setBackgroundColor(colorWithARGBString("#f7f7f7"));
    auto line = std::make_shared<UIView>(CGRect(0, 0, s.width, 1));
    line->setBackgroundColor(colorWithARGBString("#e2e4e5"));
    bar->addSubview(line);
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    btnPreview_ = std::make_shared<UIButton>(CGRect(6, 15, 50, 20));
    btnPreview_->setTitle(std::string("预览"), UIControlStateNormal);
    btnPreview_->setTitleFont(theme.font_Button());
    btnPreview_->setTitleColor(colorWithARGBString("#515356"), UIControlStateNormal);
    btnPreview_->setTitleColor(colorWithARGBString("#898b8e"), UIControlStateDisabled);
    btnPreview_->setEnabled(false);
    btnPreview_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto p = weak.lock()) p->previewClick();
    });
    bar->addSubview(btnPreview_);
    btnSend_ = std::make_shared<UIButton>(CGRect(s.width - 80, 12.5, 60, 25));
    btnSend_->setBackgroundColorForState(colorWithARGBString("#1a97ea"), UIControlStateNormal);
    btnSend_->setBackgroundColorForState(colorWithARGBString("#1a97ea", 0.5),
                                         UIControlStateDisabled);
    btnSend_->layer().cornerRadius = 3;
    btnSend_->layer().masksToBounds = true;
    btnSend_->setTitleFont(theme.font_Button());
    btnSend_->setTitleColor(UIColor(1, 1, 1, 1), UIControlStateNormal);
    btnSend_->setTitle(std::string("发送"), UIControlStateNormal);
    btnSend_->setEnabled(false);
    btnSend_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
        if (auto p = weak.lock()) p->sendClick();
    });
    bar->addSubview(btnSend_);
    view()->addSubview(bar);
}

void TDXVCPhotoDetail::refreshBtnSend() {
    if (!btnSend_) return;
    const size_t n = mArrFilted ? mArrFilted->size() : 0;
    if (n > 0) {
        btnSend_->setTitle("发送(" + std::to_string(n) + ")", UIControlStateNormal);
    } else {
        btnSend_->setTitle(std::string("发送"), UIControlStateNormal);
    }
    btnSend_->setEnabled(n > 0);
    btnPreview_->setEnabled(n > 0);
}

void TDXVCPhotoDetail::scrollToBottom() {
    if (!collectionView_ || !mArrData) return;
    collectionView_->layoutIfNeeded();
    const double w = TDXVSPhotoCell::itemWidth();
    const double wanted = double(mArrData->size()) * w / 4;
    // Held to the content: a short album never opens scrolled past its last row.
    const double top = -collectionView_->contentInset().top;
    const double bottom = collectionView_->contentSize().height +
                          collectionView_->contentInset().bottom -
                          collectionView_->bounds().size.height;
    collectionView_->setContentOffset(CGPoint{0, std::clamp(wanted, top, std::max(top, bottom))});
}

int64_t TDXVCPhotoDetail::numberOfItems(UICollectionView&, int64_t) {
    return mArrData ? int64_t(mArrData->size()) : 0;
}

std::shared_ptr<UICollectionViewCell> TDXVCPhotoDetail::cellForItem(UICollectionView& cv,
                                                                    NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVSPhotoCell>(TDXVSPhotoCell::kIdentifier, ip);
    auto all = models();
    if (!cell || size_t(ip.item()) >= all.size()) return cell;
    if (!(cutType == 0 && isAllowMulSel)) cell->hideBtn();
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    cell->btnSelectBlock = [weak](const std::shared_ptr<TDXPhotoModel>& m, TDXVSPhotoCell& c) {
        if (auto s = weak.lock()) s->tick(m, c);
    };
    cell->refreshCell(all[size_t(ip.item())], false);
    return cell;
}

std::shared_ptr<UICollectionReusableView> TDXVCPhotoDetail::viewForSupplementaryElement(
    UICollectionView& cv, const std::string& kind, NSIndexPath ip) {
    if (kind != UICollectionElementKindSectionFooter) return nullptr;
    auto footer = std::dynamic_pointer_cast<TDXVPhotoDetailFooter>(
        cv.dequeueReusableSupplementaryView(kind, UICollectionElementKindSectionHeader, ip));
    if (!footer) return footer;
    const long n = mArrData ? long(mArrData->size()) : 0;
    char text[64];
    std::snprintf(text, sizeof text, isPickVideo ? "共有%ld个视频" : "共有%ld张照片", n);
    footer->lblCount()->setText(text);
    return footer;
}

std::optional<CGSize> TDXVCPhotoDetail::referenceSizeForFooter(UICollectionView&,
                                                               UICollectionViewLayout&, int64_t) {
    return CGSize{screen().width, 20};
}

void TDXVCPhotoDetail::tick(const std::shared_ptr<TDXPhotoModel>& r, TDXVSPhotoCell& cell) {
    if (!r || !mArrFilted) return;
    auto& list = *mArrFilted;
    if (r->selected) {
        r->selected = false;
        r->isRaw = false;
        cell.setBtnClick(false, r);
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
        refreshBtnSend();
        return;
    }
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    std::weak_ptr<TDXVSPhotoCell> weakCell = cell.sharedAs<TDXVSPhotoCell>();
    TDXPhotoPickerManager::shareManager().isAssetExistinLocal(r->asset, [weak, weakCell,
                                                                         r](bool local) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        auto& manager = TDXPhotoPickerManager::shareManager();
        auto& list = *s->mArrFilted;
        auto c = weakCell.lock();
        if (!local) {
            manager.showInView(*s->view(), TDXPhotoPickerManager::kNotLocalText);
        } else if (int64_t(list.size()) < s->maxSelCount) {
            r->selected = true;
            list.push_back(r);
            if (c) c->setBtnClick(true, r);
        } else if (s->maxSelCount != 1) {
            char text[64];
            const bool video =
                r->type != TDXPhotoModel::kPicture && r->type != TDXPhotoModel::kLivePicture;
            std::snprintf(text, sizeof text, video ? "视频不能超过%ld个" : "图片不能超过%ld张",
                          long(s->maxSelCount));
            manager.showInView(*s->view(), text);
        } else {
            auto first = list.empty() ? nullptr : std::dynamic_pointer_cast<TDXPhotoModel>(list[0]);
            if (first) {
                first->selected = false;
                for (auto& vc : s->collectionView_->visibleCells())
                    if (auto pc = std::dynamic_pointer_cast<TDXVSPhotoCell>(vc);
                        pc && pc->photoModel() == first)
                        pc->setBtnClick(false, first);
            }
            list.clear();
            r->selected = true;
            list.push_back(r);
            if (c) c->setBtnClick(true, r);
        }
        s->refreshBtnSend();
    });
}

void TDXVCPhotoDetail::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    cv.deselectItem(ip, true);
    auto all = models();
    if (size_t(ip.item()) >= all.size()) return;
    auto r = all[size_t(ip.item())];
    if (cutType == 0 && !isAllowMulSel) {
        // One pick calls its block once, however often the picture is tapped meanwhile.
        if (sending_) return;
        sending_ = true;
        std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
        TDXPhotoPickerManager::shareManager().putImageInFolder(
            imagePath, {r}, [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
                auto s = weak.lock();
                if (!s) return;
                if (infos.empty()) {
                    s->sending_ = false;  // nothing written: the user may pick again
                    return;
                }
                if (s->sendBlock) s->sendBlock(std::move(infos));
            });
        return;
    }
    if (cutType != 0) {
        // Cropping wins over multiple choice.
        std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
        TDXLibraryCrop::requestPictureToCrop(r->asset, [weak](std::shared_ptr<UIImage> picture) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->crop(picture);
        });
        return;
    }
    openBrowser(mArrData, ip.item());
}

void TDXVCPhotoDetail::crop(const std::shared_ptr<UIImage>& picture) {
    auto* nav = navigationController();
    if (!picture || !nav) return;
    auto handler = std::make_shared<TDXLibraryCropper>();
    handler->cutType = cutType;
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    handler->onCancel = [weak](ImageCropViewController&) {
        auto s = weak.lock();
        auto* n = s ? s->navigationController() : nullptr;
        if (!n) return;
        n->setNavigationBarHidden(false, true);
        n->popViewController(true);
    };
    // The cropper stays on screen until the opener closes the whole stack.
    handler->onCrop = [weak](ImageCropViewController&, std::shared_ptr<UIImage> cropped) {
        auto s = weak.lock();
        if (!s || !s->sendBlock) return;
        if (auto record = TDXLibraryCrop::recordForImage(cropped, s->imagePath))
            s->sendBlock({record});
    };
    // The cropper brings its own cancel and choose buttons.
    nav->setNavigationBarHidden(true, true);
    nav->pushViewController(TDXLibraryCropper::make(picture, handler), true);
}

void TDXVCPhotoDetail::previewClick() {
    if (mArrFilted && !mArrFilted->empty()) openBrowser(mArrFilted, 0);
}

void TDXVCPhotoDetail::openBrowser(const TDXDataList& items, int64_t at) {
    auto browser = std::make_shared<TDXVCSPhotoBrowser>();
    browser->mArrData = items;
    browser->mArrFilted = mArrFilted;
    browser->index = at;
    browser->maxSelCount = maxSelCount;
    browser->imagePath = imagePath;
    browser->sendBlock = sendBlock;
    if (auto nav = navigationController()) nav->pushViewController(browser, true);
}

void TDXVCPhotoDetail::sendClick() {
    if (!sendBlock || !mArrFilted || mArrFilted->empty() || sending_) return;
    sending_ = true;
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    auto& manager = TDXPhotoPickerManager::shareManager();
    auto ticked = scope();
    if (isPickVideo) {
        manager.getVideoOutputPathWithAsset(ticked.front()->asset, TDXThemeConfig::path_TempVideo(),
                                            [weak](std::shared_ptr<TDXDataPhotoInfo> info) {
                                                auto s = weak.lock();
                                                if (!s) return;
                                                s->sending_ = false;
                                                if (!info) return;
                                                if (s->sendBlock) s->sendBlock({info});
                                                s->closeAfterSend();
                                            });
        return;
    }
    manager.putImageInFolder(imagePath, ticked,
                             [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
                                 auto s = weak.lock();
                                 if (!s) return;
                                 s->sending_ = false;
                                 if (infos.empty()) return;
                                 if (s->sendBlock) s->sendBlock(std::move(infos));
                                 s->closeAfterSend();
                             });
}

void TDXVCPhotoDetail::closeAfterSend() {
    std::weak_ptr<TDXVCPhotoDetail> weak = sharedAs<TDXVCPhotoDetail>();
    dismissViewController(true, [weak] {
        if (auto s = weak.lock()) s->cleanSelf();
    });
}

void TDXVCPhotoDetail::dismissClick() {
    if (dismissBlock) dismissBlock();
    closeAfterSend();
}

void TDXVCPhotoDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (collectionView_) {
        collectionView_->dataSource.reset();
        collectionView_->setDelegate(nullptr);
        collectionView_->removeFromSuperview();
    }
    collectionView_.reset();
    TDXViewController::cleanSelf();
}
