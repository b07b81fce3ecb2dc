// Daily summaries pass through to the summary server; the summary ranking a work message
// brings is kept per company and answers yesterday's ranking.
#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kMerit_Download = 4;
constexpr uint32_t kShown_Entries = 3;
constexpr uint32_t kAssess_Entry = 24;

}  // namespace

void CWorkMain::Cmd_Entity_Work_Merit() {
    if (mAsk.SeekInt(kTagWork_Mode) == kMerit_Download &&
        mAsk.SeekInt(kTagWork_Get_Type) == kWork_Local) {
        // The engine keeps no summaries of its own.
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoData;
        return;
    }
    Ins_Entity_Work_Merit([this](uint32_t, CEngRetPacket*, void*) { return mRsp; });
}

void CWorkMain::Cmd_Work_MeritRank() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    TD_LOG("** 获取总结排行数据");
    GTDUser* user = User();
    if (!user) return;
    user->Get_Work_ScoreRank(company, [this](const Cecord_Work_ScoreRank* r) {
        for (uint32_t i = 0; i < kShown_Entries; ++i)
            TD_LOG("** 总结排行 %d , nCode = %lld, nSore = %lld, nType = %lld", static_cast<int>(i),
                   static_cast<long long>(r->aDayRank[i].nCode),
                   static_cast<long long>(r->aDayRank[i].nScore & kWork_Score_Mask),
                   static_cast<long long>(r->aDayRank[i].nScore >> 61));
        mRsp.AddTLV(kTagWork_Rank, r->aDayRank, kShown_Entries * sizeof r->aDayRank[0]);
    });
}

void CWorkMain::Cmd_Work_GetScoreRankData() {
    TD_LOG("** 获取总结排行数据");
    Cecord_Work_ScoreRank r{};
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagWork_Item, &n);
    if (v && n) std::memcpy(&r, v, std::min<uint32_t>(n, sizeof r));
    TD_LOG("** nEntityCode = %lld", static_cast<long long>(r.nEntityCode));
    for (const auto& e : r.aDayRank)
        TD_LOG("** 存储之前 aDayRank  nCode = %lld, nScore = %lld, nType = %lld",
               static_cast<long long>(e.nCode), static_cast<long long>(e.nScore & kWork_Score_Mask),
               static_cast<long long>(e.nScore >> 61));
    GTDUser* user = User();
    if (v && n && r.nEntityCode && user) user->Insert_Work_ScoreRank(&r);
    mRsp.Reset();
}

void CWorkMain::Cmd_Work_History() {
    Ins_Work_History(CEngRspHandler());
}

void CWorkMain::Cmd_Work_Vote_Rank() {
    Ins_Work_Vote_Rank([this](uint32_t status, CEngRetPacket* ret, void*) {
        uint32_t n = 0;
        const unsigned char* v = status == 0 && ret ? ret->SeekData(kTagWork_Item, &n) : nullptr;
        for (uint32_t o = 0; v && o + kAssess_Entry <= n; o += kAssess_Entry)
            mRsp.AddTLV(kTagWork_Item, v + o, kAssess_Entry);
        return mRsp;
    });
}
