// Chain bits: the user's bit items, read page by page from the chain server into the local bit
// table, and the chain requests that only the direct server path reaches.
#include "engine/cate/weel/weel_main.h"
#include "engine/gable/gable_basket.h"
#include "engine/gable/gable_worktask.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint16_t kTag_Bit = kTagWeel_Item;
constexpr uint32_t kBit_Size = 32;
// The code the last complete read's time is kept under in the target-time table.
constexpr uint64_t kBit_Time_Code = 1;

uint32_t Bit_Page(CDriveTLV& ask) {
    return ask.SeekInt(kTagWeel_Kind) & 0xFF;
}

// Keeps the time of a complete read and the item count of a page from the server's answer.
void Times_Only(CEngRspData& out, CEngRetPacket* ret) {
    out.AddInt(kTagWeel_More, ret->SeekInt(kTagWeel_More));
    out.AddInt(kTagWeel_Time, ret->SeekInt(kTagWeel_Time));
}

}  // namespace

// Requests.

uint32_t CWeelServer::Bit_List_Request(uint32_t ins, const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(kTagWeel_Account));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->AddInt(kTagWeel_Time, mAsk.SeekInt(kTagWeel_Time));
    m_pAsk->AddInt(kTagWeel_Index, mAsk.SeekInt(kTagWeel_Index));
    m_pAsk->AddInt(kTagWeel_Count, mAsk.SeekInt(kTagWeel_Count));
    if (step) return Send_Weel(false, step);
    return Send_Weel(false, [this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret) Times_Only(mRsp, ret);
        return mRsp;
    });
}

uint32_t CWeelServer::Ins_Chain_Bit_List(const CEngRspHandler& step) {
    return Bit_List_Request(_Ins_Chain_Bit_List, step);
}

uint32_t CWeelServer::Ins_Chain_Bit_EntityList(const CEngRspHandler& step) {
    return Bit_List_Request(_Ins_Chain_Bit_EntityList, step);
}

uint32_t CWeelServer::Ins_Chain_Bit_Merge(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chain_Bit_Merge);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step);
}

uint32_t CWeelServer::Ins_Chain_Bit_Send(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chain_Bit_Send);
    m_pAsk->Set_Param(mAsk.SeekInt(kTagWeel_Kind));
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    return Send_Weel(true, step);
}

// The bit list.

void CWeelMain::Cmd_Fish_Ins_GetBitList() {
    const uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    switch (source) {
        case kSource_Server:
            Weel_Get_BitList_Server(0);
            return;
        case kSource_Local:
            Weel_Get_BitList_Local();
            return;
        case kSource_Fallback:
            if (Weel_Get_BitList_Local()) Weel_Get_BitList_Server(0);
            return;
        default:
            break;
    }
    Weel_Get_BitList_Local();
    GTDUser* user = m_pLooper->m_pUser;
    if (user && user->m_pTargetTime1) {
        // Written and read under the list's own kind, so each kind resumes from its own read.
        uint32_t synced = user->m_pTargetTime1->Get_Time(kBit_Time_Code, Bit_Page(mAsk));
        mAsk.DeleteTag(kTagWeel_Time);
        mAsk.AddInt(kTagWeel_Time, synced);
    }
    if (Weel_Get_BitList_Server(0)) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

uint32_t CWeelMain::Weel_Get_BitList_Local() {
    mRsp.Reset();
    mRsp.m_nStatus = 0;
    GTDUser* user = m_pLooper->m_pUser;
    if (!user || !user->m_pBitOwner) return 1;
    uint32_t skip = mAsk.SeekInt(kTagWeel_Index);
    auto count = static_cast<int64_t>(mAsk.SeekInt(kTagWeel_Count));
    bool any = false;
    user->m_pBitOwner->Select_BitOwner(static_cast<int32_t>(Bit_Page(mAsk)),
                                       [&](int phase, uint8_t* body) {
                                           if (phase == 0) {
                                               if (skip > 0) {
                                                   --skip;
                                                   return 1;
                                               }
                                               return 2;
                                           }
                                           mRsp.AddTLV(kTag_Bit, body, kBit_Size);
                                           any = true;
                                           return --count > 0 ? 2 : 0;
                                       });
    return any ? 0 : 1;
}

uint32_t CWeelMain::Weel_Get_BitList_Server(uint32_t pages) {
    CEngAskData kept = mAsk;
    return Ins_Chain_Bit_List([this, kept, pages](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        CEngAskData next = kept;
        GTDUser* user = m_pLooper->m_pUser;
        uint32_t received = 0;
        {
            GTDBase::Batch batch(user);
            for (int ok = ret->SeekTLV8(kTag_Bit); ok; ok = ret->NextTLV8()) {
                uint32_t len = 0;
                const unsigned char* bit = ret->GetData(&len);
                if (!bit || len < kBit_Size) continue;
                ++received;
                if (user && user->m_pBitOwner)
                    user->m_pBitOwner->Update_BitOwner(static_cast<int32_t>(Bit_Page(next)), bit);
            }
        }
        if (ret->SeekInt(kTagWeel_More) != 0) {
            // The next page starts after the items this one brought; a page without items, or
            // a server that never stops saying "more", ends the read without a sync time so
            // the next read asks again from the last one.
            if (received == 0 || pages + 1 >= kWeel_Bit_Page_Cap) {
                TD_LOG("链上比特分页结束：页数%u，本页%u条", pages + 1, received);
                return mRsp;
            }
            next.SetInt(kTagWeel_Index, next.SeekInt(kTagWeel_Index) + received);
            CEngRspData page = mRsp;
            mAsk = next;
            if (!Weel_Get_BitList_Server(pages + 1)) return mRsp;
            page.m_nStatus = kStatusLocal;
            page.m_bPost = 1;
            return page;
        }
        uint32_t time = ret->SeekInt(kTagWeel_Time);
        if (time && user && user->m_pTargetTime1)
            user->m_pTargetTime1->Set_Time(kBit_Time_Code, time, Bit_Page(next));
        return mRsp;
    });
}
