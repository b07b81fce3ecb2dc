// Tasks a company publishes: the task list with its local cache and the merge of the
// server's answer, publishing and settings, taking part, points and rewards, and the
// periodic clean-ups of cached work data.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_work.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kTask_Block = 64;
constexpr uint32_t kGamer_Block = 32;
constexpr uint32_t kTask_Record = 120;
constexpr uint16_t kTask_Detail_Kind = 0x300;
constexpr uint32_t kDay_Store_Age = 604800;  // 7 days
constexpr int32_t kMark_Day = 7;
constexpr uint16_t kTagWork_Purge = 761;
constexpr uint16_t kTagWork_Done = _Tag_P1;         // 696: finished list; own participations
constexpr uint16_t kTagWork_Open = _Tag_P2;         // 697: unfinished list; task participants
constexpr uint16_t kTagWork_One = _Tag_P3;          // 737: one player's participation
constexpr uint16_t kTagWork_Task_Detail = _Tag_P4;  // 738: a task block of a detail answer
constexpr uint8_t kType_Task_Apply = 113;
constexpr uint64_t kRewarded = uint64_t{1} << 40;
constexpr uint32_t kTrace_Point = 32;

enum : uint32_t {
    kList_By_Publisher = 1,
    kList_Own = 2,
    kList_Participants = 256,
    kList_One_Player = 512,
    kList_Details = 768,
};

template <class T>
T At(const uint8_t* p, uint32_t o) {
    T v;
    std::memcpy(&v, p + o, sizeof v);
    return v;
}

template <class T>
void Put(uint8_t* p, uint32_t o, T v) {
    std::memcpy(p + o, &v, sizeof v);
}

// A task record by its stored offsets.
struct Task_Fields {
    uint64_t company = 0, message = 0, owner = 0;
    uint16_t flags = 0, kind = 0, applied = 0;
    uint32_t stored = 0;
};

Cecord_Work_Task Task_Record(const Task_Fields& f, const uint8_t* block, uint32_t n) {
    uint8_t r[kTask_Record] = {};
    Put<uint64_t>(r, 0, f.company);
    Put<uint64_t>(r, 24, f.message);
    if (block) std::memcpy(r + 32, block, std::min(n, kTask_Block));
    Put<uint64_t>(r, 96, f.owner);
    Put<uint16_t>(r, 104, f.flags);
    Put<uint16_t>(r, 108, f.kind);
    Put<uint16_t>(r, 110, f.applied);
    Put<uint32_t>(r, 112, f.stored);
    Cecord_Work_Task t;
    std::memcpy(&t, r, sizeof t);
    return t;
}

Cecord_Work_Gamer Gamer_Record(uint64_t company, uint64_t player, uint32_t kind, uint64_t message,
                               const uint8_t* block, uint32_t n) {
    uint8_t r[64] = {};
    Put<uint64_t>(r, 0, company);
    Put<uint64_t>(r, 8, player);
    Put<uint32_t>(r, 16, kind);
    Put<uint64_t>(r, 24, message);
    if (block) std::memcpy(r + 32, block, std::min(n, kGamer_Block));
    Cecord_Work_Gamer g;
    std::memcpy(&g, r, sizeof g);
    return g;
}

void Log_Gamer(const uint8_t* block) {
    TD_LOG("S企业任务学习参与者nPlayer：%lld,nClass：%d,nLinker：%lld",
           static_cast<long long>(At<uint64_t>(block, 0)),
           static_cast<int>((At<uint64_t>(block, 8) >> 29) & 7),
           static_cast<long long>(At<uint64_t>(block, 24)));
}

uint16_t Gamer_Tag(uint32_t op) {
    return op == kList_Own            ? kTagWork_Done
           : op == kList_Participants ? kTagWork_Open
                                      : kTagWork_One;
}

}  // namespace

void CWorkMain::Cmd_Work_Task_List() {
    switch (mAsk.SeekInt(kTagWork_Get_Type)) {
        case kWork_Local:
            Work_Task_List_Local();
            return;
        case kWork_Server:
            Work_Task_List_Server();
            return;
        case kWork_Fallback:
            if (Work_Task_List_Local() == 0) Work_Task_List_Server();
            return;
        default:
            Work_Task_List_Local();
            Work_Task_List_Server();
            if (!mRsp.m_bPost) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

uint32_t CWorkMain::Work_Task_List_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t op = mAsk.SeekInt(kTagWork_Mode);
    uint64_t owner = mAsk.SeekLargeInt(kTagWork_Worker);
    uint64_t message = mAsk.SeekLargeInt(kTagWork_Link);
    auto flags =
        static_cast<uint16_t>(mAsk.SeekChar(kTagWork_Done) + 256 * mAsk.SeekChar(kTagWork_Open));
    uint32_t n = 0;
    const unsigned char* pair = mAsk.SeekData(kTagWork_Item, &n);
    if (op == kList_Details && pair && n >= 16) {
        owner = At<uint64_t>(pair, 0);
        message = At<uint64_t>(pair, 8);
    }
    GTDUser* user = User();
    uint32_t count = 0;
    auto detail_of = [](const uint8_t* rec, uint32_t len) { return rec + kTask_Record; };
    if (user && op == kList_By_Publisher) {
        Task_Fields f;
        f.company = company;
        f.owner = owner;
        f.flags = flags;
        Cecord_Work_Task q = Task_Record(f, nullptr, 0);
        if (mAsk.SeekInt(kTagWork_Purge) == 1) {
            Task_Fields all;
            all.company = company;
            all.flags = kWork_Task_NoCode_Kind;
            Cecord_Work_Task p = Task_Record(all, nullptr, 0);
            user->Delete_Work_Task_NoCode(&p);
        }
        user->Select_Work_Task(&q, [&](const uint8_t* rec, uint32_t len) {
            CDriveTLV e;
            e.AddTLV(kTagWork_Item, rec + 32, kTask_Block);
            e.AddTLV(kTagWork_Desc, detail_of(rec, len), len);
            mRsp.AddTLV(kTagWork_Done, e.GetBuf(), e.GetLen());
            ++count;
        });
    } else if (user && op == kList_Details) {
        Task_Fields f;
        f.company = company;
        f.message = message;
        f.owner = owner;
        f.kind = kTask_Detail_Kind;
        Cecord_Work_Task q = Task_Record(f, nullptr, 0);
        user->Select_Work_Task(&q, [&](const uint8_t* rec, uint32_t len) {
            // The table hands every record of the owner; the task is the one of the code.
            if (At<uint64_t>(rec, 24) != message || At<uint16_t>(rec, 108) != kTask_Detail_Kind)
                return;
            mRsp.AddInt(kTagWork_Flag, At<uint16_t>(rec, 110));
            mRsp.AddTLV(kTagWork_Task_Detail, rec + 32, kTask_Block);
            mRsp.AddTLV(kTagWork_Desc, detail_of(rec, len), len);
            ++count;
        });
    } else if (user && (op == kList_Own || op == kList_Participants || op == kList_One_Player)) {
        uint64_t player = op == kList_One_Player ? mAsk.SeekLargeInt(kTagWork_Code)
                          : op == kList_Own      ? m_pLooper->Code()
                                                 : 0;
        Cecord_Work_Gamer q =
            Gamer_Record(company, player, op, op == kList_Own ? 0 : message, nullptr, 0);
        user->Select_Work_Gamer(&q, [&](const Cecord_Work_Gamer* g) {
            auto* r = reinterpret_cast<const uint8_t*>(g);
            if (At<uint32_t>(r, 16) != op) return;
            if (op != kList_Own && At<uint64_t>(r, 24) != message) return;
            if (op != kList_Participants && At<uint64_t>(r, 8) != player) return;
            Log_Gamer(r + 32);
            mRsp.AddTLV(Gamer_Tag(op), r + 32, kGamer_Block);
            ++count;
        });
    }
    mRsp.AddInt(kTagWork_Count, count);
    return count;
}

void CWorkMain::Work_Task_List_Server() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t op = mAsk.SeekInt(kTagWork_Mode);
    uint64_t owner = mAsk.SeekLargeInt(kTagWork_Worker);
    uint64_t message = mAsk.SeekLargeInt(kTagWork_Link);
    uint64_t player = mAsk.SeekLargeInt(kTagWork_Code);
    auto flags =
        static_cast<uint16_t>(mAsk.SeekChar(kTagWork_Done) + 256 * mAsk.SeekChar(kTagWork_Open));
    Ins_Work_Task_List([this, company, op, owner, message, player, flags](
                           uint32_t status, CEngRetPacket* ret, void*) {
        uint32_t taken = 0;
        GTDUser* user = User();
        if (status == 0 && ret) {
            if (op == kList_By_Publisher || op == kList_Details) {
                uint16_t tag = op == kList_Details ? kTagWork_Task_Detail : uint16_t{kTagWork_Item};
                for (int ok = ret->SeekTLV(tag); ok; ok = ret->NextTLV()) {
                    uint32_t len = ret->GetTagLen();
                    if (len < kTask_Block) continue;
                    const uint8_t* v = ret->GetValue();
                    Task_Fields f;
                    f.company = company;
                    if (op == kList_By_Publisher) {
                        f.owner = owner;
                        f.flags = flags;
                        f.stored = Drive_Now_Sec();
                    } else {
                        f.message = At<uint64_t>(v, 24);
                        f.owner = At<uint64_t>(v, 0);
                        f.kind = kTask_Detail_Kind;
                    }
                    Cecord_Work_Task r = Task_Record(f, v, len);
                    if (user) user->Insert_Work_Task(&r, v + kTask_Block, len - kTask_Block);
                    if (op == kList_By_Publisher) {
                        CDriveTLV e;
                        e.AddTLV(kTagWork_Item, v, kTask_Block);
                        e.AddTLV(kTagWork_Desc, v + kTask_Block, len - kTask_Block);
                        mRsp.AddTLV(kTagWork_Done, e.GetBuf(), e.GetLen());
                        TD_LOG(
                            "Record_Work_Task: nMessageCode = %lld, nEndTime = %d, nFinalTime "
                            "= %d ",
                            static_cast<long long>(At<uint64_t>(v, 24)),
                            static_cast<int>(At<uint32_t>(v, 32)),
                            static_cast<int>(At<uint32_t>(v, 36)));
                    } else {
                        mRsp.AddTLV(kTagWork_Task_Detail, v, kTask_Block);
                        mRsp.AddTLV(kTagWork_Desc, v + kTask_Block, len - kTask_Block);
                    }
                    ++taken;
                }
            } else if (op == kList_Own || op == kList_Participants || op == kList_One_Player) {
                uint16_t tag = Gamer_Tag(op);
                uint64_t key = op == kList_One_Player ? player
                               : op == kList_Own      ? m_pLooper->Code()
                                                      : 0;
                for (int ok = ret->SeekTLV(tag); ok; ok = ret->NextTLV()) {
                    if (ret->GetTagLen() < kGamer_Block) continue;
                    const uint8_t* v = ret->GetValue();
                    Cecord_Work_Gamer g = Gamer_Record(
                        company, key, op, op == kList_Own ? 0 : message, v, kGamer_Block);
                    Log_Gamer(v);
                    if (user) user->Insert_Work_Gamer(&g);
                    mRsp.AddTLV(tag, v, kGamer_Block);
                    ++taken;
                }
            }
        }
        mRsp.AddInt(kTagWork_Count, taken);
        mRsp.AddChar(kTagWork_From_Server, 1);
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Submit() {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagWork_Text, &n);
    if (v && n) {
        CDriveTLV d(v, static_cast<int>(n));
        auto s = [&d](uint16_t tag) {
            const char* x = d.SeekString(tag);
            return x ? x : "";
        };
        TD_LOG("pStart : %s, pEnd: %s,pDesc : %s, pName:%s ", s(kTagWork_Start), s(680),
               s(kTagWork_Text), s(kTagWork_Name));
    }
    Ins_Work_Task_Submit([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Set() {
    Ins_Work_Task_Set([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Get() {
    uint32_t parts = mAsk.SeekInt(kTagWork_Mode);
    Ins_Work_Task_Get([this, parts](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret || !(parts & 1)) return mRsp;
        for (int ok = ret->SeekTLV(kTagWork_Done); ok; ok = ret->NextTLV()) {
            uint8_t block[kTask_Block] = {};
            std::memcpy(block, ret->GetValue(), std::min(ret->GetTagLen(), kTask_Block));
            mRsp.AddTLV(kTagWork_Done, block, sizeof block);
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Timer_ClearData() {
    mRsp.Reset();
    GTDUser* user = User();
    if (!user) return;
    uint32_t now = Drive_Now_Sec();
    user->Delete_Work_BranchSubmit_Range(now, kDay_Store_Age);
    user->Delete_DownLoadSetting_OverTime(kMark_Day, now, kDay_Store_Age);
}

void CWorkMain::Cmd_Work_Task_Ask() {
    CEngAskData kept = mAsk;
    Ins_Work_Task_Ask([this, kept](uint32_t status, CEngRetPacket*, void*) {
        GTDUser* user = User();
        if (status != 0 || !user) return mRsp;
        CEngAskData ask = kept;
        Task_Fields f;
        f.company = ask.SeekLargeInt(kTagWork_Entity);
        f.owner = ask.SeekLargeInt(kTagWork_Worker);
        f.message = ask.SeekLargeInt(kTagWork_Link);
        f.kind = kTask_Detail_Kind;
        Cecord_Work_Task q = Task_Record(f, nullptr, 0);
        std::vector<std::pair<Cecord_Work_Task, std::vector<uint8_t>>> found;
        user->Select_Work_Task(&q, [&](const uint8_t* rec, uint32_t len) {
            if (At<uint64_t>(rec, 24) != f.message || At<uint16_t>(rec, 108) != kTask_Detail_Kind)
                return;
            Task_Fields g = f;
            g.applied = 1;
            found.emplace_back(Task_Record(g, rec + 32, kTask_Block),
                               std::vector<uint8_t>(rec + kTask_Record, rec + kTask_Record + len));
        });
        for (auto& [r, detail] : found)
            user->Insert_Work_Task(&r, detail.data(), static_cast<uint32_t>(detail.size()));
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Accept() {
    uint64_t applicant = mAsk.SeekLargeInt(kTagWork_Code);
    uint64_t message = mAsk.SeekLargeInt(kTagWork_Link);
    Ins_Work_Task_Accept([this, applicant, message](uint32_t status, CEngRetPacket*, void*) {
        if (status != 0) return mRsp;
        TD_LOG("成功接受");
        if (GTDMessage* store = m_pLooper->m_pMessage) {
            uint8_t head[56] = {};
            head[14] = kWork_Msg_Class;
            head[15] = kType_Task_Apply;
            Put<uint64_t>(head, 24, applicant);
            Put<uint64_t>(head, 32, message);
            TDMsgSystem(store, head, sizeof head).Update_Cessage_Group();
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Score() {
    CEngAskData kept = mAsk;
    Ins_Work_Task_Score([this, kept](uint32_t status, CEngRetPacket*, void*) {
        GTDUser* user = User();
        if (status != 0) return mRsp;
        CEngAskData ask = kept;
        uint64_t company = ask.SeekLargeInt(kTagWork_Entity);
        uint64_t message = ask.SeekLargeInt(kTagWork_Link);
        // Every receiver gets his mark: one element may hold several packed codes.
        std::vector<uint64_t> receivers;
        for (int ok = ask.SeekTLV(kTagWork_Code); ok; ok = ask.NextTLV())
            for (uint32_t o = 0; o + 8 <= ask.GetTagLen(); o += 8)
                receivers.push_back(At<uint64_t>(ask.GetValue(), o));
        for (uint64_t player : receivers) {
            if (!user || !player) continue;
            std::vector<Cecord_Work_Gamer> hits;
            Cecord_Work_Gamer q = Gamer_Record(company, 0, kList_Participants, message, nullptr, 0);
            user->Select_Work_Gamer(&q, [&](const Cecord_Work_Gamer* g) {
                auto* r = reinterpret_cast<const uint8_t*>(g);
                if (At<uint32_t>(r, 16) == kList_Participants && At<uint64_t>(r, 24) == message &&
                    At<uint64_t>(r, 32) == player)
                    hits.push_back(*g);
            });
            for (Cecord_Work_Gamer& g : hits) {
                auto* r = reinterpret_cast<uint8_t*>(&g);
                uint64_t flags = At<uint64_t>(r, 40);
                TD_LOG("S企业任务学习参与者nPlayer：%lld,nClass：%d,nLinker：%lld,nRewarded:%d",
                       static_cast<long long>(player), static_cast<int>((flags >> 29) & 7),
                       static_cast<long long>(At<uint64_t>(r, 56)),
                       static_cast<int>((flags >> 40) & 1));
                Put<uint64_t>(r, 40, flags | kRewarded);
                user->Insert_Work_Gamer(&g);
            }
        }
        TD_LOG("成功加分");
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Ins_Trace() {
    uint32_t kind = mAsk.SeekInt(kTagWork_Mode);
    Ins_Work_Ins_Trace([this, kind](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        auto points = [&] {
            for (int ok = ret->SeekTLV8(kTagWork_Item); ok; ok = ret->NextTLV8()) {
                uint8_t p[kTrace_Point] = {};
                std::memcpy(p, ret->GetValue(), std::min(ret->GetTagLen(), kTrace_Point));
                mRsp.AddTLV(kTagWork_Item, p, sizeof p);
            }
        };
        if (kind & 128) {
            points();
            mRsp.AddInt(kTagWork_Time, ret->SeekInt(kTagWork_Time));
        } else if (kind == 1) {
            uint32_t n = 0;
            const unsigned char* v = ret->SeekData(kTagWork_Item, &n);
            if (v) mRsp.AddTLV(kTagWork_Item, v, n);
        } else if (kind == 0) {
            points();
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Task_Plain(uint32_t (CWorkServer::*ins)(const CEngRspHandler&),
                                    const char* done) {
    (this->*ins)([this, done](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0 && done) TD_LOG("%s", done);
        return mRsp;
    });
}
