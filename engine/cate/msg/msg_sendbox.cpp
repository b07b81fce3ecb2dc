// The send box: the user's own circle posts and actions that are on their way out or
// failed, listed, counted and removed for the client.
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTagBox_Kind = 0x309;
constexpr uint16_t kTagBox_Head = _Tag_Type;  // 0x296
// Selecting "from the newest" starts just below all ones, which the table keeps for itself.
constexpr uint64_t kBox_Newest = 0x0FFFFFFFFFFFFFFFull;
constexpr uint32_t kBox_All = 65535;
enum : uint8_t { kBox_Delete_All = 1, kBox_Delete_One = 2 };

}  // namespace

void CMsgMain::Cmd_Msg_Load_SendBox() {
    GTDMessage* store = Store();
    if (!store) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    uint64_t time = mAsk.SeekLargeInt(kTagMsg_Time);
    int direction = time ? mAsk.SeekChar(kTagMsg_Flag) : 0;
    if (!time) time = kBox_Newest;
    CDriveTLV list;
    store->Select_SendBox(&list, time, direction, mAsk.SeekInt(kTagMsg_Count),
                          static_cast<int>(mAsk.SeekInt(kTagMsg_Zone)),
                          mAsk.SeekChar(kTagMsg_Barb));
    mRsp.AddTLV(kTagMsg_Record, list.GetBuf(), list.GetLen());
}

void CMsgMain::Cmd_Msg_Count_SendBox() {
    GTDMessage* store = Store();
    if (!store || !store->SendBox_Table()) return;
    CDriveTLV list;
    uint32_t n = store->Select_SendBox(&list, kBox_Newest, 0, kBox_All,
                                       static_cast<int>(mAsk.SeekInt(kTagMsg_Zone)),
                                       mAsk.SeekChar(kTagMsg_Barb));
    mRsp.AddInt(kTagMsg_Count, n);
}

void CMsgMain::Cmd_Msg_Del_SendBox() {
    GTDMessage* store = Store();
    uint8_t mode = mAsk.SeekChar(kTagMsg_Flag);
    uint8_t hook = mAsk.SeekChar(kTagMsg_Barb);
    uint32_t zone = mAsk.SeekInt(kTagMsg_Zone);
    if (mode != kBox_Delete_All && mode != kBox_Delete_One) return;
    if (!store) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    if (mode == kBox_Delete_All) {
        store->DeleteAll_SendBox(hook, zone);
        return;
    }
    uint32_t kind = mAsk.SeekInt(kTagBox_Kind);
    Cecord_SendBox key{};
    key.nSendID = mAsk.SeekLargeInt(kTagMsg_SendId);
    key.nFlag = (mAsk.SeekInt(kTagBox_Head) & 1u) | ((kind & 0xFFu) << 1) | ((zone & 7u) << 9) |
                (uint32_t{hook & 1u} << 12);
    bool own = (zone == 0 || zone == 1) && kind != 3 && kind != 4;
    key.nFrom = own ? Looper()->Code() : mAsk.SeekLargeInt(kTagMsg_Targets);
    key.nRelated = mAsk.SeekLargeInt(kTagMsg_Related);
    if (!store->Delete_Msg(&key)) {
        TD_LOG("删除发件箱失败 nSendID=%llu", static_cast<unsigned long long>(key.nSendID));
        mRsp.m_nStatus = kStatusFailed;
    }
}
