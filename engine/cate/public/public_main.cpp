#include "engine/cate/public/public_main.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/gable/gable_public.h"
#include "engine/gable/gable_table.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_clock.h"

namespace {

constexpr uint64_t kSetSurnames = 5;
constexpr uint64_t kSetCommonFishs = 11;

constexpr uint32_t kTypeEntity = 2;
constexpr uint32_t kTypePlayer = 3;
constexpr uint32_t kFishServer = 258;
constexpr uint64_t kFishCodeBase = 16384;
// The name of a brief ends its field here.
constexpr size_t kBriefNameEnd = 96;

uint32_t Le32(const unsigned char* p) {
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

void Store_Surnames(GTDPublic* pub, CDriveTLV& answer) {
    for (int ok = answer.SeekTLV(_Tag_Data); ok; ok = answer.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = answer.GetData(&len);
        if (!v || len < 5) continue;
        Cecord_Surname_Item s{};
        s.nIndex = static_cast<int32_t>(Le32(v));
        std::string name(reinterpret_cast<const char*>(v + 4),
                         Gable_Str_Len(reinterpret_cast<const char*>(v + 4), len - 4));
        Gable_Copy_Str(s.aName, sizeof s.aName, name.c_str());
        pub->Insert_Surname(&s);
    }
}

// A brief element of the server: the code, then the bytes that become the record from
// offset 32. Shorter elements leave the rest zero; the name always ends inside its field.
template <class R>
R Brief_From_Element(const unsigned char* v, uint32_t len, uint64_t code) {
    R r{};
    r.nCode = code;
    size_t data = std::min<size_t>(len - 8, sizeof r.aData);
    std::memcpy(r.aData, v + 8, data);
    reinterpret_cast<unsigned char*>(&r)[kBriefNameEnd - 1] = 0;
    return r;
}

// What ends a common-fish download: the brief lookup of the fish codes (a picture download
// per fish joins when there is a photo module). Counted before the first follow-up starts,
// so one that reports at once cannot end the wait early.
struct Fish_Wait {
    uint32_t expected = 0;
    uint32_t done = 0;
    bool finished = false;
    CEngRspData last;
};

}  // namespace

void CPublicMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Public_Setting:
            Cmd_Public_Setting();
            break;
        case _Cmd_Public_Down_Surname_Name:
            Cmd_Public_Down_Surname_Name(nullptr);
            break;
        case _Cmd_Public_Down_CommonFishs:
            Cmd_Public_Down_CommonFishs(nullptr);
            break;
        case _Cmd_Public_Brief_Download:
            Cmd_Public_Brief_Download(nullptr);
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CPublicMain::Cmd_Public_Setting() {
    mRsp.Reset();
    uint32_t scope = mAsk.SeekInt(_Tag_Type);
    bool read = mAsk.SeekInt(_Tag_Access) != 0;
    GTDPublic* pub = scope == 0 ? GTD_Public() : nullptr;
    GTDUser* user = scope == 1 ? Looper()->m_pUser : nullptr;
    std::vector<CDriveTLV> elements;
    for (int ok = mAsk.SeekTLV(_Tag_Data); ok; ok = mAsk.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = mAsk.GetData(&len);
        elements.emplace_back(v, static_cast<int>(v ? len : 0));
    }
    for (CDriveTLV& e : elements) {
        // Keys travel as 32 bits and are stored sign-extended.
        int64_t key = static_cast<int32_t>(e.SeekInt(_Tag_Eg_Key));
        if (read) {
            CDriveTLV found;
            if (pub) pub->Get_Setting(static_cast<uint64_t>(key), &found);
            if (user) user->Get_Setting(static_cast<uint64_t>(key), &found);
            if (found.GetLen()) mRsp.AddTLV(_Tag_Data, found.GetBuf(), found.GetLen());
            continue;
        }
        // Only keys from 1 are stored; a text longer than the value field is cut.
        if (key < 1 || (!pub && !user)) continue;
        Cecord_Setting rec{};
        rec.nKey = static_cast<uint64_t>(key);
        uint32_t kind = e.SeekInt(_Tag_Mode);
        rec.nFlag = (kind & 7) << 1;
        if (kind == 0) {
            uint64_t value = e.SeekLargeInt(_Tag_Eg_Value);
            std::memcpy(rec.aValue, &value, 8);
        } else if (kind == 1) {
            Gable_Copy_Str(reinterpret_cast<char*>(rec.aValue), sizeof rec.aValue,
                           e.SeekString(_Tag_Eg_Value));
        }
        if (pub) pub->Insert_Setting(&rec);
        if (user) user->Insert_Setting(&rec);
    }
}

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
                Store_Surnames(store, mRsp);
            }
            return callback ? callback(status, ret, ctx) : mRsp;
        });
    // The names found here go out at once; the server's answer follows as the last one.
    if (kind == 1 && sent) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CPublicMain::Cmd_Public_Down_CommonFishs(const CEngRspHandler& callback) {
    CEngAskData kept = mAsk;
    Ins_Down_Ins_CommonFishs(
        [this, kept, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            auto deliver = [&]() -> CEngRspData {
                return mRsp.m_bPost && callback ? callback(status, ret, ctx) : mRsp;
            };
            if (status != 0) return deliver();
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            GTDPublic* pub = GTD_Public();
            if (!pub || !mRsp.SeekTLV(_Tag_Data)) return deliver();
            // The list is an array of fish numbers; a trailing part shorter than one is ignored.
            uint32_t len = 0;
            const unsigned char* list = mRsp.GetData(&len);
            std::vector<uint32_t> fishes;
            for (uint32_t i = 0; list && i + 4 <= len; i += 4) fishes.push_back(Le32(list + i));

            auto wait = std::make_shared<Fish_Wait>();
            wait->expected = 1;
            CDriveTLV codes;
            for (size_t i = 0; i < fishes.size(); ++i) {
                Cecord_CommonFishs rec{fishes[i], static_cast<uint32_t>(fishes.size() - i), 0};
                pub->Insert_CommonFishs(&rec);
                CTDCode code(fishes[i] + kFishCodeBase);
                code.SetServer(kFishServer);
                code.SetType(kTypePlayer);
                codes.AddLargeInt(_Tag_Code, code.GetData());
            }
            codes.AddInt(_Tag_Get_Type, 4);
            CEngRspHandler completion = [this, wait, callback](uint32_t s, CEngRetPacket* r,
                                                               void* c) -> CEngRspData {
                if (++wait->done < wait->expected) {
                    mRsp.m_bPost = 0;
                    return mRsp;
                }
                mRsp.m_bPost = 1;
                wait->finished = true;
                wait->last = callback ? callback(s, r, c) : mRsp;
                return wait->last;
            };
            mAsk.Reset();
            mAsk.SetData(codes.GetBuf(), codes.GetLen());
            mAsk.m_nCmd = kept.m_nCmd;
            mAsk.m_nSerial = kept.m_nSerial;
            mRsp.m_bPost = 0;
            Cmd_Public_Brief_Download(completion);

            uint64_t now = Drive_Now_Sec();
            pub->Set_Setting(kSetCommonFishs, 0, &now, 8);
            Engine_Post_Cmd(_Cmd_Common_Fish_Write, nullptr, 0, 0);
            // A lookup that found every brief stored has reported already; its answer goes out
            // from here, once.
            if (wait->finished) return wait->last;
            mRsp.m_bPost = 0;
            return mRsp;
        });
}

uint32_t CPublicMain::Get_Brief_Local(CDriveTLV& answer, CDriveTLV* missing) {
    GTDPublic* pub = GTD_Public();
    uint32_t found = 0, absent = 0;
    for (int ok = mAsk.SeekTLV(_Tag_Code); ok; ok = mAsk.NextTLV()) {
        uint64_t code = mAsk.GetLargeInt();
        if (code == 0) continue;
        uint32_t type = CTDCode(code).GetType();
        bool have = false;
        if (type == kTypeEntity) {
            Cecord_Data_eBrief r{};
            have = pub && pub->Find_eBrief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Entity, &r, sizeof r);
        } else if (type == kTypePlayer) {
            Cecord_Data_pBrief r{};
            have = pub && pub->Find_pBrief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Product, &r, sizeof r);
        } else {
            Cecord_Data_Brief r{};
            have = pub && pub->Find_Brief(1, code, reinterpret_cast<uint8_t*>(&r));
            if (have) answer.AddTLV(_Tag_Data, &r, sizeof r);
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
    auto local = [&] {
        Get_Brief_Local(mRsp, nullptr);
        if (callback) callback(mRsp.m_nStatus, nullptr, nullptr);
    };
    switch (mode) {
        case 1:
            local();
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
            Brief_Download_From_Server(callback);
            mRsp.m_bPost = 0;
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
    uint64_t first = mAsk.SeekLargeInt(_Tag_Code);
    return Ins_Public_Brief_Download(
        [this, first, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
            uint32_t count = 0;
            GTDPublic* pub = GTD_Public();
            if (status == 0 && ret) {
                uint32_t type = CTDCode(first).GetType();
                uint32_t now = Drive_Now_Sec();
                for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (!v || len < 8) continue;
                    uint64_t code = 0;
                    std::memcpy(&code, v, 8);
                    if (type == kTypeEntity) {
                        auto r = Brief_From_Element<Cecord_Data_eBrief>(v, len, code);
                        r.nAccess = now;
                        mRsp.AddTLV(_Tag_Entity, &r, sizeof r);
                        if (pub) pub->Insert_eBrief(&r);
                    } else if (type == kTypePlayer) {
                        auto r = Brief_From_Element<Cecord_Data_pBrief>(v, len, code);
                        mRsp.AddTLV(_Tag_Product, &r, sizeof r);
                        if (pub) pub->Insert_pBrief(&r);
                    } else {
                        auto r = Brief_From_Element<Cecord_Data_Brief>(v, len, code);
                        r.nAccess = now;
                        if (pub) pub->Insert_Brief(&r);
                        mRsp.AddTLV(_Tag_Data, &r, sizeof r);
                    }
                    ++count;
                }
            }
            mRsp.AddInt(_Tag_Count, count);
            mRsp.AddChar(_Tag_From_Server, 1);
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

void Public_Install() {
    Engine_Register_Cate(0, [](uint32_t n, CEngLooper* l) { return new CPublicMain(n, l); });
}
