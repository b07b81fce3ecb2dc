// The fish gifts of a zone: who may get fish for a post, the entries of the more-operations
// panel, and the amount a user types for a gift.
#include <algorithm>
#include <charconv>
#include <limits>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXHUD.h"

namespace {
constexpr uint8_t kGiftClass = 16, kGiftType = 32;
constexpr uint8_t kLikeAltClass = 10;
}  // namespace

bool TDXVCZone::canSendFish(const TDXCircle& post) {
    if (!post || post->msgClass == 5 || post->msgClass == 6) return false;
    const uint64_t self = account ? account->accountCode : 0;
    const uint8_t likes = post->msgClass == kLikeAltClass && post->msgType == 32
                              ? TDXDataMsgCircle::kCircleTouch
                              : TDXDataMsgCircle::kCircleLike;
    std::vector<uint64_t> people;
    const uint8_t kinds[] = {likes, TDXDataMsgCircle::kCircleComment,
                             TDXDataMsgCircle::kCircleFishGift};
    for (uint8_t type : kinds)
        if (auto subs = post->getSubArrayWithType(type))
            for (auto& s : *subs)
                if (s && s->msgSender != self &&
                    std::find(people.begin(), people.end(), s->msgSender) == people.end())
                    people.push_back(s->msgSender);
    if (people.empty()) return false;
    sendFishArr = people;
    return true;
}

std::vector<TDXVCZone::MoreEntry> TDXVCZone::sendFishMoreArr(const TDXCircle& post) {
    std::vector<MoreEntry> out;
    const bool own = post && account && post->msgSender == account->accountCode;
    if (own &&
        (zoneType == TDXDataMsgCircle::kZoneFriend || zoneType == TDXDataMsgCircle::kZonePerson)) {
        auto issuer = TDXThemeConfig::sharedInstance().issuer();
        if (canSendFish(post) && !(issuer && issuer->hideZoneFish))
            out.push_back({"送鱼", "ic_circle_more_sendFish", false});
    }
    out.push_back({"删除", "ic_circle_more_delete", false});
    return out;
}

void TDXVCZone::sendFishReceivers(const TDXCircle& post) {
    const uint64_t self = account ? account->accountCode : 0;
    // A gift never goes to people an earlier flow chose: on the user's own post it waits for a
    // choice made now.
    mArrSendFish.clear();
    if (post && post->msgSender != self) mArrSendFish.push_back(post->msgSender);
    msgAction = post;
}

void TDXVCZone::selSendFishCodes(const std::vector<uint64_t>& codes) {
    mArrSendFish = codes;
}

std::optional<uint32_t> TDXVCZone::parseFishWeight(const std::string& text) {
    uint64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e || v == 0 || v > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    return static_cast<uint32_t>(v);
}

TDXCircle TDXVCZone::fishGiftPost(uint32_t fishType, uint32_t weight,
                                  const std::vector<uint64_t>& receivers) const {
    auto gift = TDXDataMsgCircle::init();
    gift->msgClass = kGiftClass;
    gift->msgType = kGiftType;
    gift->setZoneType(zoneType);
    if (msgAction) {
        gift->msgFrom = msgAction->msgFrom;
        gift->msgRelated = msgAction->msgCode;
    }
    auto m = TDXDataMedia::init();
    m->fishType = fishType;
    m->fishCount = 1;
    m->fishWeight = weight;
    for (uint64_t code : receivers) {
        TDXMsgMention to;
        to.code = code;
        m->mentions.push_back(to);
    }
    gift->setMedia(m);
    return gift;
}

bool TDXVCZone::sendFishAmount(const std::string& text, const TDXLModeChatMoreFish& fish) {
    // The amount is read as a whole 64-bit number and checked against the range before it is
    // narrowed, so "4294967306" is refused rather than sent as 10 g; a negative amount lies
    // above every range.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool numeric = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const bool zero = numeric && digits.find_first_not_of('0') == std::string::npos;
    if (!numeric || zero) {
        TDXHUD::showWithText(std::string("请输入送鱼克数"));
        return false;
    }
    auto grams = negative ? std::nullopt : parseFishWeight(digits);
    if (!grams || *grams < fish.fishWeight || *grams > fish.fishWeightMax) {
        TDXHUD::showWithText("一次可送鱼" + std::to_string(fish.fishWeight) + "~" +
                             std::to_string(fish.fishWeightMax) + "克");
        return false;
    }
    if (mArrSendFish.empty()) {
        TDXHUD::showWithText(std::string("至少要选一个人"));
        return false;
    }
    sendMsg(fishGiftPost(fish.fishType, *grams, mArrSendFish));
    return true;
}

void TDXVCZone::sendMsg(const TDXCircle& post) {
    TDXLAPIMsg::msgSend(post, [](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) TDXHUD::showWithText(e->errDesc());
    });
}
