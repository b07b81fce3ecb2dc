#include "client/core/TDXLAPIMsg.h"

#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"

void TDXLAPIMsg::msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_RegisterCB);
    if (code) t->setCode(code);
    if (flag) t->addTagWithInt(_Tag_P1, 1);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgRecordCircleRelatedMsg(
    uint8_t zoneType, uint8_t action,
    std::function<void(uint32_t, uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Operate_Rank_Relate_Self);
    t->addTagWithByte(_Tag_Mode, action);
    t->addTagWithByte(_Tag_Zone, zoneType);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed() || !e->tlvResult) {
            block(0, 0, e);
            return;
        }
        TDXTLV a(e->tlvResult->data());
        block(a.seekInt(_Tag_Count), a.seekLargeInt(_Tag_Relate), e);
    });
}
