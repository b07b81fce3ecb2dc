// Clock-in and attendance pass through to the work servers; the lucky fish the user grabbed
// are remembered so that a post can show its fish as taken without asking again.
#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {}  // namespace

void CWorkMain::Cmd_Work_Action() {
    Ins_Work_Action([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_List() {
    Ins_Work_List(CEngRspHandler());
}

void CWorkMain::Cmd_Work_GetRank() {
    Ins_Work_GetRank([this](uint32_t status, CEngRetPacket* ret, void*) {
        uint32_t n = 0;
        const unsigned char* v = status == 0 && ret ? ret->SeekData(kTagWork_Rank, &n) : nullptr;
        n = std::min(n, kWork_Rank_Entries * kWork_Rank_Entry);
        for (uint32_t i = 0; v && (i + 1) * kWork_Rank_Entry <= n; ++i) {
            uint64_t code, word;
            std::memcpy(&code, v + i * kWork_Rank_Entry, 8);
            std::memcpy(&word, v + i * kWork_Rank_Entry + 8, 8);
            TD_LOG("scord rank[%d], nCode = %lld, nScore = %lld, nType = %lld", static_cast<int>(i),
                   static_cast<long long>(code), static_cast<long long>(word & kWork_Score_Mask),
                   static_cast<long long>(word >> 61));
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Location() {
    Ins_Work_Location([this](uint32_t, CEngRetPacket*, void*) { return mRsp; });
}

void CWorkMain::Cmd_Work_Lookup() {
    if (!mAsk.SeekLargeInt(kTagWork_Code)) {
        TD_LOG("工作圈 查询公司code 不能为0");
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNotSupport;
        return;
    }
    Ins_Work_Lookup([this](uint32_t, CEngRetPacket* ret, void*) {
        uint32_t len = ret ? ret->GetLen() : 0;
        TD_LOG("鱼工查询后台数据, pRet->m_nTLVLen = %d", static_cast<int>(len));
        if (len) mRsp.SetData(ret->GetBuf(), len);
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Lucky() {
    if (!mAsk.SeekLargeInt(kTagWork_Code)) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNotSupport;
        TD_LOG("CWorkMain::Cmd_Work_Lucky －－ 公司code不能为 0");
        return;
    }
    uint64_t msg = mAsk.SeekLargeInt(kTagWork_MsgCode);
    uint64_t link = mAsk.SeekLargeInt(kTagWork_Link);
    Ins_Work_Lucky([this, msg, link](uint32_t status, CEngRetPacket* ret, void*) {
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        GTDUser* user = User();
        if (status == 0 && user) {
            Cecord_Work_LuckyFish r{link ? link : msg, link ? msg : 0};
            user->Insert_Work_LuckyFish(&r);
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Late() {
    Ins_Work_Late(CEngRspHandler());
}

void CWorkMain::Cmd_Work_GetLuckyState() {
    mRsp.Reset();
    GTDUser* user = User();
    if (!user) return;
    if (!user->Get_Work_LuckyFish(mAsk.SeekLargeInt(kTagWork_Code), &mRsp))
        mRsp.m_nStatus = kStatusNoData;
}
