// The residence list: the user's lands and roles, answered from the user's store, rebuilt
// from the servers land by land, and changed piecewise by pushes and the players module.
#include <cstring>
#include <vector>

#include "engine/cate/home/home_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kList_Player_Lands = 64;
constexpr uint32_t kList_Worker_Info = 2;
constexpr uint32_t kList_Resident_Info = 16;
constexpr uint8_t kList_Operator_Roles = 4;
constexpr uint32_t kList_No_Worker = 522;
constexpr uint32_t kList_No_Resident = 524;

// Whole 16-byte entries of a stored block.
std::vector<Home_Resident_Entry> List_Entries(const uint8_t* data, uint32_t len) {
    std::vector<Home_Resident_Entry> out(len / sizeof(Home_Resident_Entry));
    if (!out.empty()) std::memcpy(out.data(), data, out.size() * sizeof(Home_Resident_Entry));
    return out;
}

// Whole u64 codes of a value.
std::vector<uint64_t> List_Codes(const unsigned char* v, uint32_t len) {
    std::vector<uint64_t> out(v ? len / 8 : 0);
    if (!out.empty()) std::memcpy(out.data(), v, out.size() * 8);
    return out;
}

// Whole u64 codes of the first element of a tag.
std::vector<uint64_t> List_Codes(CDriveTLV& t, uint16_t tag) {
    uint32_t len = 0;
    const unsigned char* v = t.SeekData(tag, &len);
    return List_Codes(v, len);
}

void List_Answer_Land(CDriveTLV& rsp, const Home_Resident_Entry& e) {
    CDriveTLV el;
    el.AddChar(_Tag_Type, Home_Role_Kind(e.nFlag));
    el.AddLargeInt(_Tag_Land, e.nLand);
    rsp.AddTLV(_Tag_Data, el.GetBuf(), el.GetLen());
}

// Appends a code to the u64 array of a tag (replacing the element).
void List_Append_Code(CDriveTLV& t, uint16_t tag, uint64_t code) {
    uint32_t len = 0;
    const unsigned char* v = t.SeekData(tag, &len);
    std::vector<uint64_t> codes = List_Codes(v, len);
    codes.push_back(code);
    t.DeleteTag(tag);
    t.AddTLV(tag, codes.data(), static_cast<uint32_t>(codes.size() * 8));
}

}  // namespace

bool CHomeMain::Get_ResidentList_Local() {
    mRsp.Reset();
    uint8_t filter = mAsk.SeekChar(kHome_Tag_Filter);
    bool stored = User() && User()->Get_Gata_ResidentList([&](const uint8_t* data, uint32_t len) {
        for (const Home_Resident_Entry& e : List_Entries(data, len)) {
            if (!e.nLand) continue;
            if (filter == 1 && !(e.nFlag & kHome_Manager)) continue;
            if (filter == 2 && !(e.nFlag & kHome_Member)) continue;
            List_Answer_Land(mRsp, e);
        }
    });
    if (!stored) {
        mRsp.m_nStatus = kStatusNoData;
        return false;
    }
    return true;
}

void CHomeMain::Get_ResidentList_Server() {
    CEngCate* cate = m_pLooper->Get_Cate(0x0300);
    auto* player = dynamic_cast<CEngPlayerAsk*>(cate);
    if (!player) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    CEngAskData copy = mAsk;
    cate->mAsk = mAsk;
    cate->mAsk.DeleteTag(kHome_Tag_Land);
    cate->mAsk.DeleteTag(_Tag_Mode);
    cate->mAsk.AddLargeInt(kHome_Tag_Land, g_nMainAccountCode.load());
    cate->mAsk.AddInt(_Tag_Mode, kList_Player_Lands);
    mRsp.m_bPost = 0;
    player->Ins_Player_Get_InfoA([this, copy](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status != 0) return mRsp;
        mRsp.AddChar(_Tag_From_Server, 1);
        uint32_t len = 0;
        const unsigned char* v = ret ? ret->SeekData(_Tag_Land, &len) : nullptr;
        if (!v) return mRsp;
        std::vector<uint64_t> lands = List_Codes(v, len);
        CEngAskData next = copy;
        uint8_t filter = next.SeekChar(kHome_Tag_Filter);
        next.DeleteTag(kHome_Tag_Filter);
        next.AddChar(kHome_Tag_Filter, filter);
        next.DeleteTag(_Tag_Eg_Key);
        if (!lands.empty())
            next.AddTLV(_Tag_Eg_Key, lands.data(), static_cast<uint32_t>(lands.size() * 8));
        return DoLoadLand_Work(next);
    });
}

CEngRspData CHomeMain::DoLoadLand_Work(CEngAskData copy) {
    mRsp.m_bPost = 0;
    uint32_t i = copy.SeekInt(_Tag_Eg_Value);
    copy.DeleteTag(_Tag_Eg_Value);
    std::vector<uint64_t> lands = List_Codes(copy, _Tag_Eg_Key);
    // The resident chain counts from 0 again: this one's counter is gone from the copy.
    if (i >= lands.size()) return DoLoadLand_Player(copy);
    Restore(copy);
    for (uint16_t tag : Home_Tags{_Tag_Get_Type, _Tag_Mode, kHome_Tag_Person, kHome_Tag_Land})
        mAsk.DeleteTag(tag);
    mAsk.AddInt(_Tag_Get_Type, 2);
    mAsk.AddInt(_Tag_Mode, kList_Worker_Info);
    mAsk.AddLargeInt(kHome_Tag_Person, g_nMainAccountCode.load());
    mAsk.AddLargeInt(kHome_Tag_Land, lands[i]);
    uint64_t land = lands[i];
    Ins_Resident_Ins_Info([this, copy, i, land](uint32_t status, CEngRetPacket* ret, void*) {
        CEngAskData next = copy;
        next.AddInt(_Tag_Eg_Value, i + 1);
        if (status == kList_No_Worker) return DoLoadLand_Work(next);
        if (status != 0) return mRsp;
        uint32_t n = 0;
        if (ret && ret->SeekData(kHome_Tag_OneWorker, &n) && n)
            List_Append_Code(next, kHome_Tag_WorkerLands, land);
        return DoLoadLand_Work(next);
    });
    return Pending();
}

CEngRspData CHomeMain::DoLoadLand_Player(CEngAskData copy) {
    mRsp.m_bPost = 0;
    uint32_t i = copy.SeekInt(_Tag_Eg_Value);
    copy.DeleteTag(_Tag_Eg_Value);
    std::vector<uint64_t> lands = List_Codes(copy, _Tag_Eg_Key);
    if (i < lands.size()) {
        Restore(copy);
        for (uint16_t tag : Home_Tags{_Tag_Get_Type, _Tag_Mode, kHome_Tag_Person, kHome_Tag_Land})
            mAsk.DeleteTag(tag);
        mAsk.AddInt(_Tag_Get_Type, 2);
        mAsk.AddInt(_Tag_Mode, kList_Resident_Info);
        mAsk.AddLargeInt(kHome_Tag_Person, g_nMainAccountCode.load());
        mAsk.AddLargeInt(kHome_Tag_Land, lands[i]);
        uint64_t land = lands[i];
        Ins_Resident_Ins_Info([this, copy, i, land](uint32_t status, CEngRetPacket* ret, void*) {
            CEngAskData next = copy;
            next.AddInt(_Tag_Eg_Value, i + 1);
            if (status == kList_No_Resident) return DoLoadLand_Player(next);
            if (status != 0) return mRsp;
            uint32_t n = 0;
            if (ret && ret->SeekData(kHome_Tag_Resident, &n) && n)
                List_Append_Code(next, kHome_Tag_ResidentLands, land);
            return DoLoadLand_Player(next);
        });
        return Pending();
    }
    CEngCate* cate = m_pLooper->Get_Cate(0x0300);
    auto* player = dynamic_cast<CEngPlayerAsk*>(cate);
    if (!player) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return mRsp;
    }
    cate->mAsk = copy;
    cate->mAsk.DeleteTag(_Tag_Type);
    cate->mAsk.AddChar(_Tag_Type, kList_Operator_Roles);
    player->Ins_Operator_Ins_OperatorRole([this, copy](uint32_t status, CEngRetPacket* ret, void*) {
        return ResidentList_Roles(status, ret, copy);
    });
    return Pending();
}

CEngRspData CHomeMain::ResidentList_Roles(uint32_t status, CEngRetPacket* ret,
                                          const CEngAskData& kept) {
    mRsp.Reset();
    mRsp.m_nStatus = status;
    if (status != 0) return mRsp;
    mRsp.AddChar(_Tag_From_Server, 1);
    CEngAskData copy = kept;
    uint8_t filter = copy.SeekChar(kHome_Tag_Filter);
    Home_Lands changes;
    uint32_t now = Drive_Now_Sec();
    for (int ok = ret ? ret->SeekTLV(_Tag_Data) : 0; ok; ok = ret->NextTLV()) {
        uint8_t rec[32] = {};
        std::memcpy(rec, ret->GetValue(), std::min<uint32_t>(ret->GetTagLen(), sizeof rec));
        uint32_t kind, expiry;
        uint64_t code;
        std::memcpy(&kind, rec + 8, 4);
        std::memcpy(&expiry, rec + 20, 4);
        std::memcpy(&code, rec + 24, 8);
        if (!code) continue;
        uint32_t bits = kHome_Flag_Operator;
        if ((kind & 0xFFFF0000u) == 0x10000u) {
            bits = kHome_Flag_Limited;
            if (expiry && expiry < now) continue;
        }
        auto it = changes.find(code);
        if (it != changes.end())
            it->second.nFlag = (it->second.nFlag & kHome_Roles) | bits;
        else
            changes[code] = Home_Resident_Entry{code, bits, 0};
    }
    for (uint64_t land : List_Codes(copy, kHome_Tag_WorkerLands))
        changes[land] = Home_Resident_Entry{land, kHome_Flag_Worker_Found, 0};
    for (uint64_t land : List_Codes(copy, kHome_Tag_ResidentLands)) {
        auto it = changes.find(land);
        if (it != changes.end())
            it->second.nFlag = (it->second.nFlag & 0x3F8u) | 7u;
        else
            changes[land] = Home_Resident_Entry{land, kHome_Flag_Resident, 0};
    }
    for (auto& [land, e] : changes) {
        bool take = filter == 0 || (filter == 2 && (e.nFlag & kHome_Member)) ||
                    (filter == 1 && (e.nFlag & 0x3F8u));
        if (take) List_Answer_Land(mRsp, e);
    }
    Save_ResidentList_Local(changes, 0, 0);
    return mRsp;
}

void CHomeMain::Save_ResidentList_Local(const Home_Lands& changes, int merge, int remove) {
    if (changes.empty() || !User()) return;
    Home_Lands out = changes;
    if (merge) {
        bool empty = false;
        std::vector<Home_Resident_Entry> stored;
        bool have = User()->Get_Gata_ResidentList([&](const uint8_t* data, uint32_t len) {
            empty = len == 0;
            stored = List_Entries(data, len);
        });
        if (have && empty) return;
        if (have) {
            // Removing roles names lands that are stored; it adds none.
            if (remove) {
                for (auto it = out.begin(); it != out.end();) {
                    bool known = false;
                    for (auto& e : stored) known = known || e.nLand == it->first;
                    it = known ? std::next(it) : out.erase(it);
                }
            }
            for (const Home_Resident_Entry& e : stored) {
                if (!e.nLand) continue;
                auto it = out.find(e.nLand);
                if (it == out.end()) {
                    // Lands the changes do not name stay as they are.
                    out[e.nLand] = e;
                    continue;
                }
                uint32_t given = it->second.nFlag;
                uint32_t flags = (e.nFlag | given) & (kHome_Member | kHome_Manager);
                if (!remove) {
                    flags |= (e.nFlag | given) & kHome_Roles;
                } else {
                    uint32_t roles = e.nFlag & kHome_Roles & ~(given & kHome_Roles);
                    flags = roles;
                    if (roles != kHome_Role_Resident) flags |= kHome_Manager;
                    if (roles & (kHome_Role_Resident | kHome_Role_Worker)) flags |= kHome_Member;
                }
                it->second.nFlag = flags | (e.nFlag & ~(kHome_Roles | 3u));
            }
        }
    }
    std::vector<Home_Resident_Entry> block;
    for (auto& [land, e] : out) block.push_back(Home_Resident_Entry{land, e.nFlag, 0});
    User()->Set_Gata_ResidentList(
        block.data(), static_cast<uint32_t>(block.size() * sizeof(Home_Resident_Entry)));
}

void CHomeMain::GetManageLands(Home_Lands& out, bool managedOnly) {
    if (!User()) return;
    User()->Get_Gata_ResidentList([&](const uint8_t* data, uint32_t len) {
        for (const Home_Resident_Entry& e : List_Entries(data, len)) {
            if (!e.nLand || (managedOnly && !(e.nFlag & kHome_Manager))) continue;
            out.emplace(e.nLand, e);
        }
    });
}

void CHomeMain::Delete_LivingCode(uint64_t land, bool keepIfMember) {
    if (!User() || !land) return;
    std::vector<Home_Resident_Entry> entries;
    if (!User()->Get_Gata_ResidentList(
            [&](const uint8_t* data, uint32_t len) { entries = List_Entries(data, len); }))
        return;
    for (Home_Resident_Entry& e : entries) {
        if (e.nLand != land) continue;
        if (keepIfMember && (e.nFlag & kHome_Member))
            e.nFlag &= ~kHome_Manager;
        else
            e.nLand = 0;
        User()->Set_Gata_ResidentList(
            entries.data(), static_cast<uint32_t>(entries.size() * sizeof(Home_Resident_Entry)));
        return;
    }
}
