#include "client/feeds/circle/TDXFishLetter.h"

#include <algorithm>
#include <any>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/dispatch/queue.h"

namespace {
constexpr uint8_t kPostClass = 100, kPostType = 32;
}  // namespace

TDXFishLetter::View TDXFishLetter::viewOf(const TDXDataMsgCircle& msg) {
    if (msg.isSendBySelf()) return View::Own;
    return msg.flagOperated == kUnconfirmed ? View::Closed : View::Opened;
}

TDXCircle TDXFishLetter::voiceItem(TDXDataMsgCircle& msg) {
    auto voices = msg.getMediaArrayWithClass(TDXDataMedia::kVoice);
    return voices && !voices->empty() ? voices->front() : nullptr;
}

bool TDXFishLetter::sameVoice(TDXDataMsgCircle& a, TDXDataMsgCircle& b) {
    auto va = voiceItem(a), vb = voiceItem(b);
    if (!va || !vb) return false;
    const std::string& ma = va->media()->mediaMD5;
    return !ma.empty() && ma == vb->media()->mediaMD5;
}

bool TDXFishLetter::isVoicePlaying(const TDXDataMsgCircle& msg) {
    auto it = msg.mDicCache.find(kVoicePlay);
    if (it == msg.mDicCache.end()) return false;
    const bool* on = std::any_cast<bool>(&it->second);
    return on && *on;
}

void TDXFishLetter::setVoicePlaying(TDXDataMsgCircle& msg, bool playing) {
    msg.mDicCache[kVoicePlay] = playing;
}

std::vector<TDXCircle> TDXFishLetter::confirmations(TDXDataMsgCircle& msg) {
    return msg.getSubArrayWithType(TDXDataMsgCircle::kCircleBarb)
        .value_or(std::vector<TDXCircle>{});
}

std::vector<TDXCircle> TDXFishLetter::comments(TDXDataMsgCircle& msg) {
    return msg.getSubArrayWithType(TDXDataMsgCircle::kCircleComment)
        .value_or(std::vector<TDXCircle>{});
}

std::vector<std::shared_ptr<TDXDataPlayer>> TDXFishLetter::unconfirmedReceivers(
    TDXDataMsgCircle& msg, uint64_t own) {
    auto left = msg.mArrBarb();
    auto dropFirst = [&left](uint64_t code) {
        auto it = std::find_if(left.begin(), left.end(),
                               [code](const auto& p) { return p && p->playerCode == code; });
        if (it != left.end()) left.erase(it);
    };
    for (const auto& c : confirmations(msg))
        if (c->msgSender != 0) dropFirst(c->msgSender);
    if (own != 0) dropFirst(own);
    return left;
}

int64_t TDXFishLetter::unconfirmedCount(TDXDataMsgCircle& msg, uint64_t own) {
    const auto& receivers = msg.mArrBarb();
    int64_t n =
        static_cast<int64_t>(receivers.size()) - static_cast<int64_t>(confirmations(msg).size());
    if (own != 0 && std::any_of(receivers.begin(), receivers.end(),
                                [own](const auto& p) { return p && p->playerCode == own; }))
        --n;
    return std::max<int64_t>(n, 0);
}

uint8_t TDXFishLetter::applyConfirmation(TDXDataMsgCircle& msg, TDXDataError& result) {
    uint8_t state = msg.flagOperated;
    if (TDXDataError::isSuccessStatus(result.errStatus))
        state = kConfirmed;
    else if (result.errStatus == kStatusExpired)
        state = kExpired;
    if (state != msg.flagOperated) {
        msg.flagOperated = state;
        msg.updateExtend(kTagState, int64_t{state}, 1);
        msg.prepareUpdate();
        msg.isChangedHeader = msg.isChangedText = msg.isChangedImage = msg.isChangedTime =
            msg.isChangedExpand = true;
    }
    return state;
}

std::optional<uint32_t> TDXFishLetter::weightOf(const std::string& text) {
    if (text.empty()) return kWeightDefault;
    // The zone's parser refuses what does not fit in 32 bits before anything narrows it.
    auto grams = TDXVCZone::parseFishWeight(text);
    if (!grams || !weightInRange(*grams)) return std::nullopt;
    return grams;
}

TDXCircle TDXFishLetter::letter(uint64_t from) {
    auto l = TDXDataMsgCircle::init();
    l->msgFrom = from;
    l->setZoneType(TDXDataMsgCircle::kZoneBarb);
    l->isBarb = true;
    l->setCircleType(TDXDataMsgCircle::kCircleMain);
    l->msgType = kPostType;
    l->msgClass = kPostClass;
    l->setMedia(TDXDataMedia::initWithMediaClass(TDXDataMedia::kComposite, 0));
    return l;
}

TDXCircle TDXFishLetter::item(const std::shared_ptr<TDXDataMedia>& media) {
    auto it = TDXDataMsgCircle::init();
    // The item type first: it sets its own message type, which the letter's then replaces.
    it->setCircleType(TDXDataMsgCircle::kCirclePicture);
    it->msgType = kPostType;
    it->setZoneType(TDXDataMsgCircle::kZoneBarb);
    if (media) it->setMedia(media);
    return it;
}

TDXCircle TDXFishLetter::voiceItem(const TDXDataMedia& recording) {
    auto m = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
    m->mediaMD5 = recording.mediaMD5;
    m->timeSpan = recording.timeSpan;
    m->dataSize = recording.dataSize;
    m->mediaData = recording.mediaData;
    return item(m);
}

void TDXFishLetter::setReceivers(TDXDataMsgCircle& msg, const std::vector<uint64_t>& codes) {
    auto& list = msg.mArrBarb();
    list.clear();
    for (uint64_t code : codes) {
        auto p = TDXData::init<TDXDataPlayer>();
        p->playerCode = code;
        list.push_back(p);
    }
}

void TDXFishLetter::send(const TDXCircle& letter, TDXResultBlock block) {
    if (!letter) return;
    if (!pf::isMainThread()) {
        // Hop to the main queue rather than post from a worker the screen no longer holds.
        pf::mainQueue()->async(
            [letter, block = std::move(block)]() mutable { send(letter, std::move(block)); });
        return;
    }
    TDXLAPIMsg::msgSend(letter, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}
