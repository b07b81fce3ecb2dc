// Work diaries read from the server: a department's day, downloaded from the last download on
// and kept per member in the day store, and a member's history as the server lists it.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kDay_Header = 32;
constexpr uint32_t kNote_Header = 32;
constexpr uint16_t kTagWork_Day = 809;
constexpr uint16_t kTagWork_Entry = 688;
constexpr uint16_t kTagWork_Note = 712;
constexpr uint16_t kTagWork_Note_Head = 650;
constexpr uint16_t kTagWork_Right_On = 679;
constexpr uint16_t kTagWork_First_Time = 693;
constexpr int32_t kMark_Today = 6;
constexpr int32_t kMark_Day = 7;

template <class T>
T At(const uint8_t* p, uint32_t o) {
    T v;
    std::memcpy(&v, p + o, sizeof v);
    return v;
}

// The day at 01:01:01 local standard time: the stamp the day's marks carry.
uint32_t Day_Stamp(uint32_t t) {
    time_t v = t;
    struct tm d {};
    localtime_r(&v, &d);
    d.tm_hour = d.tm_min = d.tm_sec = 1;
    d.tm_isdst = 0;
    return static_cast<uint32_t>(mktime(&d));
}

struct Note {
    std::string head, text;
    uint16_t parent = 0;
};

}  // namespace

bool CWorkMain::Diary_Block(uint64_t company, const uint8_t* day, uint32_t len, bool today,
                            CDriveTLV& out) {
    if (!day || len < 65) {
        TD_LOG("** 简报历史 pData 分配内存失败，或者m_nTagLen不对");
        return false;
    }
    TD_LOG(today ? "** Branch -- This _Tag_Data nTagLen = %d"
                 : "** Person -- This _Tag_Data nTagLen = %d",
           static_cast<int>(len));
    out.AddTLV(kTagWork_Day, day, kDay_Header);
    std::map<uint16_t, Note> notes;
    for (uint32_t o = kDay_Header; len - o > kNote_Header;) {
        const uint8_t* h = day + o;
        uint16_t l = At<uint16_t>(h, 20);
        if (l < kNote_Header || l > len - o) break;
        const char* t = reinterpret_cast<const char*>(h + kNote_Header);
        Note n{std::string(reinterpret_cast<const char*>(h), kNote_Header),
               std::string(t, strnlen(t, l - kNote_Header)), At<uint16_t>(h, 18)};
        TD_LOG(today ? "** Branch -- This submit data length = %d"
                     : "** Person -- This submit data length = %d",
               static_cast<int>(l));
        notes[At<uint16_t>(h, 16)] = std::move(n);
        o += l;
    }
    auto add = [](CDriveTLV& to, const Note& n) {
        CDriveTLV one;
        one.AddTLV(kTagWork_Note_Head, n.head.data(), kNote_Header);
        one.AddString(kTagWork_Text, n.text.c_str());
        to.AddTLV(kTagWork_Note, one.GetBuf(), one.GetLen());
    };
    GTDUser* user = User();
    uint32_t first = 0;
    bool any = false;
    for (const auto& [serial, entry] : notes) {
        if (entry.parent) continue;
        if (!any) first = At<uint32_t>(reinterpret_cast<const uint8_t*>(entry.head.data()), 24);
        any = true;
        CDriveTLV e;
        add(e, entry);
        // Comments below the entry, each followed at once by the replies to it.
        std::vector<uint16_t> order;
        std::function<void(uint16_t, int)> below = [&](uint16_t s, int depth) {
            if (depth > 64) return;
            for (const auto& [cs, child] : notes)
                if (child.parent == s && cs != s) {
                    if (std::find(order.begin(), order.end(), cs) != order.end()) continue;
                    order.push_back(cs);
                    add(e, child);
                    below(cs, depth + 1);
                }
        };
        below(serial, 0);
        uint32_t lesson = At<uint32_t>(reinterpret_cast<const uint8_t*>(entry.head.data()), 0);
        std::string name;
        uint8_t right = 0;
        // An entry whose subject is not cached carries no right: nothing says who may award.
        if (lesson && user)
            user->Get_Work_Lesson(company, lesson, [&](const Cecord_Work_Lesson* r) {
                const char* s = reinterpret_cast<const char*>(r) + 32;
                name.assign(s, strnlen(s, 32));
                right = Get_Lesson_Power(r, company) ? 1 : 0;
            });
        e.AddString(kTagWork_Name, name.c_str());
        e.AddChar(kTagWork_Right_On, right);
        out.AddTLV(kTagWork_Entry, e.GetBuf(), e.GetLen());
    }
    if (today) out.AddInt(kTagWork_First_Time, first);
    return true;
}

void CWorkMain::Cmd_Work_Diary_Today() {
    // Entries carry their subjects' names and rights: refresh the subjects first.
    CEngAskData kept = mAsk;
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.AddChar(kTagWork_Mode, 1);
    Get_Lesson_Server([this, kept](uint32_t, CEngRetPacket*, void*) {
        mAsk = kept;
        Diary_Today_Request(mAsk.SeekInt(kTagWork_Time));
        return mRsp;
    });
}

void CWorkMain::Diary_Today_Request(uint32_t day) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    uint32_t branch = mAsk.SeekInt(kTagWork_Branch_Alt);
    GTDUser* user = User();
    Cecord_DownLoadSetting q{}, mark{};
    q.nKind = day ? kMark_Day : kMark_Today;
    q.nSecond = day ? Day_Stamp(day) : 0;
    q.nCode = company;
    q.nMatch = branch;
    if (user) user->Get_DownLoadSetting_Full(&q, &mark, 0);
    mAsk.DeleteTag(kTagWork_Start);
    mAsk.AddInt(kTagWork_Start, mark.nData1);
    TD_LOG("** start time = %d", static_cast<int>(mark.nData1));
    Ins_Work_Diary_Today([this, company, branch, day](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        uint32_t t = ret->SeekInt(kTagWork_Time);
        mRsp.AddInt(kTagWork_Time, t);
        GTDUser* u = User();
        uint32_t when = day ? day : t;
        if (u) {
            Cecord_DownLoadSetting m{};
            m.nCode = company;
            m.nMatch = branch;
            m.nData1 = t;
            if (!day) {
                m.nKind = kMark_Today;
                u->Insert_DownLoadSetting_Full(&m);
            }
            m.nKind = kMark_Day;
            m.nSecond = Day_Stamp(when);
            u->Insert_DownLoadSetting_Full(&m);
        }
        for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
            CDriveTLV block;
            const uint8_t* v = ret->GetValue();
            uint32_t len = ret->GetTagLen();
            if (!Diary_Block(company, v, len, true, block) || !u) continue;
            Cecord_Work_BranchSubmit key{};
            key.nKey = company;
            key.nNumber = static_cast<uint16_t>(branch);
            key.nTime = At<uint32_t>(v, 16);
            key.nCode = At<uint64_t>(v, 0);
            u->Update_Work_BranchSubmit(&key, block.GetBuf(), block.GetLen());
        }
        // Each member's day once, in the order of their first entries; members whose first
        // entries share a second keep their own days.
        std::map<std::pair<uint32_t, uint64_t>, std::string> days;
        if (u)
            u->Get_Work_BranchSubmit(
                company, static_cast<uint16_t>(branch), 0, when, [&](const uint8_t* b, uint32_t n) {
                    CDriveTLV stored(b, static_cast<int>(n));
                    uint32_t dn = 0, en = 0;
                    const unsigned char* head = stored.SeekData(kTagWork_Day, &dn);
                    const unsigned char* entry = stored.SeekData(kTagWork_Entry, &en);
                    if (!head || dn < kDay_Header || !entry) return;
                    TD_LOG("** local 部门");
                    CDriveTLV one;
                    one.AddTLV(kTagWork_Day, head, kDay_Header);
                    one.AddTLV(kTagWork_Entry, entry, en);
                    auto k =
                        std::make_pair(stored.SeekInt(kTagWork_First_Time), At<uint64_t>(head, 0));
                    days.emplace(
                        k, std::string(reinterpret_cast<const char*>(one.GetBuf()), one.GetLen()));
                });
        for (const auto& [k, one] : days)
            mRsp.AddTLV(kTagWork_Item, one.data(), static_cast<uint32_t>(one.size()));
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_Diary_History() {
    CEngAskData kept = mAsk;
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.AddChar(kTagWork_Mode, 1);
    mAsk.DeleteTag(kTagWork_Get_Type);
    mAsk.AddChar(kTagWork_Get_Type, kWork_Server);
    Get_Lesson_Server([this, kept](uint32_t, CEngRetPacket*, void*) {
        mAsk = kept;
        Diary_History_Request();
        return mRsp;
    });
}

void CWorkMain::Diary_History_Request() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Code);
    Ins_Work_Diary_History([this, company](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV()) {
            CDriveTLV block;
            if (Diary_Block(company, ret->GetValue(), ret->GetTagLen(), false, block))
                mRsp.AddTLV(kTagWork_Item, block.GetBuf(), block.GetLen());
        }
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_MoreBranchPer() {
    mRsp.Reset();
    GTDUser* user = User();
    bool found =
        user && user->Get_Work_BranchSubmit(
                    mAsk.SeekLargeInt(kTagWork_Company),
                    static_cast<uint16_t>(mAsk.SeekInt(kTagWork_Branch_Alt)),
                    mAsk.SeekLargeInt(kTagWork_Employee), mAsk.SeekInt(kTagWork_Time),
                    [this](const uint8_t* b, uint32_t n) { mRsp.AddTLV(kTagWork_Item, b, n); });
    if (!found) mRsp.m_nStatus = kStatusNoData;
}
