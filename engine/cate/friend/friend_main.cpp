// The friend module's dispatch, push handler and record conversions.
#include "engine/cate/friend/friend_main.h"

#include <cstring>

#include "engine/cate/friend/friend_copy.h"
#include "engine/gable/gable_friend.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

// The friend-removed push: message class 22, type 39.
constexpr uint8_t kPushClassFriend = 22;
constexpr uint8_t kPushTypeRemoved = 39;
constexpr uint32_t kMsgHead = 56;

uint32_t Bits(uint32_t w, int from, int width) {
    return (w >> from) & ((1u << width) - 1);
}

}  // namespace

uint32_t Friend_Heat(uint32_t received, uint32_t sent) {
    return Gable_Friendship(received, sent);
}

uint32_t Friend_Index_Letter(const char* spelling) {
    if (!spelling) return 0;
    char c = spelling[0];
    if (c >= 'A' && c <= 'Z') return static_cast<uint32_t>(c - 'A' + 1);
    if (c >= 'a' && c <= 'z') return static_cast<uint32_t>(c - 'a' + 1);
    return 0;
}

void CFriendMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Friend_List_Friend:
            Cmd_Friend_List_Friend(nullptr);
            break;
        case _Cmd_Friend_Ask:
            Cmd_CFriend_Ask();
            break;
        case _Cmd_Friend_Ack:
            Cmd_CFriend_Ack();
            break;
        case _Cmd_Friend_Reply:
            Cmd_CFriend_Reply();
            break;
        case _Cmd_Friend_Del:
            Cmd_CFriend_Delete();
            break;
        case _Cmd_Friend_List_Note:
            Cmd_Friend_List_Note();
            break;
        case _Cmd_Friend_Set:
            Cmd_CFriend_Set();
            break;
        case _Cmd_Friend_Get_Friend:
            Cmd_Friend_Get_Friend();
            break;
        case _Cmd_Friend_Get_Note:
            Cmd_CFriend_Get_Note();
            break;
        case _Cmd_Friend_Set_Team:
            Cmd_CFriend_Set_Team();
            break;
        case _Cmd_Friend_Team_Join:
            Cmd_CFriend_Team_Join(nullptr);
            break;
        case _Cmd_Friend_List_Team:
            Cmd_Friend_List_Team();
            break;
        case _Cmd_Friend_Get_Team:
            Cmd_Friend_Get_Team();
            break;
        case _Cmd_Friend_Symbol:
            Cmd_Friend_Symbol();
            break;
        case _Cmd_Friend_List_Symbol:
            Cmd_Friend_List_Symbol();
            break;
        case _Cmd_Friend_Send_Seal:
            Cmd_Friend_Seal();
            break;
        case _Cmd_Friend_Check:
            Cmd_Friend_Check(nullptr);
            break;
        case _Cmd_Friend_List_Code:
            Cmd_Friend_List_Code(nullptr);
            break;
        case _Cmd_Friend_UpdateTime:
            Cmd_Friend_UpdateTime();
            break;
        case _Cmd_Friend_Seal_Detail:
            Cmd_Friend_Seal_Detail();
            break;
        case _Cmd_Friend_Del_All:
            Cmd_CFriend_Del_All();
            break;
        case _Cmd_Friend_Local_Get_Friend:
            CFriend_Local_Get_Friend(mAsk.SeekInt(_Tag_Mode));
            break;
        case _Cmd_Friend_Symbol_Public:
            Cmd_Friend_Symbol_Public();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

uint64_t CFriendMain::Fill_User() {
    if (!mAsk.SeekTLV(_Tag_Account)) mAsk.AddLargeInt(_Tag_Account, m_pLooper->Code());
    return mAsk.SeekLargeInt(_Tag_Account);
}

void CFriendMain::Post_Msg_Del_Target(uint64_t code) {
    CDriveTLV t;
    t.AddLargeInt(_Tag_User, code);
    t.AddInt(_Tag_Zone, 0xFFFFFFFFu);
    m_pLooper->Post_Cmd_TLV(_Cmd_Msg_Del_Target, &t);
}

void CFriendMain::On_Push(const void* record, uint32_t len) {
    if (!record || len < kMsgHead) return;
    const uint8_t* h = static_cast<const uint8_t*>(record);
    if (h[14] != kPushClassFriend || h[15] != kPushTypeRemoved) return;
    uint64_t sender = TD_Get64(h + 24);
    GTDUser* user = m_pLooper->m_pUser;
    if (sender && user && !user->Delete_Friend(sender)) DRIVE_LOG("删除的好友不存在本地");
    Post_Msg_Del_Target(sender);
}

void CFriendMain::FriendRecordToTlv(CDriveTLV& out, const uint8_t* p, int kind, uint32_t parts) {
    namespace t = friend_tag;
    out.Clear();
    if (!p) return;
    uint32_t f = TD_Get32(p + 8);
    auto flags = [&](bool kind1) {
        out.AddLargeInt(_Tag_Code, TD_Get64(p));
        out.AddChar(t::Extend_Flag, Bits(f, 0, 1));
        out.AddShort(t::Heat_Level, Bits(f, 1, 3));
        out.AddChar(t::Float, Bits(f, 4, 1));
        out.AddShort(t::Merchant, Bits(f, 5, 2));
        out.AddChar(t::Note, Bits(f, 7, 1));
        if (kind1) {
            out.AddChar(t::Link, Bits(f, 8, 1));
            out.AddChar(t::Flag9, Bits(f, 9, 1));
        } else {
            out.AddChar(t::Flag9, Bits(f, 9, 1));
            out.AddChar(t::Link, Bits(f, 8, 1));
        }
        out.AddShort(t::Index, Bits(f, 11, 5));
        out.AddChar(t::Notice_Off, Bits(f, 10, 1));
        out.AddChar(t::Black, Bits(f, 16, 1));
        out.AddChar(t::Blocked_By, Bits(f, 17, 1));
        out.AddChar(t::Circle_Hidden, Bits(f, 18, 1));
        out.AddChar(t::Activity_Hidden, Bits(f, 19, 1));
        out.AddChar(t::Setting4, Bits(f, 20, 4));
        out.AddChar(t::Setting7, Bits(f, 24, 4));
        out.AddInt(t::Word12, TD_Get32(p + 12));
        out.AddInt(t::Update_Time, TD_Get32(p + 24));
        out.AddInt(t::Word28, TD_Get32(p + 28));
    };
    switch (kind) {
        case 1:
            if (parts & 1) {
                flags(true);
                out.AddInt(t::Score_Received, TD_Get32(p + 36));
                out.AddInt(t::Score_Sent, TD_Get32(p + 40));
                out.AddInt(t::Create_Time, TD_Get32(p + 48));
                out.AddInt(t::Heat, TD_Get32(p + 32));
                // Per-friend sound and vibration, kept in the flag word's free bits.
                out.AddChar(t::Sound_Off, Bits(f, 28, 1));
                out.AddChar(t::Vibrate_Off, Bits(f, 29, 1));
            }
            if (parts & 2) {
                uint32_t s = TD_Get32(p + 56);
                out.AddShort(t::Seal_Week, Bits(s, 0, 3));
                out.AddShort(t::Seal_Type, Bits(s, 3, 4));
                out.AddInt(t::Seal_Value, TD_Get32(p + 60));
            }
            break;
        case 2: {
            flags(false);
            uint32_t a = TD_Get32(p + 32), b = TD_Get32(p + 36);
            out.AddInt(t::Score_Received, a);
            out.AddInt(t::Score_Sent, b);
            out.AddInt(t::Create_Time, TD_Get32(p + 60));
            out.AddInt(t::Heat, Friend_Heat(a, b));
            uint32_t d = TD_Get32(p + 20);
            CDriveTLV day;
            static const struct {
                uint16_t tag;
                int from, width;
            } kDaily[] = {{1691, 0, 5}, {1692, 5, 2},  {1693, 7, 3},  {698, 10, 4},  {4352, 14, 4},
                          {777, 18, 4}, {3072, 22, 4}, {3074, 26, 1}, {4992, 27, 1}, {1696, 28, 4}};
            for (auto& e : kDaily)
                day.AddShort(e.tag, static_cast<uint16_t>(Bits(d, e.from, e.width)));
            out.AddTLV(t::Daily, day.GetBuf(), day.GetLen());
            break;
        }
        case 3:
            out.AddShort(t::Seal_Week, Bits(f, 1, 3));
            out.AddShort(t::Seal_Type, Bits(f, 4, 4));
            out.AddInt(t::Seal_Value, TD_Get32(p + 16));
            out.AddInt(t::Seal_Status, Bits(f, 8, 1));
            out.AddInt(t::Kick_Count, TD_Get32(p + 24) & 0xFFFFFF);
            out.AddInt(t::Note_Time, TD_Get32(p + 28));
            break;
        case 5:
            out.AddLargeInt(_Tag_Code, TD_Get64(p));
            out.AddChar(t::Extend_Flag, Bits(f, 0, 1));
            out.AddChar(_Tag_Rank, Bits(f, 1, 1));
            out.AddShort(_Tag_Sign, Bits(f, 2, 15));
            out.AddShort(_Tag_Index, Bits(f, 17, 15));
            out.AddInt(t::Word12, TD_Get32(p + 12));
            out.AddInt(717, TD_Get32(p + 24));
            out.AddInt(t::Update_Time, TD_Get32(p + 28));
            out.AddString(_Tag_NickName, frd::Field_Text(p + 32, 32).c_str());
            break;
        case 6:
            out.AddLargeInt(_Tag_Code, TD_Get64(p));
            out.AddShort(t::Symbol_Sent, TD_Get16(p + 10));
            out.AddShort(t::Symbol_Received, TD_Get16(p + 12));
            out.AddShort(t::Symbol_Type, static_cast<uint16_t>(TD_Get16(p + 8) >> 1));
            break;
        default:
            break;
    }
}

void CFriendMain::FriendsTlvToUI(CDriveTLV& out, const Cecord_Friend* record, uint64_t code,
                                 uint64_t owner, int mode, bool codeTag55) {
    namespace t = friend_tag;
    out.Clear();
    out.AddLargeInt(codeTag55 ? _Tag_FriendCode : _Tag_Code, code);
    uint8_t card[166] = {};
    if (GTD_Player()->Get_Pame(1, code, owner, card) && card[0]) {
        out.AddString(t::Note, frd::Field_Text(card, 52).c_str());
        out.AddString(t::Spell, frd::Field_Text(card + 158, 8).c_str());
    }
    GTDUser* user = m_pLooper->m_pUser;
    if (!record && user) record = user->Get_Friend(code);
    if (record) {
        out.AddInt(t::Index_List, Bits(record->nFlag, 11, 5));
        out.AddLargeInt(t::Create_Time, record->n48);
        out.AddInt(t::Heat_Level, record->nFriendship);
        if (mode == 0) {
            out.AddInt(t::Seal_Week, Bits(record->nNote, 0, 3));
            out.AddInt(t::Seal_Type, Bits(record->nNote, 3, 4));
            return;
        }
    }
    if (mode != 2) return;
    uint32_t sent = 0, received = 0;
    if (m_pSymbolSums) {
        auto it = m_pSymbolSums->find(code);
        if (it != m_pSymbolSums->end()) std::tie(sent, received) = it->second;
    } else if (user) {
        user->Select_Symbol(0, code, 0, [&](const Record_Friend_Symbol* s) {
            if (!s || !s->nCode) return;
            sent += TD_Get16(s->aData);
            received += TD_Get16(s->aData + 2);
        });
    }
    out.AddInt(t::Score_Sent, sent);
    out.AddInt(t::Score_Received, received);
}

void CFriendMain::Load_Symbol_Sums() {
    m_SymbolSums.clear();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    user->Select_Symbol(1, 0, 0, [&](const Record_Friend_Symbol* s) {
        if (!s || !s->nCode) return;
        auto& e = m_SymbolSums[s->nCode];
        e.first += TD_Get16(s->aData);
        e.second += TD_Get16(s->aData + 2);
    });
    m_pSymbolSums = &m_SymbolSums;
}

void CFriendMain::CFriend_Get_NoteName(
    int mode, uint64_t friendCode, const std::function<CEngRspData(const uint8_t card[166])>& cb) {
    uint64_t user = m_pLooper->Code();
    uint8_t card[166] = {};
    if (mode == 1 || mode == 3) GTD_Player()->Get_Pame(1, friendCode, user, card);
    if (mode == 1 || (mode == 3 && !card[0])) {
        if (cb) cb(card);
        return;
    }
    if (mode != 2 && mode != 3) return;
    mAsk.DeleteTag(_Tag_Friend);
    mAsk.DeleteTag(_Tag_Account);
    mAsk.AddLargeInt(_Tag_Friend, friendCode);
    mAsk.AddLargeInt(_Tag_Account, user);
    Ins_Friend_Get_Note([this, cb, user](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.AddChar(_Tag_From_Server, 1);
        uint8_t out[166] = {};
        uint8_t note[64];
        if (status == 0 && ret && ret->SeekTLV(_Tag_Friend) &&
            frd::Take_Record(*ret, note, sizeof note, "Record_Friend_Note")) {
            if (TD_Get64(note) == 0) {
                DRIVE_LOG("Rerord_Friend_Note is NULL!");
            } else {
                std::string name, spell;
                Store_Note(note, user, name, spell, false);
                if (!name.empty()) mRsp.AddString(friend_tag::Note, name.c_str());
                Gable_Copy_Str(reinterpret_cast<char*>(out), 52, name.c_str());
                std::memcpy(out + 158, spell.data(), std::min<size_t>(spell.size(), 8));
            }
        }
        if (cb) return cb(out);
        mRsp.m_bPost = 0;
        return mRsp;
    });
}

void Friend_Install() {
    Engine_Register_Cate(0x0F, [](uint32_t n, CEngLooper* l) { return new CFriendMain(n, l); });
    Gable_Set_Friend_Converter([](int kind, const uint8_t* p, CDriveTLV& out) {
        CFriendMain::FriendRecordToTlv(out, p, kind == 0 ? 1 : 5, 1);
    });
}
