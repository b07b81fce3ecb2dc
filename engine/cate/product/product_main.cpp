// The product module's command path: the region lists and region names answered from the
// shared public store, with the download of what it lacks.
#include "engine/cate/product/product_main.h"

#include <algorithm>
#include <cstring>

#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kKindName = 0;
constexpr uint32_t kKindNations = 1;
constexpr uint32_t kKindCities = 3;
constexpr uint32_t kRecordName = 40;
constexpr uint32_t kRecordValue = 32;

void Add_Region(CDriveTLV* out, uint64_t code, const char* name) {
    CDriveTLV entry;
    entry.AddLargeInt(_Tag_Code, code);
    entry.AddString(_Tag_NickName, name);
    out->AddTLV(_Tag_Data, entry.GetBuf(), entry.GetLen());
}

std::string Stored_Name(GTDPublic* pub, uint64_t code) {
    std::string name;
    pub->Select_Geography(code, 1, [&](const Record_Geography* r) {
        name.assign(r->aName, strnlen(r->aName, sizeof r->aName));
        return 0;
    });
    return name;
}

bool Stored(GTDPublic* pub, uint64_t code) {
    return pub->Select_Geography(code, 1, nullptr) != 0;
}

// One region element of a download answer into the store; an element is cut or padded to
// the record's size, and its name always ends inside its field.
void Store_Region(GTDPublic* pub, const unsigned char* v, uint32_t len) {
    unsigned char raw[kGeography_Record_Size] = {};
    std::memcpy(raw, v, std::min(len, kGeography_Record_Size));
    raw[kGeography_Record_Size - 1] = 0;
    Record_Geography g{};
    std::memcpy(&g.nCode, raw, 8);
    std::memcpy(&g.nValue, raw + kRecordValue, 8);
    const char* name = reinterpret_cast<const char*>(raw + kRecordName);
    // The store's field is shorter than the server's; its copy never keeps half a character.
    char whole[kGeography_Record_Size - kRecordName] = {};
    std::memcpy(whole, name, strnlen(name, sizeof whole - 1));
    Gable_Copy_Str(g.aName, sizeof g.aName, whole);
    TD_LOG("地区code%llu对应的地名是%s", static_cast<unsigned long long>(g.nCode), g.aName);
    pub->Insert_Geography(&g);
}

}  // namespace

void CProductMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Product_Geography:
            Cmd_Product_Geography();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CProductMain::Cmd_Product_Geography() {
    mRsp.Reset();
    GTDPublic* pub = GTD_Public();
    if (!pub) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    const bool loaded = pub->Select_Setting(kGeography_Loaded_Setting) != 0;
    const uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    if (kind == kKindName) {
        uint64_t code = mAsk.SeekLargeInt(kProduct_Tag_Region);
        TD_LOG("20160224获取地区名字，传code%llu", static_cast<unsigned long long>(code));
        if ((code & kGeography_Any) == 0)
            mRsp.m_nStatus = kStatusFailed;
        else
            Geography_Get_Land_From_Code();
        return;
    }
    if (kind > kKindCities) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    const uint64_t parent = kind == kKindNations ? 0 : mAsk.SeekLargeInt(kProduct_Tag_Region);
    // A store that was never filled may hold stray levels: the first list always downloads.
    if (loaded && Geography_Get_LocalList(parent, &mRsp)) return;
    if (kind == kKindNations) {
        mAsk.DeleteTag(_Tag_Code);
        mAsk.AddLargeInt(_Tag_Code, 0);
    }
    Geography_DownLoad([this, parent](uint32_t status) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0) Geography_Get_LocalList(parent, &mRsp);
    });
}

bool CProductMain::Geography_Get_LocalList(uint64_t parent, CDriveTLV* out) {
    GTDPublic* pub = GTD_Public();
    if (!out || !pub) return false;
    uint32_t n = pub->Select_Geography(parent, 0, [&](const Record_Geography* r) {
        std::string name(r->aName, strnlen(r->aName, sizeof r->aName));
        TD_LOG("0116我取到的地区code是：%llu，对应的名字是：%s",
               static_cast<unsigned long long>(r->nCode), name.c_str());
        Add_Region(out, r->nCode, name.c_str());
        return 1;
    });
    out->AddInt(_Tag_Count, n);
    return n != 0;
}

std::string CProductMain::Geography_Get_Name(uint64_t code) {
    GTDPublic* pub = GTD_Public();
    if (!pub) return {};
    std::string name;
    if (code & kGeography_Nation)
        name += Stored_Name(pub, code & ~(kGeography_City | kGeography_Province));
    if (code & kGeography_Province) name += Stored_Name(pub, code & ~kGeography_City);
    if (code & kGeography_City) name += Stored_Name(pub, code);
    return name;
}

// Walks the levels from the city up and downloads the list holding the lowest missing one.
// The reference code drops a level with every download, so a level the server does not
// supply is given up on the next pass and the chain ends after at most three downloads.
void CProductMain::Geography_Get_Land_From_Code() {
    GTDPublic* pub = GTD_Public();
    const uint64_t asked = mAsk.SeekLargeInt(kProduct_Tag_Region);
    const uint64_t ref = mAsk.SeekTLV(_Tag_Code) ? mAsk.GetLargeInt() : asked;
    uint64_t code = asked;
    bool missing = true;
    for (uint64_t level : {kGeography_City, kGeography_Province, kGeography_Nation}) {
        // Above the city a level is looked at only once the one below it is there.
        if ((code & level) && (level == kGeography_City || !missing)) {
            missing = !Stored(pub, code);
            code &= ~level;
        }
        if (missing && (ref & level) == 0) missing = false;
    }
    if (!missing) {
        mRsp.Reset();
        std::string name = Geography_Get_Name(asked);
        if (!name.empty()) Add_Region(&mRsp, asked, name.c_str());
        return;
    }
    mAsk.DeleteTag(_Tag_Code);
    mAsk.AddLargeInt(_Tag_Code, code);
    CEngAskData again = mAsk;
    Geography_DownLoad([this, again](uint32_t status) {
        if (status != 0) return;
        mAsk = again;
        mRsp.Reset();
        Cmd_Product_Geography();
    });
}

void CProductMain::Geography_DownLoad(const std::function<void(uint32_t status)>& then) {
    if (mAsk.SeekLargeInt(_Tag_Account) == 0) {
        mAsk.DeleteTag(_Tag_Account);
        mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    }
    if (!mAsk.SeekTLV(_Tag_Code))
        mAsk.AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(kProduct_Tag_Region));
    Ins_Product_Geography([this, then](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0)
            if (GTDPublic* pub = GTD_Public()) {
                if (ret)
                    for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                        uint32_t len = 0;
                        const unsigned char* v = ret->GetData(&len);
                        if (v && len) Store_Region(pub, v, len);
                    }
                const uint8_t one = 1;
                pub->Set_Setting(kGeography_Loaded_Setting, 0, &one, 1);
            }
        if (then) then(status);
        return mRsp;
    });
}

void Product_Install() {
    Engine_Register_Cate(5, [](uint32_t n, CEngLooper* l) { return new CProductMain(n, l); });
}
