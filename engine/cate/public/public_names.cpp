// Surnames and briefs: names that travel as numbers, and the short profiles of elements.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cate/public/public_main.h"
#include "engine/cate/public/public_spell.h"
#include "engine/gable/gable_table.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"

namespace {

constexpr uint64_t kSetSurnames = 5;
constexpr uint32_t kEntityBrief = 2;
constexpr uint32_t kPlayerBrief = 3;
// Where a brief's name lies in its record, and how long its field is.
constexpr size_t kNameAt = 44;
constexpr size_t kNameField = 52;
constexpr size_t kSpellAt = 96;
constexpr size_t kPlayerSpellAt = 176;

uint32_t Names_Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A surname entry: its index, then the name with its NUL.
void Add_Surname(CDriveTLV& to, const Cecord_Surname_Item& s) {
    size_t n = Gable_Str_Len(s.aName, sizeof s.aName);
    std::vector<unsigned char> e(4 + n + 1, 0);
    uint32_t index = static_cast<uint32_t>(s.nIndex);
    std::memcpy(e.data(), &index, 4);
    std::memcpy(e.data() + 4, s.aName, n);
    to.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
}

// A brief element of the server: the code, then the bytes that become the record from
// offset 32. A short element leaves the rest zero; the name always ends inside its field.
template <class R>
R Brief_From_Element(const unsigned char* v, uint32_t len, uint64_t code) {
    R r{};
    r.nCode = code;
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    size_t room = sizeof r - 32 - sizeof r.nTail;
    std::memcpy(bytes + 32, v + 8, std::min<size_t>(len - 8, room));
    bytes[kNameAt + kNameField - 1] = 0;
    return r;
}

// The spelling field from the name, when the name has one and the field is empty.
template <class R>
void Fill_Spell(R& r, size_t at) {
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    const char* name = reinterpret_cast<const char*>(bytes + kNameAt);
    if (!*name || bytes[at]) return;
    std::string spell = Get_Name_Spell(name);
    if (!spell.empty()) std::memcpy(bytes + at, spell.data(), std::min<size_t>(spell.size(), 8));
}

template <class R>
std::string Brief_Name(const R& r) {
    const auto* bytes = reinterpret_cast<const char*>(&r) + kNameAt;
    return std::string(bytes, strnlen(bytes, kNameField));
}

}  // namespace

uint32_t Public_Read_Surnames(CDriveTLV& answer, GTDPublic* pub) {
    uint32_t n = 0;
    for (int ok = answer.SeekTLV(_Tag_Data); ok; ok = answer.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = answer.GetData(&len);
        if (!v || len < 5) continue;
        Cecord_Surname_Item s{};
        s.nIndex = static_cast<int32_t>(Names_Le32(v));
        // The name ends at its NUL or the element's end, and is cut to the field.
        const char* name = reinterpret_cast<const char*>(v + 4);
        size_t nameLen = std::min<size_t>(strnlen(name, len - 4), sizeof s.aName - 1);
        std::memcpy(s.aName, name, nameLen);
        if (pub) pub->Insert_Surname(&s);
        ++n;
    }
    return n;
}

uint32_t Public_Read_Briefs(CDriveTLV& answer, GTDPublic* pub, CDriveTLV& out, uint32_t now) {
    uint32_t count = 0;
    // One commit for the whole answer rather than one per brief.
    GTDBase::Batch batch(pub);
    for (int ok = answer.SeekTLV(_Tag_Data); ok; ok = answer.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = answer.GetData(&len);
        if (!v || len < 8) continue;
        uint64_t code = 0;
        std::memcpy(&code, v, 8);
        // Each element is typed by its own code: a list may mix players and merchants.
        uint32_t type = CTDCode(code).GetType();
        if (type == kEntityBrief) {
            auto r = Brief_From_Element<Cecord_Data_eBrief>(v, len, code);
            r.nAccess = now;
            Fill_Spell(r, kSpellAt);
            out.AddTLV(_Tag_Entity, &r, kSpellAt + 8);
            if (pub) pub->Insert_eBrief(&r);
        } else if (type == kPlayerBrief) {
            auto r = Brief_From_Element<Cecord_Data_pBrief>(v, len, code);
            Fill_Spell(r, kPlayerSpellAt);
            out.AddTLV(_Tag_Product, &r, kPlayerSpellAt + 8);
            if (pub) pub->Insert_pBrief(&r);
        } else {
            auto r = Brief_From_Element<Cecord_Data_Brief>(v, len, code);
            r.nAccess = now;
            Fill_Spell(r, kSpellAt);
            if (pub) pub->Insert_Brief(&r);
            out.AddTLV(_Tag_Data, &r, kSpellAt + 8);
        }
        ++count;
    }
    return count;
}

// ---- surnames ----

void CPublicMain::Cmd_Public_Down_Surname_Name(const CEngRspHandler& callback) {
    GTDPublic* pub = GTD_Public();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    CEngAskData missing = mAsk;
    if (kind == 1) {
        mRsp.Reset();
        missing.DeleteTag(_Tag_Start);
        for (int ok = mAsk.SeekTLV(_Tag_Start); ok; ok = mAsk.NextTLV()) {
            Cecord_Surname_Item s{};
            s.nIndex = static_cast<int32_t>(mAsk.GetInt());
            if (pub && s.nIndex > 0 && pub->Get_Surname(&s))
                Add_Surname(mRsp, s);
            else
                missing.AddInt(_Tag_Start, static_cast<uint32_t>(s.nIndex));
        }
    }
    if (kind != 0 && !missing.SeekTLV(_Tag_Start)) return;
    if (kind == 1) mAsk = missing;
    uint32_t sent = Ins_Public_Down_Surname_Name(
        [this, kind, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
            if (GTDPublic* store = GTD_Public(); status == 0 && store) {
                if (kind == 0) {
                    uint64_t one = 1;
                    store->Set_Setting(kSetSurnames, 0, &one, 8);
                }
                Public_Read_Surnames(mRsp, store);
            }
            return callback ? callback(status, ret, ctx) : mRsp;
        });
    // The names found here go out at once; the server's answer follows as the last one.
    if (kind == 1 && sent) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CPublicMain::Cmd_Public_Down_Surname_Index() {
    GTDPublic* pub = GTD_Public();
    mRsp.Reset();
    CEngAskData missing = mAsk;
    missing.DeleteTag(_Tag_NickName);
    std::vector<std::string> names;
    for (int ok = mAsk.SeekTLV(_Tag_NickName); ok; ok = mAsk.NextTLV())
        names.emplace_back(mAsk.GetString());
    for (const std::string& name : names) {
        Cecord_Surname_Item s{};
        Gable_Copy_Str(s.aName, sizeof s.aName, name.c_str());
        if (pub && !name.empty() && pub->Get_Surname(&s))
            Add_Surname(mRsp, s);
        else
            missing.AddString(_Tag_NickName, name.c_str());
    }
    if (!missing.SeekTLV(_Tag_NickName)) return;
    mAsk = missing;
    uint32_t sent = Ins_Public_Down_Surname_Index([this](uint32_t status, CEngRetPacket*, void*) {
        if (GTDPublic* store = GTD_Public(); status == 0 && store)
            Public_Read_Surnames(mRsp, store);
        return mRsp;
    });
    if (sent) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CPublicMain::Cmd_Public_Down_Surname_Addname() {
    std::string first = mAsk.SeekString(_Tag_NickName);
    Ins_Public_Down_Surname_Addname([this, first](uint32_t status, CEngRetPacket*, void*) {
        if (status != 0) return mRsp;
        uint32_t index = mRsp.SeekInt(_Tag_Start);
        if (index != 0)
            if (GTDPublic* pub = GTD_Public()) {
                Cecord_Surname_Item s{};
                s.nIndex = static_cast<int32_t>(index);
                Gable_Copy_Str(s.aName, sizeof s.aName, first.c_str());
                pub->Insert_Surname(&s);
            }
        return mRsp;
    });
}

// ---- briefs ----

uint32_t CPublicMain::Get_Brief_Local(CDriveTLV& answer, CDriveTLV* missing) {
    GTDPublic* pub = GTD_Public();
    uint32_t found = 0, absent = 0;
    std::vector<uint64_t> codes;
    for (int ok = mAsk.SeekTLV(_Tag_Code); ok; ok = mAsk.NextTLV())
        codes.push_back(mAsk.GetLargeInt());
    for (uint64_t code : codes) {
        if (code == 0) continue;
        uint32_t type = CTDCode(code).GetType();
        bool have = false;
        if (type == kEntityBrief) {
            Cecord_Data_eBrief r{};
            have = pub && pub->Find_eBrief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Entity, &r, kSpellAt + 8);
        } else if (type == kPlayerBrief) {
            Cecord_Data_pBrief r{};
            have = pub && pub->Find_pBrief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Product, &r, kPlayerSpellAt + 8);
        } else {
            Cecord_Data_Brief r{};
            have = pub && pub->Find_Brief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Data, &r, kSpellAt + 8);
        }
        if (have) {
            ++found;
        } else if (missing) {
            missing->AddLargeInt(_Tag_Code, code);
            ++absent;
        }
    }
    answer.AddInt(_Tag_Count, found);
    if (missing) missing->AddInt(_Tag_Pull, absent);
    return found;
}

void CPublicMain::Cmd_Public_Brief_Name(const CEngRspHandler& callback) {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    switch (mode) {
        case 1:
            Get_Brief_Local(mRsp, nullptr);
            if (callback) callback(mRsp.m_nStatus, nullptr, nullptr);
            return;
        case 2:
            Brief_Download_From_Server(callback);
            return;
        case 4: {
            CDriveTLV missing;
            Get_Brief_Local(mRsp, &missing);
            if (missing.SeekInt(_Tag_Pull) == 0) {
                if (callback) callback(mRsp.m_nStatus, nullptr, nullptr);
                return;
            }
            uint32_t cmd = mAsk.m_nCmd, serial = mAsk.m_nSerial;
            mAsk.Reset();
            mAsk.SetData(missing.GetBuf(), missing.GetLen());
            mAsk.AddInt(_Tag_Get_Type, 4);
            mAsk.m_nCmd = cmd;
            mAsk.m_nSerial = serial;
            // Nothing is posted now unless the request failed at once: then its 0x10066 is
            // the answer.
            Brief_Download_From_Server(callback);
            return;
        }
        default:
            Get_Brief_Local(mRsp, nullptr);
            if (Brief_Download_From_Server(callback)) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            return;
    }
}

uint32_t CPublicMain::Brief_Download_From_Server(const CEngRspHandler& callback) {
    return Ins_Public_Brief_Download(
        [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
            uint32_t count = 0;
            if (status == 0 && ret)
                count = Public_Read_Briefs(*ret, GTD_Public(), mRsp, Drive_Now_Sec());
            mRsp.AddInt(_Tag_Count, count);
            mRsp.AddChar(_Tag_From_Server, 1);
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

int CPublicMain::Get_Brief_Name_FromCell(CDriveTLV* out, unsigned mask) {
    GTDPublic* pub = GTD_Public();
    if (!pub || !out) return 0;
    if (mask & 1)
        pub->Select_Brief(0, [&](const Cecord_Data_Brief* b) {
            if (!b->nCode || Brief_Name(*b).empty()) return 1;
            Cecord_Data_Brief r = *b;
            Fill_Spell(r, kSpellAt);
            out->AddTLV(_Tag_Data, &r, kSpellAt + 8);
            return 1;
        });
    if (mask & 2)
        pub->Select_eBrief(kEntityBrief, [&](const Cecord_Data_eBrief* b) {
            if (!b->nCode || Brief_Name(*b).empty()) return 1;
            Cecord_Data_eBrief r = *b;
            Fill_Spell(r, kSpellAt);
            out->AddTLV(_Tag_Entity, &r, kSpellAt + 8);
            return 1;
        });
    if (mask & 4)
        pub->Select_pBrief(kPlayerBrief, [&](const Cecord_Data_pBrief* b) {
            if (!b->nCode || Brief_Name(*b).empty()) return 1;
            Cecord_Data_pBrief r = *b;
            Fill_Spell(r, kPlayerSpellAt);
            out->AddTLV(_Tag_Product, &r, kPlayerSpellAt + 8);
            return 1;
        });
    return 0;
}

void CPublicMain::Cmd_Public_Brief_List() {
    mRsp.Reset();
    uint32_t type = mAsk.SeekInt(_Tag_Type);
    if (type == 5) return;
    if (type > 5) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    GTDPublic* pub = GTD_Public();
    GTDUser* user = Looper()->m_pUser;
    uint64_t own = Looper()->Code();
    uint32_t met =
        pub ? pub->Select_Brief(
                  type,
                  [&](const Cecord_Data_Brief* b) {
                      if (type == 0 &&
                          (b->nCode == own || (user && user->Get_Friend_TLV(b->nCode, nullptr))))
                          return 1;
                      const auto* bytes = reinterpret_cast<const unsigned char*>(b);
                      CDriveTLV e;
                      e.AddLargeInt(_Tag_Code, b->nCode);
                      e.AddTLV(kPublic_Tag_Footprint, bytes + 32, 8);
                      e.AddChar(_Tag_Level, bytes[40]);
                      e.AddChar(kPublic_Tag_Footprint_Kind, bytes[42] & 3);
                      e.AddChar(_Tag_P2, (bytes[42] >> 2) & 1);
                      std::string name = Brief_Name(*b);
                      e.AddString(_Tag_NickName, name.c_str());
                      if (!name.empty())
                          e.AddString(kPublic_Tag_Spell, Get_Name_Spell(name.c_str()).c_str());
                      mRsp.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
                      return 1;
                  })
            : 0;
    mRsp.AddInt(_Tag_Count, met);
}

void CPublicMain::Cmd_Public_Brief_Delete() {
    mRsp.Reset();
    uint32_t type = mAsk.SeekInt(_Tag_Type);
    uint32_t deleted = 0;
    std::vector<uint64_t> codes;
    for (int ok = mAsk.SeekTLV(_Tag_Code); ok; ok = mAsk.NextTLV())
        codes.push_back(mAsk.GetLargeInt());
    if (GTDPublic* pub = GTD_Public())
        for (uint64_t code : codes)
            if (code) deleted += pub->Delete_Brief(code, type);
    mRsp.AddInt(_Tag_Count, deleted);
}

void CPublicMain::Cmd_Public_Brief_SearchEntity() {
    // The merchants found, or the status alone when the search failed.
    Ins_Brief_Ins_SearchEntity([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}
