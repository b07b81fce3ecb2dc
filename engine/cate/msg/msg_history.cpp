// What a conversation screen and the dialog list are served from local data: history pages,
// dialog operations, history gaps, circle feeds and post details, and edits of a stored
// message's extension. What is new is pulled by posting 0x80A to the own looper.
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_lock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint64_t kNewest = ~0ull;
constexpr uint32_t kPageCount = 20;
constexpr uint8_t kModeDelete = 0x80;
constexpr uint8_t kModePin = 1;
constexpr uint8_t kModePinTime = 6;
constexpr uint32_t kDialogHead = sizeof(Cecord_Dialog);
constexpr uint32_t kMarkLen = sizeof(Cecord_Cycle_Mark);
// The store's table kind of circle posts.
constexpr uint32_t kPostTable = 1;
constexpr uint64_t kPublic_Chat_Version = 9;
constexpr uint32_t kSetting_Service_Account = 0x2047;

// The header a processor is chosen by: a conversation, and for a circle its kind.
std::array<uint8_t, kCessage_Head> Load_Request(uint64_t conversation, bool circle, uint32_t type,
                                                uint8_t hook) {
    std::array<uint8_t, kCessage_Head> r{};
    if (circle)
        Msg_Put64(r.data() + 8, 64 | (uint64_t{hook & 1u} << 8) | (uint64_t{type & 7} << 19));
    Msg_Put64(r.data() + 40, conversation);
    return r;
}

std::unique_ptr<TDMsg> Processor(GTDMessage* store, const std::array<uint8_t, kCessage_Head>& r) {
    return std::unique_ptr<TDMsg>(store ? store->New_Msg(r.data(), kCessage_Head) : nullptr);
}

// When the chat table's data version changed (its store was rebuilt), every dialog but the
// customer service's is hidden until new messages arrive for it.
void Check_Chat_Version(GTDMessage* store) {
    GTDPublic* pub = GTD_Public();
    Gable_Message* chat = store->Chat_Table(0);
    if (!pub || !chat) return;
    uint64_t version = chat->Cell()->Get_Version(static_cast<uint32_t>(chat->Type()));
    if (pub->Select_Setting(kPublic_Chat_Version) == version) return;
    pub->Set_Setting(kPublic_Chat_Version, 0, &version, sizeof version);
    GTDUser* user = store->User_Store();
    if (user && user->Select_Setting(kSetting_Service_Account))
        store->Dialog_Table()->Hide_All_Dialogs();
}

// The accounts of the working record besides `active` whose summaries the list shows: none
// when the record says its related accounts are not served.
std::vector<uint64_t> Related_Accounts(uint64_t active) {
    std::vector<uint64_t> out;
    GTDPublic* pub = GTD_Public();
    if (!pub) return out;
    Cecord_Account rec{};
    {
        CTDAutoLock g(pub->Mutex(0));
        Cecord_Account* r = pub->Account()->Select_Working();
        if (!r) return out;
        rec = *r;
    }
    if (rec.nHidden & 1) return out;
    uint64_t codes[4] = {rec.nCode, 0, 0, 0};
    std::memcpy(codes + 1, rec.aData, sizeof rec.aData);
    for (uint64_t c : codes)
        if (c && c != active) out.push_back(c);
    return out;
}

}  // namespace

void CMsgMain::Cmd_Msg_Select_Target() {
    TD_LOG("Cmd_Msg_Select_Target doing");
    if (!mAsk.SeekTLV(kTagMsg_Conversation)) {
        mRsp.m_nStatus = kStatusNoMediaTag;
        TD_LOG("错误：缺少聊天对象code");
        return;
    }
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Conversation);
    uint32_t sec = mAsk.SeekInt(kTagMsg_Time);
    uint64_t time = sec ? uint64_t{sec} * 1000000 + mAsk.SeekInt(kTagMsg_Usec) : kNewest;
    uint32_t count = mAsk.SeekTLV(kTagMsg_Count) ? mAsk.SeekInt(kTagMsg_Count) : kPageCount;
    uint8_t dir = mAsk.SeekChar(kTagMsg_Flag);
    auto proc = Processor(store, Load_Request(conv, false, 0, 0));
    if (!proc) return;
    uint32_t n = proc->loadMsg(time, dir, count);
    TD_LOG("loadMsg了%d条,gnNotifySerial=%d", static_cast<int>(n),
           static_cast<int>(gnNotifySerial.load()));
    mRsp.AddInt(kTagMsg_Count, n);
    if (sec) return;
    // Opened on the newest messages: pull what came since the last pull.
    uint64_t start = 0;
    Gable_Dialog* dialogs = store->Dialog_Table();
    if (const uint8_t* d = dialogs->Get_Dialog(conv); d && dialogs->Dialog_Size() > kDialogHead) {
        CDriveTLV body(d + kDialogHead, static_cast<int>(dialogs->Dialog_Size() - kDialogHead));
        start = body.SeekLargeInt(kTagMsg_Time);
    }
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Conversation, conv);
    t.AddLargeInt(kTagMsg_Begin, start);
    t.AddLargeInt(kTagMsg_End, kNewest);
    Looper()->Post_Cmd_TLV(_Cmd_Msg_Get_Task, &t);
}

void CMsgMain::Cmd_Msg_Operator_Dialog() {
    GTDMessage* store = Store();
    if (!store) return;
    uint32_t entry = mAsk.SeekInt(kTagMsg_Percent);
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Conversation);
    TD_LOG("提示：开始Cmd_Msg_Operator_Dialog函数，nEntry=%d,nTarget=%llu", static_cast<int>(entry),
           static_cast<unsigned long long>(conv));
    Gable_Dialog* dialogs = store->Dialog_Table();
    if (conv == 0) {
        if (mAsk.SeekTLV(kTagMsg_RelateMark)) {
            // Asked by the active account's list: this account shows only its summary.
            store->Msg_Notify(kNotify_Dialog, nullptr, 0, 0);
            return;
        }
        TD_LOG("获取鱼酬列表\n");
        Check_Chat_Version(store);
        store->Throw_Dialog_List(entry);
        if (entry == 0) Signal_Related_Accounts();
        return;
    }
    uint8_t mode = mAsk.SeekChar(kTagMsg_DlgMode);
    TD_LOG("提示：操作类型Mode=%d", static_cast<int>(mode));
    if (mode == kModeDelete) {
        store->Delete_DialogAndCessage(conv, 1);
        return;
    }
    const uint8_t* d = dialogs->Get_Or_Insert_Dialog(conv);
    if (!d) return;
    uint32_t size = dialogs->Dialog_Size();
    Cecord_Dialog h;
    std::memcpy(&h, d, kDialogHead);
    std::vector<uint8_t> body(d + kDialogHead, d + size);
    auto save = [&] {
        dialogs->Get_Dialog(conv);
        dialogs->Write_Dialog(&h, body.data(), static_cast<uint32_t>(body.size()), 0);
    };
    switch (mode) {
        case 0:
            h.Set_Class(entry);
            save();
            break;
        case kModePin: {
            h.nTop = h.nTop ? 0 : Drive_Now_Sec();
            save();
            TD_LOG("提示：修改完置顶时间，推送消息给UI");
            std::vector<uint8_t> ev(kDialogHead + body.size());
            std::memcpy(ev.data(), &h, kDialogHead);
            if (!body.empty()) std::memcpy(ev.data() + kDialogHead, body.data(), body.size());
            // The list shows the whole dialog: the stored length bits stay as they are.
            store->Msg_Notify(kNotify_Dialog, ev.data(), static_cast<uint32_t>(ev.size()), 0);
            break;
        }
        case 3:
            h.nFlag &= ~2u;
            h.Set_Unread(0);
            save();
            break;
        case 4:
        case 5:
            break;
        case kModePinTime:
            TD_LOG("获取置顶时间，%d", static_cast<int>(h.nTop));
            mRsp.AddInt(kTagMsg_Time, h.nTop);
            break;
        default:
            save();
            break;
    }
}

void CMsgMain::Signal_Related_Accounts() {
    uint64_t active = g_nActiveCode.load();
    if (!active) active = Looper()->Code();
    // Each account's store belongs to its own looper: the summary is asked for there.
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Conversation, 0);
    t.AddInt(kTagMsg_Percent, 0);
    t.AddChar(kTagMsg_RelateMark, 1);
    for (uint64_t code : Related_Accounts(active)) {
        if (!CEngLooper::Open_Looper(nullptr, code)) {
            TD_LOG("错误：有副号code，对应的looper却为空");
            continue;
        }
        Engine_Post_Cmd(_Cmd_Msg_Operator_Dialog, t.GetBuf(), t.GetLen(), code);
    }
}

void CMsgMain::Cmd_On_WhichDlg() {
    if (!Store()) {
        TD_LOG("Cmd_On_WhichDlg  m_pMessag是空的\n");
        return;
    }
    m_nScreen = mAsk.SeekInt(kTagMsg_Screen);
    TD_LOG("Cmd_On_WhichDlg 设置ok\n");
}

void CMsgMain::Cmd_Msg_Get_Dummy() {
    uint64_t code = mAsk.SeekLargeInt(kTagMsg_Code);
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Conversation);
    uint64_t start = mAsk.SeekLargeInt(kTagMsg_Begin), end = mAsk.SeekLargeInt(kTagMsg_End);
    TD_LOG("提示：通过哑消息到后台拉取历史记录，nMsgCode=%llu,nStart=%lld,nFinal=%lld,nFrom=%llu",
           static_cast<unsigned long long>(code), static_cast<long long>(start),
           static_cast<long long>(end), static_cast<unsigned long long>(conv));
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Code, code);
    t.AddLargeInt(kTagMsg_Conversation, conv);
    t.AddLargeInt(kTagMsg_Begin, start);
    t.AddLargeInt(kTagMsg_End, end);
    Looper()->Post_Cmd_TLV(_Cmd_Msg_Get_Task, &t);
}

void CMsgMain::Cmd_Msg_LoadMsgs() {
    uint64_t time = mAsk.SeekTLV(kTagMsg_Time) ? mAsk.SeekLargeInt(kTagMsg_Time) : kNewest;
    uint8_t dir = mAsk.SeekChar(kTagMsg_Flag);
    uint32_t count = mAsk.SeekInt(kTagMsg_Count);
    uint32_t type = mAsk.SeekInt(kTagMsg_Zone);
    uint8_t hook = mAsk.SeekChar(kTagMsg_Barb);
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Targets);
    TD_LOG("nCount:%d,nCycleType:%d,nBarb:%d,nFrom:%lld,nTime=%llu,bNew=%d",
           static_cast<int>(count), static_cast<int>(type), static_cast<int>(hook),
           static_cast<long long>(owner), static_cast<unsigned long long>(time),
           static_cast<int>(dir));
    auto proc = Processor(Store(), Load_Request(owner, true, type, hook));
    uint32_t n = proc ? proc->loadMsg(time, dir, count) : 0;
    mRsp.AddInt(kTagMsg_Count, n);
}

void CMsgMain::Cmd_Msg_Update() {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagMsg_Ext, &n);
    if (!v) {
        TD_LOG("错误：不存在_Tag_Eg_Value数据");
        return;
    }
    GTDMessage* store = Store();
    if (!store) return;
    CDriveTLV values(v, static_cast<int>(n));
    std::vector<uint8_t> rec;
    if (!store->Read_Cessage(
            mAsk.SeekInt(kTagMsg_TableKind), mAsk.SeekLargeInt(kTagMsg_Conversation),
            mAsk.SeekLargeInt(kTagMsg_Code), mAsk.SeekLargeInt(kTagMsg_Related), rec)) {
        TD_LOG("错误：找不到对应的消息来更新");
        return;
    }
    std::unique_ptr<TDMsg> proc(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
    if (!proc) return;
    CDriveTLV ext;
    proc->Get_TLV(ext);
    for (int ok = mAsk.SeekTLV(kTagMsg_EgKey); ok; ok = mAsk.NextTLV()) {
        uint16_t tag = static_cast<uint16_t>(mAsk.GetInt());
        uint32_t len = 0;
        const unsigned char* nv = values.SeekData(tag, &len);
        if (!values.SeekTLV(tag)) {
            TD_LOG("错误：_Tag_Eg_Value数据中不包含tag=%d的数据", static_cast<int>(tag));
            continue;
        }
        TD_LOG("提示：更新扩展数据，tag=%d", static_cast<int>(tag));
        std::vector<uint8_t> copy(nv, nv + len);
        Tlv_Replace(ext, tag, copy.data(), len);
    }
    if (proc->Set_TLV(ext)) proc->updateMsg(1);
}

void CMsgMain::Cmd_Msg_Get_MsgDetail() {
    auto proc =
        Processor(Store(), Load_Request(mAsk.SeekLargeInt(kTagMsg_Conversation), true,
                                        mAsk.SeekInt(kTagMsg_Zone), mAsk.SeekChar(kTagMsg_Barb)));
    mRsp.Clear();
    if (auto* cycle = dynamic_cast<TDMsgCycle*>(proc.get()))
        cycle->GetMsgDetail(&mRsp, mAsk.SeekLargeInt(kTagMsg_Code));
}

void CMsgMain::Cmd_Msg_Get_PlayerPics() {
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t player = mAsk.SeekLargeInt(kTagMsg_Targets);
    uint32_t count = mAsk.SeekInt(kTagMsg_Count);
    CDriveTLV marks;
    uint32_t n =
        store->Select_Mark(&marks, kCycle_Rank, 0, player, kNewest, 0, static_cast<int>(count), 1);
    TD_LOG("取了本地最新的带多媒体的mark%d条 ", static_cast<int>(n));
    CDriveTLV list;
    std::vector<uint8_t> newest;
    for (int ok = marks.SeekTLV(kTagMsg_Record); ok; ok = marks.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* m = marks.GetData(&len);
        if (!m || len < kMarkLen) continue;
        if (newest.empty()) newest.assign(m, m + kMarkLen);
        Cecord_Cycle_Mark mark;
        std::memcpy(&mark, m, kMarkLen);
        TD_LOG("cecord_mark.nbarb = %d,ncycleType:%d,msgCode:%lld,nFrom:%lld",
               static_cast<int>(mark.Barb()), static_cast<int>(mark.Cycle()),
               static_cast<long long>(mark.nCode), static_cast<long long>(mark.nFrom));
        CDriveTLV item;
        item.AddInt(kTagMsg_Zone, kCycle_Rank);
        item.AddTLV(kTagMsg_Mode, m, kMarkLen);
        std::vector<uint8_t> post;
        if (store->Read_Cessage(kPostTable, mark.nFrom, mark.nCode, 0, post))
            item.AddTLV(kTagMsg_Post, post.data(), static_cast<uint32_t>(post.size()));
        list.AddTLV(kTagMsg_Record, item.GetBuf(), item.GetLen());
    }
    if (n) mRsp.AddTLV(kTagMsg_Record, list.GetBuf(), list.GetLen());
    // The strip shows what is stored; the marks are refreshed from the server behind it.
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Targets, player);
    t.AddInt(kTagMsg_Count, count);
    if (!newest.empty())
        t.AddTLV(kTagMsg_NewestMark, newest.data(), static_cast<uint32_t>(newest.size()));
    Looper()->Post_Cmd_TLV(_Cmd_Msg_Get_Rank_Mark, &t);
}

void CMsgMain::Cmd_Msg_Update_Dialog() {
    mRsp.m_nStatus = kStatusFailed;
    GTDMessage* store = Store();
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagMsg_Record, &n);
    if (!store || !v || n < kDialogHead) return;
    uint32_t force = n == kDialogHead ? 0 : mAsk.SeekInt(kTagMsg_Flag);
    std::vector<uint8_t> copy(v, v + n);
    if (store->Dialog_Table()->Update_Dialog(copy.data(), n, force)) mRsp.m_nStatus = 0;
}
