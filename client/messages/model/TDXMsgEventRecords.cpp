#include "client/messages/model/TDXMsgEventRecords.h"

#include <algorithm>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"

void TDXDataPokerInfo::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    playerCode = p.u64(0);
    startTime = p.u64(8);
    updateTime = p.u32(16);
    finished = p.u32(24);
    cycle = p.u32(28);
    ownnerCode = p.u64(32);
}

void TDXDataPokerDetail::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    pokerCreateTime = p.u64(0);
    pokerCycle = p.u32(8) >> 1;
    pokerRoom = p.u64(16);
    pokerUpdateTime = p.u32(24);
    pokerStep = p.u8(28);
    pokerMode = p.u8(29);
    const uint64_t own = TDXClientEnv::loginAccountCode();
    hasSelf = false;
    mArrPlayers.clear();
    for (size_t i = 0; i < 4; ++i) {
        playerCodes[i] = p.u64(64 + 8 * i);
        if (own != 0 && playerCodes[i] == own) hasSelf = true;
        auto seat = TDXData::init<TDXDataPokerPlayer>();
        seat->playerCode = playerCodes[i];
        seat->playerPointTotal = static_cast<int32_t>(p.u32(32 + 4 * i));
        seat->playerPointCurr = static_cast<int32_t>(p.u32(48 + 4 * i));
        seat->cardSpecial = p.u8(148 + i);
        seat->setPlayerType(static_cast<uint8_t>(((p.u8(30) >> i) & 1) + ((p.u8(31) >> i) & 1)));
        for (size_t c = 0; c < 13; ++c) {
            auto card = TDXData::init<TDXDataPokerCard>();
            card->setCardOriginal(p.u8(96 + 13 * i + c));
            seat->mArrCards.push_back(card);
        }
        mArrPlayers.push_back(seat);
    }
}

void TDXDataPokerCard::setCardOriginal(uint8_t byte) {
    static const char* const kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                         "9", "10", "J", "Q", "K", "A"};
    cardOriginal = byte;
    cardFlower = byte & 0x03;
    cardNumber = (byte >> 2) & 0x0F;
    strCardNumber = cardNumber < 13 ? kRanks[cardNumber] : "Na";
}

void TDXDataPokerPlayer::setPlayerType(uint8_t type) {
    static const char* const kStates[] = {"未拿牌", "理牌中", "已出牌"};
    playerType = type;
    strPlayerStatus = type < 3 ? kStates[type] : "";
}

std::shared_ptr<TDXDataText> TDXDataGift::nameText() {
    if (!nameText_) nameText_ = TDXDataText::initWithCode(productCode, name);
    return nameText_;
}

std::shared_ptr<TDXDataText> TDXDataBoatTeam::txtPaper() {
    if (!txtPaper_) {
        txtPaper_ = TDXDataText::init();
        txtPaper_->addCodePaper(paperCode, "");
    }
    return txtPaper_;
}

std::shared_ptr<TDXDataText> TDXDataPondFishHistory::imgIcon() {
    if (!imgIcon_) imgIcon_ = TDXDataText::initWithCode(TDXCode::getFishCode(species), "");
    return imgIcon_;
}

void TDXDataTowerPoker::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    auto hand = tlvData->seekData(0x28B).value_or(TDXBytes{});
    TDXPacked p(hand);
    mArrCards.clear();
    for (size_t i = 0; i < kCards; ++i) {
        auto card = TDXData::init<TDXDataTowerPokerCard>();
        card->originalData = p.u8(i);
        mArrCards.push_back(card);
    }
    specialType = p.u8(kCards);
}

TDXBytes TDXDataTowerPoker::handData() const {
    TDXBytes out;
    for (auto& c : mArrCards) out.push_back(c ? c->originalData : 0);
    out.push_back(specialType);
    return out;
}

void TDXDataTraceTecord::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    time = p.u32(0);
    latitude = static_cast<int32_t>(p.u32(4));
    longitude = static_cast<int32_t>(p.u32(8));
}

void TDXDataBoatGame::getGameFishInfo(
    uint32_t fishReward,
    const std::function<void(const std::vector<uint32_t>&, uint32_t, uint32_t, uint32_t)>& block) {
    if (!block) return;
    if (fishReward > 2) {
        block({}, 0, fishReward, 0);
        return;
    }
    // Places pay 8..1 grams at level 0, 88..11 at 1 and 888..111 at 2; the award is 9, 99, 999.
    const uint32_t unit = fishReward == 0 ? 1 : fishReward == 1 ? 11 : 111;
    std::vector<uint32_t> prizes;
    uint32_t sum = 0;
    for (uint32_t place = 8; place >= 1; --place) {
        prizes.push_back(place * unit);
        sum += place * unit;
    }
    const uint32_t award = 9 * unit;
    block(prizes, award, fishReward, (sum + award) * 16);
}

void TDXDataPondFishHistory::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(std::span<const uint8_t>(*data).first(std::min(data->size(), kSize)));
    poolCode = p.u64(0);
    const uint32_t flags = p.u32(8);
    hookStatus = (flags >> 1) & 0x3F;
    poolClass = (flags >> 7) & 0xF;
    result = (flags >> 11) & 0x7F;
    weight = p.u32(20);
    robber = p.u64(32);
    species = p.u32(56) & 0xFFFFFF;
}

void TDXDataPoolGameRank::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    playerCode = p.u64(0);
    type = p.u32(8);
    sum = p.u32(12);
}

TDXPondRod TDXPondRod::getPodInfoWithClass(uint32_t podClass) {
    static const char* kNames[] = {"普通竿", "一级鱼竿", "二级鱼竿", "三级鱼竿", "四级鱼竿",
                                   "星魂竿", "碧落竿",   "月璃竿",   "日煞竿"};
    if (podClass <= 8) {
        // Pictures: ic_pond_lv000_room ic_pond_lv001_room ic_pond_lv002_room ic_pond_lv003_room
        // Pictures: ic_pond_lv004_room ic_pond_lv005_room ic_pond_lv006_room ic_pond_lv007_room
        // Pictures: ic_pond_lv008_room
        char room[32];
        std::snprintf(room, sizeof room, "ic_pond_lv%03u_room", podClass);
        return {kNames[podClass], room};
    }
    if (podClass == 15) return {"老友竿", "ic_pond_lv000_room"};
    return {};
}
