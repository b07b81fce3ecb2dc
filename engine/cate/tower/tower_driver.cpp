// The route-trace module's driver level: every request carries the command's whole TLV.
#include "engine/cate/tower/tower_main.h"
#include "engine/main/engine_packet.h"

uint32_t CTowerDriver::Send_Tower(uint32_t ins, uint64_t target, bool udp,
                                  const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(target);
    m_pAsk->Set_Param(0);
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Ask(udp, nullptr,
                    [this, step](uint32_t status, CEngRetPacket* ret, void* user) -> CEngRspData {
                        mRsp.Reset();
                        mRsp.m_nStatus = status;
                        if (step) return step(status, ret, user);
                        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                        return mRsp;
                    });
}
