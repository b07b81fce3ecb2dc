#include "engine/cate/chain/chain_main.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/gable/gable_msg.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint64_t kStreetTable = 1;

}  // namespace

uint32_t CChainServer::Ins_Chain_Street_Check(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chain_Street_Check);
    m_pAsk->Set_Param(mAsk.SeekChar(_Tag_Flag));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Ask(true, nullptr, [this, step](uint32_t status, CEngRetPacket* ret, void* ctx) {
        if (step) return step(status, ret, ctx);
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CChainMain::On_Cmd() {
    if (mAsk.m_nCmd == _Cmd_Chain_Street_Check)
        Cmd_Chain_Street_Check(nullptr);
    else
        Not_Support_Cmd();
}

uint32_t CChainMain::Cmd_Chain_Street_Check(const CEngRspHandler& callback) {
    CEngAskData kept = mAsk;
    return Ins_Chain_Street_Check(
        [this, kept, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            mRsp.Reset();
            mRsp.m_nStatus = status;
            GTDPublic* pub = GTD_Public();
            if (status == 0) {
                if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
                CEngAskData args = kept;
                uint8_t mode = args.SeekChar(_Tag_Flag);
                uint32_t version = mRsp.SeekInt(_Tag_Version);
                if (mode == kChain_Street_Download && pub) {
                    std::vector<uint32_t> streets;
                    for (int ok = mRsp.SeekTLV(_Tag_Data); ok; ok = mRsp.NextTLV())
                        streets.push_back(mRsp.GetInt());
                    if (!streets.empty()) {
                        Cecord_Setting_Variable rec{};
                        rec.nKey = kStreetTable;
                        rec.nLen = static_cast<uint32_t>(4 * streets.size());
                        rec.nWord = version;
                        pub->Set_VariableSetting(&rec,
                                                 reinterpret_cast<const uint8_t*>(streets.data()));
                    }
                } else if (mode == kChain_Street_Compare && pub) {
                    bool same = false;
                    pub->Get_VariableSetting(kStreetTable,
                                             [&](Cecord_Setting_Variable* rec, void*, int) {
                                                 same = rec && rec->nWord == version;
                                             });
                    if (!same) {
                        // Another version, or none stored: download the table; that request's
                        // answer is the caller's. Should it fail at once, its answer is this one.
                        args.DeleteTag(_Tag_Flag);
                        args.AddChar(_Tag_Flag, kChain_Street_Download);
                        mAsk = args;
                        auto now = std::make_shared<std::optional<CEngRspData>>();
                        CEngRspHandler relay = [this, callback, now](uint32_t s, CEngRetPacket* r,
                                                                     void* c) {
                            CEngRspData d = callback ? callback(s, r, c) : mRsp;
                            *now = d;
                            return d;
                        };
                        if (Cmd_Chain_Street_Check(relay) == 0 && *now) return **now;
                        mRsp.m_bPost = 0;
                        return mRsp;
                    }
                }
            }
            return mRsp.m_bPost && callback ? callback(status, ret, ctx) : mRsp;
        });
}

void Chain_Install() {
    Engine_Register_Cate(31, [](uint32_t n, CEngLooper* l) { return new CChainMain(n, l); });
}
