// Inspection targets: operations and reports pass through to the target server; the target
// and received-target reports are kept for a few minutes as the company's current set.
#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kTarget_Value = 64;
constexpr uint32_t kGot_Value = 32;
constexpr uint32_t kCache_Age = 300;
constexpr uint16_t kTagWork_Token = 713;
constexpr uint16_t kTagWork_Refresh = 761;

enum : uint32_t {
    kTarget_Claim = 0,
    kTarget_Area = 128,
    kTarget_One = 129,
    kReport_Targets = 129,
    kReport_Got = 130,
    kReport_Own = 131,
    kReport_Own_Detail = 132,
    kReport_Count = 133,
};

void Log_Target(const char* form, const uint8_t* v) {
    int32_t lng, lat;
    uint64_t code;
    std::memcpy(&code, v, 8);
    std::memcpy(&lng, v + 32, 4);
    std::memcpy(&lat, v + 36, 4);
    TD_LOG(form, static_cast<long long>(code), lng, lat);
}

// Appends every (or the first) value of tag 651 cut or padded to `size`.
void Pass_Values(CEngRetPacket* ret, CEngRspData& out, uint32_t size, bool first_only,
                 const char* log = nullptr) {
    for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
        uint8_t v[kTarget_Value] = {};
        std::memcpy(v, ret->GetValue(), std::min(ret->GetTagLen(), size));
        out.AddTLV(kTagWork_Item, v, size);
        if (log) Log_Target(log, v);
        if (first_only) return;
    }
}

}  // namespace

void CWorkMain::Cmd_Work_Ins_Target() {
    CEngAskData kept = mAsk;
    Ins_Work_Ins_Target([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        CEngAskData ask = kept;
        switch (ask.SeekInt(kTagWork_Mode)) {
            case kTarget_One:
                Pass_Values(ret, mRsp, kTarget_Value, true,
                            "Target0x81 :nCode :%lld, nLongitude:%d,nLatitude :%d ");
                break;
            case kTarget_Area:
                Pass_Values(ret, mRsp, kTarget_Value, false,
                            "Target0x80 :nCode :%lld, nLongitude:%d,nLatitude :%d ");
                mRsp.AddInt(kTagWork_Time, ret->SeekInt(kTagWork_Time));
                TD_LOG("Time : %d", static_cast<int>(ret->SeekInt(kTagWork_Time)));
                break;
            case kTarget_Claim: {
                GTDUser* user = User();
                if (!user) break;
                Cecord_Work_Target r{};
                r.nCompany = ask.SeekLargeInt(kTagWork_Entity);
                r.n16 = ask.SeekLargeInt(kTagWork_Code);
                r.n48 = ask.SeekInt(kTagWork_Lng);
                r.n52 = ask.SeekInt(kTagWork_Lat);
                r.n64 = ask.SeekInt(kTagWork_Time);
                user->Delete_Work_Target_Record(&r);
                break;
            }
            default:
                break;
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_TargetReport() {
    uint32_t op = mAsk.SeekInt(kTagWork_Mode);
    Ins_Work_Task_TargetReport([this, op](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        auto time = [&](const char* form) {
            mRsp.AddInt(kTagWork_Time, ret->SeekInt(kTagWork_Time));
            TD_LOG(form, static_cast<int>(ret->SeekInt(kTagWork_Time)));
        };
        switch (op) {
            case kTarget_Area:
                Pass_Values(ret, mRsp, kGot_Value, false);
                break;
            case kReport_Targets:
                Pass_Values(ret, mRsp, kTarget_Value, false,
                            "Target0x81 :nCode :%lld, nLongitude:%d,nLatitude :%d ");
                time("Time0x81 : %d");
                break;
            case kReport_Got:
                Pass_Values(ret, mRsp, kGot_Value, false);
                time("Time0x82 : %d");
                break;
            case kReport_Own:
                Pass_Values(ret, mRsp, 16, false);
                break;
            case kReport_Own_Detail:
                Pass_Values(ret, mRsp, kGot_Value, false);
                time("Time0x84 : %d");
                break;
            case kReport_Count:
                Pass_Values(ret, mRsp, 16, true);
                break;
            default:
                break;
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_TargetReport_DownLoad() {
    switch (mAsk.SeekInt(kTagWork_Get_Type)) {
        case kWork_Local:
            Work_Task_TargetReport_Local();
            return;
        case kWork_Server:
            Work_Task_TargetReport_Server();
            return;
        case kWork_Fallback:
            if (!Work_Task_TargetReport_Local()) {
                mRsp.Reset();
                Work_Task_TargetReport_Server();
            }
            return;
        default:
            Work_Task_TargetReport_Local();
            Work_Task_TargetReport_Server();
            if (!mRsp.m_bPost) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

uint32_t CWorkMain::Work_Task_TargetReport_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t op = mAsk.SeekInt(kTagWork_Mode);
    bool refresh = mAsk.SeekInt(kTagWork_Refresh) == 1;
    GTDUser* user = User();
    uint32_t count = 0;
    if (user && op == kReport_Targets) {
        if (refresh) {
            user->Delete_Work_Target(company);
        } else {
            Cecord_Work_Target q{};
            q.nCompany = company;
            q.nKind = mAsk.SeekInt(kTagWork_Type);
            count = user->Select_Work_Target(&q, [this](const Cecord_Work_Target* r) {
                mRsp.AddTLV(kTagWork_Item, reinterpret_cast<const uint8_t*>(r) + 16, kTarget_Value);
            });
        }
    } else if (user && op == kReport_Got) {
        if (refresh) {
            user->Delete_Work_TargetGet(company);
        } else {
            Cecord_Work_TargetGet q{};
            q.nCompany = company;
            q.nTarget = mAsk.SeekLargeInt(kTagWork_Code);
            q.nIndex = mAsk.SeekInt(kTagWork_Token);
            count = user->Select_Work_TargetGet(&q, [this](const Cecord_Work_TargetGet* r) {
                mRsp.AddTLV(kTagWork_Item, r->a16, kGot_Value);
            });
        }
    }
    mRsp.AddInt(kTagWork_Count, count);
    return count;
}

void CWorkMain::Work_Task_TargetReport_Server() {
    CEngAskData kept = mAsk;
    Ins_Work_Task_TargetReport([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        CEngAskData ask = kept;
        uint64_t company = ask.SeekLargeInt(kTagWork_Entity);
        uint32_t op = ask.SeekInt(kTagWork_Mode);
        uint32_t now = Drive_Now_Sec();
        GTDUser* user = User();
        if (op == kReport_Got) {
            uint64_t target = ask.SeekLargeInt(kTagWork_Code);
            uint32_t token = ask.SeekInt(kTagWork_Token);
            // The answer is the whole current set of this selector: it replaces the kept one.
            if (user) user->Delete_Work_TargetGet_Of(company, target, token);
            for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
                Cecord_Work_TargetGet r{};
                r.nCompany = company;
                std::memcpy(r.a16, ret->GetValue(), std::min(ret->GetTagLen(), kGot_Value));
                r.nTarget = target;
                r.nIndex = token;
                r.nTime = now;
                mRsp.AddTLV(kTagWork_Item, r.a16, kGot_Value);
                if (user) user->Insert_Work_TargetGet(&r);
            }
            mRsp.AddInt(kTagWork_Time, ret->SeekInt(kTagWork_Time));
            TD_LOG("Time0x82 : %d", static_cast<int>(ret->SeekInt(kTagWork_Time)));
        } else if (op == kReport_Targets) {
            uint32_t type = ask.SeekInt(kTagWork_Type);
            if (user) user->Delete_Work_Target_Kind(company, type);
            for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
                uint8_t raw[88] = {};
                std::memcpy(raw, &company, 8);
                std::memcpy(raw + 16, ret->GetValue(), std::min(ret->GetTagLen(), kTarget_Value));
                std::memcpy(raw + 80, &type, 4);
                std::memcpy(raw + 84, &now, 4);
                mRsp.AddTLV(kTagWork_Item, raw + 16, kTarget_Value);
                Log_Target("Target0x81 :nCode :%lld, nLongitude:%d,nLatitude :%d ", raw + 16);
                Cecord_Work_Target r;
                std::memcpy(&r, raw, sizeof r);
                if (user) user->Insert_Work_Target(&r);
            }
            mRsp.AddInt(kTagWork_Time, ret->SeekInt(kTagWork_Time));
            TD_LOG("Time0x81 : %d", static_cast<int>(ret->SeekInt(kTagWork_Time)));
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Timer_ClearWrkTgtData() {
    mRsp.Reset();
    GTDUser* user = User();
    if (!user) return;
    uint32_t now = Drive_Now_Sec();
    user->Delete_Work_Target_OverTime(now, kCache_Age);
    user->Delete_Work_TargetGet_OverTime(now, kCache_Age);
    user->Delete_Work_Task_NoCode_OverTime(now, kCache_Age);
}
