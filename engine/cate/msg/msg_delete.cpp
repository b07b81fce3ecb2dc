// Removing messages: one message or circle item (locally, or revoked on the server too), a
// target's conversation and circles, all chat history, and the timed trimming of old chat
// messages and fetched circle posts.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_mem.h"

namespace {

constexpr uint16_t kTagDel_Item = _Tag_Code;  // 0x30 the item a delete request names
constexpr uint16_t kTagDel_Rank = 0x840A;
constexpr uint16_t kTagDel_Sub = 0x840E;
constexpr uint16_t kTagDel_Keep = 0x2E4;
constexpr uint16_t kTagDel_Type = _Tag_Type;  // 0x296 the message type put into the record
constexpr uint32_t kDel_Dialog_Cleared = 0x201;
constexpr uint32_t kDel_Dialog_Gone = 0x200;
constexpr uint32_t kDel_Default_Age = 86400;
const char* const kDel_Revoked_Text = "您撤回了一条消息";

enum Del_Mode { kDel_Local, kDel_Server, kDel_Refused };

// The record a message processor is chosen by for a delete.
struct Del_Item {
    uint64_t code = 0, related = 0, conversation = 0;
    uint8_t rank = 0, hook = 0, local = 0, type = 0;
    uint32_t zone = 0;

    std::vector<uint8_t> Record() const {
        Record_Cessage h{};
        h.nCode = code;
        h.nFlag = (uint64_t{rank & 3u} << 6) | (uint64_t{hook & 1u} << 8) |
                  (uint64_t{local & 3u} << 9) | (uint64_t{zone & 7u} << 19) |
                  (uint64_t{type} << 56);
        h.nLinker = related;
        h.nFrom = conversation;
        std::vector<uint8_t> rec(kCessage_Head);
        std::memcpy(rec.data(), &h, kCessage_Head);
        return rec;
    }
};

// A circle's content of one target, as targetMsgDelete takes it.
std::vector<uint8_t> Circle_Record(uint64_t target, uint32_t zone, uint8_t hook) {
    Del_Item c;
    c.rank = 1;
    c.zone = zone;
    c.hook = hook;
    c.conversation = target;
    return c.Record();
}

// The 32-byte dialog header that tells the client a conversation has nothing left.
void Del_Notify_Empty(GTDMessage* store, uint64_t conversation, uint32_t flag, uint8_t local) {
    Cecord_Dialog d{};
    d.nCode = conversation;
    d.nFlag = flag;
    d.nInfo = (local & 1u) << 1;
    store->Msg_Notify(kNotify_Dialog, &d, sizeof d, 0);
}

}  // namespace

void CMsgMain::Cmd_Msg_Delete() {
    GTDMessage* store = Store();
    Del_Item item;
    item.code = mAsk.SeekLargeInt(kTagMsg_MsgCode);
    item.conversation = mAsk.SeekLargeInt(kTagMsg_Targets);
    item.rank = mAsk.SeekChar(kTagMsg_Circle);
    item.hook = mAsk.SeekChar(kTagMsg_Barb);
    item.local = mAsk.SeekChar(kTagMsg_Flag);
    item.zone = mAsk.SeekInt(kTagMsg_Zone);
    item.type = mAsk.SeekChar(kTagDel_Type);
    item.related = mAsk.SeekLargeInt(kTagMsg_Related);
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Relate);
    bool notice = mAsk.SeekTLV(kTagMsg_Code) != 0;
    uint64_t noticeCode = mAsk.SeekLargeInt(kTagMsg_Code);
    int keep = static_cast<int>(mAsk.SeekInt(kTagDel_Keep));
    uint64_t user = Looper()->Code();

    Del_Mode mode = kDel_Server;
    if (item.local || notice || (item.rank == 1 && item.zone == 1 && item.conversation != user))
        mode = kDel_Local;
    else if (item.rank == 0) {
        uint32_t revoke = mAsk.SeekInt(kTagMsg_Mode);
        mode = revoke == 0 ? kDel_Local : revoke == 1 ? kDel_Server : kDel_Refused;
    }
    TD_LOG("nRank = %d  nMainCode = %lld  nFrom = %lld   nMsgCode = %lld", item.rank,
           static_cast<long long>(item.related), static_cast<long long>(item.conversation),
           static_cast<long long>(item.code));
    std::vector<uint8_t> rec = item.Record();
    std::unique_ptr<TDMsg> p(store ? store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size()))
                                   : nullptr);
    if (!p || mode == kDel_Refused) {
        if (!p) TD_LOG("错误：pMsg＝NULL");
        mRsp.m_nStatus = kStatusFailed;
        TD_LOG("删除状态字%d", static_cast<int>(mRsp.m_nStatus));
        return;
    }
    if (mode == kDel_Local) {
        bool deleted = p->deleteMsg(keep) != 0;
        if (item.rank == 0 && deleted)
            Dialog_After_Delete(item.conversation, item.code, item.local);
        else if (!deleted)
            mRsp.m_nStatus = kStatusFailed;
        if (notice) {
            // The revoke notice that stood for this message goes with it.
            Del_Item n = item;
            n.code = noticeCode;
            n.type = MsgTypeDelete;
            std::vector<uint8_t> nrec = n.Record();
            std::unique_ptr<TDMsg> np(
                store->New_Msg(nrec.data(), static_cast<uint32_t>(nrec.size())));
            if (np) np->deleteMsg(keep);
        }
        TD_LOG("删除状态字%d", static_cast<int>(mRsp.m_nStatus));
        return;
    }

    std::vector<uint64_t> mentions;
    for (int ok = mAsk.SeekTLV(kTagMsg_PrivatePair); ok && mentions.size() < 2; ok = mAsk.NextTLV())
        if (mAsk.GetTagLen() >= 8) {
            uint32_t n = 0;
            mentions.push_back(Msg_Get64(mAsk.GetData(&n)));
        }
    uint32_t serial = mAsk.m_nSerial;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    mAsk.AddLargeInt(kTagDel_Item, item.code);
    uint32_t convType = CTDCode(item.conversation).GetType();
    bool room = item.rank == 0 && (convType == 5 || convType == 6);
    if (room) {
        mAsk.AddLargeInt(kTagMsg_Room, item.conversation);
        if (!mentions.empty()) {
            uint64_t pair[2] = {mentions[0], mentions.size() > 1 ? mentions[1] : 0};
            for (uint64_t m : mentions) TD_LOG("悄悄@code=%lld", static_cast<long long>(m));
            mAsk.AddTLV(kTagMsg_PrivatePair, pair, sizeof pair);
        }
    } else if (item.rank == 0) {
        mAsk.AddChar(kTagDel_Rank, 0);
        mAsk.AddLargeInt(kTagMsg_Relate,
                         static_cast<uint64_t>(Pick_By_Parity(
                             static_cast<int64_t>(item.conversation), static_cast<int64_t>(user))));
    } else {
        mAsk.AddChar(kTagDel_Rank, item.rank);
        if (item.rank == 1 && owner != user) {
            mAsk.AddInt(kTagMsg_Zone, item.zone);
            mAsk.AddChar(kTagMsg_Barb, item.hook);
            mAsk.AddLargeInt(kTagMsg_Relate, item.conversation);
        }
        if (item.rank != 1) {
            mAsk.DeleteTag(kTagDel_Item);
            mAsk.AddLargeInt(kTagDel_Item, item.related);
            mAsk.AddLargeInt(kTagDel_Sub, item.code);
        }
    }
    auto answer = [this, item, keep](uint32_t status, CEngRetPacket*, void*) {
        mRsp.Clear();
        if (status != 0) {
            TD_LOG("撤销后台消息失败！\n");
            mRsp.m_nStatus = kStatusFailed;
            return mRsp;
        }
        TD_LOG("撤销后台消息成功！\n");
        bool done = false;
        if (item.rank == 0) {
            done = Local_Revoke(item.conversation, item.code, item.local);
        } else {
            Del_Item again = item;
            if (item.rank == 1) again.related = 0;
            std::vector<uint8_t> rec = again.Record();
            GTDMessage* store = Store();
            std::unique_ptr<TDMsg> p(
                store ? store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())) : nullptr);
            done = p && p->deleteMsg(keep);
        }
        mRsp.m_nStatus = done ? 0 : kStatusFailed;
        return mRsp;
    };
    if (room)
        Ins_Msg_Del_Room(answer);
    else
        Ins_Msg_Del_Msg(answer);
}

void CMsgServer::Ins_Msg_Del_Msg(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Msg_Delete_Message);
    for (uint16_t t : {uint16_t(_Tag_Code), uint16_t(0x840A), uint16_t(0x840E),
                       uint16_t(kTagMsg_Zone), uint16_t(kTagMsg_Barb), uint16_t(kTagMsg_Relate)})
        Copy_Tag(t);
    Send(false, cb);
}

void CMsgServer::Ins_Msg_Del_Room(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Room_Ins_Delete, mAsk.SeekLargeInt(kTagMsg_Room));
    for (uint16_t t : {uint16_t(_Tag_Code), uint16_t(kTagMsg_Room), uint16_t(kTagMsg_PrivatePair)})
        Copy_Tag(t);
    Send(false, cb);
}

void CMsgMain::Dialog_After_Delete(uint64_t conversation, uint64_t deleted, uint8_t local) {
    GTDMessage* store = Store();
    std::vector<uint8_t> last;
    if (store->Read_Cessage_By_Code(0, conversation, last) >= kCessage_Head) {
        uint64_t code = Msg_Get64(last.data());
        TD_LOG("本地最新pCsgT->nCode:%llu 来替换 nMsgCode=%llu",
               static_cast<unsigned long long>(code), static_cast<unsigned long long>(deleted));
        if (Gable_Code_Us(code) >= Gable_Code_Us(deleted)) {
            TD_LOG("不抛给ui，删除后本地时间：%llu, 被删除的时间%llu\n",
                   static_cast<unsigned long long>(Gable_Code_Us(code)),
                   static_cast<unsigned long long>(Gable_Code_Us(deleted)));
            return;
        }
        TD_LOG("开始更新鱼酬");
        store->Notify_Dialog(last.data(), static_cast<uint32_t>(last.size()), 1, 0);
        return;
    }
    TD_LOG("都没记录了，清空对应鱼酬抛一个空的\n");
    Del_Notify_Empty(store, conversation, kDel_Dialog_Cleared, local);
    Gable_Dialog* dialogs = store->Dialog_Table();
    if (const uint8_t* d = dialogs->Get_Dialog(conversation)) {
        Cecord_Dialog head;
        std::memcpy(&head, d, sizeof head);
        head.Set_State(kDialog_Deleted);
        dialogs->Write_Dialog(&head, nullptr, 0, 0);
    }
}

bool CMsgMain::Local_Revoke(uint64_t conversation, uint64_t code, uint8_t local) {
    GTDMessage* store = Store();
    if (!store) return false;
    std::vector<uint8_t> rec;
    if (!store->Read_Cessage(0, conversation, code, 0, rec)) {
        TD_LOG("找不到这条撤销的消息！直接返回....\n");
        Del_Notify_Empty(store, conversation, kDel_Dialog_Gone, local);
        Gable_Dialog* dialogs = store->Dialog_Table();
        if (dialogs->Get_Dialog(conversation)) {
            TD_LOG("删除鱼酬%lld", static_cast<long long>(conversation));
            dialogs->Erase_Dialog();
            dialogs->Flush();
        }
        return true;
    }
    std::unique_ptr<TDMsg> p(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
    if (!p) {
        TD_LOG("数据是空的");
        return false;
    }
    Record_Cessage* h = p->Head();
    h->nFlag = Csg_With_Type(h->nFlag, MsgTypeDelete) & ~kFlagMedia;
    CDriveTLV ext;
    p->Get_TLV(ext);
    ext.DeleteTag(kTagMsg_Text);
    ext.AddString(kTagMsg_Text, kDel_Revoked_Text);
    if (!p->Set_TLV(ext) || !p->updateMsg(1)) return false;
    store->Notify_Dialog(p->Csg(), p->Length(), 1, 0);
    store->Msg_Notify(kNotify_Chat, p->Csg(), p->Length(), 0);
    return true;
}

void CMsgMain::Cmd_Msg_Del_Target() {
    GTDMessage* store = Store();
    if (!store) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint64_t target = mAsk.SeekLargeInt(kTagMsg_Conversation);
    bool zoneGiven = mAsk.SeekTLV(kTagMsg_Zone) != 0;
    uint32_t zone = mAsk.SeekInt(kTagMsg_Zone);
    uint8_t hook = mAsk.SeekChar(kTagMsg_Barb);
    auto circle = [&](uint32_t z, uint8_t h) {
        std::vector<uint8_t> rec = Circle_Record(target, z, h);
        std::unique_ptr<TDMsg> p(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
        auto* c = dynamic_cast<TDMsgCycle*>(p.get());
        return c && c->targetMsgDelete();
    };
    if (!zoneGiven && !mAsk.SeekTLV(kTagMsg_Barb)) {
        mRsp.AddInt(kTagMsg_Count, store->Delete_DialogAndCessage(target, 0));
        return;
    }
    if (zone == 0xFFFFFFFFu) {
        mRsp.AddInt(kTagMsg_Count, store->Delete_DialogAndCessage(target, 0));
        if (!circle(0, 1)) TD_LOG("删除钩子圈失败");
        for (uint32_t z = 0; z <= 3; ++z)
            if (!circle(z, 0)) TD_LOG("删除圈子%d失败", static_cast<int>(z));
        return;
    }
    if (hook) {
        if (!circle(zone, 1)) TD_LOG("删除钩子圈失败");
        return;
    }
    if (!circle(zone, 0)) TD_LOG("删除圈子%d失败", static_cast<int>(zone));
}

void CMsgMain::Cmd_Msg_Clear() {
    GTDMessage* store = Store();
    if (!store) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    Gable_Dialog* dialogs = store->Dialog_Table();
    std::vector<uint64_t> shown;
    dialogs->Select_Dialog_List([&](const uint8_t* d, uint32_t n) -> int {
        if (!d || n < sizeof(Cecord_Dialog)) return 0;
        Cecord_Dialog head;
        std::memcpy(&head, d, sizeof head);
        if (head.State() == kDialog_Shown) shown.push_back(head.nCode);
        return 0;
    });
    for (uint64_t code : shown) {
        const uint8_t* d = dialogs->Get_Dialog(code);
        if (!d) continue;
        Cecord_Dialog head;
        std::memcpy(&head, d, sizeof head);
        head.Set_State(kDialog_Deleted);
        dialogs->Write_Dialog(&head, nullptr, 0, 0);
        CDriveTLV e;
        e.AddInt(kTagMsg_Percent, head.Class());
        e.AddLargeInt(_Tag_Code, code);
        Looper()->Msg_Notify(kNotify_Dialog_Deleted, &e);
    }
    for (int i = 0; i < 3; ++i)
        if (Gable_Message* t = store->Chat_Table(i)) t->Remove_All();
}

void CMsgMain::Cmd_Msg_Msg_Obsolete() {
    GTDMessage* store = Store();
    if (!store) return;
    uint32_t keep = mAsk.SeekInt(kTagMsg_Count);
    uint32_t age = mAsk.SeekTLV(kTagMsg_Time) ? mAsk.SeekInt(kTagMsg_Time) : kDel_Default_Age;
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Targets);
    if (mAsk.SeekTLV(kTagMsg_Zone) || mAsk.SeekTLV(kTagMsg_Barb)) {
        Obsolete_Circle(owner, mAsk.SeekInt(kTagMsg_Zone), mAsk.SeekChar(kTagMsg_Barb), keep, age);
        return;
    }
    Gable_Message* t = store->Load_Table(0, owner);
    if (!t) return;
    t->Set_Cache_Code(owner);
    // Stored order is by key, not by time: sort this conversation's records oldest first.
    struct Row {
        uint64_t code, us;
        uint32_t time;
    };
    std::vector<Row> rows;
    for (uint8_t* r = t->Seek_First(0); r; r = t->Seek_Next()) {
        const Cecord_Message& m = t->Cur();
        if (m.nFrom != owner) continue;
        uint32_t time = m.nAccess ? m.nAccess : static_cast<uint32_t>(m.nKey);
        rows.push_back({m.nKey, Gable_Code_Us(m.nKey), time});
    }
    uint32_t count = static_cast<uint32_t>(rows.size());
    TD_LOG("要删除对象nFrom = %llu,的数据库记录有nTbCount = %d条 ",
           static_cast<unsigned long long>(owner), static_cast<int>(count));
    if (count <= keep) {
        TD_LOG("nTableount = %d,nRetainCount = %d 直接退出", static_cast<int>(count),
               static_cast<int>(keep));
        return;
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.us < b.us; });
    uint32_t now = Drive_Now_Sec();
    uint32_t cutoff = now > age ? now - age : 0;
    uint32_t deleted = 0;
    uint64_t lastUs = 0;
    for (const Row& row : rows) {
        if (count - deleted <= keep) {
            TD_LOG("剩下%d记录了，直接退出", static_cast<int>(count - deleted));
            break;
        }
        if (row.time >= cutoff) {
            TD_LOG("uCompTime，直接退出%d", static_cast<int>(row.time));
            break;
        }
        std::vector<uint8_t> rec;
        if (!store->Read_Cessage(0, owner, row.code, 0, rec)) continue;
        std::unique_ptr<TDMsg> p(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
        if (!p || !p->deleteMsg(0)) continue;
        ++deleted;
        lastUs = row.us;
        TD_LOG("删除群%llu消息%d条", static_cast<unsigned long long>(owner),
               static_cast<int>(deleted));
    }
    if (!deleted) return;
    TD_LOG("删除了%d消息，开始生成哑消息，让ui可以爬楼", static_cast<int>(deleted));
    // One placeholder stands for the trimmed range, so the history can be fetched again.
    uint64_t user = Looper()->Code();
    Record_Cessage h{};
    h.nCode = (lastUs / 1000000) - 1;
    h.nFlag = Csg_With_Class(0, MsgClassDummy);
    h.nSender = owner;
    if (CTDCode(owner).GetType() == 0 &&
        static_cast<uint64_t>(
            Pick_By_Parity(static_cast<int64_t>(owner), static_cast<int64_t>(user))) == user)
        h.nSender = user;
    h.nLinker = lastUs;
    h.nFrom = owner;
    uint32_t len = kCessage_Head;
    auto* buf = static_cast<uint8_t*>(Drive_Malloc(len));
    if (!buf) return;
    std::memcpy(buf, &h, len);
    store->msgFromCsg(buf, len, 1, 0);
    Drive_Free(buf);
}

void CMsgMain::Obsolete_Circle(uint64_t owner, uint32_t zone, uint8_t hook, uint32_t keep,
                               uint32_t age) {
    GTDMessage* store = Store();
    uint32_t now = Drive_Now_Sec();
    uint64_t cutoff = uint64_t{now > age ? now - age : 0} * 1000000ull;
    CDriveTLV marks;
    bool tides = zone == kCycle_Show;
    if (tides)
        store->Select_Tide_For_Clear(&marks, keep, zone, hook, owner, cutoff);
    else
        store->Select_Mark_For_Clear(&marks, keep, zone, hook, owner, cutoff);
    for (int ok = marks.SeekTLV(_Tag_Data); ok; ok = marks.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = marks.GetData(&n);
        size_t need = tides ? sizeof(Cecord_Tide) : sizeof(Cecord_Cycle_Mark);
        if (!v || n < need) continue;
        uint64_t post = Msg_Get64(v);
        uint64_t markOwner = Msg_Get64(v + (tides ? 56 : 48));
        Del_Item c;
        c.code = post;
        c.rank = 1;
        c.zone = zone;
        c.hook = hook;
        c.conversation = markOwner;
        std::vector<uint8_t> rec = c.Record();
        std::unique_ptr<TDMsg> p(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
        TD_LOG("定时清理，圈子消息code:%llu", static_cast<unsigned long long>(post));
        if (!p) continue;
        if (tides) {
            p->deleteMsg(1);
            continue;
        }
        Cecord_Cycle_Mark mark;
        std::memcpy(&mark, v, sizeof mark);
        if (mark.nUpdateTime == kMark_No_Message || mark.nRecvTime != mark.nUpdateTime) {
            TD_LOG("消息还没取回来，不需要删除");
            continue;
        }
        p->deleteMsg(1);
        mark.nRecvTime = 0;
        mark.nUpdateTime = kMark_No_Message;
        // The table writes where it stands: the mark is found again first (the deletion moved
        // it, and may have taken the mark with the post).
        Gable_Cycle_Mark* t = store->Load_Mark_Table(zone, hook, markOwner);
        Cecord_Cycle_Mark stored{};
        stored.nCode = mark.nCode;
        if (t && t->Get_Mark(&stored) && t->Update_Mark(&mark, sizeof mark))
            TD_LOG("mark nUpdateTime 更新成功");
        else
            TD_LOG("错误：定时清理，找不到mark");
    }
}
