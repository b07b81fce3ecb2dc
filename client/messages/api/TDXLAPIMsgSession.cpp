// The message command class's session list and session operations (command 0x80B).
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIMsg.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct SessionTag {
    static constexpr uint16_t kTarget = 0x11;
    static constexpr uint16_t kTopTime = 0x290;
    static constexpr uint16_t kOperation = 0x2C0;
    static constexpr uint16_t kEntry = 0x2C3;
};

}  // namespace

void TDXLAPIMsg::msgRecordSession(uint8_t entry, TDXResultBlock block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Operator_Dialog);
    t->addTagWithInt(SessionTag::kEntry, entry);
    cmdPost(t, TDXClientEnv::mainQueue(), [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgSessionOpr(uint8_t opr, uint64_t code,
                               std::function<void(int64_t, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Operator_Dialog);
    t->addTagWithByte(SessionTag::kOperation, opr);
    t->addTagWithLargeInt(SessionTag::kTarget, code);
    cmdPost(t, TDXClientEnv::mainQueue(), [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        int64_t value = e && e->tlvResult ? e->tlvResult->seekInt(SessionTag::kTopTime) : 0;
        block(value, e);
    });
}
