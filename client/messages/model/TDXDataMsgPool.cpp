// The lines of fishing-pond events, shown in chats and, for circle records, in the game feed.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct PoolTag {
    static constexpr uint16_t kMember = 0x33;
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kHistory = 0x28B;
    static constexpr uint16_t kDesc = 0x292;
    static constexpr uint16_t kSeats = 0x29D;
    static constexpr uint16_t kRodClass = 0x2B4;
    static constexpr uint16_t kGold = 0x2BA;
    static constexpr uint16_t kContest = 0x2C0;
    static constexpr uint16_t kSeat = 0x2C2;
    static constexpr uint16_t kFishes = 0x2ED;
    static constexpr uint16_t kRanks = 0x309;
    static constexpr uint16_t kActivity = 0x313;
    static constexpr uint16_t kSilver = 0x314;
    static constexpr uint16_t kOwner = 0x804;
    static constexpr uint16_t kRod = 0xC02;
    static constexpr uint16_t kVS = 0xC04;
    static constexpr uint16_t kVSTo = 0xC05;
    static constexpr uint16_t kVSTool = 0xC06;
    static constexpr uint16_t kVSToTool = 0xC07;
};

// Six rank lists of ten 16-byte entries.
constexpr size_t kRankLists = 6, kRankEntries = 10;
// A bomb fish comes up as this result.
constexpr uint32_t kResultBomb = 6;

TDXColor poolColor(pf::UIColor c) {
    return tdxColorFromColor(c);
}

std::string grams(const char* f, uint32_t w) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, w);
    return buf;
}

}  // namespace

void TDXDataMsg::parseMorePool(TDXTLV& ext, TDXDataText& t) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto& m = media();
    auto member = [&](uint64_t code, std::optional<TDXColor> c = std::nullopt) {
        t.addCode(code, partionType(), msgFrom, "", c);
    };
    isSessionSpecial = true;
    poolOwn = ext.seekLargeInt(PoolTag::kOwner);
    poolActNumber = ext.seekInt(PoolTag::kActivity);
    const bool feed = isCircle();
    switch (msgType) {
        case 32:
            fishGold = ext.seekInt(PoolTag::kGold);
            fishSeliver = ext.seekInt(PoolTag::kSilver);
            poolSetCount = ext.seekInt(PoolTag::kSeats);
            msgDesc = ext.seekString(PoolTag::kDesc);
            isAddFishPK = ext.seekByte(PoolTag::kContest) != 0;
            if (!feed) {
                m->isATMe = !isSendBySelf();
                m->atMeDesc = "[有鱼塘活动]";
                isBigFish = true;
                member(poolOwn);
                t.addText("发起鱼塘钓鱼活动");
            } else if (!msgDesc.empty()) {
                t.addText(msgDesc);
            } else {
                t.addText(isAddFishPK ? "钓鱼大师等你来,比赛一触即发!" : "加鱼啦，我为鱼塘加鱼");
            }
            break;
        case 33:
            poolSet = ext.seekInt(PoolTag::kSeat);
            if (!feed) {
                member(msgSender);
                t.addText("在");
                member(poolOwn);
                t.addText("的鱼塘抢座成功");
            } else {
                msgSender = ext.seekLargeInt(PoolTag::kMember);
                t.addText("去钓鱼了");
            }
            break;
        case 34:
        case 35:
        case 36:
        case 37: {
            poolVS = ext.seekLargeInt(PoolTag::kVS);
            poolVSTo = ext.seekLargeInt(PoolTag::kVSTo);
            poolVSTool = ext.seekInt(PoolTag::kVSTool);
            poolVSToTool = ext.seekInt(PoolTag::kVSToTool);
            if (msgType == 34) poolSet = ext.seekInt(PoolTag::kSeat);
            member(poolVS);
            t.addText("在");
            member(poolOwn);
            static const char* kOutcome[] = {"成功", "失败", "打平", "成功"};
            t.addText(std::string("的鱼塘抢座") + kOutcome[msgType - 34]);
            if (msgType == 37 && poolVS != 0 && poolVS == TDXClientEnv::loginAccountCode()) {
                m->isATMe = true;
                m->atMeDesc = "[座位被占]";
            }
            break;
        }
        case 38:
            isBigFish = true;
            m->isATMe = true;
            poolPod = ext.seekLargeInt(PoolTag::kRod);
            podPush = TDXData::init<TDXDataPondFishHistory>();
            t.addText("有鱼上钩了");
            m->atMeDesc = "[有鱼上钩]";
            // A bite is the one pond event the session list shows as a message.
            isSessionSpecial = false;
            break;
        case 39: {
            isBigFish = true;
            poolOwn = msgSender;
            poolPodCount = ext.seekInt(PoolTag::kRod);
            poolFishCount = ext.seekInt(PoolTag::kFishes);
            poolFishWeight = ext.seekInt(PoolTag::kGold);
            poolJoin = ext.seekInt(PoolTag::kSeats);
            const TDXBytes block = ext.seekData(PoolTag::kRanks).value_or(TDXBytes());
            mArrObject.clear();
            for (size_t g = 0; g < kRankLists; ++g) {
                auto list = std::make_shared<TDXDataRankList>();
                for (size_t i = 0; i < kRankEntries; ++i) {
                    // Entries beyond the block are empty; a longer block is cut.
                    TDXBytes entry(TDXDataPoolGameRank::kSize, 0);
                    const size_t at = (g * kRankEntries + i) * TDXDataPoolGameRank::kSize;
                    for (size_t k = 0; k < entry.size() && at + k < block.size(); ++k)
                        entry[k] = block[at + k];
                    auto rank = TDXData::initWithData<TDXDataPoolGameRank>(entry);
                    rank->roomCode = msgFrom;
                    rank->type = static_cast<uint32_t>(g);
                    list->ranks.push_back(rank);
                }
                mArrObject.push_back(list);
            }
            if (!feed) {
                member(poolOwn);
                t.addText("的鱼塘活动结束了");
            }
            break;
        }
        case 40:
            parsePoolHook(ext, t);
            break;
        case 41:
        case 42:
            poolPodClass = ext.seekByte(PoolTag::kRodClass);
            if (msgType == 42) poolOwn = ext.seekLargeInt(PoolTag::kOwner);
            member(msgSender);
            t.addText("在");
            member(poolOwn);
            t.addText(msgType == 41 ? "的鱼塘下竿了" : "的鱼塘抢座下竿了");
            poolImage = TDXPondRod::getPodInfoWithClass(poolPodClass).podImgRoom;
            break;
        case 43:
            member(ext.seekLargeInt(PoolTag::kMember));
            t.addText("给");
            member(ext.seekLargeInt(PoolTag::kCode));
            t.addText("加了鱼饵");
            poolImage = "ic_pond_bait_187";
            break;
        case 44: {
            fishGold = ext.seekInt(PoolTag::kGold);
            const TDXColor red = poolColor(theme.color_Btn_Red());
            member(msgSender, red);
            t.addText("向", red);
            member(poolOwn, red);
            t.addText(grams("的鱼塘加鱼%ug", fishSeliver + fishGold), red);
            break;
        }
        default:
            break;
    }
    txtFrom = TDXDataText::initWithText("来自");
    txtFrom->addCode(poolOwn, TDXDataPartion::kRoomMember, msgFrom, "",
                     poolColor(theme.color_Btn_Blue()));
    txtFrom->addText("的鱼塘");
    txtFrom->font = specFromFont(theme.font_Chat_Desc());
    txtFrom->color = poolColor(theme.color_666666());
    codeFrom = poolOwn;
}

void TDXDataMsg::parsePoolHook(TDXTLV& ext, TDXDataText& t) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const TDXColor blue = poolColor(theme.color_Btn_Blue());
    auto member = [&](uint64_t code) { t.addCode(code, partionType(), msgFrom, "", std::nullopt); };
    auto history = ext.seekData(PoolTag::kHistory);
    podPush = TDXData::initWithData<TDXDataPondFishHistory>(
        history ? std::make_shared<const TDXBytes>(std::move(*history)) : nullptr);
    auto& h = *podPush;
    media()->fishType = h.species;
    isBigFish = h.weight >= 100 && h.result != kResultBomb;
    poolPodClass = static_cast<uint8_t>(h.poolClass);
    const std::string rod = TDXPondRod::getPodInfoWithClass(poolPodClass).podName;
    const uint64_t fish = TDXCode::getFishCode(h.species);
    auto caught = [&](bool sad) {
        t.addText(sad ? "呜呜呜，用" : "用");
        t.addText(rod, blue);
        t.addText("竿钓到");
        t.addFish(fish, "", blue);
        t.addText(grams("%ug", h.weight), blue);
    };
    if (isBigFish) {
        switch (h.hookStatus) {
            case 1:
                caught(true);
                t.addText("被");
                member(h.robber);
                t.addText("捞走了");
                poolImage = "ic_board_pool_escape";
                break;
            case 2:
                t.addText("起杆结果为 已上钩");
                break;
            case 3:
                caught(true);
                t.addText("逃跑了");
                poolImage = "ic_board_pool_escape";
                break;
            case 4:
                caught(false);
                break;
            case 5:
                t.addText("行善积德，放生了");
                t.addFish(fish, "", blue);
                t.addText(grams("%ug", h.weight), blue);
                poolImage = "ic_board_pool_free";
                break;
            default:
                break;
        }
    } else {
        switch (h.hookStatus) {
            case 1:
                member(msgSender);
                t.addText("的");
                t.addFish(fish, "");
                t.addText("被");
                member(h.robber);
                t.addText("捞走了");
                break;
            case 3:
                member(msgSender);
                t.addText("的");
                t.addFish(fish, "");
                t.addText("逃跑了");
                break;
            case 4:
                member(msgSender);
                t.addText("在");
                member(poolOwn);
                t.addText(grams("的鱼塘钓到%ug", h.weight));
                t.addFish(fish, "");
                break;
            case 5:
                member(msgSender);
                t.addText("在");
                member(poolOwn);
                t.addText("的鱼塘放生了一条");
                t.addFish(fish, "");
                break;
            default:
                break;
        }
    }
    if (h.hookStatus >= 6 && h.hookStatus <= 8) {
        isBigFish = false;
        isAddFish = true;
        member(msgSender);
        t.addText("向");
        member(poolOwn);
        if (h.hookStatus == 6)
            t.addText(grams("的鱼塘钓加金鱼%ug", h.weight));
        else if (h.hookStatus == 7)
            t.addText("的鱼塘钓投放用户");
        else
            t.addText(grams("的鱼塘钓加咸鱼%ug", h.weight));
    }
    if (h.result == kResultBomb) {
        t.removeAllText();
        member(msgSender);
        t.addText("在");
        member(poolOwn);
        t.addText("的鱼塘钓到炸弹鱼");
        poolImage = "ic_board_pool_bomb";
    }
}
