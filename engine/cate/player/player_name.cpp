// Display names (nickname, note name), pictures read from the device, the cached-name sets
// and the look-up of a player by phone number or account string.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/cate/account/account_main.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/cate/room/room_main.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint64_t kCardKind = 1;
constexpr size_t kCardSize = 166, kCardText = 52, kCardSpell = 158;
constexpr uint32_t kShowNick = 0, kShowNote = 1, kShowRoom = 2, kShowRoomNoteNick = 3,
                   kShowNoteNick = 4;
constexpr uint32_t kNamesBriefs = 1, kNamesFriends = 2, kNamesMembers = 4, kNamesRooms = 16,
                   kNamesOwn = 32;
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

// A name found by a nested module may come inside the command, whose end then posts it, or
// from that module's own later answer: then it is posted here under the command's serial and
// what is handed back is kept from being posted again.
CEngRspData CPlayerMain::Answer_Name(const Name_Turn& turn, const CEngRspData& answer) {
    if (turn.inside && *turn.inside) {
        if (&answer != &mRsp) mRsp = answer;
        mRsp.m_bPost = 1;
        return mRsp;
    }
    if (answer.m_bPost)
        Engine_Post_Rsp(turn.serial, answer.m_nStatus, answer.GetLen() ? answer.GetBuf() : nullptr,
                        answer.GetLen());
    CEngRspData kept = answer;
    kept.m_bPost = 0;
    mRsp.m_bPost = 0;
    return kept;
}

void CPlayerMain::Get_Player_Pame(uint64_t player, uint64_t context, uint32_t show,
                                  const CEngRspHandler& callback) {
    auto answer = [this, callback](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.m_nStatus = status;
        mRsp.m_bPost = 1;
        return callback ? callback(status, ret, ctx) : mRsp;
    };
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode < 1 || mode > 3) mode = 3;
    Name_Turn turn{std::make_shared<bool>(true), mAsk.m_nSerial};
    switch (show) {
        case kShowNick:
            Get_Player_NickName(player, context, answer);
            return;
        case kShowNote:
            Get_Player_NoteName(player, context, answer);
            return;
        case kShowRoom:
        case kShowRoomNoteNick:
            Room_Pame(player, context, show, mode, turn);
            break;
        case kShowNoteNick: {
            GTDUser* user = Looper()->m_pUser;
            if (!user) return;
            if (!Is_Friend(user, player)) {
                Get_Player_NickName(player, context, answer);
                return;
            }
            Friend_Pame(player, context, mode, turn, true);
            break;
        }
        default:
            if (callback) callback(0, nullptr, nullptr);
            return;
    }
    *turn.inside = false;
}

void CPlayerMain::Room_Pame(uint64_t player, uint64_t room, uint32_t show, uint32_t mode,
                            const Name_Turn& turn) {
    auto* rooms = dynamic_cast<CRoomMain*>(Looper()->Get_Cate(0xA00));
    if (!rooms) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    mRsp.m_bPost = 0;
    uint32_t token = mAsk.SeekInt(_Tag_Token);
    rooms->mAsk.Reset();
    rooms->mAsk.m_nCmd = mAsk.m_nCmd;
    rooms->mAsk.m_nSerial = mAsk.m_nSerial;
    rooms->mAsk.AddInt(_Tag_Token, token);
    rooms->Cmd_Room_Get_Rember(player, room, static_cast<int>(mode), [=, this](Cecord_Rember r) {
        // The room module's own answer would carry room data, not the name.
        rooms->mRsp.m_bPost = 0;
        std::string name = Player_Field_Text(r.sName, sizeof r.sName);
        if (r.nMember && !name.empty()) {
            mRsp.AddString(_Tag_NickName, name.c_str());
            if (show == kShowRoom) {
                std::string spell = Player_Field_Text(r.sSpell, sizeof r.sSpell);
                mRsp.AddString(_Tag_Spell, spell.c_str());
            }
            Answer_Name(turn, mRsp);
            return;
        }
        GTDUser* user = Looper()->m_pUser;
        if (show == kShowRoom || !r.nMember || !user) {
            Answer_Name(turn, mRsp);
            return;
        }
        if (Is_Friend(user, player)) {
            Friend_Pame(player, User_Code(), mode, turn, false);
            return;
        }
        Get_Player_NickName(player, player, [this, turn](uint32_t status, CEngRetPacket*, void*) {
            mRsp.m_nStatus = status;
            return Answer_Name(turn, mRsp);
        });
    });
}

void CPlayerMain::Friend_Pame(uint64_t player, uint64_t context, uint32_t mode,
                              const Name_Turn& turn, bool nickIfEmpty) {
    auto* friends = dynamic_cast<CFriendMain*>(Looper()->Get_Cate(0xF00));
    if (!friends) {
        // Without the friend module only the device's note card can answer.
        Name_Card card;
        if (Read_Card(player, User_Code(), card)) {
            mRsp.AddString(_Tag_NickName, card.name.c_str());
            mRsp.AddString(_Tag_Spell, card.spell.c_str());
            Answer_Name(turn, mRsp);
        } else if (nickIfEmpty) {
            Get_Player_NickName(player, context,
                                [this, turn](uint32_t status, CEngRetPacket*, void*) {
                                    mRsp.m_nStatus = status;
                                    return Answer_Name(turn, mRsp);
                                });
        } else {
            Answer_Name(turn, mRsp);
        }
        return;
    }
    mRsp.m_bPost = 0;
    friends->mAsk.Reset();
    friends->mRsp.Reset();
    friends->mAsk.m_nCmd = mAsk.m_nCmd;
    friends->mAsk.m_nSerial = mAsk.m_nSerial;
    friends->CFriend_Get_NoteName(
        static_cast<int>(mode), player, [=, this](const uint8_t card[166]) -> CEngRspData {
            const char* c = reinterpret_cast<const char*>(card);
            std::string name = Player_Field_Text(c, kCardText);
            if (name.empty() && nickIfEmpty) {
                mRsp.m_bPost = 0;
                Get_Player_NickName(player, context,
                                    [this, turn](uint32_t status, CEngRetPacket*, void*) {
                                        mRsp.m_nStatus = status;
                                        return Answer_Name(turn, mRsp);
                                    });
                CEngRspData none;
                none.m_bPost = 0;
                return none;
            }
            if (!name.empty()) {
                mRsp.AddString(_Tag_NickName, name.c_str());
                std::string spell = Player_Field_Text(c + kCardSpell, kCardSize - kCardSpell);
                mRsp.AddString(_Tag_Spell, spell.c_str());
            }
            return Answer_Name(turn, mRsp);
        });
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
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    Name_Card card;
    if (Read_Card(player, context, card)) {
        if (mode == 1) mRsp.Reset();
        mRsp.AddString(_Tag_NickName, card.name.c_str());
        mRsp.AddString(_Tag_Spell, card.spell.c_str());
        if (callback) callback(0, nullptr, nullptr);
        return;
    }
    if (mode == 1) return;
    auto* friends = dynamic_cast<CFriendMain*>(Looper()->Get_Cate(0xF00));
    if (!friends) {
        mRsp.m_nStatus = kStatusFailed;
        if (callback) callback(kStatusFailed, nullptr, nullptr);
        return;
    }
    Name_Turn turn{std::make_shared<bool>(true), mAsk.m_nSerial};
    mRsp.m_bPost = 0;
    friends->mAsk.Reset();
    friends->mRsp.Reset();
    friends->mAsk.m_nCmd = mAsk.m_nCmd;
    friends->mAsk.m_nSerial = mAsk.m_nSerial;
    uint64_t me = User_Code();
    friends->CFriend_Get_NoteName(2, player, [=, this](const uint8_t note[166]) -> CEngRspData {
        uint32_t status = friends->mRsp.m_nStatus;
        mRsp.Reset();
        if (status == 0) {
            const char* c = reinterpret_cast<const char*>(note);
            std::string name = Player_Field_Text(c, kCardText);
            std::string spell = Player_Field_Text(c + kCardSpell, kCardSize - kCardSpell);
            // The friend module keeps the note under the user; another context gets its copy.
            if (context != me && GTD_Player())
                GTD_Player()->Set_Pame(kCardKind, player, context, name.c_str(), "", spell.c_str());
            mRsp.AddString(_Tag_NickName, name.c_str());
            mRsp.AddString(_Tag_Spell, spell.c_str());
        } else {
            mRsp.m_nStatus = status;
        }
        if (!callback) return Answer_Name(turn, mRsp);
        CEngRspData r = callback(status, nullptr, nullptr);
        return Answer_Name(turn, r);
    });
    *turn.inside = false;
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
    if (sets & kNamesBriefs)
        if (auto* pub = dynamic_cast<CPublicMain*>(Looper()->Get_Cate(0x000)))
            pub->Get_Brief_Name_FromCell(&mRsp, mAsk.SeekInt(_Tag_Mode));
    if (sets & kNamesFriends) Get_Friend_NoteName_List(mRsp);
    if (sets & (kNamesMembers | kNamesRooms))
        if (auto* rooms = dynamic_cast<CRoomMain*>(Looper()->Get_Cate(0xA00)))
            rooms->Rember_List_Get(static_cast<int>(sets), mRsp);
    if (sets & kNamesOwn)
        if (GTDPlayer* store = GTD_Player()) store->Select_Pame_List(kCardKind, &mRsp);
    // Employees belong to the work module, which this engine does not have yet.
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
    account->Cmd_Account_Home([this, callback](uint32_t status, CEngRetPacket* ret,
                                               void* ctx) -> CEngRspData {
        mRsp.Reset();
        // The account module hands its caller the raw answer, which names the owner.
        if (status == 0)
            mRsp.AddLargeInt(_Tag_Code, ret && ret->SeekTLV(_Tag_Account) ? ret->GetLargeInt() : 0);
        else
            mRsp.m_nStatus = status;
        if (callback) callback(status, ret, ctx);
        return mRsp;
    });
}
