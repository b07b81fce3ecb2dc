// The message command class's room poker commands: one games-module command each, answered
// with a tower poker hand or a game's detail record.
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct PokerTag {
    static constexpr uint16_t kSponsor = 0x30;
    static constexpr uint16_t kStart = 0x290;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kOpr = 0x2C0;
    static constexpr uint16_t kContinue = 0x2F0;
    static constexpr uint16_t kShowed = 0x2AA;
    static constexpr uint16_t kLevel = 0x2C2;
};

// The games module's answer to an init when the user already runs a game.
constexpr int32_t kStatusEarlierGame = 527;

std::shared_ptr<TDXTLV> pokerRequest(uint32_t cmd, uint64_t sponsor) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    t->addTagWithLargeInt(PokerTag::kSponsor, sponsor);
    return t;
}

std::shared_ptr<TDXTLV> pokerGameRequest(uint32_t cmd, uint64_t sponsor, uint64_t start) {
    auto t = pokerRequest(cmd, sponsor);
    t->addTagWithLargeInt(PokerTag::kStart, start);
    return t;
}

std::shared_ptr<TDXTLV> pokerRoomRequest(uint32_t cmd, uint64_t room) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    t->addTagWithLargeInt(PokerTag::kRoom, room);
    return t;
}

// The hand of a successful answer that holds one.
TDXLAPIMsg::TowerPtr towerOf(const TDXDataErrorPtr& e) {
    if (!e->succeed() || !e->tlvResult) return nullptr;
    TDXTLV a(e->tlvResult->data());
    if (!a.seekTag(TDXMsgTag::kRecord)) return nullptr;
    return TDXData::initWithTlv<TDXDataTowerPoker>(&a);
}

uint64_t startOf(const TDXDataErrorPtr& e) {
    if (!e->succeed() || !e->tlvResult) return 0;
    return TDXTLV(e->tlvResult->data()).seekLargeInt(PokerTag::kStart);
}

TDXResultBlock towerAnswer(std::function<void(TDXLAPIMsg::TowerPtr, const TDXDataErrorPtr&)> b) {
    return [b](const TDXDataErrorPtr& e) {
        if (b) b(towerOf(e), e);
    };
}

}  // namespace

void TDXLAPIMsg::pokerInitWithRoomCode(uint64_t room, PokerInitBlock block) {
    cmdPost(pokerRoomRequest(_Cmd_Game_Poker_First, room), TDXClientEnv::mainQueue(),
            [block](const TDXDataErrorPtr& e) {
                if (!block) return;
                if (e->errStatus != kStatusEarlierGame || !e->tlvResult)
                    return block(e->errStatus == kStatusEarlierGame, 0, 0, 0, 0, 0, 0, e);
                TDXTLV a(e->tlvResult->data());
                block(true, a.seekLargeInt(PokerTag::kRoom), a.seekLargeInt(PokerTag::kStart),
                      a.seekByte(PokerTag::kOpr), a.seekByte(PokerTag::kContinue),
                      static_cast<uint8_t>(a.seekInt(PokerTag::kShowed)),
                      a.seekInt(PokerTag::kLevel), e);
            });
}

void TDXLAPIMsg::pokerStartWithRoomCode(
    uint64_t room, std::function<void(uint64_t, TowerPtr, const TDXDataErrorPtr&)> block) {
    cmdPost(pokerRoomRequest(_Cmd_Game_Poker_Start, room), TDXClientEnv::mainQueue(),
            [block](const TDXDataErrorPtr& e) {
                if (block) block(startOf(e), towerOf(e), e);
            });
}

void TDXLAPIMsg::pokerJoinWithSponsorCode(
    uint64_t sponsor, uint64_t start, std::function<void(TowerPtr, const TDXDataErrorPtr&)> block) {
    cmdPost(pokerGameRequest(_Cmd_Game_Poker_Join, sponsor, start), TDXClientEnv::mainQueue(),
            towerAnswer(std::move(block)));
}

void TDXLAPIMsg::pokerGetWithSponsorCode(
    uint64_t sponsor, uint64_t start, std::function<void(TowerPtr, const TDXDataErrorPtr&)> block) {
    cmdPost(pokerGameRequest(_Cmd_Game_Poker_Get, sponsor, start), TDXClientEnv::mainQueue(),
            towerAnswer(std::move(block)));
}

void TDXLAPIMsg::pokerPlayWithSponsorCode(uint64_t sponsor, uint64_t start,
                                          const TDXDataTowerPoker& hand, TDXResultBlock block) {
    auto t = pokerGameRequest(_Cmd_Game_Poker_Set, sponsor, start);
    t->addTagWithData(TDXMsgTag::kRecord, hand.handData());
    cmdPost(t, TDXClientEnv::mainQueue(), std::move(block));
}

void TDXLAPIMsg::pokerFinalWithSponsorCode(
    uint64_t sponsor, uint64_t room,
    std::function<void(uint64_t, TowerPtr, const TDXDataErrorPtr&)> block) {
    auto t = pokerRequest(_Cmd_Game_Poker_Final, sponsor);
    if (room != 0) t->addTagWithLargeInt(PokerTag::kRoom, room);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(startOf(e), towerOf(e), e);
    });
}

void TDXLAPIMsg::pokerContinueWithSponsorCode(
    uint64_t sponsor, uint64_t room,
    std::function<void(TowerPtr, uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = pokerRequest(_Cmd_Game_Poker_Continue, sponsor);
    t->addTagWithLargeInt(PokerTag::kRoom, room);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(towerOf(e), startOf(e), e);
    });
}

void TDXLAPIMsg::pokerExitWithSponsorCode(uint64_t sponsor, uint64_t start, TDXResultBlock block) {
    cmdPost(pokerGameRequest(_Cmd_Game_Poker_Exit, sponsor, start), TDXClientEnv::mainQueue(),
            std::move(block));
}

void TDXLAPIMsg::pokerInfoWithSponsorCode(
    uint64_t sponsor, uint64_t start,
    std::function<void(std::shared_ptr<TDXDataPokerDetail>, const TDXDataErrorPtr&)> block) {
    cmdPost(pokerGameRequest(_Cmd_Game_Poker_Info, sponsor, start), TDXClientEnv::mainQueue(),
            [block](const TDXDataErrorPtr& e) {
                if (!block) return;
                std::shared_ptr<TDXDataPokerDetail> detail;
                if (e->succeed() && e->tlvResult) {
                    if (auto d = TDXTLV(e->tlvResult->data()).seekData(TDXMsgTag::kRecord))
                        detail = TDXData::initWithData<TDXDataPokerDetail>(*d);
                }
                block(detail, e);
            });
}
