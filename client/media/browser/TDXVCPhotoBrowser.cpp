#include "client/media/browser/TDXVCPhotoBrowser.h"

#include <cstdio>
#include <span>
#include <utility>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaLayout.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"

std::string TDXVCPhotoBrowser::sizeText(int64_t bytes, bool isVideo) {
    const int32_t n = int32_t(bytes);
    const int32_t k = n / 1024;
    if (n > 1049599) return mediaFormat(isVideo ? "%0.1fMB" : "%0.2fMB", double(k) / 1024.0);
    return mediaFormat("%dKB", k);
}

std::shared_ptr<PhotoListCellModel> TDXVCPhotoBrowser::recordAt(int64_t index) const {
    const auto& l = list();
    if (!l || index < 0 || index >= int64_t(l->size())) return nullptr;
    return std::dynamic_pointer_cast<PhotoListCellModel>((*l)[size_t(index)]);
}

bool TDXVCPhotoBrowser::isVideoList() const {
    auto first = recordAt(0);
    return first && first->isVideo();
}

void TDXVCPhotoBrowser::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Data.
    countArray_.clear();
    if (const auto& l = list())
        for (auto& r : *l)
            if (r && r->isSelected) countArray_.push_back("1");
    cache_ = std::make_shared<TDXPhotoCache>(3);
    tempIndex_ = -99;

    // Pages and the navigation bar.
    std::weak_ptr<TDXVCPhotoBrowser> weak =
        std::static_pointer_cast<TDXVCPhotoBrowser>(sharedController());
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pushBack();
        },
        TDXBundle::localizedStringOrEmpty("actBack", ""));
    automaticallyAdjustsScrollViewInsets = false;
    view()->setBackgroundColor(pf::UIColor::blackColor());
    swipeView_ = std::make_shared<pf::SwipeView>(view()->bounds());
    swipeView_->dataSource = std::static_pointer_cast<pf::SwipeViewDataSource>(weak.lock());
    swipeView_->swipeDelegate = std::static_pointer_cast<pf::SwipeViewDelegate>(weak.lock());
    swipeView_->reloadData();
    swipeView_->scrollToItemAtIndex(currentPhotoIndex, 0);
    view()->addSubview(swipeView_);

    btnRight_ = std::make_shared<pf::UIButton>(pf::CGRect{0, 0, 30, 30});
    btnRight_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->selectClick();
    });
    TDXNavigationItem::setItemWithView(navigationItem(), btnRight_, false);
    lblTitle_ = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, 150, 44});
    lblTitle_->setTextAlignment(pf::NSTextAlignment::Center);
    lblTitle_->setFont(theme.font_Title_Big());
    lblTitle_->setTextColor(pf::UIColor::whiteColor());
    TDXNavigationItem::setNewTitleView(navigationItem(), lblTitle_);

    // Bottom bar.
    const auto screen = mediaScreenSize();
    bottomBar_ =
        std::make_shared<pf::UIButton>(pf::CGRect{0, screen.height - 50, screen.width, 50});
    bottomBar_->setBackgroundColor(colorWithARGBString("#f7f7f7"));
    view()->addSubview(bottomBar_);
    auto line = std::make_shared<pf::UIView>(pf::CGRect{0, 0, screen.width, 1});
    line->setBackgroundColor(colorWithARGBString("#e2e4e5"));
    bottomBar_->addSubview(line);

    btnIsOrigin_ = std::make_shared<pf::UIButton>(pf::CGRect{15, 15, 50, 20});
    btnIsOrigin_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->originClick();
    });
    btnIsOrigin_->setTitleFont(theme.font_Button());
    btnIsOrigin_->setTitleColor(pf::UIColor::blackColor(), pf::UIControlStateNormal);
    btnIsOrigin_->setTitle(std::string("原图"), pf::UIControlStateNormal);
    btnIsOrigin_->setImage(imageWithFileName("ic_radio_blue_nor"), pf::UIControlStateNormal);
    btnIsOrigin_->imageEdgeInsets = {0, 0, 0, 15};
    btnIsOrigin_->titleEdgeInsets = {0, 4, 0, 0};
    btnIsOrigin_->setInsetsChanged();
    bottomBar_->addSubview(btnIsOrigin_);

    lblImageSize_ = std::make_shared<pf::UILabel>(pf::CGRect{70, 15, 70, 20});
    lblImageSize_->setTextAlignment(pf::NSTextAlignment::Left);
    lblImageSize_->setFont(theme.font_Content());
    bottomBar_->addSubview(lblImageSize_);

    btnSend_ = std::make_shared<pf::UIButton>(pf::CGRect{screen.width - 80, 12.5, 60, 25});
    btnSend_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->sendClick();
    });
    customStyle(*btnSend_, "#1a97ea", 3);
    btnSend_->setTitleFont(theme.font_Button());
    bottomBar_->addSubview(btnSend_);
    updateSendState();
    updateNavigation();
}

void TDXVCPhotoBrowser::updateSendState() {
    if (!btnSend_) return;
    const bool any = !countArray_.empty();
    btnSend_->setEnabled(any);
    btnSend_->setTitle(
        any ? mediaFormat("发送 (%lu)", static_cast<unsigned long>(countArray_.size()))
            : std::string("发送"),
        pf::UIControlStateNormal);
}

void TDXVCPhotoBrowser::showSizeFor(const PhotoListCellModel& record) {
    auto rep = record.asset ? record.asset->defaultRepresentation() : nullptr;
    const std::string text = sizeText(rep ? rep->size() : 0, record.isVideo());
    lblImageSize_->setText(mediaFormat("(%s)", text.c_str()));
}

void TDXVCPhotoBrowser::updateNavigation() {
    if (!swipeView_) return;
    const int64_t i = swipeView_->currentItemIndex();
    auto record = recordAt(i);
    const auto check = [](bool on) {
        return imageWithFileName(on ? "ic_navi_check_sel" : "ic_navi_check_nor");
    };
    if (record && record->isVideo()) {
        btnIsOrigin_->setHidden(true);
        const auto o = btnIsOrigin_->frame().origin;
        lblImageSize_->setFrame({o.x, o.y, 150, btnIsOrigin_->frame().size.height});
        auto rep = record->asset->defaultRepresentation();
        lblImageSize_->setText("视频大小：" + sizeText(rep ? rep->size() : 0, true));
        btnRight_->setImage(check(record->isSelected), pf::UIControlStateNormal);
    } else {
        lblImageSize_->setFrame({70, 15, 70, 20});
        btnIsOrigin_->setHidden(false);
        const bool chosen = record && record->isSelected;
        const bool origin = chosen && record->isOrigin;
        btnRight_->setImage(check(chosen), pf::UIControlStateNormal);
        btnIsOrigin_->setImage(
            imageWithFileName(origin ? "ic_radio_blue_sel" : "ic_radio_blue_nor"),
            pf::UIControlStateNormal);
        if (origin)
            showSizeFor(*record);
        else
            lblImageSize_->setText("");
    }
    const auto& l = list();
    lblTitle_->setText(
        mediaFormat("%ld/%lu", long(i + 1), static_cast<unsigned long>(l ? l->size() : 0)));
}

bool TDXVCPhotoBrowser::choose(PhotoListCellModel& record) {
    if (int64_t(countArray_.size()) >= maxSelect) {
        TDXHUD::showWithText(mediaFormat(
            record.isVideo() ? "视频不能超过%ld个" : "图片不能超过%ld张", long(maxSelect)));
        return false;
    }
    std::shared_ptr<pf::ALAssetRepresentation> rep;
    std::optional<std::string> bytes;
    if (record.asset) {
        rep = record.asset->defaultRepresentation();
        if (rep) bytes = rep->allBytes();
        // A picture whose data is not on the device cannot be sent; it stays unchosen.
        if (!bytes) {
            TDXHUD::showWithText(std::string("图片未从iCloud同步"));
            return false;
        }
    }
    btnRight_->setImage(imageWithFileName("ic_navi_check_sel"), pf::UIControlStateNormal);
    countArray_.push_back("1");
    record.isSelected = true;
    if (bytes)
        record.md5 = TDXDataMedia::getMediaMD5(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    return true;
}

void TDXVCPhotoBrowser::selectClick() {
    auto record = recordAt(currentPhotoIndex);
    if (!record) return;
    if (record->isSelected) {
        record->isOrigin = false;
        record->isSelected = false;
        btnRight_->setImage(imageWithFileName("ic_navi_check_nor"), pf::UIControlStateNormal);
        btnIsOrigin_->setImage(imageWithFileName("ic_radio_blue_nor"), pf::UIControlStateNormal);
        if (!countArray_.empty()) countArray_.pop_back();
        if (!record->isVideo()) lblImageSize_->setText("");
    } else {
        // The mark springs back whether or not the limit lets the choice through.
        auto button = btnRight_;
        button->setTransform(pf::CGAffineTransform::makeScale(0.1, 0.1));
        pf::UIView::animateSpring(1.0, 0, 0.4, 1.0, pf::UIViewAnimationOptionCurveLinear, [button] {
            button->setTransform(pf::CGAffineTransform::identity());
        });
        choose(*record);
    }
    updateSendState();
}

void TDXVCPhotoBrowser::originClick() {
    auto record = recordAt(currentPhotoIndex);
    if (!record || record->isVideo()) return;
    if (!record->isSelected) {
        if (int64_t(countArray_.size()) >= maxSelect) {
            TDXHUD::showWithText(mediaFormat("图片不能超过%ld张", long(maxSelect)));
            return;
        }
        if (!choose(*record)) return;
    }
    if (record->isOrigin) {
        btnIsOrigin_->setImage(imageWithFileName("ic_radio_blue_nor"), pf::UIControlStateNormal);
        lblImageSize_->setText("");
    } else {
        btnIsOrigin_->setImage(imageWithFileName("ic_radio_blue_sel"), pf::UIControlStateNormal);
        showSizeFor(*record);
    }
    record->isOrigin = !record->isOrigin;
    updateSendState();
}

void TDXVCPhotoBrowser::sendClick() {
    // One pick hands its records over once, however often send is tapped.
    if (sent_) return;
    sent_ = true;
    PhotoList chosen;
    if (const auto& l = list())
        for (auto& r : *l)
            if (auto m = std::dynamic_pointer_cast<PhotoListCellModel>(r); m && m->isSelected)
                chosen.push_back(m);
    if (auto d = delegate.lock()) d->sendImages(chosen);
    dismissViewController(true);
    cleanPhotoView();
}

void TDXVCPhotoBrowser::pushBack() {
    auto* nav = navigationController();
    if (nav && nav->viewControllers().size() >= 2)
        nav->popViewController(true);
    else
        dismissViewController(true);
    cleanPhotoView();
}

void TDXVCPhotoBrowser::showBar() {
    if (auto* nav = aNavigationController(*this)) nav->setNavigationBarHidden(false, true);
    auto bar = bottomBar_;
    if (!bar) return;
    const double h = mediaScreenSize().height;
    pf::UIView::animate(0.25, 0, pf::UIViewAnimationOptionCurveEaseOut, [bar, h] {
        auto f = bar->frame();
        f.origin.y = h - 50;
        bar->setFrame(f);
    });
}

void TDXVCPhotoBrowser::hideBar() {
    if (auto* nav = aNavigationController(*this)) nav->setNavigationBarHidden(true, true);
    auto bar = bottomBar_;
    if (!bar) return;
    const double h = mediaScreenSize().height;
    pf::UIView::animate(0.25, 0, pf::UIViewAnimationOptionCurveEaseOut, [bar, h] {
        auto f = bar->frame();
        f.origin.y = h;
        bar->setFrame(f);
    });
}

void TDXVCPhotoBrowser::photoViewSigleTap(TDXPhotoView&) {
    auto* nav = aNavigationController(*this);
    if (nav && nav->isNavigationBarHidden())
        showBar();
    else
        hideBar();
}

void TDXVCPhotoBrowser::cleanPhotoView() {
    if (!swipeView_) return;
    for (auto& item : swipeView_->visibleItemViews())
        if (auto* page = dynamic_cast<TDXPhotoView*>(item->viewWithTag(kPageTag)))
            page->cleanView();
}

// ---- pages ----

int64_t TDXVCPhotoBrowser::numberOfItemsInSwipeView(pf::SwipeView&) {
    const auto& l = list();
    return l ? int64_t(l->size()) : 0;
}

pf::CGSize TDXVCPhotoBrowser::swipeViewItemSize(pf::SwipeView&) {
    const auto s = mediaScreenSize();
    return {s.width + kPageGap, s.height};
}

std::shared_ptr<pf::UIView> TDXVCPhotoBrowser::viewForItemAtIndex(
    pf::SwipeView& sv, int64_t index, std::shared_ptr<pf::UIView> reusing) {
    const auto screen = mediaScreenSize();
    std::shared_ptr<TDXPhotoView> page;
    if (reusing) {
        if (auto* p = reusing->viewWithTag(kPageTag))
            page = std::static_pointer_cast<TDXPhotoView>(p->sharedView());
    }
    if (!reusing || !page) {
        reusing =
            std::make_shared<pf::UIView>(pf::CGRect{0, 0, screen.width + kPageGap, screen.height});
        reusing->setBackgroundColor(pf::UIColor::blackColor());
        page = TDXPhotoView::initWithFrame({0, 0, screen.width, screen.height});
        page->photoViewDelegate = std::static_pointer_cast<TDXPhotoViewDelegate>(
            std::static_pointer_cast<TDXVCPhotoBrowser>(sharedController()));
        page->cache = cache_;
        page->parentView = sv.sharedView();
        page->setTag(kPageTag);
        reusing->addSubview(page);
    }
    auto record = recordAt(index);
    const int64_t before = tempIndex_;
    if (record && record->asset && index != before) prefetchAround(index);
    if (!(index != 0 && index == before)) {
        std::shared_ptr<TDXImageViewPhoto> photo;
        if (record) {
            photo = std::make_shared<TDXImageViewPhoto>();
            photo->asset = record->asset;
            photo->image = record->image;
        }
        page->setPhoto(photo);
    }
    tempIndex_ = index;
    return reusing;
}

void TDXVCPhotoBrowser::prefetchAround(int64_t index) {
    std::vector<pf::ALAssetPtr> assets;
    for (int64_t i = index - 1; i <= index + 1; ++i)
        if (auto r = recordAt(i); r && r->asset) assets.push_back(r->asset);
    auto cache = cache_;
    pf::globalQueue()->async([assets = std::move(assets), cache] {
        for (auto& a : assets) {
            const auto key = TDXPhotoView::cacheKey(*a);
            if (key.empty() || cache->objectForKey(key)) continue;
            if (auto picture = TDXPhotoView::decodeAsset(*a)) cache->setObject(picture, key);
        }
    });
}

void TDXVCPhotoBrowser::swipeViewCurrentItemIndexDidChange(pf::SwipeView& sv) {
    if (!isVideoList()) return;
    for (auto& item : sv.visibleItemViews())
        if (auto* page = dynamic_cast<TDXPhotoView*>(item->viewWithTag(kPageTag)))
            page->stopAnimate();
}

void TDXVCPhotoBrowser::swipeViewDidEndDecelerating(pf::SwipeView& sv) {
    currentPhotoIndex = sv.currentItemIndex();
    updateNavigation();
}

void TDXVCPhotoBrowser::cleanSelf() {
    if (hadCleaned()) return;
    cleanPhotoView();
    cache_.reset();
    swipeView_.reset();
    bottomBar_.reset();
    // The lists belong to the opener: let go of them without emptying them.
    mArrData.reset();
    mArrFilted.reset();
    TDXViewController::cleanSelf();
}
