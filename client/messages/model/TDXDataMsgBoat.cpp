// The lines of dragon-boat race events.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct BoatTag {
    static constexpr uint16_t kEntity = 0x32;
    static constexpr uint16_t kMember = 0x33;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kCheer = 0x283;
    static constexpr uint16_t kTeam = 0x28B;
    static constexpr uint16_t kLeft = 0x290;
    static constexpr uint16_t kBoatsLeft = 0x2A2;
    static constexpr uint16_t kJoined = 0x2A8;
    static constexpr uint16_t kOrdered = 0x2AA;
    static constexpr uint16_t kBoats = 0x2B8;
    static constexpr uint16_t kRanks = 0x2B9;
    static constexpr uint16_t kStart = 0x2BC;
    static constexpr uint16_t kReward = 0x2E1;
    static constexpr uint16_t kOther = 0x2E2;
    static constexpr uint16_t kPaper = 0x2EB;
    static constexpr uint16_t kTeams = 0x2F0;
    static constexpr uint16_t kRank = 0x309;
    static constexpr uint16_t kSalt = 0x314;
    static constexpr uint16_t kLeader = 0x335;
    static constexpr uint16_t kRound = 0x338;
    static constexpr uint16_t kTeamNo = 0xA12;
    static constexpr uint16_t kScale = 0x1380;
};

TDXColor boatOrange() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_ff9800());
}
TDXColor boatBlue() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef());
}

// Pairs of signed 64-bit numbers from a block of fixed size; missing bytes read as zero.
std::vector<std::pair<int64_t, int64_t>> pairsOf(TDXTLV& ext, uint16_t tag, size_t count) {
    auto d = ext.seekData(tag).value_or(TDXBytes());
    TDXPacked p(d);
    std::vector<std::pair<int64_t, int64_t>> out;
    for (size_t i = 0; i < count; ++i)
        out.emplace_back(static_cast<int64_t>(p.u64(16 * i)),
                         static_cast<int64_t>(p.u64(16 * i + 8)));
    return out;
}

}  // namespace

void TDXDataMsg::parseMoreBoat(TDXTLV& ext, TDXDataText& t) {
    const bool ownSender = msgSender != 0 && msgSender == TDXClientEnv::loginAccountCode();
    auto teamOf = [&](bool withGame) {
        auto team = TDXData::init<TDXDataBoatTeam>();
        team->entityCode = ext.seekLargeInt(BoatTag::kEntity);
        if (withGame) {
            team->game = TDXData::init<TDXDataBoatGame>();
            team->game->fishReward = ext.seekByte(BoatTag::kReward);
            team->game->fishOther = ext.seekByte(BoatTag::kOther);
        }
        boatTeam = team;
        return team;
    };
    switch (msgType) {
        case 32: {
            auto team = teamOf(false);
            team->leaderCode = ext.seekLargeInt(BoatTag::kLeader);
            team->startTime = ext.seekInt(BoatTag::kStart);
            team->isOrdered = ext.seekByte(BoatTag::kOrdered) != 0;
            if (ownSender)
                t.addText("您", boatOrange());
            else
                t.addCode(msgSender, "", boatOrange());
            t.addText("为");
            const uint64_t cheered = ext.seekLargeInt(BoatTag::kMember);
            t.addCode(cheered ? cheered : team->leaderCode, "", boatOrange());
            t.addText(ext.seekByte(BoatTag::kCheer) ? "加油，提供了0.1m的距离" : "呐喊助威");
            break;
        }
        case 33: {
            auto team = TDXData::initWithData<TDXDataBoatTeam>(std::make_shared<const TDXBytes>(
                ext.seekData(BoatTag::kTeam).value_or(TDXBytes())));
            team->isOrdered = ext.seekByte(BoatTag::kOrdered) != 0;
            boatTeam = team;
            t.addCode(msgSender, "", boatOrange());
            t.addText(" 参加了 ");
            if (const uint64_t member = ext.seekLargeInt(BoatTag::kMember))
                t.addCode(member, "", boatOrange());
            else
                t.addCode(team->entityCode, "", boatBlue());
            t.addText(" 的龙舟比赛");
            if (ext.seekByte(BoatTag::kJoined) != 0) flagOperated = 2;
            break;
        }
        case 34: {
            auto team = teamOf(false);
            team->leaderCode = ext.seekLargeInt(BoatTag::kLeader);
            team->startTime = ext.seekInt(BoatTag::kStart);
            t.addText("由于舵手");
            t.addCode(team->leaderCode, "", boatOrange());
            t.addText("退出，该队已被迫解散");
            break;
        }
        case 37:
        case 38: {
            auto team = teamOf(true);
            team->round = ext.seekInt(BoatTag::kRound);
            team->team = ext.seekInt(BoatTag::kTeamNo);
            team->crtRank = ext.seekInt(BoatTag::kRank);
            team->leftTime = ext.seekInt(BoatTag::kLeft);
            char line[128];
            if (msgType == 37) {
                team->paperCode = ext.seekLargeInt(BoatTag::kPaper);
                std::snprintf(line, sizeof line, "龙舟阶段结果报告:您暂时位于第%u名",
                              team->crtRank);
            } else {
                team->teamOther = ext.seekLargeInt(BoatTag::kLeader);
                team->startTime = ext.seekInt(BoatTag::kStart);
                team->game->isSalt = ext.seekByte(BoatTag::kSalt) != 0;
                team->mArrBoats = pairsOf(ext, BoatTag::kBoats, 8);
                team->mArrTeams = pairsOf(ext, BoatTag::kTeams, 16);
                auto ranks = ext.seekData(BoatTag::kRanks).value_or(TDXBytes());
                TDXPacked r(ranks);
                for (size_t i = 0; i < 8; ++i)
                    team->mArrrank.push_back(static_cast<int8_t>(r.u8(i)));
                std::snprintf(line, sizeof line, "龙舟赛事结果报告:您取得了第%u名", team->crtRank);
            }
            t.addText(line);
            break;
        }
        case 39:
        case 40:
        case 60: {
            auto team = teamOf(true);
            team->game->isSalt = ext.seekByte(BoatTag::kSalt) != 0;
            team->startTime = ext.seekInt(BoatTag::kStart);
            team->paperCode = ext.seekLargeInt(BoatTag::kPaper);
            if (msgType == 39) {
                team->game->leftBoat = ext.seekInt(BoatTag::kBoatsLeft);
                team->game->scale = ext.seekByte(BoatTag::kScale);
                team->game->name = ext.seekString(BoatTag::kName);
            } else {
                team->leaderCode = ext.seekLargeInt(BoatTag::kLeader);
                if (msgType == 40)
                    team->game->leftBoat = ext.seekInt(BoatTag::kBoatsLeft);
                else
                    team->isOrdered = ext.seekByte(BoatTag::kOrdered) != 0;
            }
            if (msgType == 40) {
                t.addCode(team->leaderCode, "", boatOrange());
                t.addText(" 抢到一艘龙舟");
            } else {
                t.addText("快来参加龙舟比赛！\n");
                const bool salt = team->game->isSalt;
                TDXDataBoatGame::getGameFishInfo(
                    team->game->fishReward,
                    [&t, salt](const std::vector<uint32_t>&, uint32_t, uint32_t, uint32_t grams) {
                        char line[64];
                        std::snprintf(line, sizeof line, "奖励克数：%ug", grams);
                        t.addText(line);
                        t.addText(salt ? " [银鱼]" : " [金鱼]");
                    });
            }
            if (ownSender) flagOperated = 1;
            txtFrom = TDXDataText::init();
            txtFrom->addText("来自 ");
            txtFrom->addCode(team->entityCode, "", boatBlue());
            txtFrom->addText(" 的龙舟比赛");
            txtFrom->font = specFromFont(TDXThemeConfig::sharedInstance().font_Chat_Desc());
            codeFrom = team->entityCode;
            break;
        }
        default:
            break;
    }
}
