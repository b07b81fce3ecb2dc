// The work module's driver level: how a request leaves, what a builder without a continuation
// answers, and the body copiers the request builders share.
#include <cstring>
#include <string>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"

std::string Work_Masked(const std::string& text) {
    if (text.size() <= 4) return std::string(text.size(), '*');
    return std::string(text.size() - 4, '*') + text.substr(text.size() - 4);
}

uint32_t Work_Code_Type(uint64_t code) {
    return CTDCode(code).GetType();
}

void CWorkDriver::Start_Work(uint32_t ins, uint64_t target, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
    m_pAsk->Set_Param(param);
}

uint32_t CWorkDriver::Send_Work(bool udp, Work_Form form, const CEngRspHandler& step) {
    return Send_Ask(
        udp, nullptr,
        [this, form, step](uint32_t status, CEngRetPacket* ret, void* user) -> CEngRspData {
            mRsp.Reset();
            mRsp.m_nStatus = status;
            bool has = ret && ret->GetLen();
            if (form == Work_Form::Copy_Always && has) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            if (step) return step(status, ret, user);
            bool copy =
                form == Work_Form::Copy || (form == Work_Form::Copy_On_Success && status == 0);
            if (copy && has) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            return mRsp;
        });
}

void CWorkDriver::Put_Int(uint16_t tag, uint32_t width) {
    uint64_t v = mAsk.SeekLargeInt(tag);
    switch (width) {
        case 1:
            m_pAsk->AddChar(tag, static_cast<uint8_t>(v));
            break;
        case 2:
            m_pAsk->AddShort(tag, static_cast<uint16_t>(v));
            break;
        case 4:
            m_pAsk->AddInt(tag, static_cast<uint32_t>(v));
            break;
        default:
            m_pAsk->AddLargeInt(tag, v);
    }
}

void CWorkDriver::Put_Text(uint16_t tag) {
    const char* s = mAsk.SeekString(tag);
    m_pAsk->AddString(tag, s ? s : "");
}

void CWorkDriver::Put_Data(uint16_t tag) {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(tag, &n);
    if (v) m_pAsk->AddTLV(tag, v, n);
}
