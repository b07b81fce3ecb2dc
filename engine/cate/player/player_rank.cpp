// Fate pictures, the omen rankings with their likes, and the five daily rankings that pushes
// bring.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "engine/cate/player/player_main.h"
#include "engine/gable/gable_day.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kRankBlock = 376;
// Entry 0's today value: the walking ranking's road count.
constexpr size_t kAtToday = 16;
constexpr size_t kAt696 = 392 - 16, kAt697 = 440 - 16, kAt737 = 488 - 16, kAt811 = 508 - 16,
                 kAt812 = 512 - 16;

// The day's road count of the walking ranking: the larger of the server's and the device's
// count on the same day; a new day starts both from 0.
uint32_t Merge_Road_Day(uint32_t server) {
    uint64_t account = g_nMainAccountCode.load();
    if (account == 0) return 0;
    CTDAutoLock g(Player_Shared_Lock());
    CDrive_Roads* roads = CDrive_Roads::Instance(account);
    if (!roads) return server;
    Road_Record& rec = roads->Current();
    uint32_t now = Drive_Now_Sec();
    if (rec.nDayStart == 0) rec.nDayStart = now;
    uint32_t value = 0;
    if (Gable_Local_Day(rec.nDayStart) < Gable_Local_Day(now)) {
        rec.nDayStart = now;
        rec.nRoadDaily = 0;
        TD_LOG("\n*********  player_main  new day **************\n");
    } else {
        value = std::max(server, rec.nRoadDaily);
        TD_LOG("\n***** player_main server data mRecordRoadMsg.nDay = %u\n", server);
        TD_LOG("\n***** player_main local mCession.nRoadDaily = %u\n", rec.nRoadDaily);
        rec.nRoadDaily = value;
    }
    roads->Save();
    return value;
}

// A fate-picture answer: the server's TLV only on success.
CEngRspHandler Copy_On_Success(CEngRspData& rsp) {
    return [&rsp](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        if (status == 0 && ret && ret->GetLen()) rsp.SetData(ret->GetBuf(), ret->GetLen());
        return rsp;
    };
}

void Copy_Value(CDriveTLV& from, uint16_t tag, uint8_t* field, size_t size) {
    uint32_t len = 0;
    if (const unsigned char* v = from.SeekData(tag, &len)) Player_Copy_Bytes(field, size, v, len);
}

}  // namespace

void CPlayerMain::Cmd_Player_Get_Omen() {
    Ins_Player_Get_Omen(Copy_On_Success(mRsp));
}

void CPlayerMain::Cmd_Player_Set_OmenFood() {
    Ins_Player_Set_OmenFood(Copy_On_Success(mRsp));
}

void CPlayerMain::Cmd_Player_Get_OmenUp() {
    uint32_t param = mAsk.SeekInt(_Tag_Mode);
    uint64_t friendCode = mAsk.SeekLargeInt(_Tag_Friend);
    uint8_t type = mAsk.SeekChar(_Tag_Type);
    uint32_t time = mAsk.SeekInt(_Tag_Time);
    Ins_Player_Get_OmenUp(
        [this, param, friendCode, type, time](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0) return mRsp;
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            if (param == 0)
                if (GTDUser* user = Looper()->m_pUser) {
                    Cecord_FiveRank_Up up{};
                    up.nRankTime = time;
                    up.nRecesiver = friendCode;
                    up.nSender = g_nMainAccountCode.load();
                    up.nUpTime = Drive_Now_Sec();
                    up.nWord = type;
                    user->Insert_FiveRank_Up(&up);
                }
            return mRsp;
        });
}

bool CPlayerMain::Get_OmenRank_Local() {
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    GTDUser* user = Looper()->m_pUser;
    bool found =
        user && user->Get_OmenRank(mAsk.SeekLargeInt(_Tag_Player), [&](const Cecord_OmenRank* r) {
            const uint8_t* d = r->aData;
            mRsp.AddTLV(_Tag_Data, d, kRankBlock);
            mRsp.AddTLV(_Tag_P1, d + kAt696, 48);
            mRsp.AddTLV(_Tag_P2, d + kAt697, 48);
            mRsp.AddTLV(_Tag_P3, d + kAt737, 20);
            uint32_t a, b;
            std::memcpy(&a, d + kAt811, 4);
            std::memcpy(&b, d + kAt812, 4);
            mRsp.AddInt(_Tag_Omen_811, a);
            mRsp.AddInt(_Tag_Omen_812, b);
        });
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found;
}

void CPlayerMain::Get_OmenRank_Server() {
    uint64_t player = mAsk.SeekLargeInt(_Tag_Player);
    Ins_Player_Get_OmenRank([this, player](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret || !ret->GetLen()) return mRsp;
        uint32_t len = 0;
        const unsigned char* block = ret->SeekData(_Tag_Data, &len);
        if (block && len) {
            Cecord_OmenRank r{};
            r.nKey = player;
            Player_Copy_Bytes(r.aData, kRankBlock, block, len);
            uint32_t today = 0;
            std::memcpy(&today, r.aData + kAtToday, 4);
            today = Merge_Road_Day(today);
            std::memcpy(r.aData + kAtToday, &today, 4);
            Copy_Value(*ret, _Tag_P1, r.aData + kAt696, 48);
            Copy_Value(*ret, _Tag_P2, r.aData + kAt697, 48);
            Copy_Value(*ret, _Tag_P3, r.aData + kAt737, 20);
            uint32_t a = ret->SeekInt(_Tag_Omen_811), b = ret->SeekInt(_Tag_Omen_812);
            std::memcpy(r.aData + kAt811, &a, 4);
            std::memcpy(r.aData + kAt812, &b, 4);
            if (GTDUser* user = Looper()->m_pUser) user->Insert_OmenRank(&r);
        }
        mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CPlayerMain::Cmd_Player_Get_OmenRank() {
    if (mAsk.SeekInt(_Tag_Mode) != 0) {
        Get_OmenRank_Server();
        return;
    }
    switch (mAsk.SeekInt(_Tag_Get_Type)) {
        case 1:
            Get_OmenRank_Local();
            return;
        case 2:
            Get_OmenRank_Server();
            return;
        case 4:
            if (!Get_OmenRank_Local()) Get_OmenRank_Server();
            return;
        default: {
            Get_OmenRank_Local();
            CEngRspData local = mRsp;
            Get_OmenRank_Server();
            Answer_Local_First(local);
            return;
        }
    }
}

void CPlayerMain::Cmd_Player_Get_FiveRank() {
    GTDUser* user = Looper()->m_pUser;
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    // One answered element per day: every ranking kind saved for that day together.
    auto group = [this](CDriveTLV& day) {
        TD_LOG("\n\n**  风水本地获取到数据 \n");
        mRsp.AddTLV(_Tag_P2, day.GetBuf(), day.GetLen());
    };
    switch (mode) {
        case 0: {
            uint32_t days = mAsk.SeekInt(_Tag_Index);
            if (!user || !user->Select_FiveRank(days ? days : 1, group))
                mRsp.m_nStatus = kStatusNoData;
            return;
        }
        case 1: {
            uint64_t time = mAsk.SeekLargeInt(_Tag_Time);
            int done = user ? user->Delete_FiveRank(time) : 0;
            TD_LOG("\n\n ** 删除五行传入时间 nTime = %" PRIu64 ", bData = %d\n", time, done);
            if (!done) mRsp.m_nStatus = kStatusNoData;
            return;
        }
        case 2:
            if (!user || !user->Clear_FiveRank()) mRsp.m_nStatus = kStatusNotSent;
            return;
        case 3: {
            uint64_t time = mAsk.SeekLargeInt(_Tag_Time);
            TD_LOG("\n\n ** 按时间取五行传入的时间 nTime = %" PRIu64 "\n", time);
            if (!user || !user->Get_FiveRank_TLV(time, group)) mRsp.m_nStatus = kStatusNoData;
            return;
        }
        default:
            return;
    }
}

void CPlayerMain::Cmd_Player_Get_FiveRank_Up() {
    mRsp.Clear();
    mRsp.m_nStatus = 0;
    uint8_t mode = mAsk.SeekChar(_Tag_Get_Type);
    uint64_t time = mAsk.SeekLargeInt(_Tag_Time);
    uint8_t type = mAsk.SeekChar(_Tag_Mode);
    GTDUser* user = Looper()->m_pUser;
    uint64_t me = g_nMainAccountCode.load();
    uint32_t answered = 0;
    auto answer = [&](const Cecord_FiveRank_Up* r, uint64_t receiver) {
        CDriveTLV e;
        e.AddLargeInt(_Tag_Rank, r->nRankTime);
        e.AddLargeInt(_Tag_Relate, r->nSender);
        e.AddLargeInt(_Tag_Receiver, receiver);
        e.AddInt(_Tag_Time, r->nUpTime);
        e.AddChar(_Tag_Type, static_cast<uint8_t>(r->nWord & 0xFF));
        mRsp.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
        ++answered;
    };
    auto unseen = [&](const Cecord_FiveRank_Up* r) {
        if (!(r->nWord & (1u << 8))) answer(r, me);
    };
    int any = 0;
    switch (mode) {
        case 0:
        case 2:
            any = user ? user->Select_FiveRank_Up_Received(mode == 2 ? 1 : 0,
                                                           static_cast<uint32_t>(time), me, unseen)
                       : 0;
            break;
        case 1:
            any = user ? user->Select_FiveRank_Up_Sent(
                             static_cast<uint32_t>(time), type, me,
                             [&](const Cecord_FiveRank_Up* r) { answer(r, r->nRecesiver); })
                       : 0;
            break;
        case 3:
            if (!user || !user->Mark_FiveRank_Up(time)) mRsp.m_nStatus = kStatusNoData;
            return;
        case 4:
            if (!user || !user->Mark_FiveRank_Up_Sender(static_cast<uint32_t>(time),
                                                        mAsk.SeekLargeInt(_Tag_Relate)))
                mRsp.m_nStatus = kStatusNoData;
            break;
        default:
            mRsp.AddInt(_Tag_Count, 0);
            mRsp.m_nStatus = kStatusNoData;
            return;
    }
    if (mode != 4 && !any) mRsp.m_nStatus = kStatusNoData;
    mRsp.AddInt(_Tag_Count, answered);
}
