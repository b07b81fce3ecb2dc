#include "client/core/TDXLAPIMsg.h"

#include "client/core/TDXClientEnv.h"

void TDXLAPIMsg::msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(2150);
    if (code) t->setCode(code);
    if (flag) t->addTagWithInt(696, 1);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPIMsg::msgRecordCircleRelatedMsg(
    uint8_t zoneType, uint8_t action,
    std::function<void(uint32_t, uint64_t, const TDXDataErrorPtr&)> block) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(0x825);
    t->addTagWithByte(0x2E3, action);
    t->addTagWithByte(0x124, zoneType);
    cmdPost(t, TDXClientEnv::mainQueue(), [block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed() || !e->tlvResult) {
            block(0, 0, e);
            return;
        }
        TDXTLV a(e->tlvResult->data());
        block(a.seekInt(0x29D), a.seekLargeInt(0x800A), e);
    });
}
