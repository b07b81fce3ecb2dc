// The records of other features that room events carry, as far as the message lines and the
// chat's cards read them: poker notices and rounds, walk traces and their points, fish cubs,
// fish tickets and work-mission entries. Their features complete them. Packed records read
// missing bytes as zeros, so a short record from the network never reads past its end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXData.h"

// The 40-byte poker info block: who acted in which game and round.
class TDXDataPokerInfo : public TDXDataKind<TDXDataPokerInfo> {
public:
    static constexpr size_t kSize = 40;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t playerCode = 0;
    uint64_t startTime = 0;
    uint64_t updateTime = 0;
    uint32_t finished = 0;
    uint32_t cycle = 0;
    uint64_t ownnerCode = 0;
};

// The 160-byte poker round block, as far as the seats' codes.
class TDXDataPokerDetail : public TDXDataKind<TDXDataPokerDetail> {
public:
    static constexpr size_t kSize = 160;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t pokerCreateTime = 0;
    uint32_t pokerCycle = 0;
    uint64_t pokerRoom = 0;
    uint32_t pokerUpdateTime = 0;
    uint8_t pokerStep = 0;
    uint8_t pokerMode = 0;
    uint64_t playerCodes[4] = {};
    // A seat is the logged-in account's.
    bool hasSelf = false;
    bool hadFinished = false;
};

// One card of a tower poker hand: its code in one byte.
class TDXDataTowerPokerCard : public TDXDataKind<TDXDataTowerPokerCard> {
public:
    uint8_t originalData = 0;
};

// A tower poker hand from a games answer: the 14-byte value of tag 0x28B, thirteen card codes
// and the hand's special type.
class TDXDataTowerPoker : public TDXDataKind<TDXDataTowerPoker> {
public:
    static constexpr size_t kCards = 13;
    void updateWithTlv(const TDXTLV* tlv) override;
    // The played hand as the games module reads it: the cards' codes, then the special type.
    TDXBytes handData() const;

    std::vector<std::shared_ptr<TDXDataTowerPokerCard>> mArrCards;
    uint8_t specialType = 0;
    bool hadShowedCard = false;
};

// One 12-byte GPS point: time (seconds), latitude and longitude (millionths of a degree).
class TDXDataTraceTecord : public TDXDataKind<TDXDataTraceTecord> {
public:
    static constexpr size_t kSize = 12;
    void updateWithData(const TDXSharedBytes& data) override;

    uint32_t time = 0;
    int32_t latitude = 0;
    int32_t longitude = 0;
};

class TDXDataTrace : public TDXDataKind<TDXDataTrace> {
public:
    uint64_t traceEntity = 0;
    uint64_t traceTaskID = 0;
    uint32_t traceStatus = 0;
    uint32_t traceDistance = 0;
    uint64_t traceRoom = 0;
    uint32_t traceTime = 0;
    std::vector<std::shared_ptr<TDXDataTraceTecord>> mArrTecord;
};

// The fish cub of a gift message; its packed record stays in aData for the cub feature.
class TDXDataGift : public TDXDataKind<TDXDataGift> {
public:
    // The cub record: its code is the first 8 bytes.
    void updateWithData(const TDXSharedBytes& data) override;
    uint64_t giftCode = 0;
    uint64_t ownerCode = 0;
    uint64_t productCode = 0;
    std::string name;
};

// A group room as a recommendation names it.
class TDXDataRoom : public TDXDataKind<TDXDataRoom> {
public:
    uint64_t code = 0;
    uint8_t flag = 0;
    std::string roomName;
};

// A fish ticket, kept as its packed record.
class TDXDataBill : public TDXDataKind<TDXDataBill> {};

// Entries of an ended work mission, kept as their packed records.
// The work feature reads them; the feed's reward records take player and score from them.
class TDXDataWorkMissionGamer : public TDXDataKind<TDXDataWorkMissionGamer> {
public:
    uint64_t gamerPlayer = 0;
    uint32_t gamerScore = 0;
};
class TDXDataWorkMissionMemo : public TDXDataKind<TDXDataWorkMissionMemo> {
public:
    uint64_t memoPlayer = 0;
    uint32_t memoScore = 0;
    std::string memoStrLesson;
};

// A dragon-boat race of a boat-race event.
class TDXDataBoatGame : public TDXDataKind<TDXDataBoatGame> {
public:
    // The fish of one heat for a reward level (0 outside levels 0-2), through the block,
    // before it returns: the prize of each place, the technique award, the level and the fish.
    static void getGameFishInfo(
        uint32_t fishReward,
        const std::function<void(const std::vector<uint32_t>& prizes, uint32_t award,
                                 uint32_t level, uint32_t fish)>& block);

    uint32_t fishReward = 0;
    uint32_t fishOther = 0;
    bool isSalt = false;
    uint32_t leftBoat = 0;
    uint64_t scale = 0;
    std::string name;
};

// A dragon-boat team of a boat-race event; a packed team record stays in aData.
class TDXDataBoatTeam : public TDXDataKind<TDXDataBoatTeam> {
public:
    uint64_t entityCode = 0;
    uint64_t leaderCode = 0;
    uint64_t teamOther = 0;
    uint32_t startTime = 0;
    bool isOrdered = false;
    uint32_t round = 0;
    uint32_t team = 0;
    uint32_t crtRank = 0;
    uint32_t leftTime = 0;
    uint64_t paperCode = 0;
    std::shared_ptr<TDXDataBoatGame> game;
    std::vector<std::pair<int64_t, int64_t>> mArrBoats;  // 8 entries
    std::vector<std::pair<int64_t, int64_t>> mArrTeams;  // 16 entries
    std::vector<int8_t> mArrrank;                        // 8 entries
};

// A pond's history entry (the 64-byte record of a hook result), as far as the event lines read.
class TDXDataPondFishHistory : public TDXDataKind<TDXDataPondFishHistory> {
public:
    static constexpr size_t kSize = 64;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t poolCode = 0;
    uint32_t hookStatus = 0;
    uint32_t poolClass = 0;
    uint32_t result = 0;
    uint32_t weight = 0;
    uint64_t robber = 0;
    uint32_t species = 0;
};

// One entry of a pond activity's ranking: 16 bytes of player, type and sum.
class TDXDataPoolGameRank : public TDXDataKind<TDXDataPoolGameRank> {
public:
    static constexpr size_t kSize = 16;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t playerCode = 0;
    uint32_t type = 0;
    uint32_t sum = 0;
    uint64_t roomCode = 0;
};

// The name and the room picture of a rod class.
struct TDXPondRod {
    std::string podName;
    std::string podImgRoom;
    static TDXPondRod getPodInfoWithClass(uint32_t podClass);
};

// One of the six rank lists of an ended pond activity.
class TDXDataRankList : public TDXDataKind<TDXDataRankList> {
public:
    std::vector<std::shared_ptr<TDXDataPoolGameRank>> ranks;
};
