// The show-off fish with the fish catalogue and its weights, the salt fish list, seal income
// and merchant accounts: lists answered from the user's tables and kept current from the fish,
// friend and settle servers.
#include <cstring>
#include <memory>
#include <string>

#include "engine/cate/account/account_main.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/weel/weel_main.h"
#include "engine/gable/gable_basket.h"
#include "engine/gable/gable_friend.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kEntry_Size = 104;
constexpr uint32_t kEntry_Map = 32;
constexpr uint32_t kEntry_Name = 40;
constexpr uint32_t kName_Size = 64;
constexpr uint64_t kHidden = 1ull << 63;
constexpr uint32_t kGroup_A = 1u << 31;
constexpr uint32_t kPin_Mask = 0x7FFFFFFFu;
constexpr uint64_t kShow_Block = 2;
constexpr uint64_t kCommon_Fish_Setting = 8211;
constexpr uint32_t kBrief_Size = 104;
constexpr uint32_t kBrief_Name = 44;
constexpr uint32_t kSalt_Size = 32;
constexpr uint32_t kEntity_Size = 24;
constexpr uint32_t kSeal_Ask_Byte = 3;
constexpr uint32_t kNote_Waiting = 1u << 7;

// Operations of a catalogue entry change.
enum : uint32_t {
    kShow_Pin = 1,
    kShow_Group = 2,
    kShow_Show = 3,
    kShow_Hide = 4,
};

uint64_t Product_Code(uint64_t number) {
    CTDCode c(number + 0x4000);
    c.SetType(3);
    c.SetServer(258);
    return c.GetData();
}

// A show-off entry: the record (or only the number), the map value and the fish's name.
void Show_Entry(uint8_t entry[kEntry_Size], const uint8_t* record, uint64_t number) {
    std::memset(entry, 0, kEntry_Size);
    if (record)
        std::memcpy(entry, record, 32);
    else
        TD_Put64(entry, number);
    GTDPublic* pub = GTD_Public();
    if (!pub) return;
    TD_Put64(entry + kEntry_Map, pub->Get_FishNum_Map(number, 0));
    uint8_t brief[kBrief_Size] = {};
    if (pub->Find_pBrief(1, Product_Code(number), brief)) {
        size_t n =
            strnlen(reinterpret_cast<const char*>(brief + kBrief_Name), kBrief_Size - kBrief_Name);
        std::memcpy(entry + kEntry_Name, brief + kBrief_Name, std::min<size_t>(n, kName_Size - 1));
    }
}

}  // namespace

// Show-off list.

void CWeelMain::Cmd_Weel_Captured() {
    uint8_t range = mAsk.SeekChar(kTagWeel_Range);
    if (range) {
        mRsp.Reset();
        uint64_t first = range == 1 ? 1 : range == 2 ? 179 : 0;
        uint64_t last = range == 1 ? 128 : range == 2 ? 184 : 0;
        uint8_t entry[kEntry_Size];
        for (uint64_t n = first; n <= last; ++n) {
            Show_Entry(entry, nullptr, n);
            mRsp.AddTLV(kTagWeel_Entry, entry, kEntry_Size);
        }
        return;
    }
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    By_Source(
        source, [this] { Cmd_Weel_Captured_Local(); },
        [this] { return Cmd_Weel_Captured_Server(); },
        [this] {
            return mRsp.SeekTLV(kTagWeel_Group_A) != 0 || mRsp.SeekTLV(kTagWeel_Group_B) != 0;
        });
}

void CWeelMain::Cmd_Weel_Captured_Local() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    if (mAsk.SeekInt(kTagWeel_Kind) == 0) {
        user->Get_Balance(kShow_Block, [this](const uint8_t* data, uint32_t len) {
            if (data && len) mRsp.SetData(data, len);
        });
        return;
    }
    uint32_t groups = mAsk.SeekInt(kTagWeel_Groups);
    CDriveTLV a, b;
    user->Select_Captured([&](const Record_Captured* r) {
        auto* rec = reinterpret_cast<const uint8_t*>(r);
        if (TD_Get64(rec + 8) & kHidden) return 1;
        uint8_t entry[kEntry_Size];
        Show_Entry(entry, rec, r->nKey);
        TD_LOG("晒鱼Code=%llu,名字：%s，产品code=%llu", static_cast<unsigned long long>(r->nKey),
               reinterpret_cast<const char*>(entry + kEntry_Name),
               static_cast<unsigned long long>(Product_Code(r->nKey)));
        bool inA = (TD_Get32(rec + 28) & kGroup_A) != 0;
        if ((groups & 1) && inA) a.AddTLV(kTagWeel_Record, entry, kEntry_Size);
        if ((groups & 2) && !inA) b.AddTLV(kTagWeel_Record, entry, kEntry_Size);
        return 1;
    });
    if (a.GetLen()) mRsp.AddTLV(kTagWeel_Group_A, a.GetBuf(), a.GetLen());
    if (b.GetLen()) mRsp.AddTLV(kTagWeel_Group_B, b.GetBuf(), b.GetLen());
}

uint32_t CWeelMain::Cmd_Weel_Captured_Server() {
    if (mAsk.SeekLargeInt(kTagWeel_Account) == 0) {
        mAsk.DeleteTag(kTagWeel_Account);
        mAsk.AddLargeInt(kTagWeel_Account, m_pLooper->Code());
    }
    CEngAskData kept = mAsk;
    return Ins_Fish_Ins_Captrued([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        CEngAskData next = kept;
        if (next.SeekInt(kTagWeel_Kind) == 0) {
            if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            mRsp.AddChar(kTagWeel_From_Server, 1);
            if (user && ret->GetLen())
                user->Set_Balance(&kShow_Block, ret->GetBuf(), ret->GetLen());
            return mRsp;
        }
        GTDBase::Batch batch(user);
        for (int ok = ret->SeekTLV8(kTagWeel_Record); ok; ok = ret->NextTLV8()) {
            uint32_t len = 0;
            const unsigned char* rec = ret->GetData(&len);
            if (!rec || len < sizeof(Record_Captured) || !user) continue;
            uint8_t copy[sizeof(Record_Captured)];
            std::memcpy(copy, rec, sizeof copy);
            user->Insert_Captured(copy);
        }
        if (ret->SeekLargeInt(kTagWeel_More) && next.SeekInt(kTagWeel_Count) == 0) {
            uint32_t index = next.SeekInt(kTagWeel_Index) + kWeel_Page;
            next.DeleteTag(kTagWeel_Index);
            next.AddInt(kTagWeel_Index, index);
            mAsk = next;
            if (!Cmd_Weel_Captured_Server()) return mRsp;
            mRsp.m_bPost = 0;
            return mRsp;
        }
        // The last page, or the one page a count asked for: the groups as now stored.
        mAsk = next;
        Cmd_Weel_Captured_Local();
        mRsp.AddChar(kTagWeel_From_Server, 1);
        return mRsp;
    });
}

void CWeelMain::Cmd_Weel_SetCaptured() {
    CEngAskData kept = mAsk;
    Ins_Fish_Ins_SetCaptured([this, kept](uint32_t status, CEngRetPacket* ret, void*) mutable {
        if (status != 0) return mRsp;
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        mRsp.AddChar(kTagWeel_From_Server, 1);
        GTDUser* user = m_pLooper->m_pUser;
        if (!user) return mRsp;
        uint32_t op = kept.SeekInt(kTagWeel_Kind);
        uint8_t group = kept.SeekChar(kTagWeel_Op) & 1;
        user->Update_Captured(kept.SeekLargeInt(kTagWeel_Fish), [op, group](Record_Captured* r) {
            auto* rec = reinterpret_cast<uint8_t*>(r);
            uint32_t w = TD_Get32(rec + 28);
            uint64_t bits = TD_Get64(rec + 8);
            if (op == kShow_Pin) w = (w & kGroup_A) | (Drive_Now_Sec() & kPin_Mask);
            if (op == kShow_Group) w = (w & kPin_Mask) | (group ? kGroup_A : 0);
            if (op == kShow_Show) bits &= ~kHidden;
            if (op == kShow_Hide) bits |= kHidden;
            TD_Put32(rec + 28, w);
            TD_Put64(rec + 8, bits);
        });
        return mRsp;
    });
}

void CWeelMain::Common_Fish_Write_File() {
    mRsp.Reset();
    GTDPublic* pub = GTD_Public();
    GTDUser* user = m_pLooper->m_pUser;
    if (!pub || !user) return;
    uint8_t rec[sizeof(Record_Captured)] = {};
    TD_Put32(rec + 28, kGroup_A);
    GTDBase::Batch batch(user);
    pub->Select_CommonFishs([&](const Cecord_CommonFishs* fish) {
        TD_Put64(rec, fish->nCode);
        TD_Put32(rec + 28, kGroup_A | (fish->nValue & kPin_Mask));
        user->Insert_Captured(rec);
        return 1;
    });
    if (TD_Get64(rec) == 0) return;
    uint64_t now = Drive_Now_Sec();
    user->Set_Setting(kCommon_Fish_Setting, 0, &now, sizeof now);
}

// Fish-number weights.

bool CWeelMain::Weel_FishNumSize_Local() {
    mRsp.Reset();
    GTDPublic* pub = GTD_Public();
    bool all = true;
    for (int ok = mAsk.SeekTLV(kTagWeel_Fish_Number); ok; ok = mAsk.NextTLV()) {
        uint64_t number = mAsk.GetInt();
        uint64_t value = pub ? pub->Get_FishNum_Map(number, 0) : 0;
        if (!value) {
            all = false;
            continue;
        }
        uint8_t item[16];
        TD_Put64(item, number);
        TD_Put64(item + 8, value);
        mRsp.AddTLV(kTagWeel_Item, item, sizeof item);
    }
    return all;
}

void CWeelMain::Cmd_Weel_Get_FishNumSize() {
    if (Weel_FishNumSize_Local()) return;
    auto* account = dynamic_cast<CAccountMain*>(m_pLooper->Get_Cate(0x100));
    if (!account) return;
    mRsp.m_bPost = 0;
    account->mAsk.Reset();
    account->mAsk.m_nCmd = mAsk.m_nCmd;
    account->mAsk.m_nSerial = mAsk.m_nSerial;
    account->mAsk.AddChar(_Tag_Type, 2);
    account->mRsp.Reset();
    CEngAskData kept = mAsk;
    CEngRspData found = mRsp;
    account->Cmd_Operator_Ins_GetVersion(
        [this, kept, found](uint32_t status, CEngRetPacket*, void*) {
            if (status != 0) {
                mRsp = found;
                mRsp.m_nStatus = status;
                mRsp.m_bPost = 1;
                return mRsp;
            }
            mAsk = kept;
            Weel_FishNumSize_Local();
            mRsp.m_bPost = 1;
            return mRsp;
        });
    // Should the download fail at once, its answer is already the account module's.
    if (account->mRsp.m_bPost) {
        mRsp = account->mRsp;
        account->mRsp.m_bPost = 0;
    }
}

// Salt fish.

void CWeelMain::Cmd_Weel_GetSalt() {
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    By_Source(
        source, [this] { Weel_Salt_Local(); }, [this] { return Weel_Salt_Server(); },
        [this] { return mRsp.SeekTLV(kTagWeel_Item) != 0; });
}

void CWeelMain::Weel_Salt_Local() {
    mRsp.Reset();
    uint32_t count = mAsk.SeekInt(kTagWeel_Count);
    uint32_t index = mAsk.SeekInt(kTagWeel_Index);
    uint32_t from = mAsk.SeekInt(kTagWeel_Time);
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    user->Select_Salt([&](const Record_Salt* r) {
        auto* rec = reinterpret_cast<const uint8_t*>(r);
        if (TD_Get32(rec + 12) < from) return 1;
        if (index && --index > 0) return 1;
        TD_LOG("本地取到的咸鱼Code=%llu", static_cast<unsigned long long>(r->nKey));
        mRsp.AddTLV(kTagWeel_Item, rec, kSalt_Size);
        return count >= 1 && --count == 0 ? 0 : 1;
    });
}

uint32_t CWeelMain::Weel_Salt_Server() {
    CEngAskData kept = mAsk;
    return Ins_Weel_Ins_Salt([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        mRsp.AddChar(kTagWeel_From_Server, 1);
        GTDUser* user = m_pLooper->m_pUser;
        {
            GTDBase::Batch batch(user);
            for (int ok = ret->SeekTLV8(kTagWeel_Item); ok; ok = ret->NextTLV8()) {
                uint32_t len = 0;
                const unsigned char* rec = ret->GetData(&len);
                if (rec && len >= kSalt_Size && user) user->Insert_Salt(rec);
            }
        }
        CEngAskData next = kept;
        if (ret->SeekInt(kTagWeel_More) && next.SeekInt(kTagWeel_Count) == 0) {
            uint32_t index = next.SeekInt(kTagWeel_Index) + kWeel_Page;
            next.DeleteTag(kTagWeel_Index);
            next.AddInt(kTagWeel_Index, index);
            CEngRspData page = mRsp;
            mAsk = next;
            if (!Weel_Salt_Server()) return mRsp;
            page.m_nStatus = kStatusLocal;
            page.m_bPost = 1;
            return page;
        }
        return mRsp;
    });
}

// Seal income.

void CWeelMain::Cmd_Weel_Chat_GetSeal() {
    uint64_t friendCode = mAsk.SeekLargeInt(kTagWeel_Account);
    uint32_t kind = mAsk.SeekInt(kTagWeel_Kind);
    Ins_Weel_Chat_GetSeal([this, friendCode, kind](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (kind == kSeal_Ask_Byte) {
            mRsp.AddChar(kTagWeel_Seal_Byte, ret->SeekChar(kTagWeel_Seal_Answer));
            return mRsp;
        }
        uint64_t amount = ret->SeekLargeInt(kTagWeel_Record);
        if (GTDUser* user = m_pLooper->m_pUser)
            user->Update_Friend(friendCode, [amount](Cecord_Friend* f) {
                f->nNote &= ~kNote_Waiting;
                f->nNoteValue += static_cast<uint32_t>(amount);
            });
        mRsp.AddInt(kTagWeel_Amount, static_cast<uint32_t>(amount));
        return mRsp;
    });
}

void CWeelMain::Cmd_Chat_SealList() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    bool any = false;
    if (user)
        user->Select_Friend([&](const Cecord_Friend* f) {
            if ((f->nNote >> 3) & 0xF) {
                uint8_t entry[16];
                TD_Put64(entry, f->nCode);
                TD_Put32(entry + 8, f->nNoteValue);
                TD_Put32(entry + 12, (f->nNote & 7u) | ((f->nNote & ~7u) << 1));
                mRsp.AddTLV(kTagWeel_Item, entry, sizeof entry);
                any = true;
            }
            return 1;
        });
    mRsp.m_nStatus = any ? 0u : uint32_t{kWeel_No_Fish};
}

uint32_t CWeelMain::Cmd_Chat_SealList_Server() {
    auto* friends = dynamic_cast<CFriendMain*>(m_pLooper->Get_Cate(0xF00));
    if (!friends) return 0;
    friends->mAsk.Reset();
    friends->mAsk.m_nCmd = mAsk.m_nCmd;
    friends->mAsk.m_nSerial = mAsk.m_nSerial;
    friends->mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    friends->mRsp.Reset();
    CEngRspData local = mRsp;
    friends->CFriend_List_Note_FromServer(
        [this](uint32_t status, CEngRetPacket*, void*) {
            if (status == 0) {
                Cmd_Chat_SealList();
            } else {
                mRsp.Reset();
                mRsp.m_nStatus = status;
            }
            mRsp.m_bPost = 1;
            return mRsp;
        },
        std::make_shared<CEngRspData>());
    // The download could not leave: its failure is the answer.
    if (friends->mRsp.m_bPost) {
        mRsp = friends->mRsp;
        friends->mRsp.m_bPost = 0;
        return 0;
    }
    mRsp = local;
    return 1;
}

// Merchant accounts.

void CWeelMain::Weel_Get_Entity(uint32_t cmd) {
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    mAsk.DeleteTag(kTagWeel_Source);
    By_Source(
        source, [this] { Weel_Get_Entity_Local(); },
        [this, cmd] { return Weel_Get_Entity_Server(cmd); },
        [this] { return mRsp.SeekTLV(kTagWeel_Item) != 0; });
}

void CWeelMain::Weel_Get_Entity_Local() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    if (const uint8_t* rec = user->Get_Settle_Entity(mAsk.SeekLargeInt(kTagWeel_Account)))
        mRsp.AddTLV(kTagWeel_Item, rec, kEntity_Size);
}

uint32_t CWeelMain::Weel_Get_Entity_Server(uint32_t cmd) {
    uint64_t code = mAsk.SeekLargeInt(kTagWeel_Account);
    CEngRspHandler step = [this, code](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        GTDUser* user = m_pLooper->m_pUser;
        if (user && ret->SeekTLV8(kTagWeel_Item)) {
            uint32_t len = 0;
            const unsigned char* rec = ret->GetData(&len);
            if (rec && len >= kEntity_Size) user->Insert_Settle_Entity(code, rec);
        }
        return mRsp;
    };
    return cmd == _Cmd_Weel_SettleGetRoamEntity ? Ins_Settle_Get_RoamEntity(step)
                                                : Ins_Settle_Get_Entity(step);
}
