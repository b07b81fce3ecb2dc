// The personal list: the user's merchant stock records page by page (kind 6) and the short
// per-code entries shared by all users of the device (kind 4).
#include <cstring>

#include "engine/cate/player/player_main.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kListShared = 4;
constexpr uint32_t kListHamlet = 6;
constexpr uint32_t kSharedEntry = 16;
constexpr uint32_t kHamletSize = 64;
constexpr uint32_t kHamletMissing = 522;
constexpr uint16_t kTagClearMarks = 35079;

}  // namespace

void CPlayerMain::Cmd_Player_Get_PlayerSystemRole() {
    if (mAsk.SeekChar(kTagClearMarks) == 0) {
        Cmd_Collect_Get_List(0);
        return;
    }
    GTDUser* user = Looper()->m_pUser;
    if (!user) return;
    uint8_t rec[kHamletSize];
    if (!user->Get_Record_Hamlet(mAsk.SeekLargeInt(_Tag_Entity), rec)) {
        mRsp.m_nStatus = kHamletMissing;
        return;
    }
    uint32_t word;
    std::memcpy(&word, rec + 8, 4);
    word &= ~(3u << 10);
    std::memcpy(rec + 8, &word, 4);
    user->Insert_Record_Hamlet(rec);
}

void CPlayerMain::Cmd_Collect_Get_List(uint32_t page) {
    CEngAskData kept = mAsk;
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    uint32_t start = mAsk.SeekInt(_Tag_Start);
    Ins_Collect_Get_List(
        [this, kept, kind, start, page](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
            if (status != 0) return mRsp;
            mRsp.Reset();
            CEngAskData ask = kept;
            uint32_t size = ask.SeekInt(_Tag_Count);
            if (!ret || !ret->GetLen()) return mRsp;
            if (kind == kListShared) {
                GTDPlayer* shared = GTD_Player();
                for (int ok = ret->SeekTLV8(_Tag_Data); ok; ok = ret->NextTLV8()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (!v || len < kSharedEntry) {
                        TD_LOG("player: list entry of %u bytes skipped", len);
                        continue;
                    }
                    uint64_t code;
                    uint16_t small;
                    uint32_t value;
                    std::memcpy(&code, v, 8);
                    std::memcpy(&small, v + 10, 2);
                    std::memcpy(&value, v + 12, 4);
                    CDriveTLV e;
                    e.AddLargeInt(_Tag_Time, code);
                    e.AddShort(_Tag_Role, small);
                    e.AddInt(_Tag_Kind4_Value, value);
                    mRsp.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
                    if (shared) {
                        CTDAutoLock g(Player_Shared_Lock());
                        shared->Set_Gata(code, 0, 1, v, kSharedEntry);
                    }
                }
            } else if (kind == kListHamlet) {
                GTDUser* user = Looper()->m_pUser;
                for (int ok = ret->SeekTLV(_Tag_Data); ok && user; ok = ret->NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (!v || len < kHamletSize) {
                        TD_LOG("player: stock record of %u bytes skipped", len);
                        continue;
                    }
                    uint8_t rec[kHamletSize];
                    std::memcpy(rec, v, kHamletSize);
                    user->Insert_Record_Hamlet(rec);
                }
                // A page size of 0 would ask for the same page forever; the cap bounds a server
                // that never stops announcing more.
                if (ret->SeekInt(_Tag_Pull) != 0) {
                    if (size == 0) {
                        TD_LOG("player: list without a page size stops after one page");
                    } else if (page + 1 >= kMaxListPages) {
                        TD_LOG("player: list stops at %u pages", kMaxListPages);
                    } else {
                        ask.DeleteTag(_Tag_Start);
                        ask.AddInt(_Tag_Start, start + size);
                        mAsk = ask;
                        Cmd_Collect_Get_List(page + 1);
                        // A next page that could not be sent has answered already.
                        if (mRsp.m_bPost) return mRsp;
                        mRsp.Reset();
                        mRsp.m_nStatus = kStatusLocal;
                    }
                }
                if (user) {
                    uint64_t merchant = ask.SeekLargeInt(_Tag_Entity);
                    if (merchant)
                        user->Select_Record_Hamlet_ByCode(merchant, &mRsp);
                    else
                        user->Select_Record_Hamlet(&mRsp);
                }
                mRsp.AddChar(_Tag_From_Server, 1);
            }
            return mRsp;
        });
}

namespace {

constexpr int32_t kTaskTimeKind = 0x2051;
constexpr uint32_t kTaskSize = 32;

}  // namespace

bool CPlayerMain::Cmd_Player_List_Local() {
    mRsp.Reset();
    GTDUser* user = Looper()->m_pUser;
    uint32_t n = 0;
    if (user)
        user->Select_Player_Task([&](const Record_Player_Task* t) {
            mRsp.AddTLV(_Tag_Data, t, kTaskSize);
            ++n;
        });
    if (n == 0) mRsp.m_nStatus = kStatusNoData;
    return n != 0;
}

void CPlayerMain::Cmd_Player_List_Server() {
    GTDUser* user = Looper()->m_pUser;
    Cecord_DownLoadSetting mark{};
    if (user) user->Get_DownLoadSetting(kTaskTimeKind, 0, &mark);
    mAsk.AddInt(_Tag_Time, mark.nData1);
    Ins_Collect_Get_List([this](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        uint32_t count = 0;
        GTDUser* store = Looper()->m_pUser;
        if (status == 0 && ret) {
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                uint32_t len = 0;
                const unsigned char* v = ret->GetData(&len);
                if (!v || len < kTaskSize) {
                    TD_LOG("player: task of %u bytes skipped", len);
                    continue;
                }
                Record_Player_Task t;
                std::memcpy(&t, v, kTaskSize);
                if (store) store->Insert_Player_Task(&t);
                mRsp.AddTLV(_Tag_Data, v, kTaskSize);
                ++count;
            }
            if (store) {
                Cecord_DownLoadSetting next{};
                next.nKind = kTaskTimeKind;
                next.nData1 = ret->SeekInt(_Tag_Time);
                store->Insert_DownLoadSetting(&next);
            }
        }
        mRsp.AddInt(_Tag_Count, count);
        mRsp.AddChar(_Tag_From_Server, 1);
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Collect_Task() {
    switch (mAsk.SeekInt(_Tag_Get_Type)) {
        case 1:
            Cmd_Player_List_Local();
            return;
        case 2:
            Cmd_Player_List_Server();
            return;
        case 4:
            if (!Cmd_Player_List_Local()) Cmd_Player_List_Server();
            return;
        default: {
            Cmd_Player_List_Local();
            CEngRspData local = mRsp;
            Cmd_Player_List_Server();
            Answer_Local_First(local);
            return;
        }
    }
}
