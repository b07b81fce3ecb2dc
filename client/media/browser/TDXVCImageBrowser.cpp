#include "client/media/browser/TDXVCImageBrowser.h"

#include <algorithm>
#include <span>
#include <utility>

#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/PhotoListCellModel.h"
#include "client/media/TDXMediaLayout.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

namespace {

std::shared_ptr<pf::UIImage> decode(const TDXSharedBytes& bytes) {
    if (!bytes || bytes->empty()) return nullptr;
    return pf::UIImage::imageWithData(std::span<const uint8_t>(bytes->data(), bytes->size()));
}

bool hasBytes(const TDXMedia& m) {
    return m && m->mediaData && !m->mediaData->empty();
}

}  // namespace

std::shared_ptr<pf::UIImage> TDXVCImageBrowser::getImageByMsg(TDXDataMsg& msg) {
    if (msg.mediaClass() == TDXDataMedia::kPicture) {
        for (const TDXMedia* m : {&msg.mediaRaw(), &msg.mediaNormal(), &msg.media()})
            if (auto picture = hasBytes(*m) ? decode((*m)->mediaData) : nullptr) return picture;
    }
    return imageWithFileName(kDefaultImage);
}

std::shared_ptr<TDXDataMsg> TDXVCImageBrowser::msgAt(int64_t page) const {
    if (page < 0 || page >= int64_t(sources_.size()) || !mArrData) return nullptr;
    const int64_t i = sources_[size_t(page)];
    if (i < 0 || i >= int64_t(mArrData->size())) return nullptr;
    return std::dynamic_pointer_cast<TDXDataMsg>((*mArrData)[size_t(i)]);
}

uint64_t TDXVCImageBrowser::keyOf(const TDXDataMsg& msg) const {
    auto* circle = dynamic_cast<const TDXDataMsgCircle*>(&msg);
    return circle ? circle->msgCircleIndex : msg.msgCode;
}

void TDXVCImageBrowser::buildPhotos() {
    if (built_) return;
    built_ = true;
    if (mDicParam)
        if (auto it = mDicParam->find("currentPhotoIndex"); it != mDicParam->end())
            if (auto* v = std::any_cast<int64_t>(&it->second)) currentPhotoIndex = *v;
    photos_.clear();
    sources_.clear();
    if (!images.empty()) {
        for (size_t i = 0; i < images.size(); ++i) {
            auto p = std::make_shared<TDXImageViewPhoto>();
            p->image = images[i];
            photos_.push_back(p);
            sources_.push_back(int64_t(i));
        }
        return;
    }
    if (!mArrData || mArrData->empty()) return;
    const auto& first = mArrData->front();
    const bool messages = bool(std::dynamic_pointer_cast<TDXDataMsg>(first));
    const bool library = bool(std::dynamic_pointer_cast<PhotoListCellModel>(first));
    isCircle_ = bool(std::dynamic_pointer_cast<TDXDataMsgCircle>(first));
    if (!messages && !library) {
        // One profile picture or an unknown kind: the stand-in picture.
        auto p = std::make_shared<TDXImageViewPhoto>();
        p->image = imageWithFileName(kDefaultImage);
        photos_.push_back(p);
        sources_.push_back(0);
        return;
    }
    for (size_t i = 0; i < mArrData->size(); ++i) {
        auto p = std::make_shared<TDXImageViewPhoto>();
        if (auto msg = std::dynamic_pointer_cast<TDXDataMsg>((*mArrData)[i])) {
            p->image = getImageByMsg(*msg);
            p->msg = msg;
            p->code = keyOf(*msg);
        } else if (auto r = std::dynamic_pointer_cast<PhotoListCellModel>((*mArrData)[i])) {
            p->asset = r->asset;
            p->image = r->image;
        }
        photos_.push_back(p);
        sources_.push_back(int64_t(i));
    }
}

void TDXVCImageBrowser::show() {
    buildPhotos();
    if (photos_.empty()) return;
    auto* window = pf::UIApplication::sharedApplication().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!window || !root) return;
    window->endEditing(true);
    root->addChildViewController(sharedController());
    view()->setFrame(window->bounds());
    window->addSubview(view());
    view()->setAlpha(0);
    auto v = view();
    pf::UIView::animate(0.4, [v] { v->setAlpha(1); });
}

void TDXVCImageBrowser::viewDidLoad() {
    TDXViewController::viewDidLoad();
    buildPhotos();
    const auto screen = mediaScreenSize();
    const double W = screen.width, H = screen.height;
    auto& theme = TDXThemeConfig::sharedInstance();
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    currentPhotoIndex = std::clamp<int64_t>(currentPhotoIndex, 0,
                                            std::max<int64_t>(0, int64_t(photos_.size()) - 1));
    swipeView_ = std::make_shared<pf::SwipeView>(view()->bounds());
    swipeView_->dataSource = std::static_pointer_cast<pf::SwipeViewDataSource>(self());
    swipeView_->swipeDelegate = std::static_pointer_cast<pf::SwipeViewDelegate>(self());
    swipeView_->reloadData();
    swipeView_->scrollToItemAtIndex(currentPhotoIndex, 0);
    view()->addSubview(swipeView_);

    lblPage_ = std::make_shared<pf::UILabel>(pf::CGRect{(W - 45) / 2, 10, 45, 22});
    lblPage_->setBackgroundColor(pf::UIColor{0, 0, 0, 0.5});
    lblPage_->setTextAlignment(pf::NSTextAlignment::Center);
    lblPage_->setFont(theme.font_14());
    lblPage_->setTextColor(theme.color_ffffff());
    lblPage_->layer().cornerRadius = 4;
    lblPage_->setClipsToBounds(true);
    view()->addSubview(lblPage_);
    view()->setBackgroundColor(pf::UIColor::blackColor());

    btnRaw_ = std::make_shared<pf::UIButton>(pf::CGRect{(W - 100) / 2, H - 80, 100, 30});
    btnRaw_->setBackgroundColor(pf::UIColor{0, 0, 0, 0.5});
    btnRaw_->layer().cornerRadius = 3;
    btnRaw_->setClipsToBounds(true);
    btnRaw_->setTitle(std::string("查看原图"), pf::UIControlStateNormal);
    btnRaw_->setTitleFont(theme.font_Button());
    btnRaw_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->loadRawImage();
    });
    btnRaw_->setHidden(true);
    view()->addSubview(btnRaw_);

    if (isCanBeDeleted) {
        btnDelete_ = std::make_shared<pf::UIButton>(pf::CGRect{W - 40, 9, 40, 25});
        btnDelete_->setImage(imageWithFileName("ic_session_delete"), pf::UIControlStateNormal);
        btnDelete_->setTitleFont(theme.font_14());
        btnDelete_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
            if (auto s = weak.lock()) s->deleteClick();
        });
        view()->addSubview(btnDelete_);
        lblPage_->setBackgroundColor(pf::UIColor::clearColor());
    }
    updatePageState();
}

bool TDXVCImageBrowser::isHaveRaw(int64_t page) const {
    auto msg = msgAt(page);
    return msg && msg->hasMediaObject() && msg->media()->hasRaw;
}

void TDXVCImageBrowser::updatePageState() {
    if (!swipeView_ || !lblPage_) return;
    const int64_t n = int64_t(photos_.size());
    const int64_t cur = swipeView_->currentItemIndex();
    lblPage_->setText(
        mediaFormat("%ld/%lu", long(std::min(cur + 1, n)), static_cast<unsigned long>(n)));
    auto msg = msgAt(cur);
    btnRaw_->setHidden(!(isHaveRaw(cur) && msg && !hasBytes(msg->mediaRaw())));
}

void TDXVCImageBrowser::pull(const std::shared_ptr<TDXDataMsg>& msg, uint8_t style) {
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    TDXLAPIMsg::msgMediaPull(msg, nullptr, style, [weak, msg](const TDXDataErrorPtr&) {
        if (auto s = weak.lock()) s->refreshCurrentPage(msg);
    });
}

void TDXVCImageBrowser::loadCurrentImage(int64_t index, bool isLoadRaw) {
    auto msg = msgAt(index);
    if (!msg || msg->mediaClass() != TDXDataMedia::kPicture) return;
    auto& media = msg->media();
    const bool pulling = media->progress >= 1 && media->progress <= 99;
    if (pulling && hasBytes(media)) return;
    if (!hasBytes(media) && !isLoadRaw) return pull(msg, 0);
    if (!hasBytes(msg->mediaNormal()) && media->hasNormal && !hasBytes(media)) return pull(msg, 1);
    if (!isLoadRaw) return;
    if (hasBytes(msg->mediaRaw()) || !media->hasRaw) return;
    pull(msg, 2);
}

void TDXVCImageBrowser::refreshCurrentPage(const std::shared_ptr<TDXDataMsg>& msg) {
    if (!msg) return;
    const uint64_t key = keyOf(*msg);
    for (size_t i = 0; i < photos_.size(); ++i) {
        if (photos_[i]->code != key) continue;
        photos_[i]->image = getImageByMsg(*msg);
        if (swipeView_)
            if (auto item = swipeView_->itemViewAtIndex(int64_t(i)))
                if (auto* page = dynamic_cast<TDXPhotoView*>(item->viewWithTag(kPageTag)))
                    page->setPhoto(photos_[i]);
        break;
    }
}

void TDXVCImageBrowser::loadRawImage() {
    auto msg = msgAt(swipeView_ ? swipeView_->currentItemIndex() : 0);
    if (!msg) return;
    dict_.insert(keyOf(*msg));
    pull(msg, 2);
    btnRaw_->setHidden(true);
}

int64_t TDXVCImageBrowser::numberOfItemsInSwipeView(pf::SwipeView&) {
    return int64_t(photos_.size());
}

pf::CGSize TDXVCImageBrowser::swipeViewItemSize(pf::SwipeView& sv) {
    return {sv.bounds().size.width + 30, sv.bounds().size.height};
}

std::shared_ptr<pf::UIView> TDXVCImageBrowser::viewForItemAtIndex(
    pf::SwipeView& sv, int64_t index, std::shared_ptr<pf::UIView> reusing) {
    loadCurrentImage(index, false);
    const auto screen = mediaScreenSize();
    std::shared_ptr<TDXPhotoView> page;
    if (reusing)
        if (auto* p = reusing->viewWithTag(kPageTag))
            page = std::static_pointer_cast<TDXPhotoView>(p->sharedView());
    if (!reusing || !page) {
        reusing = std::make_shared<pf::UIView>(pf::CGRect{0, 0, screen.width + 30, screen.height});
        reusing->setBackgroundColor(pf::UIColor::blackColor());
        page = TDXPhotoView::initWithFrame({0, 0, screen.width, screen.height});
        page->photoViewDelegate = std::static_pointer_cast<TDXPhotoViewDelegate>(self());
        page->parentView = sv.sharedView();
        page->setTag(kPageTag);
        reusing->addSubview(page);
    }
    page->setPhoto(index >= 0 && index < int64_t(photos_.size()) ? photos_[size_t(index)]
                                                                 : nullptr);
    return reusing;
}

void TDXVCImageBrowser::swipeViewDidEndDecelerating(pf::SwipeView&) {
    updatePageState();
}

void TDXVCImageBrowser::photoViewSigleTap(TDXPhotoView&) {
    dismiss(true);
}

void TDXVCImageBrowser::deleteClick() {
    if (!swipeView_ || photos_.empty()) return;
    const int64_t cur =
        std::clamp<int64_t>(swipeView_->currentItemIndex(), 0, int64_t(photos_.size()) - 1);
    if (deleteBlock) deleteBlock(cur);
    if (deleteBlockWithMd5) {
        // The picture this page was made from, whatever was deleted before it.
        const int64_t source = sources_[size_t(cur)];
        std::shared_ptr<pf::UIImage> picture;
        if (source >= 0 && source < int64_t(images.size())) picture = images[size_t(source)];
        std::string md5;
        if (picture) md5 = TDXDataMedia::getMediaMD5(picture->jpegData(1.0));
        deleteBlockWithMd5(cur, md5);
    }
    photos_.erase(photos_.begin() + cur);
    sources_.erase(sources_.begin() + cur);
    swipeView_->reloadData();
    updatePageState();
    if (photos_.empty()) dismiss(true);
}

void TDXVCImageBrowser::dismiss(bool animated) {
    if (closing_) return;
    closing_ = true;
    auto v = view();
    auto me = self();
    auto leave = [v, me] {
        if (me->presentingViewController()) {
            me->dismissViewController(false);
            return;
        }
        v->removeFromSuperview();
        me->removeFromParentViewController();
    };
    cleanSelf();
    if (!animated) {
        v->setAlpha(0);
        leave();
        return;
    }
    pf::UIView::animate(
        0.4, [v] { v->setAlpha(0); }, [leave](bool) { leave(); });
}

void TDXVCImageBrowser::cleanSelf() {
    if (hadCleaned()) return;
    if (swipeView_) {
        swipeView_->dataSource.reset();
        swipeView_->swipeDelegate.reset();
    }
    photos_.clear();
    sources_.clear();
    // A message list was made for the browser; any other list is the opener's and is only
    // let go.
    const bool messages =
        mArrData && !mArrData->empty() && std::dynamic_pointer_cast<TDXDataMsg>(mArrData->front());
    if (!messages) mArrData.reset();
    TDXViewController::cleanSelf();
}
