// Circle feeds arrive as marks (one small record per post), tides for the entertainment
// circle and waves of a merchant; the store applies them and the posts are fetched later by
// code. Also the local related-to-me lists.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/gable/gable_tide.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint64_t kMarkNoEnd = ~0ull;
constexpr uint32_t kNoCircleType = 0xFFFFFFFF;
constexpr uint32_t kMarkItem = 32;
constexpr uint32_t kMarkLocal = sizeof(Cecord_Cycle_Mark);
constexpr uint32_t kHookNumber = 19;
constexpr uint32_t kRelateEvent = 0x2031;
constexpr uint32_t kRelateCount = 20;
constexpr uint32_t kWaveFishGot = 22;
// A mark request may go over UDP only for a start within the last day.
constexpr uint32_t kMarkUdpWindow = 86401;

enum class CircleKind { Person, Room, System, None };

// The system circle numbers of the user's shared circles by circle type.
bool Circle_Number(uint32_t type, uint32_t& number) {
    switch (type) {
        case 0:
            number = 1;
            return true;
        case 1:
            number = 17;
            return true;
        case 2:
            number = 18;
            return true;
        case 3:
            number = 30;
            return true;
        default:
            return false;
    }
}

CircleKind Kind_Of_Owner(uint32_t ownerType) {
    if (ownerType == 0) return CircleKind::Person;
    if (ownerType == 5) return CircleKind::Room;
    return CircleKind::None;
}

uint32_t Type_Of_Owner(uint32_t ownerType, uint32_t otherwise) {
    if (ownerType == 5) return kCycle_Room;
    if (ownerType == 0) return kCycle_Rank;
    return otherwise;
}

uint64_t Item_Update_Us(const uint8_t* item) {
    return uint64_t{Msg_Get32(item + 12)} * 1000000 + (Msg_Get32(item + 8) >> 12);
}

}  // namespace

void CMsgMain::Cmd_Msg_Get_Rank_mark() {
    TD_LOG("Cmd_Msg_Get_Rank_mark 启动....");
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t own = Looper()->Code();
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Targets);
    uint32_t ownerType = CTDCode(owner).GetType();
    bool limited = mAsk.SeekTLV(kTagMsg_Count) != 0;
    uint32_t limit = mAsk.SeekInt(kTagMsg_Count);
    std::vector<uint8_t> newest;
    uint32_t n = 0;
    if (const unsigned char* v = mAsk.SeekData(kTagMsg_NewestMark, &n); v && n >= kMarkLocal)
        newest.assign(v, v + kMarkLocal);
    TD_LOG("nNotifyNum = %d,nNotifyLimit=%d", static_cast<int>(limit), limited ? 1 : 0);
    uint8_t hook = mAsk.SeekChar(kTagMsg_Barb) & 1;
    uint64_t circle = owner;
    uint32_t type = kNoCircleType;
    CircleKind kind = Kind_Of_Owner(ownerType);
    uint32_t number = 0;
    if (hook) {
        circle = Csg_System_Code(own, kHookNumber);
        kind = CircleKind::System;
    } else if (mAsk.SeekTLV(kTagMsg_Zone)) {
        type = mAsk.SeekInt(kTagMsg_Zone);
        if (Circle_Number(type, number)) {
            circle = Csg_System_Code(own, number);
            kind = CircleKind::System;
        } else {
            TD_LOG("找不到此类型nCycleType:%d", static_cast<int>(type));
            CTDCode c(own);
            c.SetType(31);
            circle = c.GetData();
            type = Type_Of_Owner(ownerType, type);
        }
    } else {
        type = Type_Of_Owner(ownerType, kNoCircleType);
    }
    uint64_t start = 0, end = kMarkNoEnd;
    bool hasStart = mAsk.SeekTLV(kTagMsg_Begin) != 0;
    if (hasStart) {
        start = mAsk.SeekLargeInt(kTagMsg_Begin);
        end = mAsk.SeekLargeInt(kTagMsg_End);
        if (end == 0) end = kMarkNoEnd;
    } else {
        Gable_Code_Time* ct = store->Code_Time_Table();
        ct->Set_Cache_Code(0);
        if (ct->Get_Record(circle)) {
            start = ct->Cur().nTime >> 1;
            TD_LOG("code-time表中找到了其实时间: nFrom:%llu,nStart = %llu ",
                   static_cast<unsigned long long>(circle), static_cast<unsigned long long>(start));
        }
    }
    TD_LOG(
        "提示：Cmd_Msg_Get_Rank_mark准备发送指令，nStart=%llu,nFinal=%llu,nCycleType=%d,nBarb=%d,"
        "nFrom=%llu",
        static_cast<unsigned long long>(start), static_cast<unsigned long long>(end),
        static_cast<int>(type), static_cast<int>(hook), static_cast<unsigned long long>(circle));

    uint32_t serial = mAsk.m_nSerial, cmd = mAsk.m_nCmd;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    mAsk.m_nCmd = cmd;
    uint8_t range[16];
    Msg_Put64(range, start);
    Msg_Put64(range + 8, end);
    mAsk.AddTLV(kTagMsg_Range, range, 16);
    auto marks = [this, circle, type, hook, hasStart, limited, limit, newest](
                     uint32_t status, CEngRetPacket* ret, void*) {
        return Mark_Answer(status, ret, circle, type, hook, hasStart, limited, limit, newest);
    };
    TD_LOG("取mark nCycleType = %d ", static_cast<int>(type));
    switch (kind) {
        case CircleKind::Person:
            mAsk.AddLargeInt(kTagMsg_Relate, circle);
            Ins_Msg_Get_Rank_mark(marks);
            break;
        case CircleKind::Room:
            mAsk.AddLargeInt(kTagMsg_Room, circle);
            Ins_Msg_Get_Rank_mark(marks);
            break;
        case CircleKind::System:
            if (hook)
                mAsk.AddChar(kTagMsg_Barb, 1);
            else
                mAsk.AddInt(kTagMsg_Operation, type);
            if (!hook && type == kCycle_Show) {
                Ins_Msg_Get_Tide(
                    [this, circle, hasStart](uint32_t status, CEngRetPacket* ret, void*) {
                        return Tide_Answer(status, ret, circle, hasStart);
                    });
            } else {
                Ins_Msg_Get_Rank_mark(marks);
            }
            break;
        case CircleKind::None:
            break;
    }
}

CEngRspData CMsgMain::Mark_Answer(uint32_t status, CEngRetPacket* ret, uint64_t circle,
                                  uint32_t type, uint8_t hook, bool hasStart, bool limited,
                                  uint32_t limit, const std::vector<uint8_t>& newest) {
    GTDMessage* store = Store();
    mRsp.m_nStatus = status;
    if (status != 0) {
        TD_LOG("错误：Cmd_Msg_Get_Rank_mark返回的状态字0x%x,nCycleType=%d,nBarb=%d", status,
               static_cast<int>(type), static_cast<int>(hook));
        return mRsp;
    }
    if (!store || !ret || !ret->SeekTLV(kTagMsg_Record)) {
        TD_LOG("错误：Cmd_Msg_Get_Rank_mark 指令seek 不到Tag_Data,nCycleType=%d,nBarb=%d",
               static_cast<int>(type), static_cast<int>(hook));
        return mRsp;
    }
    std::vector<std::array<uint8_t, kMarkItem>> items;
    for (int ok = ret->SeekTLV(kTagMsg_Record); ok; ok = ret->NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = ret->GetData(&n);
        if (!v || n < kMarkItem) continue;
        std::array<uint8_t, kMarkItem> it{};
        std::memcpy(it.data(), v, kMarkItem);
        // The post's own time, from its code, replaces what the server put there.
        uint64_t code = Msg_Get64(it.data());
        uint32_t sec = static_cast<uint32_t>(code),
                 usec = static_cast<uint32_t>(code >> 32) & 0xFFFFF;
        std::memcpy(it.data() + 16, &sec, 4);
        std::memcpy(it.data() + 20, &usec, 4);
        if (items.empty()) {
            uint32_t pair[2] = {Msg_Get32(it.data() + 8), Msg_Get32(it.data() + 12)};
            store->Update_Code_Time(pair, circle);
        }
        items.push_back(it);
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return Item_Update_Us(a.data()) > Item_Update_Us(b.data());
    });
    TD_LOG("收到了%d条mank:", static_cast<int>(items.size()));
    uint64_t own = Looper()->Code();
    uint32_t left = limit;
    uint32_t newestSec = newest.empty() ? 0 : Msg_Get32(newest.data() + 16);
    for (const auto& it : items) {
        const uint8_t* p = it.data();
        uint64_t owner = Msg_Get64(p + 24);
        if (!owner) continue;
        uint32_t f = Msg_Get32(p + 8);
        uint32_t postSec = Msg_Get32(p + 16), postUsec = Msg_Get32(p + 20);
        uint32_t flag = (type & 7) << 2;
        if ((((f >> 5) & 1) || owner == own) && hasStart) flag |= 1u << 1;
        if ((f >> 2) & 1) flag |= 1u << 5;
        if ((f >> 1) & 1) flag |= 1u << 6;
        if ((f >> 3) & 1) flag |= 1u << 8;
        bool media = (f >> 4) & 1;
        if (media) flag |= 1u << 10;
        flag |= (postUsec & 0xFFFFF) << 12;
        bool told = true;
        if (limited) {
            if (left == 0) {
                told = false;
            } else {
                --left;
                if (!newest.empty()) {
                    flag |= 7u << 2;
                    if (!media) {
                        ++left;
                        told = false;
                    } else if (postSec > newestSec) {
                        flag |= 0x81C;
                    } else {
                        told = false;
                    }
                }
            }
        }
        uint8_t mark[kMarkLocal] = {};
        std::memcpy(mark, p, 8);
        std::memcpy(mark + 8, &flag, 4);
        std::memcpy(mark + 16, p + 16, 8);
        Msg_Put64(mark + 32, kMarkNoEnd);
        Msg_Put64(mark + 40, Item_Update_Us(p));
        Msg_Put64(mark + 48, owner);
        Cecord_Cycle_Mark m;
        std::memcpy(&m, mark, kMarkLocal);
        store->Deal_Mark(&m, kMarkLocal, told ? 1 : 0, 1);
    }
    TD_LOG("提示：Cmd_Msg_Get_Rank_mark从后台获取到%d条数据,nCycleType=%d,nBarb=%d",
           static_cast<int>(items.size()), static_cast<int>(type), static_cast<int>(hook));
    return mRsp;
}

CEngRspData CMsgMain::Tide_Answer(uint32_t status, CEngRetPacket* ret, uint64_t circle,
                                  bool hasStart) {
    GTDMessage* store = Store();
    mRsp.m_nStatus = status;
    if (status != 0 || !store) return mRsp;
    if (!ret || !ret->SeekTLV(kTagMsg_Wave)) {
        TD_LOG("错误：_Ins_Wave_Get_Tide 指令seek 不到_Tag_Record");
        return mRsp;
    }
    uint64_t own = Looper()->Code();
    bool first = true;
    for (int ok = ret->SeekTLV(kTagMsg_Wave); ok; ok = ret->NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = ret->GetData(&n);
        if (!v || n < kMarkItem) continue;
        uint8_t it[kMarkItem];
        std::memcpy(it, v, kMarkItem);
        if (first) {
            uint32_t pair[2] = {Msg_Get32(it + 8), Msg_Get32(it + 12)};
            store->Update_Code_LastTime(pair, circle);
            first = false;
        }
        uint64_t code = Msg_Get64(it);
        uint64_t word = Msg_Get64(it + 8);
        uint64_t owner = Msg_Get64(it + 16);
        uint8_t b = it[28];
        uint32_t flag = (b & 1) ? 1u << 2 : 0;
        if (((b >> 1) & 1 || owner == own) && hasStart) flag |= 1u << 1;
        uint32_t sec, usec;
        if ((word >> 1) & 1) {
            sec = static_cast<uint32_t>(code);
            usec = static_cast<uint32_t>(code >> 32) & 0xFFFFF;
        } else {
            sec = static_cast<uint32_t>(word >> 32);
            usec = (static_cast<uint32_t>(word) >> 12) & 0xFFFFF;
        }
        uint8_t rec[sizeof(Cecord_Tide)] = {};
        Msg_Put64(rec, code);
        std::memcpy(rec + 8, &flag, 4);
        std::memcpy(rec + 16, &sec, 4);
        std::memcpy(rec + 20, &usec, 4);
        Msg_Put64(rec + 32, kMarkNoEnd);
        std::memcpy(rec + 40, it, kMarkItem);
        Cecord_Tide tide;
        std::memcpy(&tide, rec, sizeof tide);
        store->Deal_Tide(&tide, 1, 1);
    }
    return mRsp;
}

void CMsgMain::Cmd_Msg_Get_Wave() {
    uint64_t start = mAsk.SeekLargeInt(kTagMsg_Begin);
    uint64_t end = mAsk.SeekLargeInt(kTagMsg_End);
    if (end == 0) end = kMarkNoEnd;
    uint64_t merchant = mAsk.SeekLargeInt(kTagMsg_Account);
    TD_LOG("商家code=%lld, 取浪的时间：start:%lld,end:%lld", static_cast<long long>(merchant),
           static_cast<long long>(start), static_cast<long long>(end));
    Ins_Msg_Get_Wave([this, merchant](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.m_nStatus = status;
        GTDMessage* store = Store();
        GTDUser* user = Looper()->m_pUser;
        if (status != 0 || !store || !user) return mRsp;
        uint32_t now = Drive_Now_Sec();
        if (ret && ret->GetLen()) now = ret->SeekInt(kTagMsg_Time);
        // A merchant's tide has been seen up to now: its end time only moves forward.
        auto seen = [&](uint64_t code) {
            Gable_Tide_Mark* t = store->Tide_Table();
            Cecord_Tide tm{};
            tm.nCode = code;
            uint64_t nowUs = uint64_t{now} * 1000000;
            if (!t->Get_Tide_Mark(&tm) || (tm.nUpdateTime != kMarkNoEnd && tm.nUpdateTime >= nowUs))
                return;
            tm.nUpdateTime = nowUs;
            t->Set_Current(&tm);
            TD_LOG("更新娱乐圈潮 商家code＝%lld, 时间=%lld", static_cast<long long>(code),
                   static_cast<long long>(nowUs));
        };
        CDriveTLV list;
        uint32_t count = 0;
        for (int ok = ret ? ret->SeekTLV(kTagMsg_Wave) : 0; ok; ok = ret->NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = ret->GetData(&n);
            // Short waves are read with the missing bytes as 0.
            Cecord_Wave w{};
            if (v) std::memcpy(&w, v, std::min<uint32_t>(n, sizeof w));
            uint64_t word = Msg_Get64(w.aData);
            uint32_t type = static_cast<uint32_t>(word >> 6) & 0x7F;
            if (w.nCode != merchant) {
                TD_LOG("过滤从服务器获取娱乐圈的浪 商家编号: %lld, nType:%d",
                       static_cast<long long>(w.nCode), static_cast<int>(type));
                seen(w.nCode);
                list.AddTLV(kTagMsg_Wave, &w, sizeof w);
                continue;
            }
            if (type == kWaveFishGot && user->Select_Wave(&w, nullptr) >= 1) {
                TD_LOG("排除服务器得鱼通知重复的浪 商家编号: %lld, nType:%d",
                       static_cast<long long>(w.nCode), static_cast<int>(type));
                continue;
            }
            user->Insert_Wave(&w);
            TD_LOG("添加从服务器获取娱乐圈的浪 商家编号: %lld, nType:%d",
                   static_cast<long long>(w.nCode), static_cast<int>(type));
            list.AddTLV(kTagMsg_Wave, &w, sizeof w);
            ++count;
        }
        seen(merchant);
        TD_LOG("通知UI娱乐圈的浪，商家code=%lld 数量=%d tlv数据长度=%d",
               static_cast<long long>(merchant), static_cast<int>(count),
               static_cast<int>(list.GetLen()));
        list.AddInt(kTagMsg_Count, count);
        store->Msg_Notify(kNotify_Waves, list.GetBuf(), list.GetLen(), 0);
        return mRsp;
    });
}

void CMsgMain::Cmd_Msg_Load_Rank_Relate_Self() {
    GTDMessage* store = Store();
    if (!store) return;
    uint32_t type = mAsk.SeekInt(kTagMsg_Zone);
    uint32_t sec = mAsk.SeekInt(kTagMsg_Sec);
    uint64_t time = sec ? uint64_t{sec} * 1000000 + mAsk.SeekInt(kTagMsg_Usec) : kMarkNoEnd;
    uint32_t count = mAsk.SeekInt(kTagMsg_Count);
    if (count == 0) count = kRelateCount;
    store->Select_Rank_Relate_Self(&mRsp, type, time, mAsk.SeekChar(kTagMsg_Flag), count);
    // What was shown is read: the red dot of the circle type goes.
    CDriveTLV e;
    e.AddInt(kTagMsg_EgKey, kRelateEvent);
    e.AddInt(kTagMsg_Zone, type);
    e.AddInt(kTagMsg_Count, 0);
    Looper()->Msg_Notify(kNotify_Setting, &e);
}

void CMsgMain::Cmd_Msg_Operate_Rank_Relate_Self() {
    GTDMessage* store = Store();
    if (!store) return;
    uint32_t op = mAsk.SeekInt(kTagMsg_Operation);
    uint32_t type = mAsk.SeekInt(kTagMsg_Zone);
    TD_LOG("提示：操作与我相关的Selka消息，nParam=%d,nCycle=%d", static_cast<int>(op),
           static_cast<int>(type));
    Gable_RelatedSelf* t = store->Related_Table(type);
    switch (op) {
        case 0: {
            uint64_t code = mAsk.SeekLargeInt(kTagMsg_Account);
            uint64_t main = mAsk.SeekLargeInt(kTagMsg_MainPost);
            uint64_t from = mAsk.SeekLargeInt(kTagMsg_Targets);
            TD_LOG("提示：删除单条，nCode=%llu,nMainCycle=%llu,nFrom=%llu",
                   static_cast<unsigned long long>(code), static_cast<unsigned long long>(main),
                   static_cast<unsigned long long>(from));
            if (t) t->Delete_Record(code, main, from);
            break;
        }
        case 1:
            if (t) {
                while (t->Seek_First(1)) {
                    t->Erase();
                    t->Flush();
                }
            }
            break;
        case 2:
            store->Get_RelatedSelf_Unread(&mRsp, type, 0);
            break;
        case 3:
            for (uint32_t c : {0u, 1u, 2u, 3u, 4u, 20u}) {
                CDriveTLV e;
                e.AddInt(kTagMsg_EgKey, kRelateEvent);
                e.AddInt(kTagMsg_Zone, c);
                store->Get_RelatedSelf_Unread(&e, c, 0);
                Looper()->Msg_Notify(kNotify_Setting, &e);
            }
            break;
        default:
            break;
    }
}

void CMsgServer::Ins_Msg_Get_Rank_mark(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Msg_Get_Rank_mark);
    bool udp = true;
    uint32_t n = 0;
    if (const unsigned char* r = mAsk.SeekData(kTagMsg_Range, &n); r && n >= 8) {
        Ask()->AddTLV(kTagMsg_Range, r, n);
        uint64_t t = Msg_Get64(r);
        udp = t != 0 && static_cast<uint32_t>(Drive_Now_Sec() - t / 1000000) < kMarkUdpWindow;
    }
    if (mAsk.SeekTLV(kTagMsg_Relate)) {
        uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Relate);
        Ask()->Set_Code(owner);
        Ask()->AddLargeInt(kTagMsg_Relate, owner);
    }
    if (mAsk.SeekTLV(kTagMsg_Room)) {
        Ask()->Set_Ins(_Ins_Room_Ins_Mank);
        Ask()->Set_Code(mAsk.SeekLargeInt(kTagMsg_Room));
    } else {
        Ask()->Set_Param(mAsk.SeekInt(kTagMsg_Operation));
        Ask()->AddChar(kTagMsg_Barb, mAsk.SeekChar(kTagMsg_Barb));
    }
    Send(udp, cb);
}

void CMsgServer::Ins_Msg_Get_Tide(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Wave_Get_Tide);
    Send(false, cb);
}

void CMsgServer::Ins_Msg_Get_Wave(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Wave_Get_Wave);
    Ask()->AddLargeInt(kTagMsg_Merchant, mAsk.SeekLargeInt(kTagMsg_Account));
    Send(false, cb);
}

void CMsgMain::Cmd_Msg_Load_NewFriend() {
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t own = Looper()->Code();
    Gable_Message* t = store->Load_Table(0, own);
    if (!t) return;
    t->Select_Cessage(1, 0, 0, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        // The conversation tells a system notice: a friend request names the asking player as
        // its sender, and the new-friends list answers that player.
        if (stage == 0)
            return len >= kStored_Size && CTDCode(TDStored::Read(data).nFrom).GetType() == 31 ? 1
                                                                                              : 0;
        if (len < kCessage_Head) return 0;
        uint64_t flag = Msg_Get64(data + 8);
        uint8_t cls = static_cast<uint8_t>(flag >> 48), type = static_cast<uint8_t>(flag >> 56);
        // Each notice goes as a message TLV of its own, the form every message record takes
        // on its way to the client.
        if ((cls == 1 && (type == 32 || type == 33)) || (cls == 4 && type == 32)) {
            CDriveTLV one;
            one.AddTLV(kTagMsg_Record, data, len);
            mRsp.AddTLV(kTagMsg_Record, one.GetBuf(), one.GetLen());
        }
        return 0;
    });
}
