#include "client/messages/model/TDXMsgEventRecords.h"

#include "client/core/TDXClientEnv.h"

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
    for (size_t i = 0; i < 4; ++i) {
        playerCodes[i] = p.u64(64 + 8 * i);
        if (own != 0 && playerCodes[i] == own) hasSelf = true;
    }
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
