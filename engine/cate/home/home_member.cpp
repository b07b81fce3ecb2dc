// A land's workers, merchants and residents, its profile and its organisation branches:
// read from the user's store or downloaded and stored.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/cate/home/home_main.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kMember_Head = 32;
constexpr uint32_t kProfile_Head = 40;

// The member tables, by bit of tag 739.
enum Member_Table { kTable_Worker, kTable_Entity, kTable_Player };

struct Member_Kind {
    uint32_t bit;
    Member_Table table;
    bool list;  // all of the land (bits 0, 2, 5) or one person
    uint16_t tag;
    int32_t mark;
};

const Member_Kind kMember_Kinds[] = {
    {1u << 0, kTable_Worker, true, kHome_Tag_Worker, kHome_Mark_Worker},
    {1u << 1, kTable_Worker, false, kHome_Tag_OneWorker, 0},
    {1u << 2, kTable_Entity, true, kHome_Tag_Merchants, kHome_Mark_Merchant},
    {1u << 3, kTable_Entity, false, kHome_Tag_OneMerchant, 0},
    {1u << 4, kTable_Player, false, kHome_Tag_Resident, 0},
    {1u << 5, kTable_Player, true, kHome_Tag_Residents, kHome_Mark_Resident},
};

Gable_Home_Person* Member_Store(GTDUser* u, Member_Table t) {
    if (!u) return nullptr;
    return t == kTable_Worker   ? static_cast<Gable_Home_Person*>(u->m_pHomeWorker)
           : t == kTable_Entity ? static_cast<Gable_Home_Person*>(u->m_pHomeEntity)
                                : static_cast<Gable_Home_Person*>(u->m_pHomePlayer);
}

// A member's answer element: its extension, then its head under 651. The store keeps head
// bytes 0-23; the extension's length goes back at 28.
void Member_Answer(CDriveTLV& rsp, uint16_t tag, const Cecord_Resident_Person* r,
                   const uint8_t* ext, int len) {
    uint8_t head[kMember_Head] = {};
    std::memcpy(head, &r->nPerson, 24);
    uint32_t n = len > 0 ? static_cast<uint32_t>(len) : 0;
    std::memcpy(head + 28, &n, 4);
    CDriveTLV el;
    if (n) el.SetData(ext, n);
    el.AddTLV(_Tag_Data, head, kMember_Head);
    rsp.AddTLV(tag, el.GetBuf(), el.GetLen());
}

// The extension that follows a 32-byte head, bounded by the element's real length.
uint32_t Member_Ext_Len(const uint8_t* v, uint32_t len) {
    if (len < kMember_Head) return 0;
    uint32_t n;
    std::memcpy(&n, v + 28, 4);
    return std::min(n, len - kMember_Head);
}

void Branch_Answer(CDriveTLV& rsp, const uint8_t head[kMember_Head], const char* name) {
    CDriveTLV el;
    el.AddTLV(_Tag_Data, head, kMember_Head);
    el.AddString(_Tag_NickName, name);
    rsp.AddTLV(kHome_Tag_Worker, el.GetBuf(), el.GetLen());
}

// The name of a branch's extension, bounded.
std::string Branch_Name(const uint8_t* ext, uint32_t len) {
    CDriveTLV t(ext, static_cast<int>(len));
    return t.SeekString(_Tag_NickName);
}

void Branch_Stored_Answer(CDriveTLV& rsp, const Cecord_Resident_Branch* r, const uint8_t* ext,
                          int len) {
    uint8_t head[kMember_Head] = {};
    std::memcpy(head, &r->nBranch, 8);
    std::memcpy(head + 12, &r->nKind, 4);
    std::memcpy(head + 16, &r->n40, 8);
    Branch_Answer(rsp, head, Branch_Name(ext, len > 0 ? static_cast<uint32_t>(len) : 0).c_str());
}

}  // namespace

void CHomeMain::Answer_Members(uint64_t land, uint32_t kinds, uint64_t person, uint32_t selector,
                               bool& allFound) {
    allFound = true;
    for (const Member_Kind& k : kMember_Kinds) {
        if (!(kinds & k.bit)) continue;
        Gable_Home_Person* t = Member_Store(User(), k.table);
        auto add = [&](const Cecord_Resident_Person* r, const uint8_t* ext, int len) {
            Member_Answer(mRsp, k.tag, r, ext, len);
        };
        int found = 0;
        if (t && k.list)
            found = t->Select(land, k.table == kTable_Player ? selector : 0, add);
        else if (t)
            found = t->Find(land, person, 0, add);
        if (!found) allFound = false;
    }
}

bool CHomeMain::Get_Resident_Info_Local() {
    mRsp.Reset();
    bool all = true;
    Answer_Members(mAsk.SeekLargeInt(kHome_Tag_Land), mAsk.SeekInt(_Tag_Mode),
                   mAsk.SeekLargeInt(kHome_Tag_Person), mAsk.SeekInt(kHome_Tag_Selector), all);
    if (!all) mRsp.m_nStatus = kStatusNoData;
    return all;
}

void CHomeMain::Save_Member(int table, uint64_t land, const uint8_t* v, uint32_t len) {
    Gable_Home_Person* t = Member_Store(User(), static_cast<Member_Table>(table));
    if (!t || !v || len < kMember_Head) return;
    Cecord_Resident_Person r{};
    r.nLand = land;
    std::memcpy(&r.nPerson, v, 24);
    uint32_t n = Member_Ext_Len(v, len);
    CDriveTLV ext(v + kMember_Head, static_cast<int>(n));
    if (table != kTable_Worker && *ext.SeekString(_Tag_NickName))
        ext.AddString(kHome_Tag_Spell, "");  // names are not spelled on this device
    static const uint8_t kNone = 0;
    t->Insert(&r, ext.GetLen() ? ext.GetBuf() : &kNone, ext.GetLen());
}

void CHomeMain::Get_Resident_Info_Server() {
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint32_t kinds = mAsk.SeekInt(_Tag_Mode);
    uint32_t selector = mAsk.SeekInt(kHome_Tag_Selector);
    for (const Member_Kind& k : kMember_Kinds) {
        if (k.list && kinds == k.bit) {
            mAsk.DeleteTag(_Tag_Time);
            mAsk.AddInt(_Tag_Time, Mark(k.mark, land));
        }
    }
    Ins_Resident_Ins_Info(
        [this, land, kinds, selector](uint32_t status, CEngRetPacket* ret, void*) {
            mRsp.Reset();
            mRsp.m_nStatus = status;
            if (status != 0) return mRsp;
            mRsp.AddChar(_Tag_From_Server, 1);
            for (const Member_Kind& k : kMember_Kinds) {
                if (!(kinds & k.bit)) continue;
                if (k.list) {
                    Set_Mark(k.mark, land, ret ? ret->SeekInt(_Tag_Time) : 0);
                    for (int ok = ret ? ret->SeekTLV(k.tag) : 0; ok; ok = ret->NextTLV())
                        Save_Member(k.table, land, ret->GetValue(), ret->GetTagLen());
                    bool all = true;
                    Answer_Members(land, k.bit, 0, selector, all);
                    continue;
                }
                uint32_t n = 0;
                const unsigned char* v = ret ? ret->SeekData(k.tag, &n) : nullptr;
                if (!v || n < kMember_Head) continue;
                Save_Member(k.table, land, v, n);
                uint64_t person;
                std::memcpy(&person, v, 8);
                bool all = true;
                Answer_Members(land, k.bit, person, 0, all);
            }
            return mRsp;
        });
}

bool CHomeMain::GetInfo_Local() {
    mRsp.Reset();
    Cecord_Resident_Info key{};
    key.nLand = mAsk.SeekLargeInt(kHome_Tag_Land);
    bool found =
        User() && User()->Get_Home_Info(
                      &key, 0, [&](const Cecord_Resident_Info* r, const uint8_t* ext, int len) {
                          uint8_t head[kProfile_Head] = {};
                          std::memcpy(head, r->a8, sizeof r->a8);
                          mRsp.AddLargeInt(kHome_Tag_Sponsor, r->n48);
                          mRsp.AddTLV(_Tag_Data, head, kProfile_Head);
                          if (len > 0)
                              mRsp.AddTLV(kHome_Tag_Extension, ext, static_cast<uint32_t>(len));
                      });
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found;
}

void CHomeMain::GetInfo_Server() {
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    Ins_Resident_Ins_GetInfo([this, land](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        if (ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        mRsp.AddChar(_Tag_From_Server, 1);
        uint32_t n = 0;
        const unsigned char* ext = ret->SeekData(kHome_Tag_Extension, &n);
        if (!ext || !n || !User()) return mRsp;
        Cecord_Resident_Info rec{};
        rec.nLand = land;
        uint32_t headLen = 0;
        const unsigned char* head = ret->SeekData(_Tag_Data, &headLen);
        // The store keeps the first 32 bytes of the 40-byte head.
        if (head) std::memcpy(rec.a8, head, std::min<uint32_t>(headLen, sizeof rec.a8));
        rec.n48 = ret->SeekLargeInt(kHome_Tag_Sponsor);
        ext = ret->SeekData(kHome_Tag_Extension, &n);
        User()->Insert_Home_Info(&rec, ext, n);
        return mRsp;
    });
}

bool CHomeMain::GetBranch_Local() {
    mRsp.Reset();
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    auto add = [&](const Cecord_Resident_Branch* r, const uint8_t* ext, int len) {
        Branch_Stored_Answer(mRsp, r, ext, len);
    };
    int found = 0;
    if (User() && kind == 2)
        found = User()->Select_Home_Branch(
            land, static_cast<uint32_t>(mAsk.SeekLargeInt(_Tag_Parent)), add);
    else if (User() && kind == 1)
        found = User()->Get_Home_Branch(land, mAsk.SeekLargeInt(kHome_Tag_Selector), 0, add);
    if (!found) mRsp.m_nStatus = kStatusNoData;
    return found != 0;
}

void CHomeMain::Save_Branch_Local(const uint8_t* v, uint32_t len, uint64_t land, bool answer) {
    if (!v || len < kMember_Head) return;
    uint32_t n = Member_Ext_Len(v, len);
    std::string name = Branch_Name(v + kMember_Head, n);
    if (answer) Branch_Answer(mRsp, v, name.c_str());
    if (!User()) return;
    Cecord_Resident_Branch r{};
    r.nLand = land;
    std::memcpy(&r.nBranch, v, 8);
    std::memcpy(&r.nKind, v + 12, 4);
    std::memcpy(&r.n40, v + 16, 8);
    static const uint8_t kNone = 0;
    User()->Insert_Home_Branch(&r, n ? v + kMember_Head : &kNone, n);
}

void CHomeMain::GetBranch_Server() {
    uint64_t land = mAsk.SeekLargeInt(kHome_Tag_Land);
    uint64_t parent = mAsk.SeekLargeInt(_Tag_Parent);
    Ins_Resident_Ins_GetBranch([this, land, parent](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        mRsp.AddChar(_Tag_From_Server, 1);
        uint32_t n = 0;
        const unsigned char* one = ret->SeekData(kHome_Tag_OneWorker, &n);
        if (one && n) Save_Branch_Local(one, n, land, true);
        for (int ok = ret->SeekTLV(kHome_Tag_Worker); ok; ok = ret->NextTLV())
            if (ret->GetTagLen())
                Save_Branch_Local(ret->GetValue(), ret->GetTagLen(), land, parent != 0);
        if (parent == 0 && User())
            User()->Select_Home_Branch(
                land, 0, [&](const Cecord_Resident_Branch* r, const uint8_t* ext, int len) {
                    Branch_Stored_Answer(mRsp, r, ext, len);
                });
        return mRsp;
    });
}
