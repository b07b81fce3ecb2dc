// Reference tables downloaded into the shared stores, and the common fish list with the
// pictures and briefs of its fishes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"

namespace {

constexpr uint64_t kSetCommonFishs = 11;
constexpr uint32_t kFishServer = 258;
constexpr uint32_t kFishType = 3;
constexpr uint64_t kFishCodeBase = 16384;
constexpr uint64_t kCommonProducts = 0x7FFD000000000000ull;
constexpr uint32_t kEntrySize = 50;
constexpr uint32_t kEntryName = 48;

uint32_t Refs_Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One knowledge entry as answered: id, category, then the name in its 48-byte field.
void Add_Entry(CDriveTLV& to, const Record_Public_Surname* r) {
    unsigned char e[kEntrySize] = {};
    e[0] = static_cast<unsigned char>(r->nKey);
    e[1] = r->nSecond;
    std::memcpy(e + 2, r->aText, strnlen(r->aText, kEntryName - 1));
    to.AddTLV(_Tag_Data, e, kEntrySize);
}

// The wait of a common-fish download for its follow-ups: a picture per fish when there is a
// photo module, and the brief lookup. The count is fixed before the first starts, so one that
// reports at once cannot end the wait early, and the answer goes out once.
struct Fish_Wait {
    uint32_t expected = 0;
    uint32_t done = 0;
    bool finished = false;
    CEngRspData last;
};

}  // namespace

void CPublicMain::Cmd_Public_Down_Common() {
    uint64_t code = kCommonProducts | (uint64_t{mAsk.SeekInt(_Tag_Type) & 0xFFFF} << 32);
    mAsk.AddLargeInt(_Tag_Code, code);
    Ins_Public_Down_Common([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret)
            if (GTDProduct* products = GTD_Product())
                for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (v && len) products->Insert_Product(v, len);
                }
        return mRsp;
    });
}

void CPublicMain::Cmd_Public_Down_Geography() {
    Ins_Public_Down_Geography([this](uint32_t status, CEngRetPacket* ret, void*) {
        // The status delivered with the answer: a request that never left has no header to
        // read, only its 0x10066.
        mRsp.m_nStatus = status;
        if (status == 0 && ret)
            if (GTDPublic* pub = GTD_Public())
                for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = ret->GetData(&len);
                    if (!v || len < 8) continue;
                    Record_Geography g{};
                    std::memcpy(&g.nCode, v, 8);
                    if (len >= 40) std::memcpy(&g.nValue, v + 32, 8);
                    if (len > 40) {
                        const char* name = reinterpret_cast<const char*>(v + 40);
                        std::memcpy(g.aName, name,
                                    std::min<size_t>(strnlen(name, len - 40), sizeof g.aName - 1));
                    }
                    pub->Insert_Geography(&g);
                }
        return mRsp;
    });
}

void CPublicMain::Cmd_Public_Down_Navi() {
    Ins_Public_Down_Navi(nullptr);
}

bool CPublicMain::Knowledge_Local() {
    GTDPublic* pub = GTD_Public();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (!pub || kind == 0 || kind > 7) return false;
    bool any = false;
    auto walk = [&](auto match, bool all) {
        pub->Select_Knowledge([&](const Record_Public_Surname* r) {
            if (!match(r)) return 1;
            Add_Entry(mRsp, r);
            any = true;
            return all ? 1 : 0;
        });
    };
    auto named = [](const Record_Public_Surname* r, const std::string& name) {
        return std::string(r->aText, strnlen(r->aText, sizeof r->aText)) == name;
    };
    std::vector<uint32_t> ids;
    std::vector<std::string> names;
    for (int ok = mAsk.SeekTLV(_Tag_Start); ok; ok = mAsk.NextTLV()) ids.push_back(mAsk.GetInt());
    for (int ok = mAsk.SeekTLV(_Tag_NickName); ok; ok = mAsk.NextTLV())
        names.emplace_back(mAsk.GetString());
    switch (kind) {
        case 1:
        case 3:
            for (uint32_t id : ids)
                walk(
                    [&](const Record_Public_Surname* r) {
                        return (r->nKey & 0xFF) == (id & 0xFF) &&
                               ((r->nSecond != 0) == (kind == 3));
                    },
                    false);
            break;
        case 2:
        case 4:
            for (const std::string& name : names)
                walk(
                    [&](const Record_Public_Surname* r) {
                        return named(r, name) && ((r->nSecond != 0) == (kind == 4));
                    },
                    false);
            break;
        case 5:
            for (uint32_t category : ids)
                walk(
                    [&](const Record_Public_Surname* r) { return r->nSecond == (category & 0xFF); },
                    true);
            break;
        case 6:
        case 7:
            walk([&](const Record_Public_Surname* r) { return (r->nSecond != 0) == (kind == 7); },
                 true);
            break;
    }
    return any;
}

void CPublicMain::Cmd_Public_Down_Knowledge() {
    mRsp.Reset();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (Knowledge_Local()) return;
    if (mAsk.SeekChar(kPublic_Tag_Skip)) {
        mRsp.m_nStatus = kPublic_Knowledge_Missing;
        return;
    }
    CEngAskData kept = mAsk;
    Ins_Public_Down_Knowledge([this, kind, kept](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != 0 || !ret) return mRsp;
        uint32_t len = 0;
        const unsigned char* v = ret->SeekData(_Tag_Data, &len);
        if (kind == 0) {
            for (uint32_t at = 0; v && at + kEntrySize <= len; at += kEntrySize)
                mRsp.AddTLV(_Tag_Data, v + at, kEntrySize);
            return mRsp;
        }
        if (GTDPublic* pub = GTD_Public())
            for (uint32_t at = 0; v && at + kEntrySize <= len; at += kEntrySize) {
                // The name ends inside its field whatever the server sent.
                unsigned char entry[kEntrySize];
                std::memcpy(entry, v + at, kEntrySize);
                entry[kEntrySize - 1] = 0;
                pub->Insert_Knowledge(entry);
            }
        // Once more from the store; a second miss answers 1696 rather than downloading again.
        mAsk = kept;
        mAsk.AddChar(kPublic_Tag_Skip, 1);
        Cmd_Public_Down_Knowledge();
        return mRsp;
    });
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
            for (uint32_t i = 0; list && i + 4 <= len; i += 4)
                fishes.push_back(Refs_Le32(list + i));

            auto* photos = dynamic_cast<CPhotoMain*>(Looper()->Get_Cate(_Cmd_Acct_Player_Set));
            auto wait = std::make_shared<Fish_Wait>();
            wait->expected = static_cast<uint32_t>(photos ? fishes.size() : 0) + 1;
            CEngRspHandler completion = [this, wait, callback](uint32_t s, CEngRetPacket* r,
                                                               void* c) -> CEngRspData {
                if (wait->finished || ++wait->done < wait->expected) {
                    mRsp.m_bPost = 0;
                    return mRsp;
                }
                mRsp.m_bPost = 1;
                wait->finished = true;
                wait->last = callback ? callback(s, r, c) : mRsp;
                return wait->last;
            };
            mRsp.m_bPost = 0;
            CDriveTLV codes;
            for (size_t i = 0; i < fishes.size(); ++i) {
                Cecord_CommonFishs rec{fishes[i], static_cast<uint32_t>(fishes.size() - i), 0};
                pub->Insert_CommonFishs(&rec);
                if (photos) {
                    photos->mAsk.Reset();
                    photos->mAsk.m_nCmd = kept.m_nCmd;
                    photos->mAsk.m_nSerial = kept.m_nSerial;
                    photos->mAsk.AddLargeInt(kPhoto_Tag_Fish, fishes[i] + kFishCodeBase);
                    photos->Cmd_Common_Fish_Photo_Download(completion);
                }
                CTDCode code(fishes[i] + kFishCodeBase);
                code.SetServer(kFishServer);
                code.SetType(kFishType);
                codes.AddLargeInt(_Tag_Code, code.GetData());
            }
            codes.AddInt(_Tag_Get_Type, 4);
            mAsk.Reset();
            mAsk.SetData(codes.GetBuf(), codes.GetLen());
            mAsk.m_nCmd = kept.m_nCmd;
            mAsk.m_nSerial = kept.m_nSerial;
            Cmd_Public_Brief_Download(completion);

            uint64_t now = Drive_Now_Sec();
            pub->Set_Setting(kSetCommonFishs, 0, &now, 8);
            Engine_Post_Cmd(_Cmd_Common_Fish_Write, nullptr, 0, 0);
            // Follow-ups that all reported at once leave the answer to this step, once.
            if (wait->finished) return wait->last;
            mRsp.m_bPost = 0;
            return mRsp;
        });
}
