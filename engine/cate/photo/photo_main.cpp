#include "engine/cate/photo/photo_main.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/cate/public/public_spell.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kRoomType = 5;
constexpr uint32_t kPhotoCodeType = 30;
constexpr uint32_t kEntityType = 2;
constexpr uint32_t kFishType = 3;
constexpr uint32_t kFishServer = 258;
constexpr uint64_t kSetLastFish = 3;

// A name card as the player store hands it out.
constexpr size_t kCardSize = 166;
constexpr size_t kCardName = 52;
constexpr size_t kCardText = 106;
constexpr size_t kCardSpell = 8;
constexpr size_t kCardTextAt = 52;
constexpr size_t kCardSpellAt = 158;

struct Photo_Size {
    uint16_t tag;
    int slot;
};
// Thumbnail, medium, original: the order a local read picks the largest one wanted.
constexpr Photo_Size kSizes[] = {{_Tag_Thumb, 0}, {_Tag_Media, 1}, {_Tag_Raw, 2}};

std::string Field(const uint8_t* card, size_t at, size_t n) {
    const char* s = reinterpret_cast<const char*>(card + at);
    return std::string(s, strnlen(s, n));
}

// The name card fields, each cut to what its field holds.
struct Photo_Card {
    std::string name, text, spell;

    bool Read(uint64_t kind, uint64_t code) {
        GTDPlayer* players = GTD_Player();
        uint8_t card[kCardSize] = {};
        if (!players || !players->Get_Pame(kind, code, code, card)) return false;
        name = Field(card, 0, kCardName - 1);
        text = Field(card, kCardTextAt, kCardText - 1);
        spell = Field(card, kCardSpellAt, kCardSpell);
        return true;
    }
    void Write(uint64_t kind, uint64_t code) {
        if (GTDPlayer* players = GTD_Player())
            players->Set_Pame(kind, code, code, name.substr(0, kCardName - 1).c_str(),
                              text.substr(0, kCardText - 1).c_str(),
                              spell.substr(0, kCardSpell).c_str());
    }
};

// A name into a brief's 52-byte field (record offset 44): cut to 51 bytes, the rest zero.
void Name_Into(Cecord_Data_Brief* b, const std::string& name) {
    char* field = reinterpret_cast<char*>(b->aData + 12);
    std::memset(field, 0, kCardName);
    std::memcpy(field, name.data(), std::min(name.size(), kCardName - 1));
}

std::string Value_String(const unsigned char* v, uint32_t len) {
    if (!v) return {};
    const char* s = reinterpret_cast<const char*>(v);
    return std::string(s, strnlen(s, len));
}

}  // namespace

void CPhotoMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Acct_Player_Set_System:
            Cmd_Acct_Player_Set_System(nullptr);
            break;
        case _Cmd_Acct_Player_Set_Public:
            Cmd_Acct_Player_Set_Public();
            break;
        case _Cmd_Acct_Player_Set_Append:
            Cmd_Acct_Player_Set_Append();
            break;
        case _Cmd_Acct_Player_SetUp:
            Cmd_Acct_Player_SetUp();
            break;
        case _Cmd_Acct_Player_Set_Del:
            Cmd_Acct_Player_Set_Del();
            break;
        case _Cmd_Acct_Player_Get_System:
            Cmd_Acct_Player_Get_System();
            break;
        case _Cmd_Acct_Player_Get_Public:
            Cmd_Acct_Player_Get_Public(nullptr);
            break;
        case _Cmd_Common_Fish_Download:
            Cmd_Common_Fish_Photo_Download(nullptr);
            break;
        case _Cmd_Acct_Player_Get_Wave:
            Cmd_Photo_Get_Wave();
            break;
        case _Cmd_Acct_Player_RoleSet_SystemEX:
            Cmd_Acct_Player_RoleSet_SystemEX();
            break;
        case _Cmd_Get_Start_Photo:
            Cmd_Get_Start_Photo();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CPhotoMain::Fill_Photo_Index() {
    uint64_t element = mAsk.SeekLargeInt(_Tag_Account);
    CTDRoomCode room(element);
    uint32_t type = room.GetType();
    if (type == kRoomType) {
        mAsk.DeleteTag(kPhoto_Tag_Sub);
        mAsk.AddChar(kPhoto_Tag_Sub, 2);
        mAsk.AddChar(kPhoto_Tag_Index, static_cast<uint8_t>(room.GetNumber()));
        mAsk.DeleteTag(kPhoto_Tag_Kind);
        mAsk.AddChar(kPhoto_Tag_Kind, static_cast<uint8_t>(room.GetRoomType() - 1));
    } else if (type == kPhotoCodeType) {
        CTDPhotoCode photo(element);
        for (uint16_t tag : {kPhoto_Tag_Sub, kPhoto_Tag_Index, kPhoto_Tag_Kind})
            mAsk.DeleteTag(tag);
        mAsk.AddChar(kPhoto_Tag_Sub, static_cast<uint8_t>(photo.GetSub()));
        mAsk.AddChar(kPhoto_Tag_Index, static_cast<uint8_t>(photo.GetIndex()));
        mAsk.AddChar(kPhoto_Tag_Kind, static_cast<uint8_t>(photo.GetKind()));
    } else {
        uint32_t key = mAsk.SeekInt(_Tag_Eg_Key);
        mAsk.AddChar(kPhoto_Tag_Sub, static_cast<uint8_t>(key));
        mAsk.AddChar(kPhoto_Tag_Index, static_cast<uint8_t>(key >> 8));
        if (!mAsk.SeekTLV(kPhoto_Tag_Kind)) mAsk.AddChar(kPhoto_Tag_Kind, 0);
    }
}

void CPhotoMain::Wrap_Photo_Data() {
    uint32_t cls = mAsk.SeekInt(_Tag_Type);
    uint8_t sizeClass = cls >= 1 && cls <= 4 ? static_cast<uint8_t>(cls) : 0;
    for (uint16_t tag : {_Tag_Raw, _Tag_Media, _Tag_Thumb}) {
        uint32_t len = 0;
        const unsigned char* v = mAsk.SeekData(tag, &len);
        if (!v || len == 0 || len > UINT32_MAX - kPhoto_Head) continue;
        std::string wrapped(kPhoto_Head + len, '\0');
        uint16_t type = kPhoto_Head_Type;
        std::memcpy(wrapped.data(), &type, 2);
        wrapped[2] = static_cast<char>(sizeClass);
        wrapped[3] = tag == _Tag_Raw ? 1 : 0;
        std::memcpy(wrapped.data() + 4, &len, 4);
        std::memcpy(wrapped.data() + kPhoto_Head, v, len);
        mAsk.DeleteTag(tag);
        auto size = static_cast<uint32_t>(wrapped.size());
        if (tag == _Tag_Raw) mAsk.AddInt(kPhoto_Tag_RawLen, size);
        mAsk.AddTLV(tag, wrapped.data(), size);
        if (tag == _Tag_Media) mAsk.AddInt(kPhoto_Tag_MediaLen, size);
    }
}

// ---- uploads ----

bool CPhotoMain::Store_Upload(const CEngAskData& saved, uint64_t code, bool cards) {
    CEngAskData s = saved;
    bool given = false, kept = false;
    for (const Photo_Size& size : kSizes) {
        uint32_t len = 0;
        const unsigned char* v = s.SeekData(size.tag, &len);
        if (!s.SeekTLV(size.tag)) continue;
        given = true;
        if (code && v && len && GTD_Photo() && GTD_Photo()->Set_Photo(code, size.slot, v, len))
            kept = true;
    }
    uint64_t user = Looper()->Code();
    if (cards && user) {
        // The card and the brief that an upload changes are the element's that tag 5 names.
        uint64_t owner = s.SeekLargeInt(_Tag_Account);
        if (!owner) owner = user;
        uint64_t kind = s.SeekInt(_Tag_Eg_Key) >> 8;
        if (s.SeekTLV(_Tag_NickName)) {
            uint32_t len = 0;
            const unsigned char* v = s.GetData(&len);
            std::string name = Value_String(v, len);
            Photo_Card card;
            card.Read(kind, owner);
            card.name = name.substr(0, kCardName - 1);
            card.spell = Get_Name_Spell(name.c_str()).substr(0, kCardSpell);
            card.Write(kind, owner);
            if (GTDPublic* pub = GTD_Public()) {
                auto rename = [&](Cecord_Data_Brief* b) { Name_Into(b, name); };
                if (CTDCode(owner).GetType() == kEntityType)
                    pub->Update_eBrief(owner, rename);
                else
                    pub->Update_Brief(owner, rename);
            }
        }
        if (s.SeekTLV(_Tag_Sign)) {
            uint32_t len = 0;
            const unsigned char* v = s.GetData(&len);
            Photo_Card card;
            card.Read(kind, owner);
            card.text = Value_String(v, len).substr(0, kCardText - 1);
            card.Write(kind, owner);
        }
    }
    return !given || kept;
}

void CPhotoMain::Cmd_Acct_Player_Set_System(const CEngRspHandler& callback) {
    Wrap_Photo_Data();
    Fill_Photo_Index();
    CEngAskData saved = mAsk;
    Ins_Photo_Set_System([this, saved, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        if (status == 0) {
            uint64_t code = ret ? ret->SeekLargeInt(_Tag_Upload) : 0;
            if (!Store_Upload(saved, code, true)) {
                mRsp.Reset();
                mRsp.m_nStatus = kPhoto_Upload_Failed;
            }
        }
        if (callback) {
            CEngRspData r = callback(status, ret, ctx);
            mRsp.Clear();
            return r;
        }
        return mRsp;
    });
}

void CPhotoMain::Cmd_Photo_RoleSet_System(const CEngRspHandler& callback) {
    Wrap_Photo_Data();
    Fill_Photo_Index();
    CEngAskData saved = mAsk;
    Ins_Photo_Set_RoleSystem(
        [this, saved, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
            if (status == 0) {
                uint64_t code = ret ? ret->SeekLargeInt(_Tag_Upload) : 0;
                if (code && !Store_Upload(saved, code, false)) {
                    mRsp.Reset();
                    mRsp.m_nStatus = kPhoto_Upload_Failed;
                }
            }
            return callback ? callback(status, ret, ctx) : mRsp;
        });
}

void CPhotoMain::Cmd_Acct_Player_RoleSet_SystemEX() {
    Wrap_Photo_Data();
    Fill_Photo_Index();
    CEngAskData saved = mAsk;
    uint64_t photo = Photo_Code();
    uint32_t operation = mAsk.SeekInt(_Tag_Mode);
    Ins_Photo_Set_RoleSystemEx(
        [this, saved, photo, operation](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0) return mRsp;
            if (operation == 2) {
                mRsp.DeleteTag(_Tag_Upload);
                if (GTD_Photo()) GTD_Photo()->Delete_Photo(photo);
            } else if (operation == 1) {
                uint64_t code = ret ? ret->SeekLargeInt(_Tag_Upload) : 0;
                if (!Store_Upload(saved, code, true)) {
                    mRsp.Reset();
                    mRsp.m_nStatus = kPhoto_Upload_Failed;
                }
            } else {
                mRsp.DeleteTag(_Tag_Upload);
            }
            return mRsp;
        });
}

void CPhotoMain::Cmd_Acct_Player_Set_Public() {
    Ins_Photo_Set_Public(nullptr);
}

void CPhotoMain::Cmd_Acct_Player_Set_Append() {
    Ins_Photo_Set_Append(nullptr);
}

// ---- system pictures ----

int CPhotoMain::Cmd_Acct_Player_Get_Local() {
    mRsp.Reset();
    uint64_t element = mAsk.SeekLargeInt(_Tag_Account);
    const Photo_Size* size = nullptr;
    for (const Photo_Size& s : kSizes)
        if (mAsk.SeekChar(s.tag)) size = &s;
    bool found = false;
    if (size && GTD_Photo()) {
        GTD_Photo()->Get_Photo(
            Photo_Code(), size->slot, [&](const Cecord_Photo*, const void* bytes, uint32_t len) {
                if (len <= kPhoto_Head) return;
                mRsp.AddTLV(size->tag, static_cast<const unsigned char*>(bytes) + kPhoto_Head,
                            len - kPhoto_Head);
                found = true;
            });
    }
    if (mAsk.SeekChar(_Tag_Text)) {
        Photo_Card card;
        if (card.Read(mAsk.SeekChar(kPhoto_Tag_Index), element)) {
            mRsp.AddString(_Tag_Sign, card.text.c_str());
            mRsp.AddString(_Tag_NickName, card.name.c_str());
            mRsp.AddString(kPhoto_Tag_Spell, card.spell.c_str());
            if (!card.text.empty()) found = true;
        }
    }
    if (!found) return 0;
    mRsp.m_nStatus = 0;
    return 1;
}

uint32_t CPhotoMain::Cmd_Acct_Player_Get_Server(const CEngRspHandler& callback) {
    uint32_t wanted = (mAsk.SeekTLV(_Tag_Text) ? 1u : 0u) | (mAsk.SeekTLV(_Tag_Thumb) ? 2u : 0u) |
                      (mAsk.SeekTLV(_Tag_Media) ? 4u : 0u) | (mAsk.SeekTLV(_Tag_Raw) ? 8u : 0u);
    CEngAskData saved = mAsk;
    return Ins_Photo_Get_System([this, saved, wanted, callback](uint32_t status, CEngRetPacket* ret,
                                                                void* ctx) {
        CEngAskData s = saved;
        if (status == 0 && ret) {
            uint64_t kind = s.SeekInt(_Tag_Eg_Key) >> 8;
            uint64_t element = s.SeekLargeInt(_Tag_Account);
            uint64_t record = 0;
            uint32_t len = 0;
            // Only the record's code is used; a shorter record has none.
            if (const unsigned char* v = ret->SeekData(kPhoto_Tag_Record, &len); v && len >= 8)
                std::memcpy(&record, v, 8);
            const uint32_t bit[] = {2, 4, 8};
            for (int i = 2; i >= 0; --i) {
                const Photo_Size& size = kSizes[i];
                if (!ret->SeekTLV(size.tag)) continue;
                const unsigned char* v = ret->GetData(&len);
                if (!v) continue;
                if ((wanted & bit[i]) && len > kPhoto_Head)
                    mRsp.AddTLV(size.tag, v + kPhoto_Head, len - kPhoto_Head);
                if (GTD_Photo()) GTD_Photo()->Set_Photo(record, size.slot, v, len);
            }
            if (ret->SeekTLV(_Tag_Sign)) {
                const unsigned char* v = ret->GetData(&len);
                std::string sign = Value_String(v, len);
                if (wanted & 1) mRsp.AddString(_Tag_Sign, sign.c_str());
                Photo_Card card;
                card.Read(kind, element);
                card.text = sign.substr(0, kCardText - 1);
                card.Write(kind, element);
            }
            if (ret->SeekTLV(_Tag_NickName)) {
                const unsigned char* v = ret->GetData(&len);
                std::string name = Value_String(v, len);
                if (wanted & 1) mRsp.AddString(_Tag_NickName, name.c_str());
                Photo_Card card;
                card.Read(kind, element);
                card.name = name.substr(0, kCardName - 1);
                if (!name.empty()) {
                    std::string spell = Get_Name_Spell(name.c_str());
                    if (!spell.empty()) card.spell = spell.substr(0, kCardSpell);
                    mRsp.AddString(kPhoto_Tag_Spell, card.spell.c_str());
                }
                card.Write(kind, element);
            }
            if (s.SeekChar(kPhoto_Tag_Notify)) {
                uint8_t update = s.SeekChar(_Tag_Flag);
                CDriveTLV event;
                event.AddLargeInt(_Tag_Friend, element);
                event.AddChar(_Tag_Flag, update);
                bool entity = CTDCode(element).GetType() == kEntityType;
                if (update == 2 || update == 3 || (update == 4 && entity)) {
                    Photo_Card card;
                    card.Read(kind, element);
                    event.AddString(kPhoto_Tag_Spell, card.spell.c_str());
                    event.AddString(_Tag_NickName, card.name.c_str());
                    if (GTDPublic* pub = GTD_Public()) {
                        if (update == 4)
                            pub->Update_eBrief(
                                element, [&](Cecord_Data_eBrief* b) { Name_Into(b, card.name); });
                        else
                            pub->Update_Brief(
                                element, [&](Cecord_Data_Brief* b) { Name_Into(b, card.name); });
                    }
                }
                Looper()->Msg_Notify(kPhoto_Event_Names, &event);
            }
        }
        mRsp.AddChar(_Tag_From_Server, 1);
        return callback ? callback(status, ret, ctx) : mRsp;
    });
}

void CPhotoMain::Cmd_Acct_Player_Get_System() {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    Fill_Photo_Index();
    switch (mode) {
        case 1:
            Cmd_Acct_Player_Get_Local();
            return;
        case 2:
            Cmd_Acct_Player_Get_Server(nullptr);
            return;
        case 3:
            Cmd_Acct_Player_Get_Local();
            // The local answer goes out now; a request that could not be sent has answered
            // 0x10066 already and that stays the last word.
            if (Cmd_Acct_Player_Get_Server(nullptr)) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            return;
        default:
            if (!Cmd_Acct_Player_Get_Local()) Cmd_Acct_Player_Get_Server(nullptr);
            return;
    }
}

// ---- other downloads ----

void CPhotoMain::Cmd_Common_Fish_Photo_Download(const CEngRspHandler& callback) {
    uint64_t entry = mAsk.SeekLargeInt(kPhoto_Tag_Fish);
    mAsk.DeleteTag(kPhoto_Tag_Fish);
    CTDCode code(entry);
    code.SetType(kFishType);
    code.SetServer(kFishServer);
    if (GTDPhoto* photos = GTD_Photo()) {
        CTDPhotoCode photo(code.GetData() & 0x7FFFFF800003FFFFull);
        photo.SetIndex(1);
        photo.SetKind(mAsk.SeekChar(kPhoto_Tag_Kind));
        photo.SetType(kPhotoCodeType);
        if (photos->Get_Photo(photo.GetData(), 0, nullptr) > 0) {
            if (callback) callback(0, nullptr, nullptr);
            return;
        }
    }
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Account, code.GetData());
    if (!mAsk.SeekChar(_Tag_Thumb)) mAsk.AddChar(_Tag_Thumb, 1);
    if (!mAsk.SeekChar(kPhoto_Tag_Index)) mAsk.AddChar(kPhoto_Tag_Index, 1);
    if (!mAsk.SeekChar(kPhoto_Tag_Sub)) mAsk.AddChar(kPhoto_Tag_Sub, 0);
    Photo_Download(code.GetData(),
                   [this, entry, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
                       if (status == 0)
                           if (GTDPublic* pub = GTD_Public())
                               pub->Set_Setting(kSetLastFish, 0, &entry, 8);
                       return callback ? callback(status, ret, ctx) : mRsp;
                   });
}

uint32_t CPhotoMain::Photo_Download(uint64_t, const CEngRspHandler& callback) {
    return Ins_Photo_Get_System([this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        TD_LOG("Photo_Download status:%u len:%u", status, ret ? ret->GetLen() : 0);
        if (status == 0 && ret) {
            uint64_t record = 0;
            uint32_t len = 0;
            if (const unsigned char* v = ret->SeekData(kPhoto_Tag_Record, &len); v && len >= 8)
                std::memcpy(&record, v, 8);
            for (const Photo_Size& size : kSizes) {
                const unsigned char* v = ret->SeekData(size.tag, &len);
                if (v && len && GTD_Photo()) GTD_Photo()->Set_Photo(record, size.slot, v, len);
            }
        }
        return callback ? callback(status, ret, ctx) : mRsp;
    });
}

void CPhotoMain::Cmd_Acct_Player_Get_Public(const CEngRspHandler& callback) {
    Ins_Photo_Get_Public([this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.Clear();
        return callback ? callback(status, ret, ctx) : mRsp;
    });
}

void CPhotoMain::Cmd_Photo_Get_Wave() {
    Ins_Photo_Get_Water(nullptr);
}

void CPhotoMain::Cmd_Get_Start_Photo() {
    Fill_Photo_Index();
    if (mAsk.SeekChar(_Tag_Flag)) {
        Get_Start_Photo_Server();
        return;
    }
    Get_Start_Photo_Local();
    CDriveTLV refresh;
    refresh.AddLargeInt(_Tag_Account, mAsk.SeekLargeInt(_Tag_Account));
    refresh.AddChar(_Tag_Flag, 1);
    refresh.AddInt(_Tag_Eg_Key, mAsk.SeekInt(_Tag_Eg_Key));
    for (const Photo_Size& s : kSizes) refresh.AddChar(s.tag, mAsk.SeekChar(s.tag));
    Looper()->Post_Cmd_TLV(_Cmd_Get_Start_Photo, &refresh);
}

void CPhotoMain::Get_Start_Photo_Local() {
    mRsp.Reset();
    const Photo_Size* size = nullptr;
    for (const Photo_Size& s : kSizes)
        if (mAsk.SeekChar(s.tag)) size = &s;
    if (!size || !GTD_Photo()) return;
    GTD_Photo()->Get_Start_Photo(
        Photo_Code(), size->slot, [&](const Cecord_Photo*, const void* bytes, uint32_t len) {
            if (len > kPhoto_Head)
                mRsp.AddTLV(size->tag, static_cast<const unsigned char*>(bytes) + kPhoto_Head,
                            len - kPhoto_Head);
        });
}

void CPhotoMain::Get_Start_Photo_Server() {
    uint64_t photo = Photo_Code();
    uint32_t mark = GTD_Photo() ? GTD_Photo()->Get_Start_Photo_Mark(photo) : 0;
    mAsk.DeleteTag(_Tag_Time);
    mAsk.AddInt(_Tag_Time, mark);
    Ins_Photo_Get_System([this, photo](uint32_t status, CEngRetPacket* ret, void*) {
        GTDPhoto* photos = GTD_Photo();
        if (status != 0 || !ret || !photos) return mRsp;
        uint32_t next = ret->SeekInt(_Tag_Time);
        if (next == 0) {
            photos->Delete_Photo(photo);
            return mRsp;
        }
        uint64_t record = 0;
        uint32_t len = 0;
        if (const unsigned char* v = ret->SeekData(kPhoto_Tag_Record, &len); v && len >= 8)
            std::memcpy(&record, v, 8);
        for (int i = 2; i >= 0; --i) {
            const unsigned char* v = ret->SeekData(kSizes[i].tag, &len);
            if (v && len) photos->Set_Start_Photo(record, kSizes[i].slot, next, v, len);
        }
        return mRsp;
    });
}

// ---- remarks and deletion ----

void CPhotoMain::Cmd_Acct_Player_SetUp() {
    Ins_Photo_SetUp(nullptr);
}

void CPhotoMain::Cmd_Acct_Player_Set_Del() {
    Fill_Photo_Index();
    uint64_t photo = Photo_Code();
    if (mAsk.SeekInt(_Tag_Get_Type)) {
        if (GTD_Photo()) GTD_Photo()->Delete_Photo(photo);
        return;
    }
    mAsk.DeleteTag(_Tag_Upload);
    mAsk.AddLargeInt(_Tag_Upload, photo);
    Ins_Photo_Set_Del([this, photo](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0 && GTD_Photo()) GTD_Photo()->Delete_Photo(photo);
        return mRsp;
    });
}

// ---- pushes ----

void CPhotoMain::On_Push(const void* record, uint32_t len) {
    TD_LOG("***消息CB***");
    uint64_t element = 0;
    CDriveTLV cmd;
    if (!Photo_Push_Command(record, len, &element, &cmd)) return;
    Looper()->Post_Cmd_TLV(_Cmd_Acct_Player_Get_System, &cmd);
}

void Photo_Install() {
    Engine_Register_Cate(9, [](uint32_t n, CEngLooper* l) { return new CPhotoMain(n, l); });
}
