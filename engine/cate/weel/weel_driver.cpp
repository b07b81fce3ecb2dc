// The module's driver level: how a request leaves and how its answer comes back, the shared
// body copiers of the request builders, and the name-spell functions other modules call.
#include <cstring>

#include "engine/cate/weel/weel_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_crypto.h"

std::string Get_Name_Spell(const char*) {
    return {};
}

std::string Get_Note_Spell(const char*) {
    return {};
}

uint32_t CWeelDrive::Send_Weel(bool udp, const CEngRspHandler& step) {
    return Send_Ask(udp, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* user) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, user);
                        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        return mRsp;
                    });
}

void CWeelDrive::Add_Digest(uint16_t tag) {
    const char* text = mAsk.SeekString(tag);
    if (!text || !*text) return;
    unsigned char digest[16];
    CTDCrypto crypto;
    crypto.MD5(text, static_cast<unsigned>(std::strlen(text)), digest);
    m_pAsk->AddTLV(tag, digest, sizeof digest);
}

void CWeelDrive::Copy_Text(uint16_t tag) {
    const char* text = mAsk.SeekString(tag);
    m_pAsk->AddString(tag, text ? text : "");
}

void CWeelDrive::Copy_Element(uint16_t tag) {
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(tag, &len);
    if (v && len) m_pAsk->AddTLV(tag, v, len);
}
