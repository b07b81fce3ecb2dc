// The brush, the fish cars and the annual honours: requests relayed to the server, whose
// answers are passed back whole, wrapped or trimmed.
#include "engine/cate/player/player_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kHamletListKind = 4;

}  // namespace

void CPlayerMain::Cmd_Wave_Relay(uint32_t ins, uint16_t drop) {
    // Starting a brush and accepting fish answer the server's TLV; the others their status.
    bool withBody = ins == _Ins_Wave_Trip_Wind || ins == _Ins_Fish_Trip_Accept;
    Ins_Relay(ins, drop, true, [this, withBody](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && withBody && ret && ret->GetLen())
            mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CPlayerMain::Cmd_Wave_Trip_Water() {
    Ins_Relay(_Ins_Wave_Trip_Water, 0, true, [this](uint32_t status, CEngRetPacket* ret, void*) {
        // The water data goes to the client unparsed, as one value.
        if (status == 0 && ret) mRsp.AddTLV(_Tag_Data, ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Get_Moto() {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    TD_LOG("nEgResp: %u", mode);
    // The device keeps no fish cars.
    if (mode == 1) {
        mRsp.m_nStatus = kStatusNoData;
        return;
    }
    uint32_t sent = Ins_Collect_Get_List([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret)
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                uint32_t len = 0;
                const unsigned char* v = ret->GetData(&len);
                if (v) mRsp.AddTLV(_Tag_Data, v, len);
            }
        return mRsp;
    });
    if (mode != 2 && mode != 4 && sent) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusLocal;
    }
}

void CPlayerMain::Cmd_Player_Annual_Gas() {
    Ins_Annual_Ins_Gas(nullptr);
}

void CPlayerMain::Cmd_Player_Annual_Famous() {
    Ins_Annual_Ins_Public([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Get_HamletList() {
    mAsk.AddInt(_Tag_Mode, kHamletListKind);
    Ins_Collect_Get_List([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0) mRsp.AddInt(_Tag_Flag, ret ? ret->SeekChar(_Tag_Flag) : 0);
        return mRsp;
    });
}
