// Session operations of the message list: the list itself is thrown over the message channel
// one session at a time; a single session is pinned, cleared, moved between levels or deleted
// in the user's dialog table. Everything is local to the device.
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

enum : uint8_t {
    kDialogOpr_Level = 0,
    kDialogOpr_Top = 1,
    kDialogOpr_Read = 3,
    kDialogOpr_TopTime = 6,
    kDialogOpr_Delete = 128,
};

}  // namespace

void CMsgMain::Cmd_Msg_Operator_Dialog() {
    GTDMessage* store = Store();
    if (!store) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    Gable_Dialog* table = store->Dialog_Table();
    uint32_t oprLen = 0;
    const bool hasOpr = mAsk.SeekData(_Tag_Part, &oprLen) != nullptr;
    const uint32_t entry = static_cast<uint32_t>(mAsk.SeekInt(_Tag_Level));
    if (!hasOpr) {
        // The answer goes first, then every session of the entry as its own event.
        store->Throw_Dialog_List(entry);
        return;
    }
    const uint8_t opr = static_cast<uint8_t>(mAsk.SeekInt(_Tag_Part));
    const uint64_t target = mAsk.SeekLargeInt(_Tag_User);
    if (!table || target == 0) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    if (opr == kDialogOpr_Delete) {
        store->Delete_DialogAndCessage(target, 0);
        return;
    }
    if (!table->Get_Or_Insert_Dialog(target)) {
        TD_LOG("错误：会话操作找不到会话，nTarget=%llu", static_cast<unsigned long long>(target));
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint32_t top = 0, cls = 0;
    table->Update_Dialog_Fun(&target, [&](uint8_t* dialog, uint32_t size) {
        if (size < sizeof(Cecord_Dialog)) return;
        Cecord_Dialog d;
        std::memcpy(&d, dialog, sizeof d);
        switch (opr) {
            case kDialogOpr_Level:
                d.Set_Class(entry);
                break;
            case kDialogOpr_Top:
                d.nTop = d.nTop ? 0 : Drive_Now_Sec();
                break;
            case kDialogOpr_Read:
                d.Set_Unread(0);
                break;
            default:
                break;
        }
        top = d.nTop;
        cls = d.Class();
        std::memcpy(dialog, &d, sizeof d);
    });
    if (opr == kDialogOpr_TopTime) mRsp.AddInt(kTagMsg_Time, top);
    if (opr == kDialogOpr_Top) {
        if (const uint8_t* d = table->Get_Dialog(target))
            store->Msg_Notify(cls == 0 ? kNotify_Dialog : kNotify_Dialog_Other, d,
                              table->Dialog_Size(), 0);
    }
}
