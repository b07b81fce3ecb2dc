#include "client/media/browser/TDXVCImageBrowser.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/media/PhotoListCellModel.h"
#include "client/media/TDXMediaLayout.h"
#include "client/media/browser/TDXVCircleProgress.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/PHPhotoLibrary.h"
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

void setStatusBarHidden(bool hidden) {
    pf::UIApplication::sharedApplication().setStatusBarHidden(hidden);
}

// The system's address of the app's own settings page.
constexpr const char* kOpenSettingsURL = "app-settings:";

}  // namespace

TDXVCImageBrowser::QRScanner& TDXVCImageBrowser::qrScanner() {
    static auto* scanner = new QRScanner();
    return *scanner;
}

TDXVCImageBrowser::PickedCopyReader& TDXVCImageBrowser::pickedCopyReader() {
    static auto* reader = new PickedCopyReader();
    return *reader;
}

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
    // Openers by class name may hand the one element over as the screen's data.
    if ((!mArrData || mArrData->empty()) && aData)
        mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
            std::vector<std::shared_ptr<TDXData>>{aData});
    if (!mArrData || mArrData->empty()) return;
    const auto& first = mArrData->front();
    if (std::dynamic_pointer_cast<TDXDataMediaTag>(first)) {
        // The browser pulls into its own copies; the opener's records stay as they were.
        for (auto& d : *mArrData) {
            auto tag = std::dynamic_pointer_cast<TDXDataMediaTag>(d);
            if (!tag) continue;
            auto copy = tag->copyTag();
            copy->code = tag->code;
            copy->mediaFlag = tag->mediaFlag;
            copy->mediaData = tag->mediaData;
            auto p = std::make_shared<TDXImageViewPhoto>();
            p->code = copy->code;
            p->image = decode(copy->mediaData);
            if (!p->image) p->image = imageWithFileName(kDefaultImage);
            tags_.push_back(copy);
            photos_.push_back(p);
            sources_.push_back(int64_t(tags_.size() - 1));
        }
        return;
    }
    const bool messages = bool(std::dynamic_pointer_cast<TDXDataMsg>(first));
    const bool library = bool(std::dynamic_pointer_cast<PhotoListCellModel>(first));
    isCircle_ = bool(std::dynamic_pointer_cast<TDXDataMsgCircle>(first));
    const auto& readCopy = pickedCopyReader();
    if (!messages && !library && readCopy && readCopy(first)) {
        for (size_t i = 0; i < mArrData->size(); ++i) {
            auto copy = readCopy((*mArrData)[i]);
            photos_.push_back(pickedCopyPage(copy ? *copy : PickedCopy{}));
            sources_.push_back(int64_t(i));
        }
        return;
    }
    if (!messages && !library) {
        // One profile picture (fetched when its page is asked for) or an unknown kind: the
        // stand-in picture.
        auto p = std::make_shared<TDXImageViewPhoto>();
        p->image = imageWithFileName(kDefaultImage);
        photos_.push_back(p);
        sources_.push_back(0);
        if (std::dynamic_pointer_cast<TDXDataPlayer>(first) ||
            std::dynamic_pointer_cast<TDXDataRoom>(first))
            profile_ = first;
        return;
    }
    for (size_t i = 0; i < mArrData->size(); ++i) {
        auto p = std::make_shared<TDXImageViewPhoto>();
        const auto& element = (*mArrData)[i];
        if (auto msg = std::dynamic_pointer_cast<TDXDataMsg>(element)) {
            p->image = getImageByMsg(*msg);
            p->msg = msg;
            p->code = keyOf(*msg);
        } else if (auto r = std::dynamic_pointer_cast<PhotoListCellModel>(element)) {
            p->asset = r->asset;
            p->image = r->image;
        } else if (auto copy = readCopy ? readCopy(element) : std::nullopt) {
            p->asset = copy->asset;
            p->image = copy->thumb;
        }
        photos_.push_back(p);
        sources_.push_back(int64_t(i));
    }
}

std::shared_ptr<TDXImageViewPhoto> TDXVCImageBrowser::pickedCopyPage(const PickedCopy& copy) const {
    auto p = std::make_shared<TDXImageViewPhoto>();
    p->image =
        copy.fullPath.empty() ? nullptr : pf::UIImage::imageWithContentsOfFile(copy.fullPath);
    // A copy that is gone or is no picture (a film) shows the stand-in, not an empty page.
    if (p->image)
        p->url = copy.fullPath;
    else
        p->image = imageWithFileName(kDefaultImage);
    return p;
}

void TDXVCImageBrowser::observe() {
    const void* owner = static_cast<TDXViewController*>(this);
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    auto& center = pf::NotificationCenter::defaultCenter();
    if (!tags_.empty()) {
        center.addObserver(
            "Notification_Media_Photo", nullptr,
            [weak](const pf::Notification& n) {
                auto s = weak.lock();
                if (auto* tag = notificationObject<std::shared_ptr<TDXDataMediaTag>>(n); s && tag)
                    s->handleMediaPulled(*tag);
            },
            owner);
        return;
    }
    if (!msgAt(0)) return;
    center.addObserver(
        isCircle_ ? "Notification_MSG_Circle" : "Notification_MSG_Chat", nullptr,
        [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (auto* media = notificationObject<std::shared_ptr<TDXDataMedia>>(n); s && media)
                s->handleMessageChanged(*media);
        },
        owner);
}

void TDXVCImageBrowser::show() {
    buildPhotos();
    if (photos_.empty()) {
        std::fprintf(stderr, "请传入图片数组\n");
        return;
    }
    observe();
    setStatusBarHidden(true);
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

    progressBar_ =
        std::make_shared<TDXVCircleProgress>(pf::CGRect{(W - 65) / 2, (H - 60) / 2, 65, 60});
    progressBar_->setTrackTintColor(pf::UIColor::clearColor());
    progressBar_->setProgressTintColor(pf::UIColor::whiteColor());
    progressBar_->setIsCreateProgressLable(true);
    progressBar_->setThicknessRatio(0.2);
    progressBar_->setHidden(true);
    swipeView_->addSubview(progressBar_);
    // The first page asked for the profile picture before the ring was there.
    if (loadingImage_) {
        progressBar_->setHidden(false);
        progressBar_->setProgress(0.2, true);
    }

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
    if (profile_) return loadImage(profile_);
    auto msg = msgAt(index);
    if (!msg) return;
    if (progressBar_) {
        const int64_t cur = swipeView_ ? swipeView_->currentItemIndex() : 0;
        if (progressBar_->isHidden() && index != cur) progressBar_->setProgress(0);
        const bool pulling = msg->hasMediaObject() && msg->media()->isPullMedia();
        progressBar_->setHidden(!pulling);
        // The ring only rises, so late or repeated pushes do not make it jump back.
        const double p = msg->progressValue / 100.0;
        if (pulling && progressBar_->progress() <= p) progressBar_->setProgress(p, false);
    }
    if (msg->mediaClass() != TDXDataMedia::kPicture || !msg->hasMediaObject()) return;
    auto& media = msg->media();
    const bool pulling = media->progress >= 1 && media->progress <= 99;
    if (pulling && hasBytes(media)) return;
    if (!hasBytes(media) && !isLoadRaw) return pull(msg, 0);
    if (!hasBytes(msg->mediaNormal()) && media->hasNormal && !hasBytes(media)) return pull(msg, 1);
    if (!isLoadRaw) return;
    if (hasBytes(msg->mediaRaw()) || !media->hasRaw) return;
    pull(msg, 2);
}

void TDXVCImageBrowser::loadImage(const std::shared_ptr<TDXData>& element) {
    // The swipe view asks for the page more than once; one fetch answers them all.
    if (isLoadImage || loadingImage_ || !element) return;
    uint64_t code = 0;
    if (auto account = std::dynamic_pointer_cast<TDXDataAccount>(element))
        code = account->accountCode();
    else if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(element))
        code = player->playerCode;
    else if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(element))
        code = room->code;
    if (progressBar_) {
        progressBar_->setHidden(false);
        progressBar_->setProgress(0.2, true);
    }
    loadingImage_ = true;
    // The answer holds the browser until it arrives.
    auto answered = [s = self(), code](std::shared_ptr<pf::UIImage> picture, bool ok,
                                       const std::string& failure) {
        s->loadingImage_ = false;
        s->isLoadImage = true;
        if (s->hadCleaned() || s->photos_.empty()) return;
        auto& page = s->photos_.front();
        if (picture) {
            page->image = std::move(picture);
            if (s->progressBar_) s->progressBar_->setProgress(1.0, true);
        } else {
            if (!ok && TDXThemeConfig::sharedInstance().runingMode() == 0)
                TDXHUD::showWithText(failure);
            page->image = imageIconOf(TDXDataText::initWithCode(code, std::string()));
        }
        if (s->swipeView_) s->swipeView_->reloadData();
        if (s->progressBar_) s->progressBar_->setHidden(true);
    };
    // Profile pictures come through the display texts' element-picture source, which the
    // contacts feature installs; without it the page keeps the text's icon.
    const auto& fetch = TDXDataText::sources().elementImage;
    if (!fetch)
        return pf::mainQueue()->async([answered] { answered(nullptr, true, std::string()); });
    fetch(code, 3, 256, false, 1,
          [answered](std::optional<TDXNameSources::Image> got, const TDXDataErrorPtr& e) {
              const bool ok = e && e->succeed();
              auto picture = ok && got ? decode(got->imageData) : nullptr;
              answered(std::move(picture), ok, e ? e->errDesc() : std::string());
          });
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
    // The next variant the page still lacks.
    if (msg->hasMediaObject()) {
        auto& media = msg->media();
        const int64_t page = pageOfMsg(*msg);
        if ((media->hasNormal && !hasBytes(msg->mediaNormal())) ||
            (media->hasRaw && !hasBytes(msg->mediaRaw()) && dict_.count(key)))
            loadCurrentImage(page, false);
        if (progressBar_ && !media->isPullMedia()) {
            progressBar_->setHidden(true);
            progressBar_->setProgress(msg->progressValue / 100.0);
        }
    }
}

int64_t TDXVCImageBrowser::pageOfMsg(const TDXDataMsg& msg) const {
    const uint64_t key = keyOf(msg);
    for (size_t i = 0; i < photos_.size(); ++i)
        if (photos_[i]->code == key) return int64_t(i);
    return 0;
}

std::shared_ptr<TDXDataMsg> TDXVCImageBrowser::findMsg(const TDXDataMedia& media) const {
    if (!mArrData) return nullptr;
    for (auto& d : *mArrData) {
        if (auto circle = std::dynamic_pointer_cast<TDXDataMsgCircle>(d)) {
            if (circle->msgCircleIndex == media.msgCircleIndex) return circle;
        } else if (auto msg = std::dynamic_pointer_cast<TDXDataMsg>(d)) {
            if (msg->msgCode == media.msgCode) return msg;
        }
    }
    return nullptr;
}

void TDXVCImageBrowser::handleMessageChanged(const std::shared_ptr<TDXDataMedia>& record) {
    if (!record) return;
    auto msg = findMsg(*record);
    if (!msg) return;
    if (msg->hasMediaObject()) msg->media()->progress = record->progress;
    msg->progressValue = record->progress;
    const int64_t page = pageOfMsg(*msg);
    if (record->isPullMedia()) {
        const int64_t cur = swipeView_ ? swipeView_->currentItemIndex() : 0;
        if (progressBar_ && page == cur && cur < int64_t(photos_.size()) &&
            photos_[size_t(cur)]->code == keyOf(*msg)) {
            progressBar_->setHidden(false);
            const double p = record->progress / 100.0;
            if (progressBar_->progress() <= p) progressBar_->setProgress(p, false);
        }
        return;
    }
    loadCurrentImage(page, dict_.count(keyOf(*msg)) > 0);
}

int64_t TDXVCImageBrowser::indexofMediaTag(const TDXDataMediaTag& tag) const {
    if (tag.mD5_32.size() != 32) return -1;
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i]->mD5_32 == tag.mD5_32) return int64_t(i);
    return -1;
}

void TDXVCImageBrowser::reloadPage(int64_t index) {
    if (!swipeView_ || index < 0 || index >= int64_t(photos_.size())) return;
    if (auto item = swipeView_->itemViewAtIndex(index))
        if (auto* page = dynamic_cast<TDXPhotoView*>(item->viewWithTag(kPageTag)))
            page->setPhoto(photos_[size_t(index)]);
}

void TDXVCImageBrowser::loadMediaTag(int64_t index) {
    if (index < 0 || index >= int64_t(tags_.size()) || index >= int64_t(photos_.size())) return;
    auto tag = tags_[size_t(index)];
    if (tag->mediaFlag == 1 && tag->mediaData && !tag->mediaData->empty()) return;
    const uint8_t style = photos_[size_t(index)]->image ? 1 : 0;
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    TDXLAPIMsg::mediaPull(
        tag, style, [weak, style](std::shared_ptr<TDXDataMediaTag> got, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || !got || s->hadCleaned()) return;
            const int64_t at = s->indexofMediaTag(*got);
            if (at < 0) return;
            auto picture = decode(s->tags_[size_t(at)]->mediaData);
            s->photos_[size_t(at)]->image = picture ? picture : imageWithFileName(kDefaultImage);
            s->tags_[size_t(at)]->mediaFlag = style;
            s->reloadPage(at);
        });
}

void TDXVCImageBrowser::handleMediaPulled(const std::shared_ptr<TDXDataMediaTag>& record) {
    if (!record || record->mD5_32.size() != 32) return;
    const int64_t at = indexofMediaTag(*record);
    if (at < 0 || !progressBar_) return;
    progressBar_->setHidden(true);
    const int64_t cur = swipeView_ ? swipeView_->currentItemIndex() : 0;
    if (at == cur) {
        progressBar_->setHidden(false);
        progressBar_->setProgress(record->progress / 100.0, false);
    }
    if (record->progress >= 100) {
        loadMediaTag(at);
        progressBar_->setHidden(true);
    }
}

void TDXVCImageBrowser::loadRawImage() {
    auto msg = msgAt(swipeView_ ? swipeView_->currentItemIndex() : 0);
    if (!msg) return;
    if (progressBar_) progressBar_->setProgress(0);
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
    if (!tags_.empty())
        loadMediaTag(index);
    else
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

void TDXVCImageBrowser::photoViewLongTap(TDXPhotoView& view) {
    const int64_t cur = swipeView_ ? swipeView_->currentItemIndex() : 0;
    if (auto msg = msgAt(cur); msg && msg->hasMediaObject()) {
        auto& media = msg->media();
        // Nothing worth keeping is loaded yet.
        if (media->hasNormal && !hasBytes(msg->mediaNormal()) && media->hasRaw &&
            !hasBytes(msg->mediaRaw()))
            return;
    }
    auto picture = view.mImageView() ? view.mImageView()->image() : nullptr;
    auto page = view.photo();
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    TDXAlertView::actionSheetWithTitle("", {"保存到手机", "发送给鱼友", "扫描二维码", "取消"},
                                       [weak, picture, page](int64_t index, bool isCancel) {
                                           auto s = weak.lock();
                                           if (!s || isCancel || index == 3) {
                                               TDXAlertView::dismiss();
                                               return;
                                           }
                                           if (index == 0) s->saveImage(picture);
                                           if (index == 1) s->sendToFriends(page, picture);
                                           if (index == 2) {
                                               TDXAlertView::dismiss();
                                               s->scanImage(picture);
                                           }
                                       });
}

void TDXVCImageBrowser::saveImage(const std::shared_ptr<pf::UIImage>& picture) {
    TDXAppSettings::isPhotosAvailable([picture](bool available) {
        TDXAlertView::dismiss();
        if (!available) {
            TDXAlertView::alertWithTitle(
                std::string("无法访问相册，是否前往打开相册访问权限？"),
                std::vector<std::string>{"否", "是"}, [](int64_t index, bool) {
                    TDXAlertView::dismiss();
                    if (index == 1)
                        pf::UIApplication::sharedApplication().openURL(kOpenSettingsURL);
                });
            return;
        }
        // The library asks once for itself; its answer comes on the main queue.
        auto& library = pf::PHPhotoLibrary::sharedPhotoLibrary();
        library.requestAuthorization([picture](pf::PHAuthorizationStatus) {
            auto& lib = pf::PHPhotoLibrary::sharedPhotoLibrary();
            if (picture && lib.saveImage(*picture))
                TDXHUD::showWithType(0, std::string("保存成功"));
            else
                TDXHUD::showWithType(2, picture ? lib.error() : std::string("保存失败"));
        });
    });
}

void TDXVCImageBrowser::sendToFriends(const std::shared_ptr<TDXImageViewPhoto>& page,
                                      const std::shared_ptr<pf::UIImage>& picture) {
    hideView();
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    TDXVCChat::PickerBlock block =
        [weak, page, picture](bool cancel, const std::vector<std::shared_ptr<TDXData>>& list) {
            auto s = weak.lock();
            if (!s) return;
            if (auto p = s->friendPicker_.lock(); p && p->presentingViewController())
                p->dismissViewController(true);
            s->friendPicker_.reset();
            if (cancel || list.empty()) {
                s->showView();
                return;
            }
            std::vector<uint64_t> codes;
            for (auto& r : list) {
                if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(r))
                    codes.push_back(player->playerCode);
                else if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(r))
                    codes.push_back(room->code);
            }
            auto msg = page ? page->msg : nullptr;
            if (msg && !std::dynamic_pointer_cast<TDXDataMsgCircle>(msg)) {
                // A chat picture travels as the message it is.
                TDXLAPIMsg::msgSendOther(msg, 0, codes, [weak](const TDXDataErrorPtr& e) {
                    if (e->succeed())
                        TDXHUD::showWithType(0, std::string("发送成功！"));
                    else
                        TDXHUD::showWithText(e->errDesc());
                    if (auto b = weak.lock()) b->showView();
                });
                return;
            }
            if (!picture) {
                TDXHUD::showWithText(std::string("发送失败！"));
                s->showView();
                return;
            }
            // Anything else goes as a new picture message of what the page shows.
            auto normal = std::make_shared<const TDXBytes>(picture->jpegData(0.75));
            auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
            media->mediaMD5 = msg && msg->hasMediaObject() && !msg->media()->mediaMD5.empty()
                                  ? msg->media()->mediaMD5
                                  : TDXDataMedia::getMediaMD5(*normal);
            double w = picture->size().width, h = picture->size().height;
            TDXDataMedia::fitChat(w, h);
            media->width = w;
            media->height = h;
            media->dataSize = uint32_t(normal->size());
            media->mediaData = std::make_shared<const TDXBytes>(
                picture->scaledToSize({std::max(1.0, w), std::max(1.0, h)}, 2)->jpegData(0.6));
            media->hasThumb = true;
            media->hasNormal = true;
            auto source = TDXDataMsg::init();
            source->msgType = 32;
            source->setMedia(media);
            source->mediaNormal()->mediaData = normal;
            TDXLAPIMsg::msgSendMedia(nullptr, source, codes, [weak](uint32_t reached) {
                if (reached >= 1)
                    TDXHUD::showWithType(0, std::string("发送成功！"));
                else
                    TDXHUD::showWithText(std::string("发送失败！"));
                if (auto b = weak.lock()) b->showView();
            });
        };
    auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(picker))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isSelfConsider", false},
                                            {"isPresent", true},
                                            {"needSelRoom", true},
                                            {"isMulti", true},
                                            {"maxSelCount", int64_t(9)},
                                            {TDXVCChat::kPickerBlock, block}});
    friendPicker_ = picker;
    if (auto top = appRootViewController(); top && picker) top->presentViewController(picker, true);
    TDXAlertView::dismiss();
}

void TDXVCImageBrowser::scanImage(const std::shared_ptr<pf::UIImage>& picture) {
    std::weak_ptr<TDXVCImageBrowser> weak = self();
    auto done = [weak](bool taken) {
        if (!taken) {
            TDXHUD::showWithType(2, std::string("不是有效的二维码！"));
            return;
        }
        if (auto s = weak.lock()) s->dismiss(false);
    };
    auto& scanner = qrScanner();
    if (!scanner || !picture) {
        done(false);
        return;
    }
    auto top = appRootViewController();
    scanner(picture, top.get(), done);
}

void TDXVCImageBrowser::hideView() {
    setStatusBarHidden(false);
    view()->setAlpha(0);
}

void TDXVCImageBrowser::showView() {
    setStatusBarHidden(true);
    auto v = view();
    pf::UIView::animate(0.2, 0, pf::UIViewAnimationOptionCurveLinear, [v] { v->setAlpha(1); });
}

std::shared_ptr<pf::UIViewController> TDXVCImageBrowser::appRootViewController() {
    auto* window = pf::UIApplication::sharedApplication().keyWindow();
    auto vc = window ? window->rootViewController() : nullptr;
    while (vc) {
        if (auto nav = std::dynamic_pointer_cast<pf::UINavigationController>(vc);
            nav && nav->visibleViewController()) {
            vc = nav->visibleViewController();
        } else if (auto tab = std::dynamic_pointer_cast<pf::UITabBarController>(vc);
                   tab && tab->selectedViewController()) {
            vc = tab->selectedViewController();
        } else if (vc->presentedViewController()) {
            vc = vc->presentedViewController();
        } else {
            break;
        }
    }
    return vc;
}

void TDXVCImageBrowser::didReceiveMemoryWarning() {
    TDXViewController::didReceiveMemoryWarning();
    releseMemory(swipeView_ ? swipeView_->currentItemIndex() : currentPhotoIndex, true);
}

void TDXVCImageBrowser::releseMemory(int64_t index, bool isReleaseImage) {
    if (!isReleaseImage) return;
    for (int64_t i = 0; i < int64_t(photos_.size()); ++i) {
        if (i >= index - 1 && i <= index + 1) continue;
        photos_[size_t(i)]->image.reset();
        if (auto msg = msgAt(i)) {
            msg->setMediaNormal(nullptr);
            msg->setMediaRaw(nullptr);
        }
    }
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
    setStatusBarHidden(false);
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
    tags_.clear();
    progressBar_.reset();
    profile_.reset();
    // A message list was made for the browser; any other list is the opener's and is only
    // let go.
    const bool messages =
        mArrData && !mArrData->empty() && std::dynamic_pointer_cast<TDXDataMsg>(mArrData->front());
    if (messages) {
        // The pictures fetched for the browser go with it.
        for (auto& d : *mArrData)
            if (auto msg = std::dynamic_pointer_cast<TDXDataMsg>(d)) {
                msg->setMediaNormal(nullptr);
                msg->setMediaRaw(nullptr);
            }
    } else {
        mArrData.reset();
    }
    TDXViewController::cleanSelf();
}
