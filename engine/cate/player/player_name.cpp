// Display names (nickname, note name), pictures read from the device, the cached-name sets
// and the look-up of a player by phone number or account string.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/cate/account/account_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint64_t kCardKind = 1;
constexpr size_t kCardSize = 166, kCardText = 52, kCardSpell = 158;
constexpr uint32_t kShowNick = 0, kShowNote = 1, kShowRoom = 2, kShowRoomNoteNick = 3,
                   kShowNoteNick = 4;
constexpr uint32_t kNamesFriends = 2, kNamesOwn = 32;
constexpr size_t kNoteEntry = 48;
constexpr uint32_t kBriefEntity = 2, kBriefPlayer = 3;
constexpr uint32_t kPictureType = 30;
constexpr uint32_t kPictureHead = 8;
constexpr size_t kBriefName = 44, kBriefSpell = 96, kBriefPlayerSpell = 176;

struct Name_Card {
    std::string name, text, spell;
};

// The card of (player, context); found when its name is not empty.
bool Read_Card(uint64_t player, uint64_t context, Name_Card& out) {
    GTDPlayer* store = GTD_Player();
    uint8_t card[kCardSize] = {};
    if (!store || !store->Get_Pame(kCardKind, player, context, card)) return false;
    const char* c = reinterpret_cast<const char*>(card);
    out.name = Player_Field_Text(c, kCardText);
    out.text = Player_Field_Text(c + kCardText, kCardSpell - kCardText);
    out.spell = Player_Field_Text(c + kCardSpell, kCardSize - kCardSpell);
    return !out.name.empty();
}

bool Is_Friend(GTDUser* user, uint64_t player) {
    return user && player && user->Get_Friend(player) != nullptr;
}

// A text inside a brief record, bounded by the record's length.
std::string Brief_Text(const unsigned char* v, uint32_t len, size_t at, size_t end) {
    if (!v || len <= at) return {};
    size_t n = std::min<size_t>(len, end) - at;
    return Player_Field_Text(reinterpret_cast<const char*>(v + at), n);
}

}  // namespace

void CPlayerMain::Cmd_Player_Get_Pame() {
    uint64_t player = mAsk.SeekLargeInt(_Tag_Code);
    uint64_t context = mAsk.SeekLargeInt(_Tag_From);
    uint32_t show = mAsk.SeekInt(_Tag_Mode);
    if (context == 0 && (show == kShowNote || show == kShowNoteNick)) context = User_Code();
    Get_Player_Pame(player, context, show, nullptr);
}

void CPlayerMain::Get_Player_Pame(uint64_t player, uint64_t context, uint32_t show,
                                  const CEngRspHandler& callback) {
    // The rooms' own nicknames live in the room module, which this engine lacks: a room
    // member is shown as a player outside the room would be.
    auto answer = [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.m_nStatus = status;
        mRsp.m_bPost = 1;
        return callback ? callback(status, ret, ctx) : mRsp;
    };
    switch (show) {
        case kShowNick:
            Get_Player_NickName(player, context, answer);
            return;
        case kShowNote:
            Get_Player_NoteName(player, context, answer);
            return;
        case kShowRoom:
            mRsp.m_nStatus = kStatusNoModule;
            return;
        case kShowRoomNoteNick:
        case kShowNoteNick: {
            GTDUser* user = Looper()->m_pUser;
            if (!user) return;
            Name_Card card;
            if (Is_Friend(user, player) && Read_Card(player, User_Code(), card)) {
                mRsp.AddString(_Tag_NickName, card.name.c_str());
                mRsp.AddString(_Tag_Spell, card.spell.c_str());
                if (callback) callback(0, nullptr, nullptr);
                return;
            }
            Get_Player_NickName(player, show == kShowNoteNick ? context : player, answer);
            return;
        }
        default:
            if (callback) callback(0, nullptr, nullptr);
            return;
    }
}

void CPlayerMain::Get_Player_NickName(uint64_t player, uint64_t context,
                                      const CEngRspHandler& callback) {
    mRsp.m_bPost = 0;
    Name_Card card;
    if (Read_Card(player, context, card)) {
        mRsp.AddString(_Tag_NickName, card.name.c_str());
        if (!card.spell.empty()) mRsp.AddString(_Tag_Spell, card.spell.c_str());
        if (!card.text.empty()) mRsp.AddString(_Tag_Sign, card.text.c_str());
        if (callback) {
            callback(0, nullptr, nullptr);
        } else {
            mRsp.m_bPost = 1;
        }
        return;
    }
    auto* pub = static_cast<CPublicMain*>(Looper()->Get_Cate(0x000));
    if (!pub) {
        mRsp.m_bPost = 1;
        mRsp.m_nStatus = kStatusNoModule;
        if (callback) callback(kStatusNoModule, nullptr, nullptr);
        return;
    }
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    pub->mAsk.Reset();
    pub->mAsk.m_nCmd = mAsk.m_nCmd;
    pub->mAsk.m_nSerial = mAsk.m_nSerial;
    pub->mAsk.AddInt(_Tag_Get_Type, mode);
    pub->mAsk.AddLargeInt(_Tag_Code, player);
    pub->Cmd_Public_Brief_Name([this, pub, player, callback](uint32_t status, CEngRetPacket* ret,
                                                             void* ctx) -> CEngRspData {
        if (status == 0) {
            uint32_t type = CTDCode(player).GetType();
            uint16_t tag = type == kBriefEntity   ? uint16_t{_Tag_Entity}
                           : type == kBriefPlayer ? uint16_t{_Tag_Product}
                                                  : uint16_t{_Tag_Data};
            size_t spellAt = type == kBriefPlayer ? kBriefPlayerSpell : kBriefSpell;
            uint32_t len = 0;
            const unsigned char* v = pub->mRsp.SeekData(tag, &len);
            if (v) {
                std::string name = Brief_Text(v, len, kBriefName, kBriefSpell);
                std::string spell = Brief_Text(v, len, spellAt, spellAt + 8);
                mRsp.AddString(_Tag_NickName, name.c_str());
                mRsp.AddString(_Tag_Spell, spell.c_str());
            }
        }
        mRsp.m_nStatus = status;
        if (callback) return callback(status, ret, ctx);
        mRsp.m_bPost = 1;
        return mRsp;
    });
}

void CPlayerMain::Get_Player_NoteName(uint64_t player, uint64_t context,
                                      const CEngRspHandler& callback) {
    GTDUser* user = Looper()->m_pUser;
    if (!user || !Is_Friend(user, player)) return;
    Name_Card card;
    if (Read_Card(player, context, card)) {
        mRsp.AddString(_Tag_NickName, card.name.c_str());
        mRsp.AddString(_Tag_Spell, card.spell.c_str());
        if (callback) callback(0, nullptr, nullptr);
        return;
    }
    // The friend module downloads missing notes; without it the friend shows no note.
    if (mAsk.SeekInt(_Tag_Get_Type) != 1) {
        mRsp.m_nStatus = kStatusFailed;
        if (callback) callback(kStatusFailed, nullptr, nullptr);
    }
}

void CPlayerMain::Get_Friend_NoteName_List(CDriveTLV& out) {
    GTDUser* user = Looper()->m_pUser;
    if (!user) return;
    uint64_t me = User_Code();
    user->Select_Friend([&](const Cecord_Friend* f) {
        Name_Card card;
        if (!f || !Read_Card(f->nCode, me, card)) return 1;
        uint8_t entry[kNoteEntry] = {};
        std::memcpy(entry, &f->nCode, 8);
        std::memcpy(entry + 8, card.name.data(), std::min<size_t>(card.name.size(), 32));
        Player_Copy_Text(reinterpret_cast<char*>(entry + 40), 8, card.spell.data(),
                         card.spell.size());
        out.AddTLV(_Tag_Friend, entry, kNoteEntry);
        return 1;
    });
}

void CPlayerMain::Get_Cache_Names() {
    mRsp.Reset();
    uint32_t sets = mAsk.SeekInt(_Tag_Names);
    if (sets & kNamesFriends) Get_Friend_NoteName_List(mRsp);
    if (sets & kNamesOwn)
        if (GTDPlayer* store = GTD_Player()) store->Select_Pame_List(kCardKind, &mRsp);
    // Briefs, room members and employees belong to modules this engine does not have yet.
}

bool CPlayerMain::Get_Photo_Local(CDriveTLV& ask) {
    mRsp.Reset();
    int size = ask.SeekChar(_Tag_Raw) ? 2 : ask.SeekChar(_Tag_Media) ? 1 : 0;
    const uint16_t tags[] = {_Tag_Thumb, _Tag_Media, _Tag_Raw};
    CTDCode picture(ask.SeekLargeInt(_Tag_Account));
    picture.SetType(kPictureType);
    picture.SetNumber(1);
    GTDPhoto* photos = GTD_Photo();
    bool found = false;
    if (photos)
        photos->Get_Photo(
            picture.GetData(), size, [&](const Cecord_Photo*, const void* data, uint32_t len) {
                // A stored picture starts with its 8-byte header.
                if (!data || len <= kPictureHead) return;
                mRsp.AddTLV(tags[size], static_cast<const uint8_t*>(data) + kPictureHead,
                            len - kPictureHead);
                found = true;
            });
    return found;
}

void CPlayerMain::Get_PlayerCode_Phone(const CEngRspHandler& callback) {
    auto* account = static_cast<CAccountMain*>(Looper()->Get_Cate(0x100));
    if (!account) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    mRsp.m_bPost = 0;
    account->mAsk = mAsk;
    account->Cmd_Account_Home(
        [this, account, callback](uint32_t status, CEngRetPacket* ret, void* ctx) -> CEngRspData {
            mRsp.Reset();
            if (status == 0)
                mRsp.AddLargeInt(_Tag_Code, account->mRsp.SeekLargeInt(_Tag_Code));
            else
                mRsp.m_nStatus = status;
            if (callback) callback(status, ret, ctx);
            return mRsp;
        });
}
