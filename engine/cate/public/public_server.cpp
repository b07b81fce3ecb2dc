// The public-data module's server requests and their answer steps.
#include <cstdlib>
#include <vector>

#include "engine/cate/public/public_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kSystemServer = 129;
constexpr uint32_t kBriefServer = 137;

// A server's code with a gate picked at random, so requests spread over its gates.
uint64_t Gated(uint32_t server, int random) {
    CTDCode c;
    c.SetServer(server);
    c.SetGate(static_cast<uint32_t>(random) % 64);
    return c.GetData();
}

}  // namespace

uint32_t CPublicServer::Ins_Public_Down_Surname_Name(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Down_Surname_Name);
    m_pAsk->Set_Code(Gated(kSystemServer, std::rand()));
    m_pAsk->Set_Param(kind);
    if (kind == 1)
        for (int ok = mAsk.SeekTLV(_Tag_Start); ok; ok = mAsk.NextTLV())
            m_pAsk->AddInt(_Tag_Start, mAsk.GetInt());
    // Copy on success: the server's body only when it answered 0.
    return Send_Ask(false, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return step ? step(status, ret, ctx) : mRsp;
    });
}

uint32_t CPublicServer::Ins_Down_Ins_CommonFishs(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Down_Ins_CommonFishs);
    m_pAsk->Set_Code(Gated(kSystemServer, Get_Random()));
    return Send_Ask(false, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (step) return step(status, ret, ctx);
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

uint32_t CPublicServer::Ins_Public_Brief_Download(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Brief_Ins_Data);
    m_pAsk->Set_Code(Gated(kBriefServer, Get_Random()));
    std::vector<unsigned char> codes;
    for (int ok = mAsk.SeekTLV(_Tag_Code); ok; ok = mAsk.NextTLV()) {
        uint64_t code = mAsk.GetLargeInt();
        for (int i = 0; i < 8; ++i) codes.push_back(static_cast<unsigned char>(code >> (8 * i)));
    }
    m_pAsk->AddTLV(_Tag_Data, codes.data(), static_cast<uint32_t>(codes.size()));
    return Send_Ask(false, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (step) return step(status, ret, ctx);
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}
