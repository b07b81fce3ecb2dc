// The product module's server requests and its direct request path.
#include "engine/cate/product/product_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kDownloadServer = 129;

}  // namespace

void CProductServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Product_Geography:
            Ins_Product_Geography(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

uint32_t CProductServer::Ins_Product_Geography(const CEngRspHandler& step) {
    uint64_t user = mAsk.SeekLargeInt(_Tag_Account);
    if (user == 0) user = m_pLooper->Code();
    CTDCode target(user);
    target.SetServer(kDownloadServer);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Down_Ins_Geography);
    m_pAsk->Set_Code(target.GetData());
    if (mAsk.SeekTLV(_Tag_Code)) m_pAsk->AddLargeInt(_Tag_Code, mAsk.GetLargeInt());
    return Send_Ask(true, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (step) return step(status, ret, ctx);
        // Forwarded as received, also when the server refused.
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}
