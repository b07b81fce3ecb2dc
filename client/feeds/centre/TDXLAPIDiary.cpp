#include "client/feeds/centre/TDXLAPIDiary.h"

#include <span>

#include "client/core/TDXAnswerRead.h"
#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

constexpr uint16_t kTagDays = 0x83;
constexpr uint16_t kTagRoom = 0x2BA;
constexpr uint16_t kTagTank = 0x29D;
constexpr uint16_t kTagAdded = 0x294;
constexpr uint16_t kTagIssuers = 0x32F;
constexpr uint16_t kTagEntities = 0x32;

TDXLAPIDiary::Entries entriesOf(TDXTLV& answer, uint16_t tag, uint32_t isEntity) {
    auto value = answer.seekData(tag);
    if (!value || value->empty()) return {};
    auto rank = TDXData::initWithTlv<TDXDataFishRank>(std::span<const uint8_t>(*value));
    rank->setIsEntity(isEntity);
    return rank->aryData;
}

}  // namespace

void TDXLAPIDiary::diaryInfo(DiaryBlock block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Fish_Ins_GetDaily);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e || !e->succeed()) return block(0, 0, 0, false, {}, {}, e);
        TDXTLV answer = TDXAnswerRead::answerOf(e);
        const auto days = int32_t(answer.seekInt(kTagDays));
        const auto room = int32_t(answer.seekInt(kTagRoom));
        const auto tank = int32_t(answer.seekInt(kTagTank));
        const bool added = answer.seekInt(kTagAdded) != 0;
        auto issuers = entriesOf(answer, kTagIssuers, 1);
        auto entities = entriesOf(answer, kTagEntities, 0);
        block(days, room, tank, added, issuers, entities, e);
    });
}
