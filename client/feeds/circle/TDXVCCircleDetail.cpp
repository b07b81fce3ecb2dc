#include "client/feeds/circle/TDXVCCircleDetail.h"

#include <algorithm>

#include "client/core/TDXDataError.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXFishLetterVoice.h"
#include "client/feeds/zone/TDXVZoneFriendCell.h"
#include "client/feeds/zone/TDXVZonePartCell.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXImageView.h"

using namespace pf;
using TDXCirclePages::pushNamed;

void TDXVCCircleDetail::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCircleDetail>(); });
}

void TDXVCCircleDetail::viewDidLoad() {
    navTitle = "详情";
    if (!msgDetail && mDicParam) {
        auto it = mDicParam->find("msgDetail");
        if (it != mDicParam->end())
            if (const auto* p = std::any_cast<TDXCircle>(&it->second)) msgDetail = *p;
    }
    if (!msgDetail) msgDetail = std::dynamic_pointer_cast<TDXDataMsgCircle>(aData);
    // The post's own zone, before the base set-up reads it for its observers and red dots.
    if (msgDetail) zoneType = msgDetail->zoneType;
    std::weak_ptr<TDXVCCircleDetail> weak =
        std::static_pointer_cast<TDXVCCircleDetail>(sharedController());
    voice = TDXFishLetterVoice::make(
        [weak] {
            auto s = weak.lock();
            return s ? s->posts() : std::vector<TDXCircle>{};
        },
        [weak](const TDXCircle& post) {
            if (auto s = weak.lock()) s->updateCellFor(post);
        });
    TDXVCZone::viewDidLoad();
    if (auto loading = imgVLoading.lock()) {
        loading->setCallStop(true);
        loading->setAlpha(0);
        loading->removeFromSuperview();
        imgVLoading.reset();
    }
    if (msgDetail) msgDetail->prepareForReuse();
    reloadTable();
}

void TDXVCCircleDetail::setNavigation() {
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    if (!msgDetail || !msgDetail->isTide) return;
    std::weak_ptr<TDXVCCircleDetail> weak =
        std::static_pointer_cast<TDXVCCircleDetail>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) pushNamed(*s, "TDXVCEntityToolInfo", {});
        },
        std::nullopt, std::string("ic_navi_help"));
}

void TDXVCCircleDetail::loadMsg(bool) {
    if (!msgDetail || !feed) return;
    feed->msgDetail = msgDetail;
    feed->isCircleDetail = true;
    msgDetail->prepareUpdate();
    msgDetail->isExpand_Circle_AC = true;
    msgDetail->isDetailPage = true;
    feed->withList([&](std::vector<TDXCircle>& list) {
        if (std::find(list.begin(), list.end(), msgDetail) == list.end()) list.push_back(msgDetail);
    });
}

std::vector<TDXCircle> TDXVCCircleDetail::posts() const {
    std::vector<TDXCircle> out;
    if (!mArrData) return out;
    for (const auto& d : *mArrData)
        if (auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(d)) out.push_back(c);
    return out;
}

void TDXVCCircleDetail::cleanSelf() {
    if (hadCleaned()) return;
    if (msgDetail) {
        msgDetail->prepareUpdate();
        msgDetail->isDetailPage = false;
        // The feeds redraw the post as it now stands, unless it was deleted here.
        if (!posts().empty()) postNotification("Notification_MSG_Circle", std::any(msgDetail));
    }
    voice.reset();
    TDXVCZone::cleanSelf();
}

std::shared_ptr<TDXVZoneCell> TDXVCCircleDetail::getZoneCell(const TDXCircle& post) {
    const uint8_t zone = post ? post->zoneType : zoneType;
    auto self = std::static_pointer_cast<TDXVCCircleDetail>(sharedController());
    std::shared_ptr<TDXVZoneCell> cell;
    switch (zone) {
        case TDXDataMsgCircle::kZoneFriend:
        case TDXDataMsgCircle::kZonePerson:
            cell = TDXVZoneCell::initWithStyle<TDXVZoneFriendCell>(UITableViewCellStyle::Default,
                                                                   TDXVZoneCell::kCellIdentifier);
            break;
        case TDXDataMsgCircle::kZonePart:
            cell = TDXVZoneCell::initWithStyle<TDXVZonePartCell>(UITableViewCellStyle::Default,
                                                                 TDXVZoneCell::kCellIdentifier);
            break;
        case TDXDataMsgCircle::kZoneBarb: {
            auto barb = TDXVZoneCell::initWithStyle<TDXVZoneBarbCell>(
                UITableViewCellStyle::Default, TDXVZoneCell::kCellIdentifier);
            barb->barbCellDelegate = std::static_pointer_cast<TDXVZoneBarbCellDelegate>(self);
            barb->delegateZone = std::static_pointer_cast<TDXVZoneCellDelegate>(self);
            return barb;
        }
        default:
            // The work and residential cells are their zones' own; the plain feed cell
            // draws such a post meanwhile.
            cell = TDXVZoneCell::initWithStyle(UITableViewCellStyle::Default,
                                               TDXVZoneCell::kCellIdentifier);
            break;
    }
    cell->delegateZone = std::static_pointer_cast<TDXVZoneCellDelegate>(self);
    if (auto* nav = navigationController())
        cell->dropSuperVC =
            std::static_pointer_cast<UINavigationController>(nav->sharedController());
    return cell;
}

double TDXVCCircleDetail::getZoneCellHeight(const TDXCircle& post) {
    if (!post) return 0;
    switch (post->zoneType) {
        case TDXDataMsgCircle::kZoneFriend:
        case TDXDataMsgCircle::kZonePerson:
            return TDXVZoneFriendCell::getCellHeight(post);
        case TDXDataMsgCircle::kZonePart:
            return TDXVZonePartCell::getCellHeight(post);
        case TDXDataMsgCircle::kZoneBarb:
            return TDXVZoneBarbCell::getCellHeight(post);
        default:
            return TDXVZoneCell::getCellHeight(post);
    }
}

void TDXVCCircleDetail::actionZoneCell(const std::shared_ptr<TDXData>& data, int64_t actionType,
                                       const TDXZoneConfig& config) {
    using D = TDXVZoneCellDelegate;
    auto post = std::dynamic_pointer_cast<TDXDataMsgCircle>(data);
    switch (actionType) {
        case D::kActionDetail:
            return;  // already shown
        case D::kActionCubWishes:
            if (post) pushNamed(*this, "TDXVCGiftLuckList", {{"giftData", post->gift}});
            return;
        case D::kActionCubPage:
            if (post) {
                std::map<std::string, std::any> params{
                    {"webType", 5}, {"code", post->gift ? post->gift->giftCode : uint64_t{0}}};
                if (!post->media()->urlTitle.empty()) params["navTitle"] = post->media()->urlTitle;
                pushNamed(*this, "TDXVCWeb", std::move(params));
            }
            return;
        case D::kActionTower:
            TDXHUD::showWithText(std::string("建塔"));
            return;
        case D::kActionFishingRank:
            if (post) pushNamed(*this, "TDXVCCircleFishingRank", {{"msg", post}}, post);
            return;
        case D::kActionPond:
        case D::kActionPondResult:
            if (post)
                pushNamed(*this, "TDXVCPond",
                          {{"friendCode", post->msgSender},
                           {"schedule", post->poolActNumber},
                           {"type", 1}});
            return;
        default:
            TDXVCZone::actionZoneCell(data, actionType, config);
    }
}

// --- Fish letters. ---

void TDXVCCircleDetail::cellDidClickedToDeleteWithMsg(TDXVZoneBarbCell& cell, const TDXCircle&) {
    auto tv = tableView.lock();
    auto ip = tv ? tv->indexPathForCell(&cell) : std::nullopt;
    auto post = ip ? postAt(ip->row) : nullptr;
    if (!post) return;
    std::weak_ptr<TDXVCCircleDetail> weak =
        std::static_pointer_cast<TDXVCCircleDetail>(sharedController());
    TDXFishLetterVoice::deleteLetter(post, [weak, post](const TDXDataErrorPtr& e) {
        if (!e || !TDXDataError::isSuccessStatus(e->errStatus)) {
            if (e) TDXHUD::showWithText(e->errDesc());
            return;
        }
        postNotification("kNotification_CircleDelete", std::any(post));
        auto s = weak.lock();
        if (s && !s->hadCleaned() && s->feed) s->feed->deelPrepared(post, TDXZoneFeed::kOprDelete);
    });
}

void TDXVCCircleDetail::cellDidClickedToChangeVoiceMode(TDXVZoneBarbCell&, const TDXCircle&) {
    std::weak_ptr<TDXVCCircleDetail> weak =
        std::static_pointer_cast<TDXVCCircleDetail>(sharedController());
    TDXFishLetterVoice::changeVoiceMode([weak] {
        auto s = weak.lock();
        if (!s) return;
        if (auto tv = s->tableView.lock()) tv->reloadData();
    });
}

void TDXVCCircleDetail::cellDidClickedToPlayVoice(TDXVZoneBarbCell&, const TDXCircle& msg) {
    playAudio(msg);
}

void TDXVCCircleDetail::playAudio(const TDXCircle& post) {
    if (voice) voice->playAudio(post);
}

void TDXVCCircleDetail::stopAudio(const TDXCircle& post) {
    if (voice) voice->stopAudio(post);
}

void TDXVCCircleDetail::updateCellFor(const TDXCircle& post) {
    auto tv = tableView.lock();
    if (!tv || !mArrData) return;
    auto it = std::find(mArrData->begin(), mArrData->end(), post);
    if (it == mArrData->end()) return;
    auto cell = tv->cellForRow(NSIndexPath{0, it - mArrData->begin()});
    if (auto barb = std::dynamic_pointer_cast<TDXVZoneBarbCell>(cell))
        barb->updateVoicePlayStatus(post);
}
