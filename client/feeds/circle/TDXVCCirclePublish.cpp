#include "client/feeds/circle/TDXVCCirclePublish.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/circle/TDXVCirclePublishImageView.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/foundation/URLHelper.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/messages/chat/TDXLinkCard.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/defaults.h"
#include "platform/base/notification.h"
#include "platform/base/strings.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kNormalSide = 1280;
constexpr double kThumbSide = 130;
constexpr double kThumbQuality = 0.6;
constexpr double kNormalQuality = 0.75;

// The code a company (zone 2) or community (zone 3) entry is posted under.
uint64_t entryCode(const std::shared_ptr<TDXData>& entry) {
    if (auto e = std::dynamic_pointer_cast<TDXDataEntity>(entry)) return e->entityCode;
    if (auto l = std::dynamic_pointer_cast<TDXDataLiveSecBase>(entry)) return l->liveCode;
    return 0;
}

std::string entryName(const std::shared_ptr<TDXData>& entry) {
    if (auto e = std::dynamic_pointer_cast<TDXDataEntity>(entry))
        if (auto t = e->nameText()) return t->showText();
    return {};
}

std::shared_ptr<const TDXBytes> jpegOf(const pf::UIImage& image, double quality) {
    return std::make_shared<const TDXBytes>(image.jpegData(quality));
}

std::shared_ptr<pf::UIImage> fitted(const pf::UIImage& image, double side) {
    auto size = image.size();
    const double pw = size.width * image.scale(), ph = size.height * image.scale();
    const double k = std::min(1.0, side / std::max({pw, ph, 1.0}));
    return image.scaledToSize(
        {std::max(1.0, std::floor(pw * k)), std::max(1.0, std::floor(ph * k))}, 1);
}

// One picture item of a post: a circle-sized thumbnail (one picture keeps its proportions,
// several are squares), the normal variant, and the raw one only when it differs.
TDXCircle pictureItem(const pf::UIImage& image, bool isRaw, size_t count, uint8_t zoneType) {
    auto normalImage = fitted(image, kNormalSide);
    auto normal = jpegOf(*normalImage, kNormalQuality);
    double w = normalImage->size().width, h = normalImage->size().height;
    if (count == 1)
        TDXDataMedia::fitCircle(w, h);
    else
        w = h = kThumbSide;
    auto thumbImage = normalImage->scaledToSize({std::round(w), std::round(h)}, 2);

    auto item = TDXDataMsgCircle::init();
    item->setCircleType(TDXDataMsgCircle::kCirclePicture);
    item->msgType = 32;
    item->zoneType = zoneType;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
    media->mediaMD5 = TDXDataMedia::getMediaMD5(*normal);
    media->width = w;
    media->height = h;
    media->dataSize = uint32_t(normal->size());
    media->mediaData = jpegOf(*thumbImage, kThumbQuality);
    media->hasThumb = true;
    media->hasNormal = true;
    item->setMedia(media);
    item->mediaNormal()->mediaData = normal;
    if (isRaw) {
        auto raw = jpegOf(image, 1.0);
        if (*raw != *normal) {
            media->hasRaw = true;
            item->mediaRaw()->mediaData = raw;
        }
    }
    return item;
}

}  // namespace

// --- The form. ---

TDXCirclePublishForm::TDXCirclePublishForm(const pf::CGRect& frame, uint8_t zone)
    : pf::UIView(frame), zoneType(zone) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = frame.size.width;
    setBackgroundColor(t.color_Bg_VC());
    auto top = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 0});
    top->setBackgroundColor(t.color_ffffff());
    addSubview(top);
    lblCountNormal = std::make_shared<pf::UILabel>(pf::CGRect{w - 112, 4, 100, 20});
    lblCountNormal->setFont(t.font_12());
    lblCountNormal->setTextColor(t.color_999999());
    lblCountNormal->setTextAlignment(pf::NSTextAlignment::Right);
    lblCountNormal->setText("0/" + std::to_string(kMaxLength));
    addSubview(lblCountNormal);
    textLimiteView = TDXVTextLimitInput::initWithFrame({8, 24, w - 16, 110}, 1);
    textLimiteView->setMaxLength(kMaxLength);
    textLimiteView->setPlaceholder("说说此刻的心情...");
    addSubview(textLimiteView);
    const double c = TDXVCirclePublishImageView::cellSide();
    publicImgV = std::make_shared<TDXVCirclePublishImageView>(pf::CGRect{0, 144, w, 3 * c});
    addSubview(publicImgV);
    top->setFrame({0, 0, w, 144 + 3 * c + 10});

    rows_.push_back(makeRow("ic_extend_location", kPlaceTitle, true));
    if (zoneType == TDXVCCirclePublish::kZoneHonor) {
        rows_.push_back(makeRow("ic_honor_level", "传递层数", true));
        rows_.push_back(makeRow("ic_honor_see", "谁可以看", true));
    }
    if (zoneType == TDXDataMsgCircle::kZoneFriend || zoneType == TDXDataMsgCircle::kZonePart) {
        if (!t.hideApp_ZoneFishCast()) {
            lblFishNote = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, w, 36});
            lblFishNote->setFont(t.font_12());
            lblFishNote->setTextColor(t.color_666666());
            lblFishNote->setText("      发布将消费你5g鱼");
            addSubview(lblFishNote);
        }
    }
    redrawLayout();
}

std::shared_ptr<pf::UIButton> TDXCirclePublishForm::makeRow(const std::string& icon,
                                                            const std::string& title, bool arrow) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = frame().size.width;
    auto row = std::make_shared<pf::UIButton>(pf::CGRect{0, 0, w, kRowHeight});
    row->setBackgroundColor(t.color_ffffff());
    auto image = std::make_shared<pf::UIImageView>(pf::CGRect{12, 12, 20, 20});
    image->setImage(imageWithFileName(icon));
    row->addSubview(image);
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{42, 0, w - 220, kRowHeight});
    label->setTag(1);
    label->setFont(t.font_15());
    label->setTextColor(t.color_333333());
    label->setText(title);
    row->addSubview(label);
    auto detail = std::make_shared<pf::UILabel>(pf::CGRect{w - 180, 0, 150, kRowHeight});
    detail->setTag(2);
    detail->setFont(t.font_14());
    detail->setTextColor(t.color_999999());
    detail->setTextAlignment(pf::NSTextAlignment::Right);
    row->addSubview(detail);
    if (arrow) {
        auto more = std::make_shared<pf::UIImageView>(pf::CGRect{w - 24, 15, 8, 14});
        more->setImage(imageWithFileName("ic_arrow_right"));
        row->addSubview(more);
    }
    const size_t index = rows_.size();
    pf::UIView* self = this;
    row->addAction(pf::UIControlEventTouchUpInside, [self, index](pf::UIControl&) {
        auto* form = static_cast<TDXCirclePublishForm*>(self);
        if (form->didSelectRow) form->didSelectRow(index);
    });
    addSubview(row);
    return row;
}

void TDXCirclePublishForm::setArrEntity(const std::vector<std::shared_ptr<TDXData>>& list) {
    arrEntity = list;
    entity.reset();
    if (list.empty()) return;
    const int64_t last =
        pf::UserDefaults::standard().integerForKey(TDXVCCirclePublish::kDefaultsKey);
    entity = list.front();
    for (auto& e : list)
        if (int64_t(entryCode(e)) == last) entity = e;
    if (rows_.size() < 2) {
        auto row = makeRow("ic_work_company_detail", entryName(entity), true);
        rows_.insert(rows_.begin() + 1, row);
    }
    setRowTitle(1, entryName(entity));
    redrawLayout();
}

void TDXCirclePublishForm::setRowTitle(size_t i, const std::string& title) {
    if (auto* label = row(i) ? dynamic_cast<pf::UILabel*>(row(i)->viewWithTag(1)) : nullptr)
        label->setText(title);
}

std::string TDXCirclePublishForm::rowTitle(size_t i) const {
    auto* label = row(i) ? dynamic_cast<pf::UILabel*>(row(i)->viewWithTag(1)) : nullptr;
    return label ? label->text() : std::string();
}

void TDXCirclePublishForm::setRowDetail(size_t i, const std::string& detail) {
    if (auto* label = row(i) ? dynamic_cast<pf::UILabel*>(row(i)->viewWithTag(2)) : nullptr)
        label->setText(detail);
}

std::string TDXCirclePublishForm::rowDetail(size_t i) const {
    auto* label = row(i) ? dynamic_cast<pf::UILabel*>(row(i)->viewWithTag(2)) : nullptr;
    return label ? label->text() : std::string();
}

void TDXCirclePublishForm::redrawLayout() {
    const double c = TDXVCirclePublishImageView::cellSide();
    double y = 144 + 3 * c + 20;
    for (auto& r : rows_) {
        auto f = r->frame();
        r->setFrame({0, y, f.size.width, kRowHeight});
        y += kRowHeight + 1;
    }
    if (lblFishNote) lblFishNote->setFrame({0, y, frame().size.width, 36});
}

// --- The composer. ---

void TDXVCCirclePublish::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCirclePublish>(); });
}

std::weak_ptr<TDXVCCirclePublish> TDXVCCirclePublish::weakComposer() {
    return std::static_pointer_cast<TDXVCCirclePublish>(sharedController());
}

std::shared_ptr<TDXVCCirclePublish> TDXVCCirclePublish::strongComposer() {
    return std::static_pointer_cast<TDXVCCirclePublish>(sharedController());
}

void TDXVCCirclePublish::viewDidLoad() {
    // What the opener set, read once.
    if (mDicParam) {
        auto& p = *mDicParam;
        if (auto it = p.find("zoneType"); it != p.end())
            if (auto* z = std::any_cast<uint8_t>(&it->second)) zoneType = *z;
        if (auto it = p.find("arrEntity"); it != p.end())
            if (auto* l = std::any_cast<std::vector<std::shared_ptr<TDXData>>>(&it->second))
                arrEntity = *l;
        if (auto it = p.find("honorTarget"); it != p.end())
            if (auto* v = std::any_cast<uint64_t>(&it->second)) honorTarget = *v;
        if (auto it = p.find("honorMember"); it != p.end())
            if (auto* v = std::any_cast<uint64_t>(&it->second)) honorMember = *v;
    }
    TDXViewController::viewDidLoad();
    setup();
    auto weak = weakComposer();
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        TDXBundle::localizedString("actBack"));
}

void TDXVCCirclePublish::setup() {
    if (!mArrData) mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    auto weak = weakComposer();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->publishClick();
        },
        std::nullopt, std::string("ic_navi_finish"));
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("发布"));

    const auto screen = pf::UIScreen::mainScreen().bounds().size;
    auto form = std::make_shared<TDXCirclePublishForm>(
        pf::CGRect{0, 64, screen.width, screen.height - 64}, zoneType);
    if ((zoneType == TDXDataMsgCircle::kZoneWork || zoneType == TDXDataMsgCircle::kZoneLive) &&
        !arrEntity.empty())
        form->setArrEntity(arrEntity);
    view()->addSubview(form);
    normalV = form;
    form->textLimiteView->setDelegate(
        std::static_pointer_cast<TDXVLimitTextFieldDelegate>(strongComposer()));
    form->didSelectRow = [weak](size_t row) {
        if (auto s = weak.lock()) s->didSelectIndex(row);
    };
    form->publicImgV->btnAdd->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->addPicClick();
    });
    form->publicImgV->tapBlock = [weak](int64_t index) {
        if (auto s = weak.lock()) s->browser(index);
    };
    form->publicImgV->setuiWithImages(mArrData, false);
}

std::string TDXVCCirclePublish::currentText() const {
    auto f = normalV.lock();
    return f ? f->textLimiteView->currentText() : std::string();
}

bool TDXVCCirclePublish::limitTextShouldBeginEditing(TDXVTextLimitInput&) {
    return true;
}

void TDXVCCirclePublish::limitTextLimitInputKeyBordShow(TDXVTextLimitInput&, bool show,
                                                        const pf::UIKeyboardInfo& info) {
    if (!show || info.frameEnd.size.height == 0) return;
    if (auto f = normalV.lock()) f->publicImgV->resignFirst(false);
}

void TDXVCCirclePublish::limitTextLimitInputText(TDXVTextLimitInput& input,
                                                 const std::string& text) {
    if (auto f = normalV.lock())
        f->lblCountNormal->setText(std::to_string(pf::utf16Length(text)) + "/" +
                                   std::to_string(input.maxLength()));
}

bool TDXVCCirclePublish::limitTextLimitInputShouldChangeTextInRange(TDXVTextLimitInput&,
                                                                    pf::NSRange,
                                                                    const std::string& text) {
    if (text == "\n") hideKeyBoard(false);
    return true;
}

void TDXVCCirclePublish::hideKeyBoard(bool fromTable) {
    if (auto f = normalV.lock(); f && fromTable) f->publicImgV->resignFirst(false);
    resignKeyboard(view().get());
}

// --- Option rows. ---

void TDXVCCirclePublish::didSelectIndex(size_t row) {
    auto form = normalV.lock();
    if (!form) return;
    auto* nav = navigationController();
    auto weak = weakComposer();
    auto open = [nav](const std::string& name, std::map<std::string, std::any> params) {
        if (!nav) return;
        auto vc = TDXScreenRegistry::create(name);
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        nav->pushViewController(vc, true);
    };
    if (row == 0) {
        if (latitude != 0 && longitude != 0) {
            latitude = longitude = 0;
            form->setRowTitle(0, TDXCirclePublishForm::kPlaceTitle);
            return;
        }
        std::function<void(double, double, std::string)> picked = [weak](double lat, double lon,
                                                                         std::string desc) {
            if (auto s = weak.lock()) s->locationSendWithLatitude(lat, lon, desc);
        };
        open("TDXVCLocation", {{"locationSend", picked}});
        return;
    }
    if (zoneType == TDXDataMsgCircle::kZoneWork || zoneType == TDXDataMsgCircle::kZoneLive) {
        std::function<void(std::shared_ptr<TDXData>)> picked =
            [weak](std::shared_ptr<TDXData> entry) {
                auto s = weak.lock();
                auto f = s ? s->normalV.lock() : nullptr;
                if (!f) return;
                if (auto* n = s->navigationController()) n->popViewController(true);
                f->entity = entry;
                f->setRowTitle(1, entryName(entry));
            };
        open("TDXVCWorkSelCompany", {{"mArrData", arrEntity}, {"selCompanyBlock", picked}});
        return;
    }
    if (zoneType == kZoneHonor && row == 1) {
        std::function<void(bool)> picked = [weak](bool firstOnly) {
            if (auto s = weak.lock()) s->honorLevelChosen(firstOnly);
        };
        open("TDXVCHonorPublishConfig", {{"type", uint8_t{0}}, {"levelBlock", picked}});
        return;
    }
    if (zoneType == kZoneHonor && row == 2) {
        std::function<void(std::vector<std::pair<std::string, uint16_t>>)> picked =
            [weak](std::vector<std::pair<std::string, uint16_t>> items) {
                if (auto s = weak.lock()) s->honorRolesChosen(items);
            };
        open("TDXVCHonorPublishConfig", {{"type", uint8_t{1}}, {"roleBlock", picked}});
    }
}

void TDXVCCirclePublish::locationSendWithLatitude(double lat, double lon, const std::string& desc) {
    if (desc.empty()) return;
    latitude = lat;
    longitude = lon;
    if (auto f = normalV.lock()) f->setRowTitle(0, desc);
}

void TDXVCCirclePublish::honorLevelChosen(bool firstLevelOnly) {
    allLevel = firstLevelOnly ? 1 : 2;
    if (auto f = normalV.lock())
        f->setRowDetail(1, firstLevelOnly ? "只允许第一层级" : "所有层级可见");
}

void TDXVCCirclePublish::honorRolesChosen(
    const std::vector<std::pair<std::string, uint16_t>>& items) {
    arrRole.clear();
    std::string titles;
    for (size_t i = 0; i < items.size(); ++i) {
        arrRole.push_back(items[i].second);
        titles += items[i].first;
        if (i + 1 < items.size()) titles += ",";
    }
    if (auto f = normalV.lock()) f->setRowDetail(2, titles);
}

// --- Pictures. ---

void TDXVCCirclePublish::addPicClick() {
    hideKeyBoard(false);
    const int64_t room = int64_t(kMaxPictures) - int64_t(mArrData ? mArrData->size() : 0);
    photoWindow =
        TDXVSPhotoWindow::initWithCutType(0, false, std::max<int64_t>(room, 0), "", true, false);
    photoWindow->setDelegate(std::static_pointer_cast<TDXVSPhotoWindowDelegate>(strongComposer()));
    photoWindow->makeKeyAndVisible();
}

void TDXVCCirclePublish::photoWindowSendImages(
    TDXVSPhotoWindow& window,
    const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) {
    if (!mArrData) mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (images)
        for (auto& p : *images)
            if (p && mArrData->size() < kMaxPictures) mArrData->push_back(p);
    sendImages();
    window.dismiss();
    photoWindow.reset();
}

void TDXVCCirclePublish::sendImages() {
    if (auto f = normalV.lock()) f->publicImgV->setuiWithImages(mArrData, false);
}

void TDXVCCirclePublish::browser(int64_t index) {
    if (auto f = normalV.lock()) f->publicImgV->resignFirst(false);
    auto browser = std::make_shared<TDXVCImageBrowser>();
    browser->isCanBeDeleted = true;
    browser->mArrData = mArrData;
    browser->currentPhotoIndex = index;
    auto weak = weakComposer();
    browser->deleteBlock = [weak](int64_t at) {
        auto s = weak.lock();
        if (!s || !s->mArrData || at < 0 || size_t(at) >= s->mArrData->size()) return;
        s->mArrData->erase(s->mArrData->begin() + at);
        s->sendImages();
    };
    browser->show();
}

// --- Publishing. ---

void TDXVCCirclePublish::publishClick() {
    resignKeyboard(view().get());
    if (isPublishing) return;
    const std::string text = currentText();
    if ((!mArrData || mArrData->empty()) && pf::trim(text).empty()) {
        TDXHUD::showWithText(std::string("不能发送空消息"));
        return;
    }
    if (zoneType != TDXDataMsgCircle::kZoneFriend && zoneType != TDXDataMsgCircle::kZonePart) {
        publish();
        return;
    }
    auto weak = weakComposer();
    TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Publish, zoneType,
                                      TDXThemeConfig::sharedInstance().issuerNameZonePublish(),
                                      [weak] {
                                          if (auto s = weak.lock()) s->publish();
                                      });
}

bool TDXVCCirclePublish::checkHonor() {
    if (allLevel == 0) {
        TDXHUD::showWithText(std::string("请选择传递层级"));
        return false;
    }
    if (arrRole.empty()) {
        TDXHUD::showWithText(std::string("请选择传谁可以看"));
        return false;
    }
    return true;
}

TDXCircle TDXVCCirclePublish::getSendMsg() const {
    auto post = TDXDataMsgCircle::init();
    post->msgFrom = TDXClientEnv::loginAccountCode();
    post->zoneType = zoneType == kZoneHonor ? uint8_t(TDXDataMsgCircle::kZoneWork) : zoneType;
    return post;
}

void TDXVCCirclePublish::publish() {
    if (zoneType == kZoneHonor && !checkHonor()) return;
    const std::string text = currentText();
    if ((!mArrData || mArrData->empty()) && pf::trim(text).empty()) {
        TDXHUD::showWithText(std::string("不能发送空消息"));
        return;
    }
    auto form = normalV.lock();
    const auto chosen = form ? form->entity : nullptr;
    // A work or community post names whom it is posted for; without one it belongs nowhere.
    if ((zoneType == TDXDataMsgCircle::kZoneWork || zoneType == TDXDataMsgCircle::kZoneLive) &&
        !chosen) {
        TDXHUD::showWithText(std::string(zoneType == TDXDataMsgCircle::kZoneWork
                                             ? "请先选择要发布的公司"
                                             : "请先选择要发布的社区"));
        return;
    }
    std::vector<std::shared_ptr<TDXData>> pictures =
        mArrData ? *mArrData : std::vector<std::shared_ptr<TDXData>>{};
    const bool hasPlace = form && form->rowTitle(0) != TDXCirclePublishForm::kPlaceTitle;
    auto placeOn = [&](TDXDataMedia& media) {
        if (!hasPlace) return;
        media.latitude = int32_t(std::trunc(latitude * 1000000));
        media.longitude = int32_t(std::trunc(longitude * 1000000));
        media.locDesc = form->rowTitle(0);
    };
    auto honorOn = [&](TDXDataMsgCircle& post) {
        post.msgType = 50;
        post.msgClass = 18;
        post.honorTarget = honorTarget;
        post.honorMember = honorMember;
        post.honorLevel = allLevel;
        post.honorRole.assign(arrRole.begin(), arrRole.end());
        post.msgFrom = honorTarget;
    };

    if (pictures.empty() && isLinkText(text)) {
        auto post = getSendMsg();
        post->setCircleType(TDXDataMsgCircle::kCircleMain);
        post->msgType = 32;
        if (zoneType == kZoneHonor)
            honorOn(*post);
        else
            post->zoneType = zoneType;
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kComposite, 0);
        media->urlLink = TDXVCChat::chatLinkAddress(text);
        media->urlFrom = TDXClientEnv::loginAccountCode();
        if (zoneType == TDXDataMsgCircle::kZoneWork) media->setEntityCode(entryCode(chosen));
        if (zoneType == kZoneHonor) media->setEntityCode(honorTarget);
        placeOn(*media);
        post->setMedia(media);
        sendUrl(post);
        return;
    }

    auto post = getSendMsg();
    post->setCircleType(TDXDataMsgCircle::kCircleMain);
    if (zoneType == kZoneHonor) {
        honorOn(*post);
    } else {
        post->msgType = 32;
        post->zoneType = zoneType;
    }
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kComposite, 0);
    media->text = text;
    if (zoneType == TDXDataMsgCircle::kZoneWork) {
        media->setEntityCode(entryCode(chosen));
        post->msgFrom = entryCode(chosen);
    }
    if (zoneType == TDXDataMsgCircle::kZoneLive) post->msgFrom = entryCode(chosen);
    pf::UserDefaults::standard().setString(kDefaultsKey, std::to_string(int64_t(post->msgFrom)));
    placeOn(*media);
    post->setMedia(media);
    if (zoneType == kZoneHonor) media->setEntityCode(honorTarget);

    if (pictures.empty()) {
        sendMsg(post);
        return;
    }
    isPublishing = true;
    TDXHUD::showWithType(3, std::string("图片处理中..."));
    // The copy and the post travel together: the list may change while the pictures are made.
    auto self = strongComposer();
    pf::globalQueue()->async([self, pictures, post, media] {
        self->prepareToSendImage(pictures, media);
        pf::mainQueue()->async([self, post] { self->sendMsg(post); });
    });
}

void TDXVCCirclePublish::prepareToSendImage(const std::vector<std::shared_ptr<TDXData>>& photos,
                                            const std::shared_ptr<TDXDataMedia>& media) const {
    if (photos.empty() || !media) return;
    std::vector<std::shared_ptr<TDXDataMsg>> items;
    for (auto& entry : photos) {
        auto photo = std::dynamic_pointer_cast<TDXDataPhotoInfo>(entry);
        if (!photo) continue;
        auto image = pf::UIImage::imageWithContentsOfFile(photo->fullPath);
        if (!image && photo->thumb) image = photo->thumb;
        if (!image) continue;
        items.push_back(pictureItem(*image, photo->isRaw, photos.size(), zoneType));
    }
    media->mArrObj = std::move(items);
}

void TDXVCCirclePublish::sendMsg(const TDXCircle& post) {
    if (!post) return;
    if (zoneType == kZoneHonor) post->msgClass = 18;
    auto weak = weakComposer();
    const uint64_t target = honorTarget;
    isPublishing = true;
    TDXLAPIMsg::msgSend(post, [weak, target](const TDXDataErrorPtr& err) {
        if (auto s = weak.lock()) s->isPublishing = false;
        if (!err || !err->succeed()) {
            TDXHUD::showWithText(err ? err->errDesc() : std::string());
            return;
        }
        if (target != 0) {
            auto issuer = TDXThemeConfig::sharedInstance().issuer();
            TDXHUD::showWithType(
                0, "发布成功，可到" + (issuer ? issuer->nameWork : std::string()) + "查看");
        } else {
            TDXHUD::showWithType(0, std::string("发布成功"));
        }
        UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak](std::shared_ptr<void>) {
            auto s = weak.lock();
            if (!s) return;
            auto* nav = s->navigationController();
            if (nav && !nav->viewControllers().empty() && nav->viewControllers().back() == s)
                nav->popViewController(true);
        });
    });
}

// --- Link posts. ---

bool TDXVCCirclePublish::isLinkText(const std::string& text) {
    return !text.empty() && TDXVCChat::isWebLink(text);
}

std::shared_ptr<pf::UIView> TDXVCCirclePublish::alertSendUrl(const TDXCircle& post) {
    auto weak = weakComposer();
    const auto media = post && post->hasMediaObject() ? post->media() : nullptr;
    return TDXLinkCard::make(media.get(), [weak](int64_t tag) {
        if (auto s = weak.lock()) s->btnSendUrl(tag);
    });
}

void TDXVCCirclePublish::sendUrl(const TDXCircle& post) {
    if (!post) return;
    msgSend = post;
    alertOprChanged(true);
    if (!urlView) urlView = URLHelper::shareInstatance();
    auto card = alertSendUrl(post);
    urlCard = card;
    TDXAlertView::alertWithView(card, [](int64_t, bool) {});
    auto media = post->media();
    if (!media->urlTitle.empty()) return;
    auto preview = std::make_shared<TDXLinkPreview>();
    preview->urlLink = media->urlLink;
    auto weak = weakComposer();
    // The answer names the post it was asked for: a card reopened for another post since
    // keeps what it shows.
    urlView->getUrlInfo(preview, [weak, post](const std::shared_ptr<TDXLinkPreview>& got,
                                              const std::shared_ptr<TDXDataError>&) {
        if (auto s = weak.lock()) s->applyPreview(post, got);
    });
}

void TDXVCCirclePublish::applyPreview(const TDXCircle& post,
                                      const std::shared_ptr<TDXLinkPreview>& got) {
    // The answer names the post it was asked for: a card reopened for another post since
    // keeps what it shows.
    if (hadCleaned() || !post || msgSend != post) return;
    auto media = post->media();
    if (got) {
        media->urlTitle = got->urlTitle;
        media->urlDesc = got->urlDesc;
        if (got->mediaData)
            media->mediaData =
                std::make_shared<const TDXBytes>(got->mediaData->begin(), got->mediaData->end());
    }
    auto view = urlCard.lock();
    if (!view) return;
    auto weak = weakComposer();
    TDXLinkCard::fill(*view, *media, [weak](int64_t tag) {
        if (auto c = weak.lock()) c->btnSendUrl(tag);
    });
}

void TDXVCCirclePublish::btnSendUrl(int64_t tag) {
    if (tag == TDXLinkCard::kSend && msgSend) {
        sendMsg(msgSend);
        if (auto* nav = navigationController()) nav->popViewController(true);
    }
    alertOprChanged(false);
    TDXAlertView::dismiss();
}

void TDXVCCirclePublish::alertOprChanged(bool opening) {
    if (opening) {
        resignKeyboard(view().get());
        return;
    }
    msgSend.reset();
}

// --- Leaving. ---

void TDXVCCirclePublish::pullBack() {
    resignKeyboard(view().get());
    auto* nav = navigationController();
    const bool empty = currentText().empty() && latitude == 0 && longitude == 0 &&
                       (!mArrData || mArrData->empty());
    if (empty) {
        if (nav) nav->popViewController(true);
        return;
    }
    auto weak = weakComposer();
    TDXAlertView::alertWithTitle(std::string("确定退出此次发布？"),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak](int64_t index, bool) {
                                     auto s = weak.lock();
                                     TDXAlertView::dismiss();
                                     if (!s || index != 1) return;
                                     if (auto* n = s->navigationController())
                                         n->popViewController(true);
                                 });
}

void TDXVCCirclePublish::cleanSelf() {
    if (hadCleaned()) return;
    if (auto f = normalV.lock()) {
        f->publicImgV->cleanSelf();
        f->textLimiteView->setDelegate(nullptr);
    }
    normalV.reset();
    arrEntity.clear();
    msgSend.reset();
    TDXVSPhotoWindow::cleanFolder("");
    TDXViewController::cleanSelf();
}
