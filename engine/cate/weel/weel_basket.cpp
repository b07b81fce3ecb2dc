// The catch basket: the list of fish (from the basket table, the harvested table or the fish
// server, page by page), harvesting and recycling, the settlement figures, and the bills.
#include <cstring>
#include <vector>

#include "engine/cate/weel/weel_main.h"
#include "engine/gable/gable_basket.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_log.h"

namespace {

constexpr int kTable_Basket = 0;
constexpr int kTable_Harvested = 1;
constexpr uint32_t kBasket_Time_At = 148;

// Balance blocks by settlement kind.
uint64_t Settle_Block(uint32_t kind) {
    return kind == 0 ? 1 : kind == 1 ? 3 : 0;
}

}  // namespace

// Basket list.

void CWeelMain::Cmd_Weel_List() {
    m_nListFrom = mAsk.SeekInt(kTagWeel_Time);
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    switch (source) {
        case 0:
            Cmd_Weel_List_Local(kTable_Harvested);
            return;
        case kSource_Local:
            Cmd_Weel_List_Local(kTable_Basket);
            return;
        case kSource_Server:
            Cmd_Weel_List_Server();
            return;
        case kSource_Fallback:
            Cmd_Weel_List_Local(kTable_Basket);
            if (!mRsp.SeekTLV(kTagWeel_Record)) Cmd_Weel_List_Server();
            return;
        default:
            Cmd_Weel_List_Local(kTable_Basket);
            mAsk.DeleteTag(kTagWeel_Time);
            mAsk.AddInt(kTagWeel_Time, m_pLooper->Basket_Time());
            mAsk.DeleteTag(kTagWeel_Index);
            if (Cmd_Weel_List_Server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
    }
}

void CWeelMain::Cmd_Weel_List_Local(int table) {
    mRsp.Reset();
    uint32_t count = mAsk.SeekInt(kTagWeel_Count);
    int64_t index = mAsk.SeekInt(kTagWeel_Index);
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    user->Select_Fish(table, [&](const Cecord_Fish*, const uint8_t* fish) {
        if (TD_Get32(fish + 20) < m_nListFrom) return 1;
        if (index < 1) {
            mRsp.AddTLV(kTagWeel_Record, fish, kWeel_Fish_Size);
            if (count && --count == 0) return 0;
        } else {
            --index;
        }
        return 1;
    });
}

uint32_t CWeelMain::Cmd_Weel_List_Server() {
    Add_Account();
    TD_LOG("鱼篓列表入参accountCode:%llu,time=%i,index=%i,max=%i",
           static_cast<unsigned long long>(mAsk.SeekLargeInt(kTagWeel_Account)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Time)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Index)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Count)));
    CEngAskData kept = mAsk;
    return Ins_Weel_List([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        TD_LOG("后台鱼篓返回状态:%i,tlv长度=%i", static_cast<int>(status),
               ret ? static_cast<int>(ret->GetLen()) : 0);
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        mRsp.AddChar(kTagWeel_From_Server, 1);
        GTDUser* user = m_pLooper->m_pUser;
        // A page is stored as one commit.
        GTDBase::Batch batch(user);
        // The page keeps pointers into the answer itself: the aligned seek copies each value
        // into one shared buffer.
        std::vector<const uint8_t*> page;
        for (int ok = ret->SeekTLV(kTagWeel_Record); ok; ok = ret->NextTLV()) {
            uint32_t len = 0;
            const unsigned char* fish = ret->GetData(&len);
            // A short record is not a fish; it is passed on but not stored.
            if (!fish || len < kWeel_Fish_Size) continue;
            TD_LOG("后台鱼篓code:%llu", static_cast<unsigned long long>(TD_Get64(fish)));
            page.push_back(fish);
        }
        if (user) user->Insert_Fish_Page(page, kTable_Basket);
        CEngAskData next = kept;
        if (ret->SeekInt(kTagWeel_More) == 1 && next.SeekInt(kTagWeel_Count) == 0) {
            uint32_t index = next.SeekInt(kTagWeel_Index) + kWeel_Page;
            next.DeleteTag(kTagWeel_Index);
            next.AddInt(kTagWeel_Index, index);
            CEngRspData page = mRsp;
            mAsk = next;
            if (!Cmd_Weel_List_Server()) return mRsp;
            page.m_nStatus = kStatusLocal;
            page.m_bPost = 1;
            return page;
        }
        uint32_t time = ret->SeekInt(kTagWeel_Time);
        TD_LOG("后台鱼篓返回的时间:%u", time);
        // The session is stored (and synced) only when the basket's sync time moved.
        if (m_pLooper->Basket_Time() == time) return mRsp;
        m_pLooper->Set_Basket_Time(time);
        if (GTDPublic* pub = GTD_Public()) {
            uint8_t session[CEngLooper::kSessionSize];
            m_pLooper->Session(session);
            TD_Put32(session + kBasket_Time_At, time);
            pub->Set_Cession(session);
            explicit_bzero(session, sizeof session);
        }
        return mRsp;
    });
}

// Harvest and recycle.

void CWeelMain::Cmd_Weel_Harvet() {
    uint64_t fish = mAsk.SeekLargeInt(kTagWeel_Fish);
    Add_Account();
    Ins_Weel_Harvet([this, fish](uint32_t status, CEngRetPacket* ret, void*) {
        GTDUser* user = m_pLooper->m_pUser;
        if (status == kWeel_No_Fish) {
            if (user && user->Get_Fish(fish, kTable_Basket)) user->Delete_Fish(fish, kTable_Basket);
            return mRsp;
        }
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        mRsp.AddLargeInt(kTagWeel_Fish, fish);
        if (!user) return mRsp;
        GTDBase::Batch batch(user);
        if (const uint8_t* rec = user->Get_Fish(fish, kTable_Basket)) {
            uint8_t copy[kWeel_Fish_Size];
            std::memcpy(copy, rec, sizeof copy);
            user->Delete_Fish(fish, kTable_Basket);
            user->Insert_Fish(copy, kTable_Harvested);
        }
        uint32_t len = 0;
        const unsigned char* block = ret ? ret->SeekData(kTagWeel_Item, &len) : nullptr;
        uint64_t key = Settle_Block(0);
        if (block && len) user->Set_Balance(&key, block, len);
        return mRsp;
    });
}

void CWeelMain::Cmd_Weel_Recycle() {
    Add_Account();
    Ins_Weel_Recycle([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

// Settlement figures.

void CWeelMain::Cmd_Weel_GetSettle() {
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    By_Source(
        source, [this] { Cmd_Weel_GetSettle_Local(); },
        [this] { return Cmd_Weel_GetSettle_Server(); },
        [this] { return mRsp.SeekTLV(kTagWeel_Item) != 0; });
}

void CWeelMain::Cmd_Weel_GetSettle_Local() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    user->Get_Balance(Settle_Block(mAsk.SeekInt(kTagWeel_Kind)),
                      [this](const uint8_t* data, uint32_t len) {
                          if (data && len) mRsp.AddTLV(kTagWeel_Item, data, len);
                      });
}

uint32_t CWeelMain::Cmd_Weel_GetSettle_Server() {
    Add_Account();
    uint32_t kind = mAsk.SeekInt(kTagWeel_Kind);
    return Ins_Weel_GetSettle([this, kind](uint32_t status, CEngRetPacket* ret, void*) {
        GTDUser* user = m_pLooper->m_pUser;
        if (status == 0 && ret && user && ret->SeekTLV8(kTagWeel_Item)) {
            uint32_t len = 0;
            const unsigned char* block = ret->GetData(&len);
            uint64_t key = Settle_Block(kind);
            if (block && len) user->Set_Balance(&key, block, len);
        }
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

// Bills.

void CWeelMain::Cmd_Weel_Fecord(uint32_t cmd) {
    Add_Account();
    m_nBillStart = mAsk.SeekInt(kTagWeel_Start);
    m_nBillIndex = mAsk.SeekInt(kTagWeel_Index);
    m_nBillCount = mAsk.SeekInt(kTagWeel_Count);
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    TD_LOG("账单数据类型通道：%i", static_cast<int>(source));
    switch (source) {
        case kSource_Server:
            Cmd_Weel_Fecord_Server(cmd);
            return;
        case kSource_Local:
            Cmd_Weel_Fecord_Local(cmd);
            return;
        case kSource_Fallback:
            Cmd_Weel_Fecord_Local(cmd);
            if (!mRsp.SeekTLV(kTagWeel_Item)) Cmd_Weel_Fecord_Server(cmd);
            return;
        default:
            break;
    }
    Cmd_Weel_Fecord_Local(cmd);
    uint32_t kind = mAsk.SeekInt(kTagWeel_Kind) & 0xFF;
    uint64_t account = mAsk.SeekLargeInt(kTagWeel_Account);
    if (!account) account = m_pLooper->Code();
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t synced =
        user && user->m_pTargetTime1 ? user->m_pTargetTime1->Get_Time(account, kind) : 0;
    uint32_t until = mAsk.SeekInt(kTagWeel_Until);
    if (until != 0 && until - 1 < synced) return;
    // The server lists from the sync time in the window tag its request carries.
    mAsk.DeleteTag(kTagWeel_Begin);
    mAsk.AddInt(kTagWeel_Begin, synced);
    mAsk.DeleteTag(kTagWeel_Start);
    mAsk.AddInt(kTagWeel_Start, synced);
    mAsk.DeleteTag(kTagWeel_Index);
    mAsk.DeleteTag(kTagWeel_Count);
    if (Cmd_Weel_Fecord_Server(cmd)) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CWeelMain::Cmd_Weel_Fecord_Local(uint32_t cmd) {
    mRsp.Reset();
    uint32_t until = mAsk.SeekInt(kTagWeel_Until);
    auto kind = static_cast<uint8_t>(mAsk.SeekInt(kTagWeel_Kind));
    uint32_t fishKind = mAsk.SeekInt(kTagWeel_Fish);
    uint64_t party = mAsk.SeekLargeInt(kTagWeel_Party);
    uint64_t account = mAsk.SeekLargeInt(kTagWeel_Account);
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    uint32_t position = 0, added = 0;
    user->Select_Record(cmd, kind, account, [&](const uint8_t* bill) {
        uint32_t created = TD_Get32(bill + 12);
        if (created < m_nBillStart || (until && created > until)) return 1;
        uint32_t flags = TD_Get32(bill + 8);
        bool match = (fishKind == 0 || fishKind == ((flags >> 1) & 0xFFFF)) &&
                     (party == 0 || party == TD_Get64(bill + 24));
        if (position >= m_nBillIndex && match) {
            ++added;
            TD_LOG("本地账单code:%llu", static_cast<unsigned long long>(TD_Get64(bill)));
            mRsp.AddTLV(kTagWeel_Item, bill, kWeel_Bill_Size);
            return m_nBillCount && added >= m_nBillCount ? 0 : 2;
        }
        ++position;
        return 1;
    });
}

uint32_t CWeelMain::Cmd_Weel_Fecord_Server(uint32_t cmd) {
    TD_LOG("账单列表入参accountCode:%llu,start=%i,index=%i,max=%i,param=%i",
           static_cast<unsigned long long>(mAsk.SeekLargeInt(kTagWeel_Account)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Start)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Index)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Count)),
           static_cast<int>(mAsk.SeekInt(kTagWeel_Kind)));
    CEngAskData kept = mAsk;
    CEngRspHandler step = [this, kept, cmd](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        mRsp.AddChar(kTagWeel_From_Server, 1);
        CEngAskData next = kept;
        auto kind = static_cast<uint8_t>(next.SeekInt(kTagWeel_Kind));
        uint64_t account = next.SeekLargeInt(kTagWeel_Account);
        GTDUser* user = m_pLooper->m_pUser;
        GTDBase::Batch batch(user);
        for (int ok = ret->SeekTLV8(kTagWeel_Item); ok; ok = ret->NextTLV8()) {
            uint32_t len = 0;
            const unsigned char* bill = ret->GetData(&len);
            if (!bill || len < kWeel_Bill_Size) continue;
            TD_LOG("后台账单code:%llu", static_cast<unsigned long long>(TD_Get64(bill)));
            if (user) user->Insert_Record(cmd, kind, account, bill);
        }
        if (ret->SeekInt(kTagWeel_More) == 1) {
            uint32_t count = next.SeekInt(kTagWeel_Count);
            uint32_t index = next.SeekInt(kTagWeel_Index) + (count ? count : kWeel_Page);
            next.DeleteTag(kTagWeel_Index);
            next.AddInt(kTagWeel_Index, index);
            mAsk = next;
            mRsp.m_bPost = 0;
            if (!Cmd_Weel_Fecord_Server(cmd)) return mRsp;
            mRsp.m_bPost = 0;
            return mRsp;
        }
        uint32_t time = ret->SeekInt(kTagWeel_Time);
        TD_LOG("后台账单返回的时间:%u", time);
        if (user && user->m_pTargetTime1) user->m_pTargetTime1->Set_Time(account, time, kind);
        mAsk = next;
        Cmd_Weel_Fecord_Local(cmd);
        return mRsp;
    };
    if (cmd == _Cmd_Weel_GetRoamFecord) return Ins_Weel_GetRoamFecord(step);
    if (cmd == _Cmd_Weel_GetFecord) return Ins_Weel_GetFecord(step);
    return 0;
}
