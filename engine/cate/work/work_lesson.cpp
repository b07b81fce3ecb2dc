// Score subjects of a company and study papers: the subject cache and its download, points
// statistics named by their subjects, the subjects the user may award points in, and the study
// lists kept per list type and fetched from the last server stamp on.
#include <cstring>
#include <string>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTagWork_Lesson = 647;
constexpr uint16_t kTagWork_Own_Lessons = 644;
constexpr uint16_t kTagWork_Stat = 712;
constexpr uint32_t kLesson_Block = 64;
constexpr uint32_t kStudy_Block = 32;
constexpr uint32_t kStat_Block = 32;
constexpr uint32_t kLesson_Flags = 0x7FFFEu;
constexpr uint32_t kLesson_Checkers = 1u << 1;
constexpr uint32_t kLesson_Withheld = 1u << 18;
constexpr uint64_t kLesson_Own = 256;
constexpr int32_t kMark_Lessons = 8;
constexpr uint32_t kStudy_Class = 1;
constexpr uint32_t kStudy_Not_Studied = 2;

template <class T>
T Read_At(const uint8_t* p, uint32_t o) {
    T v;
    std::memcpy(&v, p + o, sizeof v);
    return v;
}

template <class T>
void Write_At(uint8_t* p, uint32_t o, T v) {
    std::memcpy(p + o, &v, sizeof v);
}

uint64_t Checker(const Cecord_Work_Lesson& r, int i) {
    return Read_At<uint64_t>(r.aData, 32 + 8 * i);
}

std::string Lesson_Name(const Cecord_Work_Lesson& r) {
    const char* s = reinterpret_cast<const char*>(r.aData);
    return std::string(s, strnlen(s, 32));
}

// A cached subject as the server's 64-byte block.
void Lesson_Block(const Cecord_Work_Lesson& r, uint8_t* out) {
    std::memset(out, 0, kLesson_Block);
    Write_At<uint64_t>(out, 0, r.nLesson);
    Write_At<uint32_t>(out, 8, r.nFlag & kLesson_Flags);
    Write_At<uint64_t>(out, 16, Checker(r, 0));
    Write_At<uint64_t>(out, 24, Checker(r, 1));
    std::memcpy(out + 32, r.aData, 32);
}

Cecord_Work_Lesson Lesson_Record(uint64_t company, const uint8_t* block) {
    Cecord_Work_Lesson r{};
    r.nCompany = company;
    r.nFlag = Read_At<uint32_t>(block, 8) & kLesson_Flags;
    r.nLesson = Read_At<uint64_t>(block, 0);
    std::memcpy(r.aData, block + 32, 32);
    r.aData[31] = 0;
    std::memcpy(r.aData + 32, block + 16, 16);
    return r;
}

// The download-setting kind that keeps a study list's last server stamp; 0 for list types
// that keep none.
int32_t Study_Mark(uint32_t type) {
    switch (type) {
        case 0:
            return 8268;
        case 1:
            return 8269;
        case 3:
            return 8270;
        case 4:
            return 8271;
        default:
            return 0;
    }
}

const char* Study_Stamp_Log(uint32_t type) {
    switch (type) {
        case 0:
            return "学习列表所有入参最后时间： %d";
        case 1:
            return "学习列表已经学习入参最后时间： %d";
        case 3:
            return "学习列表学习未通过入参最后时间： %d";
        default:
            return "学习列表学习中入参最后时间： %d";
    }
}

}  // namespace

// Subjects.

bool CWorkMain::Get_Lesson_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    uint64_t code = mAsk.SeekInt(kTagWork_Lesson);
    GTDUser* user = User();
    int found = user ? user->Get_Work_Lesson(company, code,
                                             [this](const Cecord_Work_Lesson* r) {
                                                 uint8_t b[kLesson_Block];
                                                 Lesson_Block(*r, b);
                                                 mRsp.AddTLV(kTagWork_Item, b, kLesson_Block);
                                             })
                     : 0;
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found != 0;
}

uint32_t CWorkMain::Get_Lesson_Server(const CEngRspHandler& callback) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    uint32_t code = mAsk.SeekInt(kTagWork_Lesson);
    return Ins_Work_Ins_Lesson(
        [this, company, code, callback](uint32_t status, CEngRetPacket* ret, void* u) {
            if (status != 0 || !ret) return mRsp;
            GTDUser* user = User();
            for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
                if (ret->GetTagLen() < kLesson_Block || !user) continue;
                Cecord_Work_Lesson r = Lesson_Record(company, ret->GetValue());
                TD_LOG("** 科目 nLesson = %lld, nFlag = %d", static_cast<long long>(r.nLesson),
                       static_cast<int>(r.nFlag));
                user->Insert_Work_Lesson(&r);
            }
            if (code == 0 && user) {
                Cecord_DownLoadSetting m{};
                m.nKind = kMark_Lessons;
                m.nSecond = Drive_Now_Sec();
                m.nCode = company;
                user->Insert_DownLoadSetting(&m);
            }
            if (callback) return callback(0, ret, u);
            if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            return mRsp;
        });
}

void CWorkMain::Cmd_Work_Ins_Lesson() {
    By_Mode(
        mAsk.SeekChar(kTagWork_Get_Type), [this] { return Get_Lesson_Local(); },
        [this] { Get_Lesson_Server(CEngRspHandler()); });
}

uint32_t CWorkMain::Position(uint64_t company) {
    uint32_t position = 0;
    if (GTDUser* user = User())
        user->Select_Work_Employee(company, m_pLooper->Code(), [&](const Cecord_Work_Employee* e) {
            position = (e->nWord40 >> 9) & 7;
        });
    return position;
}

bool CWorkMain::Get_Lesson_Power(const Cecord_Work_Lesson* r, uint64_t company) {
    if (!r) return false;
    if (r->nFlag & kLesson_Checkers) {
        uint64_t me = m_pLooper->Code();
        return me == Checker(*r, 0) || me == Checker(*r, 1);
    }
    return Position(company) >= ((r->nFlag >> 2) & 0xFF);
}

// Statistics.

void CWorkMain::Cmd_Work_Ins_Statistics() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    Cecord_DownLoadSetting m{};
    if (GTDUser* user = User()) user->Get_DownLoadSetting(kMark_Lessons, company, &m);
    if (m.nSecond) {
        Down_Lesson_Statistics_Server();
        return;
    }
    // The names come from the subject cache: fill it once before the first statistics.
    CEngAskData kept = mAsk;
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.AddChar(kTagWork_Mode, 1);
    mAsk.DeleteTag(kTagWork_Get_Type);
    mAsk.AddChar(kTagWork_Get_Type, kWork_Server);
    Get_Lesson_Server([this, kept](uint32_t, CEngRetPacket*, void*) {
        mAsk = kept;
        Down_Lesson_Statistics_Server();
        return mRsp;
    });
}

void CWorkMain::Down_Lesson_Statistics_Server() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    Ins_Work_Ins_Statistics([this, company](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        GTDUser* user = User();
        for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
            const uint8_t* v = ret->GetValue();
            uint32_t len = ret->GetTagLen();
            std::string name;
            if (len >= kStat_Block && user) {
                uint64_t lesson = (Read_At<uint64_t>(v, 8) >> 1) & 0x7FFFFFFFu;
                if (lesson)
                    user->Get_Work_Lesson(company, lesson, [&](const Cecord_Work_Lesson* r) {
                        name = Lesson_Name(*r);
                    });
            }
            CDriveTLV e;
            e.AddTLV(kTagWork_Stat, v, len);
            e.AddString(kTagWork_Name, name.c_str());
            mRsp.AddTLV(kTagWork_Item, e.GetBuf(), e.GetLen());
        }
        return mRsp;
    });
}

// Award rights.

void CWorkMain::Cmd_Work_Diary_LessonPower() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.AddChar(kTagWork_Mode, 1);
    Get_Lesson_Server([this, company](uint32_t, CEngRetPacket*, void*) {
        return GetWork_OtherGivePower(company);
    });
}

CEngRspData CWorkMain::GetWork_OtherGivePower(uint64_t company) {
    mRsp.Reset();
    GTDUser* user = User();
    if (!user) return mRsp;
    uint32_t position = Position(company);
    bool own = false;
    user->Get_Work_Lesson(company, 0, [&](const Cecord_Work_Lesson* r) {
        uint64_t code = r->nLesson;
        if (code >= kLesson_Own) own = true;
        if (code < kLesson_Own && (code < 32 || code > 63)) return;
        if (r->nFlag & kLesson_Withheld) return;
        bool offered = code >= kLesson_Own ? Get_Lesson_Power(r, company)
                       : code == 32        ? position > 1
                                           : position == 6;
        if (!offered) return;
        CDriveTLV e;
        e.AddLargeInt(kTagWork_Type, code);
        e.AddString(kTagWork_Name, Lesson_Name(*r).c_str());
        mRsp.AddTLV(kTagWork_Item, e.GetBuf(), e.GetLen());
    });
    if (own) mRsp.AddChar(kTagWork_Own_Lessons, 1);
    return mRsp;
}

// Study papers.

void CWorkMain::Cmd_Work_Study_Submit() {
    Ins_Work_Study_Submit([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Study_List() {
    By_Mode(
        mAsk.SeekInt(kTagWork_Get_Type), [this] { return Work_Study_List_Local() > 0; },
        [this] { Work_Study_List_Server(); });
}

uint32_t CWorkMain::Work_Study_List_Local() {
    mRsp.Reset();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t type = mAsk.SeekChar(kTagWork_Type);
    GTDUser* user = User();
    uint32_t count = 0;
    if (type != kStudy_Not_Studied && user) {
        Cecord_Work_Gamer q{};
        q.nCompany = company;
        q.nKind = type;
        q.nWord40 = kStudy_Class << 29;
        q.nD = mAsk.SeekLargeInt(kTagWork_Link);
        user->Select_Work_Study(&q, [&](const Cecord_Work_Gamer* g) {
            auto* r = reinterpret_cast<const uint8_t*>(g);
            TD_LOG("l学习记录参与者nPlayer：%lld,nLinker：%lld,nBisCode：%lld,nStatus：%d",
                   static_cast<long long>(g->nC), static_cast<long long>(g->nD),
                   static_cast<long long>(g->nCompany), static_cast<int>(g->nKind));
            mRsp.AddTLV(kTagWork_Item, r + 32, kStudy_Block);
            ++count;
        });
    }
    mRsp.AddInt(kTagWork_Count, count);
    if (!count) mRsp.m_nStatus = kStatusNoData;
    return count;
}

void CWorkMain::Work_Study_List_Server() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
    uint32_t type = mAsk.SeekChar(kTagWork_Type);
    int32_t kind = Study_Mark(type);
    if (kind) {
        Cecord_DownLoadSetting m{};
        if (GTDUser* user = User()) user->Get_DownLoadSetting(kind, company, &m);
        TD_LOG(Study_Stamp_Log(type), static_cast<int>(m.nData1));
        mAsk.DeleteTag(kTagWork_Time);
        mAsk.AddInt(kTagWork_Time, m.nData1);
    }
    Ins_Work_Study_List([this, company, type, kind](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) {
            if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            GTDUser* user = User();
            if (type == kStudy_Not_Studied) {
                for (int ok = ret->SeekTLV(kTagWork_Code); ok; ok = ret->NextTLV()) {
                    uint64_t code =
                        ret->GetTagLen() >= 8 ? Read_At<uint64_t>(ret->GetValue(), 0) : 0;
                    TD_LOG("codeNostudy: %lld", static_cast<long long>(code));
                    mRsp.AddLargeInt(kTagWork_Code, code);
                }
            } else {
                for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
                    if (ret->GetTagLen() < kStudy_Block || !user) continue;
                    uint8_t raw[64] = {};
                    Write_At<uint64_t>(raw, 0, company);
                    Write_At<uint32_t>(raw, 16, type);
                    std::memcpy(raw + 32, ret->GetValue(), kStudy_Block);
                    Cecord_Work_Gamer g;
                    std::memcpy(&g, raw, sizeof g);
                    TD_LOG("S学习记录参与者nPlayer：%lld,nLinker：%lld,nEntityCode：%lld,nType：%d",
                           static_cast<long long>(g.nC), static_cast<long long>(g.nD),
                           static_cast<long long>(company), static_cast<int>(type));
                    user->Insert_Work_Study(&g);
                }
                uint32_t stamp = ret->SeekInt(kTagWork_Time);
                TD_LOG("nType: %d, 最后一次下载时间: %d", static_cast<int>(type),
                       static_cast<int>(stamp));
                if (kind && user) {
                    Cecord_DownLoadSetting m{};
                    m.nKind = kind;
                    m.nCode = company;
                    m.nData1 = stamp;
                    user->Insert_DownLoadSetting(&m);
                }
            }
        }
        mRsp.AddChar(kTagWork_From_Server, 1);
        return mRsp;
    });
}
