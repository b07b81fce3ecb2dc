#include "client/media/window/TDXSPhotoPicker.h"

#include <algorithm>
#include <cstdio>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/library/TDXLibraryCrop.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/media/library/TDXVCPhotoDetail.h"
#include "client/media/library/TDXVCPhotoGroupList.h"
#include "client/media/library/TDXVCSPhotoBrowser.h"
#include "client/media/video/TDXVCTakeVideo.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"

using namespace pf;

namespace {

// The system's address of the app's own settings page.
constexpr const char* kOpenSettingsURL = "app-settings:";

bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\n") == std::string::npos;
}

std::string rowTitle(int64_t index, bool video) {
    switch (index) {
        case 0:
            return video ? "拍摄" : "拍照";
        case 1:
            return "从相册选取";
        default:
            return "取消";
    }
}

}  // namespace

double TDXSPhotoPicker::itemWidth(CGSize pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return 140;
    const double ratio = pixels.width / pixels.height;
    if (ratio > 2) return 240;
    if (ratio < 0.5) return 100;
    return 140 * ratio;
}

std::vector<std::shared_ptr<TDXPhotoModel>> TDXSPhotoPicker::items() const {
    std::vector<std::shared_ptr<TDXPhotoModel>> out;
    if (mArrData)
        for (auto& d : *mArrData)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) out.push_back(m);
    return out;
}

std::vector<std::shared_ptr<TDXPhotoModel>> TDXSPhotoPicker::selection() const {
    std::vector<std::shared_ptr<TDXPhotoModel>> out;
    if (mArrFilted)
        for (auto& d : *mArrFilted)
            if (auto m = std::dynamic_pointer_cast<TDXPhotoModel>(d)) out.push_back(m);
    return out;
}

UIButton* TDXSPhotoPicker::row(int64_t tag) const {
    return bottomView_ ? dynamic_cast<UIButton*>(bottomView_->viewWithTag(tag)) : nullptr;
}

void TDXSPhotoPicker::viewDidLoad() {
    TDXViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    setupData();
    setUI();
}

void TDXSPhotoPicker::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (collectionView_) collectionView_->reloadData();
    refreshFirstBtnTitle();
}

void TDXSPhotoPicker::setupData() {
    if (maxSelCount < 1) maxSelCount = isPickVideo ? 1 : 9;
    if (maxImageShowInPicker < 1) maxImageShowInPicker = 30;
    if (isPickVideo && blank(imagePath)) imagePath = TDXThemeConfig::path_TempVideo();
    // The selection, in the order selected, shared with the preview.
    mArrFilted = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    auto& library = TDXPhotoPickerManager::shareManager().library();
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    switch (library.authorizationStatus()) {
        case PHAuthorizationStatus::NotDetermined:
            library.requestAuthorization([weak](PHAuthorizationStatus status) {
                auto s = weak.lock();
                if (s && !s->hadCleaned() && status == PHAuthorizationStatus::Authorized)
                    s->getData();
            });
            break;
        case PHAuthorizationStatus::Denied:
            TDXAlertView::alertWithTitle(std::string("无法访问相册，是否前往打开相册访问权限？"),
                                         std::vector<std::string>{"否", "是"},
                                         [weak](int64_t index, bool) {
                                             TDXAlertView::dismiss();
                                             if (auto s = weak.lock(); s && index == 1)
                                                 s->showPermiss();
                                         });
            break;
        case PHAuthorizationStatus::Authorized:
            getData();
            break;
        case PHAuthorizationStatus::Restricted:
            break;
    }
}

void TDXSPhotoPicker::showPermiss() {
    UIApplication::sharedApplication().openURL(kOpenSettingsURL);
}

void TDXSPhotoPicker::getData() {
    auto& manager = TDXPhotoPickerManager::shareManager();
    manager.sortAscendingByModificationDate = true;
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    const bool video = isPickVideo;
    manager.getDefalutAlbum(video, [weak, video](std::shared_ptr<TDXAlbumModel> album) {
        if (!album) return;
        TDXPhotoPickerManager::shareManager().getAssetsFromResult(
            album->result, video, [weak](std::vector<std::shared_ptr<TDXPhotoModel>> models) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                s->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
                    models.begin(), models.end());
                if (s->collectionView_) s->collectionView_->reloadData();
                if (s->isViewLoaded()) s->setUI();
                // One nudge of the strip tells its cells where its right edge is.
                UIHelper::delayDoingWithAsyc(0.1, nullptr, [weak](std::shared_ptr<void>) {
                    auto p = weak.lock();
                    if (!p || !p->collectionView_) return;
                    auto at = p->collectionView_->contentOffset();
                    p->collectionView_->setContentOffset(CGPoint{at.x + 1, at.y}, false);
                });
            });
    });
}

void TDXSPhotoPicker::setUI() {
    const CGSize s = mediaScreenSize();
    const bool has = mArrData && !mArrData->empty();
    if (bottomView_) {
        if (!has) return;
        auto f = bottomView_->frame();
        bottomView_->setFrame(CGRect{f.origin.x, s.height - 300, f.size.width, 300});
        for (int64_t i = 0; i < 3; ++i)
            if (auto* b = row(kTagFirstRow + i)) {
                auto r = b->frame();
                r.origin.y = 150 + 50 * double(i);
                b->setFrame(r);
            }
        return;
    }
    auto& theme = TDXThemeConfig::sharedInstance();
    const double h = has ? 300 : 150;
    bottomView_ = std::make_shared<UIView>(CGRect{0, s.height, s.width, h});
    bottomView_->setBackgroundColor(UIColor::whiteColor());
    bottomView_->setHidden(true);
    view()->addSubview(bottomView_);
    setupCollectionView();
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    for (int64_t i = 0; i < 3; ++i) {
        auto b =
            std::make_shared<UIButton>(CGRect{0, (has ? 150 : 0) + 50 * double(i), s.width, 50});
        b->setTag(kTagFirstRow + i);
        customStyleWithColor(*b, theme.color_ffffff(), 0);
        b->setTitleColor(theme.color_Title(), UIControlStateNormal);
        b->setTitle(rowTitle(i, isPickVideo), UIControlStateNormal);
        auto line = std::make_shared<CALayer>();
        line->frame = CGRect{0, 0, s.width, 0.5};
        line->backgroundColor = theme.color_Separate();
        b->layer().addSublayer(line);
        b->addAction(UIControlEventTouchUpInside, [weak, tag = kTagFirstRow + i](UIControl&) {
            if (auto p = weak.lock()) p->btnClick(tag);
        });
        bottomView_->addSubview(b);
    }
    showViewWithAnimate();
    take_ = std::make_shared<UIImagePickerController>();
    take_->delegate = sharedAs<TDXSPhotoPicker>();
    auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (g.state() != UIGestureRecognizerState::Ended) return;
        if (auto p = weak.lock()) p->dismissView();
    });
    tap->delegate = sharedAs<TDXSPhotoPicker>();
    view()->addGestureRecognizer(tap);
}

void TDXSPhotoPicker::setupCollectionView() {
    const CGSize s = mediaScreenSize();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->scrollDirection = UICollectionViewScrollDirection::Horizontal;
    layout->minimumLineSpacing = 5;
    layout->minimumInteritemSpacing = 5;
    collectionView_ = std::make_shared<UICollectionView>(CGRect{0, 0, s.width, 150}, layout);
    collectionView_->setUserInteractionEnabled(true);
    collectionView_->setContentInset(UIEdgeInsets{0, 5, 0, 5});
    collectionView_->registerCell(TDXVSPhotoCell::kIdentifier, [] {
        return std::make_shared<TDXVSPhotoCell>(CGRect{0, 0, 140, 140});
    });
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->alwaysBounceHorizontal = true;
    collectionView_->dataSource = sharedAs<TDXSPhotoPicker>();
    collectionView_->setDelegate(sharedAs<TDXSPhotoPicker>());
    bottomView_->addSubview(collectionView_);
}

void TDXSPhotoPicker::showViewWithAnimate() {
    if (!bottomView_) return;
    const double H = mediaScreenSize().height;
    bottomView_->setHidden(false);
    view()->setBackgroundColor(UIColor::clearColor());
    auto sheet = bottomView_;
    auto self = view();
    UIView::animate(kAnimation, 0, 0, [sheet, self, H] {
        auto f = sheet->frame();
        f.origin.y = H - f.size.height;
        sheet->setFrame(f);
        self->setBackgroundColor(UIColor(0, 0, 0, 0.5));
    });
}

void TDXSPhotoPicker::hideViewWithAnimate(std::function<void(bool)> completion) {
    if (!bottomView_) {
        if (completion) completion(true);
        return;
    }
    const double H = mediaScreenSize().height;
    auto sheet = bottomView_;
    auto self = view();
    UIView::animate(
        kAnimation, 0, 0,
        [sheet, self, H] {
            auto f = sheet->frame();
            f.origin.y = H;
            sheet->setFrame(f);
            self->setBackgroundColor(UIColor::clearColor());
        },
        [sheet, completion](bool) {
            sheet->setHidden(true);
            if (completion) completion(true);
        });
}

void TDXSPhotoPicker::dismissView() {
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    hideViewWithAnimate([weak](bool finished) {
        auto s = weak.lock();
        if (s && finished && s->dismissBlock) s->dismissBlock();
    });
}

void TDXSPhotoPicker::sendAfterHiding(std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    hideViewWithAnimate([weak, infos](bool) {
        if (auto s = weak.lock(); s && s->sendBlock) s->sendBlock(infos);
    });
}

void TDXSPhotoPicker::refreshFirstBtnTitle() {
    auto* first = row(kTagFirstRow);
    if (!first || sending_) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto picked = selection();
    if (picked.empty()) {
        first->setTitle(rowTitle(0, isPickVideo), UIControlStateNormal);
        first->setTitleColor(theme.color_Title(), UIControlStateNormal);
        return;
    }
    const bool picture = picked.front()->type == TDXPhotoModel::kPicture ||
                         picked.front()->type == TDXPhotoModel::kLivePicture;
    first->setTitle(
        mediaFormat(picture ? "发送(%lu)张" : "发送(%lu)个", (unsigned long)picked.size()),
        UIControlStateNormal);
    first->setTitleColor(theme.color_16a8ef(), UIControlStateNormal);
}

int64_t TDXSPhotoPicker::numberOfItems(UICollectionView&, int64_t) {
    return mArrData ? std::min<int64_t>(int64_t(mArrData->size()), maxImageShowInPicker) : 0;
}

std::shared_ptr<UICollectionViewCell> TDXSPhotoPicker::cellForItem(UICollectionView& cv,
                                                                   NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVSPhotoCell>(TDXVSPhotoCell::kIdentifier, ip);
    auto all = items();
    if (!cell || ip.item() < 0 || size_t(ip.item()) >= all.size()) return cell;
    if (!(cutType == 0 && isAllowMulSel)) cell->hideBtn();
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    cell->btnSelectBlock = [weak](const std::shared_ptr<TDXPhotoModel>& m, TDXVSPhotoCell& c) {
        if (auto s = weak.lock()) s->selectItem(m, c);
    };
    cell->refreshCell(all[size_t(ip.item())], true);
    return cell;
}

std::optional<CGSize> TDXSPhotoPicker::sizeForItem(UICollectionView&, UICollectionViewLayout&,
                                                   NSIndexPath ip) {
    auto all = items();
    if (ip.item() < 0 || size_t(ip.item()) >= all.size()) return CGSize{140, 140};
    return CGSize{itemWidth(all[size_t(ip.item())]->size), 140};
}

void TDXSPhotoPicker::scrollViewDidScroll(UIScrollView& sv) {
    postNotification(TDXVSPhotoCell::kOffsetNotification,
                     float(sv.contentOffset().x + mediaScreenSize().width));
}

bool TDXSPhotoPicker::shouldReceiveTouch(UIGestureRecognizer&, const UITouch& touch) {
    // Only the dimmed area closes the sheet.
    return touch.view.lock().get() == view().get();
}

void TDXSPhotoPicker::selectItem(const std::shared_ptr<TDXPhotoModel>& m, TDXVSPhotoCell& cell) {
    if (!m || !mArrFilted) return;
    auto& list = *mArrFilted;
    if (m->selected) {
        m->selected = false;
        m->isRaw = false;
        cell.setBtnClick(false, m);
        list.erase(std::remove(list.begin(), list.end(), m), list.end());
        refreshFirstBtnTitle();
        return;
    }
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    std::weak_ptr<TDXVSPhotoCell> weakCell = cell.sharedAs<TDXVSPhotoCell>();
    TDXPhotoPickerManager::shareManager().isAssetExistinLocal(
        m->asset, [weak, weakCell, m](bool local) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            auto& manager = TDXPhotoPickerManager::shareManager();
            auto& list = *s->mArrFilted;
            auto c = weakCell.lock();
            const bool full = int64_t(list.size()) >= s->maxSelCount;
            if (!local) {
                manager.showInView(*s->view(), TDXPhotoPickerManager::kNotLocalText);
            } else if (full && s->maxSelCount != 1) {
                const bool picture =
                    m->type == TDXPhotoModel::kPicture || m->type == TDXPhotoModel::kLivePicture;
                manager.showInView(*s->view(),
                                   mediaFormat(picture ? "图片不能超过%ld张" : "视频不能超过%ld个",
                                               long(s->maxSelCount)));
            } else if (full) {
                // A maximum of one moves the selection to the tapped item.
                auto all = s->items();
                for (auto& d : list) {
                    auto old = std::dynamic_pointer_cast<TDXPhotoModel>(d);
                    if (!old) continue;
                    old->selected = false;
                    auto it = std::find(all.begin(), all.end(), old);
                    if (it == all.end()) continue;
                    auto oc = s->collectionView_->cellForItem(
                        NSIndexPath::forItem(int64_t(it - all.begin()), 0));
                    if (auto pc = std::dynamic_pointer_cast<TDXVSPhotoCell>(oc))
                        pc->setBtnClick(false, old);
                }
                list.clear();
                m->selected = true;
                list.push_back(m);
                if (c) c->setBtnClick(true, m);
            } else {
                m->selected = true;
                list.push_back(m);
                if (c) {
                    c->setBtnClick(true, m);
                    // Bring the cell towards the middle of the strip.
                    auto& cv = *s->collectionView_;
                    const double W = mediaScreenSize().width;
                    const CGRect inWindow = c->convertRectToView(c->bounds(), nullptr);
                    const double target =
                        inWindow.origin.x + inWindow.size.width / 2 - W / 2 + cv.contentOffset().x;
                    const auto all = s->items();
                    const bool first = !all.empty() && all.front() == m;
                    if (target > 0 && !first)
                        cv.setContentOffset(CGPoint{target, 0}, true);
                    else
                        cv.setContentOffset(CGPoint{cv.contentOffset().x + 20, 0}, true);
                }
            }
            s->refreshFirstBtnTitle();
        });
}

void TDXSPhotoPicker::didSelectItem(UICollectionView& cv, NSIndexPath ip) {
    cv.deselectItem(ip, false);
    auto all = items();
    if (ip.item() < 0 || size_t(ip.item()) >= all.size()) return;
    auto m = all[size_t(ip.item())];
    if (cutType != 0) {
        std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
        TDXLibraryCrop::requestPictureToCrop(m->asset, [weak](std::shared_ptr<UIImage> picture) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->crop(picture);
        });
        return;
    }
    if (isAllowMulSel) {
        openPreview(ip.item());
        return;
    }
    // One pick sends once, however often items are tapped meanwhile.
    if (sending_) return;
    sending_ = true;
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    TDXPhotoPickerManager::shareManager().putImageInFolder(
        imagePath, {m}, [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
            auto s = weak.lock();
            if (!s) return;
            s->sending_ = false;
            if (!infos.empty()) s->sendAfterHiding(std::move(infos));
        });
}

std::shared_ptr<UINavigationController> TDXSPhotoPicker::stackWithBar(
    const std::vector<std::shared_ptr<UIViewController>>& screens) {
    auto nav = std::make_shared<UINavigationController>();
    nav->setViewControllers(screens, false);
    auto& bar = nav->navigationBar();
    bar.backgroundImage =
        UIImage::imageWithColor(TDXThemeConfig::sharedInstance().color_Bg_Nav(), CGSize{1, 1}, 1);
    bar.translucent = false;
    bar.titleColor = UIColor::whiteColor();
    return nav;
}

void TDXSPhotoPicker::openPreview(int64_t row) {
    auto all = items();
    auto m = all[size_t(row)];
    auto browser = std::make_shared<TDXVCSPhotoBrowser>();
    browser->index = m->selected ? 0 : row;
    browser->maxSelCount = maxSelCount;
    browser->mArrData = m->selected ? mArrFilted : mArrData;
    browser->mArrFilted = mArrFilted;
    browser->imagePath = imagePath;
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    browser->sendBlock = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto s = weak.lock();
        if (!s) return;
        if (s->sendBlock) s->sendBlock(std::move(infos));
        s->hideViewWithAnimate(nullptr);
    };
    presentViewController(stackWithBar({browser}), true);
}

void TDXSPhotoPicker::openAlbums() {
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    auto list = std::make_shared<TDXVCPhotoGroupList>();
    list->isPickVideo = isPickVideo;
    list->maxSelCount = maxSelCount;
    list->cutType = isPickVideo ? 0 : cutType;
    list->imagePath = imagePath;
    list->isAllowMulSel = isAllowMulSel;
    list->sendBlock = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto s = weak.lock();
        if (!s) return;
        if (s->sendBlock) s->sendBlock(std::move(infos));
        s->hideViewWithAnimate(nullptr);
    };
    auto grid = std::make_shared<TDXVCPhotoDetail>();
    grid->isPickVideo = isPickVideo;
    grid->maxSelCount = maxSelCount;
    grid->cutType = list->cutType;
    grid->imagePath = imagePath;
    grid->isAllowMulSel = isAllowMulSel;
    grid->sendBlock = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto s = weak.lock();
        if (!s) return;
        s->dismissViewController(true);
        // Hiding without the cancel report: the pick below is the one outcome.
        s->hideViewWithAnimate(nullptr);
        if (s->sendBlock) s->sendBlock(std::move(infos));
    };
    presentViewController(stackWithBar({list, grid}), true);
}

void TDXSPhotoPicker::openCapture() {
    auto capture = std::make_shared<TDXVCTakeVideo>();
    capture->videoPath = TDXThemeConfig::path_TempVideo();
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    capture->block = [weak](const std::string& path, std::shared_ptr<UIImage> thumb, double,
                            uint64_t) {
        auto s = weak.lock();
        if (!s) return;
        // The recording travels as a picked video: named by its MD5 beside the exports.
        std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos;
        const std::string md5 = TDXPhotoPickerManager::getFileMD5WithPath(path);
        const std::string target =
            TDXPhotoPickerManager::videoPath(TDXThemeConfig::path_TempVideo(), md5);
        if (!target.empty() && std::rename(path.c_str(), target.c_str()) == 0) {
            auto info = std::make_shared<TDXDataPhotoInfo>();
            info->md5 = md5;
            info->fullPath = target;
            info->thumb = thumb;
            infos.push_back(info);
        }
        s->dismissViewController(true);
        s->sendAfterHiding(std::move(infos));
    };
    auto nav = TDXNavigationController::withRoot(capture);
    presentViewController(nav, true);
}

void TDXSPhotoPicker::btnClick(int64_t tag) {
    auto* first = row(kTagFirstRow);
    if (tag == kTagFirstRow + 2) {
        dismissView();
    } else if (tag == kTagFirstRow + 1) {
        openAlbums();
    } else if (first && !selection().empty()) {
        sendSelection();
    } else if (isPickVideo) {
        openCapture();
    } else if (UIImagePickerController::isSourceTypeAvailable(
                   UIImagePickerControllerSourceType::Camera)) {
        take_->sourceType = UIImagePickerControllerSourceType::Camera;
        presentViewController(take_, true);
    } else {
        std::fprintf(stderr, "不可用\n");
    }
}

void TDXSPhotoPicker::sendSelection() {
    if (sending_) return;
    auto picked = selection();
    auto* first = row(kTagFirstRow);
    sending_ = true;
    const CGSize s = mediaScreenSize();
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    indicator_->setFrame(CGRect{s.width / 2 - 60, (50 - 20) / 2.0, 20, 20});
    indicator_->color = TDXThemeConfig::sharedInstance().color_16a8ef();
    first->addSubview(indicator_);
    indicator_->startAnimating();
    first->setTitle(std::string("处理中..."), UIControlStateNormal);
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    auto done = [weak](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
        auto s = weak.lock();
        if (!s) return;
        if (s->indicator_) {
            s->indicator_->stopAnimating();
            s->indicator_->removeFromSuperview();
        }
        s->indicator_.reset();
        s->sending_ = false;
        // Nothing copied: the selection stays for another try (the manager told the user).
        if (!infos.empty() && s->mArrFilted) s->mArrFilted->clear();
        s->refreshFirstBtnTitle();
        if (!infos.empty()) s->sendAfterHiding(std::move(infos));
    };
    auto& manager = TDXPhotoPickerManager::shareManager();
    if (isPickVideo) {
        manager.getVideoOutputPathWithAsset(
            picked.front()->asset, TDXThemeConfig::path_TempVideo(),
            [done](std::shared_ptr<TDXDataPhotoInfo> info) {
                done(info ? std::vector<std::shared_ptr<TDXDataPhotoInfo>>{info}
                          : std::vector<std::shared_ptr<TDXDataPhotoInfo>>{});
            });
        return;
    }
    manager.putImageInFolder(imagePath, picked, done);
}

void TDXSPhotoPicker::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerInfo& info) {
    std::shared_ptr<UIImage> image;
    if (auto it = info.find(UIImagePickerControllerOriginalImage); it != info.end())
        if (auto* p = std::any_cast<std::shared_ptr<UIImage>>(&it->second)) image = *p;
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    if (cutType != 0) {
        picker.dismissViewController(true, [weak, image] {
            if (auto s = weak.lock(); s && image) s->crop(image);
        });
        return;
    }
    auto record = TDXLibraryCrop::recordForImage(image, imagePath);
    picker.dismissViewController(true);
    // A photo that could not be written is not reported; the sheet stays for another try.
    if (!record) return;
    if (sendBlock) sendBlock({record});
    hideViewWithAnimate(nullptr);
}

void TDXSPhotoPicker::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewController(true);
}

void TDXSPhotoPicker::crop(const std::shared_ptr<UIImage>& picture) {
    if (!picture) return;
    auto handler = std::make_shared<TDXLibraryCropper>();
    handler->cutType = cutType;
    std::weak_ptr<TDXSPhotoPicker> weak = sharedAs<TDXSPhotoPicker>();
    handler->onCrop = [weak](ImageCropViewController& vc, std::shared_ptr<UIImage> cropped) {
        vc.dismissViewController(true);
        auto s = weak.lock();
        if (!s) return;
        auto record = TDXLibraryCrop::recordForImage(cropped, s->imagePath);
        if (!record) {
            s->dismissView();
            return;
        }
        // The crop is the one outcome: the sheet hides without the cancel report.
        s->hideViewWithAnimate(nullptr);
        if (s->sendBlock) s->sendBlock({record});
    };
    handler->onCancel = [weak](ImageCropViewController& vc) {
        vc.dismissViewController(true);
        if (auto s = weak.lock()) s->dismissView();
    };
    presentViewController(TDXLibraryCropper::make(picture, handler), true);
}

void TDXSPhotoPicker::cleanSelf() {
    if (hadCleaned()) return;
    if (collectionView_) {
        collectionView_->dataSource.reset();
        collectionView_->setDelegate(nullptr);
    }
    collectionView_.reset();
    take_.reset();
    bottomView_.reset();
    TDXViewController::cleanSelf();
}
