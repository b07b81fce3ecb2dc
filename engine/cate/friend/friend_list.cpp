// Friend and note lists: the walk over the local friend table, the paged downloads, the
// one-friend and one-note look-ups and the download of all friend codes.
#include <cstring>

#include "engine/cate/friend/friend_copy.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/gable/gable_friend.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

constexpr uint64_t kSettingListTime = 8195;
constexpr uint64_t kSettingNoteTime = 8206;
constexpr uint32_t kFirstPass = 50;
constexpr uint32_t kPageSize = 500;
// A server that keeps saying "more" cannot keep a download going for ever.
constexpr uint32_t kMaxPages = 400;
constexpr uint32_t kListBlackBit = 1u << 16;

uint32_t Heat_Group_Tag(uint32_t h) {
    if (h < 11) return friend_tag::Spell;
    if (h <= 50) return friend_tag::Index_List;
    if (h <= 200) return _Tag_P3;
    // Heats between 201 and 1000 share the highest group rather than vanish from the list.
    return _Tag_P4;
}

uint16_t Seal_Week_Tag(uint32_t week) {
    static const uint16_t kTags[] = {0, 696, 697, 737, 738, 755, 756, 757};
    return week < 8 ? kTags[week] : 0;
}

void Put_Time(GTDUser* user, uint64_t key, uint32_t time) {
    uint64_t v = time;
    if (user) user->Set_Setting(key, 0, &v, sizeof v);
}

}  // namespace

void CFriendMain::Cmd_Friend_List_Friend(const CEngRspHandler& cb) {
    mRsp.Reset();
    Fill_User();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t count = user ? user->m_pFriend->Get_Count() : 0;
    if (mAsk.SeekInt(_Tag_Type) == 2) Load_Symbol_Sums();
    auto download = [&](uint32_t time) {
        if (!mAsk.SeekTLV(_Tag_Time)) mAsk.AddInt(_Tag_Time, time);
        if (!mAsk.SeekTLV(_Tag_Start)) mAsk.AddInt(_Tag_Start, 0);
        mAsk.DeleteTag(_Tag_Count);
        mAsk.AddInt(_Tag_Count, 0);
        CFriend_List_FromServer(cb, std::make_shared<CEngRspData>());
    };
    switch (kind) {
        case 1:
            CFriend_Local_List_CFriend(1, count, true);
            CFriend_Local_List_CFriend(1, count, false);
            break;
        case 2:
            download(0);
            break;
        case 3: {
            uint32_t found = CFriend_Local_List_CFriend(1, count, true);
            mRsp.Reset();
            CFriend_Local_List_CFriend(1, count, false);
            CEngRspData rest = mRsp;
            uint32_t since =
                found && user ? static_cast<uint32_t>(user->Select_Setting(kSettingListTime)) : 0;
            download(since);
            if (mRsp.m_bPost == 0) {
                mRsp = rest;
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            break;
        }
        case 4:
        case 5:
        case 7:
            CFriend_Local_List_CFriend(kind, count, true);
            break;
        case 6:
            download(user ? static_cast<uint32_t>(user->Select_Setting(kSettingListTime)) : 0);
            break;
        default:
            break;
    }
    Drop_Symbol_Sums();
}

uint32_t CFriendMain::CFriend_Local_List_CFriend(uint32_t kind, uint32_t count, bool firstPass) {
    GTDUser* user = m_pLooper->m_pUser;
    if (count == 0 || !user || (!firstPass && count <= kFirstPass)) return 0;
    uint64_t me = m_pLooper->Code();
    uint64_t owner = mAsk.SeekLargeInt(_Tag_Account);
    int mode = static_cast<int>(mAsk.SeekInt(_Tag_Type));
    uint32_t n = 0;
    CDriveTLV e;
    // Reading a name card stamps it; the stamps of one list go in one commit.
    GTDBase::Batch players(GTD_Player());
    user->Select_Friend([&](const Cecord_Friend* r) {
        switch (kind) {
            case 1:
                if ((r->nFlag & kListBlackBit) || r->nCode == me) return 1;
                ++n;
                if (!firstPass && n <= kFirstPass) return 1;
                FriendsTlvToUI(e, r, r->nCode, owner, mode, false);
                mRsp.AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
                return firstPass && n >= kFirstPass ? 0 : 1;
            case 4:
                if (!(r->nFlag & kListBlackBit)) return 1;
                ++n;
                FriendsTlvToUI(e, r, r->nCode, owner, mode, false);
                mRsp.AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
                return 1;
            case 5: {
                uint32_t week = r->nNote & 7, type = (r->nNote >> 3) & 15;
                if (!week || !type) return 1;
                ++n;
                e.Clear();
                e.AddLargeInt(_Tag_Code, r->nCode);
                e.AddInt(friend_tag::Seal_Week, week);
                e.AddInt(friend_tag::Seal_Type, type);
                e.AddInt(friend_tag::Seal_Status, (r->nNote >> 7) & 1);
                e.AddInt(friend_tag::Kick_Count, r->nNote >> 8);
                uint8_t card[166] = {};
                if (GTD_Player()->Get_Pame(1, r->nCode, owner, card) && card[0])
                    e.AddString(friend_tag::Note, frd::Field_Text(card, 52).c_str());
                uint8_t brief[104] = {};
                if (GTD_Public()->Find_Brief(0, r->nCode, brief) && brief[44])
                    e.AddString(_Tag_NickName, frd::Field_Text(brief + 44, 52).c_str());
                mRsp.AddTLV(Seal_Week_Tag(week), e.GetBuf(), e.GetLen());
                return 1;
            }
            case 7:
                ++n;
                FriendsTlvToUI(e, r, r->nCode, owner, mode, false);
                mRsp.AddTLV(static_cast<uint16_t>(Heat_Group_Tag(r->nFriendship)), e.GetBuf(),
                            e.GetLen());
                return 1;
            default:
                return 0;
        }
    });
    if (!mRsp.SeekTLV(_Tag_Count)) mRsp.AddInt(_Tag_Count, 0);
    if (kind == 1 && firstPass) m_pLooper->Post_Rsp(mAsk.m_nSerial, &mRsp, kStatusLocal);
    return firstPass ? n : (n > kFirstPass ? n - kFirstPass : 0);
}

void CFriendMain::Store_Note(const uint8_t* note, uint64_t owner, std::string& name,
                             std::string& spell, bool lock) {
    uint64_t code = TD_Get64(note);
    name = frd::Field_Text(note + 32, 32);
    spell.clear();  // note names have no spelling of their own
    if (!GTD_Player()->Set_Pame(1, code, owner, name.c_str(), "", spell.c_str()))
        DRIVE_LOG("插入备注名失败");
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    if (lock) m_Mutex.Lock();
    int ok = user->Insert_Friend(code, note, 64, 2);
    if (lock) m_Mutex.Unlock();
    if (!ok) DRIVE_LOG("Rerord_Friend_Note Save False!");
}

void CFriendMain::CFriend_List_FromServer(const CEngRspHandler& cb,
                                          const std::shared_ptr<CEngRspData>& pages) {
    uint32_t page = mAsk.SeekInt(_Tag_Count) + 1;
    mAsk.DeleteTag(_Tag_Count);
    mAsk.AddInt(_Tag_Count, page);
    CEngAskData copy = mAsk;
    // The charm sums are taken once for the whole download, not again for every page.
    std::shared_ptr<const SymbolSums> sums =
        m_pSymbolSums ? std::make_shared<const SymbolSums>(*m_pSymbolSums) : nullptr;
    Ins_Friend_List_Friend([this, cb, copy, page, sums, pages](uint32_t status, CEngRetPacket* ret,
                                                               void* ctx) mutable {
        mRsp.AddChar(_Tag_From_Server, 1);
        if (status != 0) {
            DRIVE_LOG("friend list page %u: status %u", page, status);
            return mRsp;
        }
        GTDUser* user = m_pLooper->m_pUser;
        uint64_t me = m_pLooper->Code();
        uint64_t owner = copy.SeekLargeInt(_Tag_Account);
        int mode = static_cast<int>(copy.SeekInt(_Tag_Type));
        m_pSymbolSums = sums.get();
        uint8_t rec[64];
        CDriveTLV e;
        // One commit per page: a sync per friend would cost far more than the page.
        GTDBase::Batch users(user), players(GTD_Player());
        for (int ok = ret->SeekTLV(_Tag_Friend); ok; ok = ret->NextTLV()) {
            if (!frd::Take_Record(*ret, rec, sizeof rec, "Record_Friend")) continue;
            uint64_t code = TD_Get64(rec);
            if (!code) {
                DRIVE_LOG("Rerord_FriendList Save False!");
                continue;
            }
            const Cecord_Friend* stored = nullptr;
            if (user) {
                m_Mutex.Lock();
                // The table stays on the record it stored: no second look-up.
                if (user->Insert_Friend(code, rec, 64, 1))
                    stored = &user->m_pFriend->Cur();
                else
                    DRIVE_LOG("Rerord_FriendList Insert False!");
                m_Mutex.Unlock();
            }
            uint32_t flag = stored ? stored->nFlag : TD_Get32(rec + 8);
            if (code == me || (flag & kListBlackBit)) continue;
            FriendsTlvToUI(e, stored, code, owner, mode, false);
            pages->AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
        }
        for (int ok = ret->SeekTLV(friend_tag::Note); ok; ok = ret->NextTLV()) {
            if (!frd::Take_Record(*ret, rec, sizeof rec, "Record_Friend_Note")) continue;
            std::string name, spell;
            Store_Note(rec, owner, name, spell, true);
        }
        Drop_Symbol_Sums();
        if (page == 1 && ret->SeekTLV(_Tag_Time)) Put_Time(user, kSettingListTime, ret->GetInt());
        if (ret->SeekInt(_Tag_Count) != 0 && page < kMaxPages) {
            copy.DeleteTag(_Tag_Start);
            copy.AddInt(_Tag_Start, page * kPageSize);
            mAsk = copy;
            m_pSymbolSums = sums.get();
            CFriend_List_FromServer(cb, pages);
            return mRsp;
        }
        pages->AddInt(_Tag_Count, page);
        mRsp.Assign(*pages);
        mRsp.m_nStatus = 0;
        mRsp.m_bPost = 1;
        pages->Reset();
        return cb ? cb(0, ret, ctx) : mRsp;
    });
}

void CFriendMain::Cmd_Friend_List_Note() {
    mRsp.Reset();
    Fill_User();
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode != 2 && mode != 3) return;
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t since =
        mode == 3 && user ? static_cast<uint32_t>(user->Select_Setting(kSettingNoteTime)) : 0;
    mAsk.AddInt(_Tag_Time, since);
    mAsk.AddInt(_Tag_Start, 0);
    mAsk.DeleteTag(_Tag_Count);
    mAsk.AddInt(_Tag_Count, 0);
    CFriend_List_Note_FromServer(nullptr, std::make_shared<CEngRspData>());
}

void CFriendMain::CFriend_List_Note_FromServer(const CEngRspHandler& cb,
                                               const std::shared_ptr<CEngRspData>& pages) {
    uint32_t page = mAsk.SeekInt(_Tag_Count) + 1;
    mAsk.DeleteTag(_Tag_Count);
    mAsk.AddInt(_Tag_Count, page);
    CEngAskData copy = mAsk;
    Ins_Friend_List_Note(
        [this, cb, copy, page, pages](uint32_t status, CEngRetPacket* ret, void* ctx) mutable {
            mRsp.AddChar(_Tag_From_Server, 1);
            if (status != 0) {
                DRIVE_LOG("note list page %u: status %u", page, status);
                return mRsp;
            }
            uint64_t owner = copy.SeekLargeInt(_Tag_Account);
            uint8_t rec[64];
            CDriveTLV e;
            GTDBase::Batch users(m_pLooper->m_pUser), players(GTD_Player());
            for (int ok = ret->SeekTLV(_Tag_Friend); ok; ok = ret->NextTLV()) {
                if (!frd::Take_Record(*ret, rec, sizeof rec, "Record_Friend_Note")) continue;
                std::string name, spell;
                Store_Note(rec, owner, name, spell, false);
                if (!name.empty()) {
                    mRsp.AddString(friend_tag::Note, name.c_str());
                    mRsp.AddString(friend_tag::Spell, spell.c_str());
                }
                uint32_t f = TD_Get32(rec + 8);
                e.Clear();
                e.AddLargeInt(_Tag_Code, TD_Get64(rec));
                e.AddString(_Tag_NickName, name.c_str());
                e.AddShort(friend_tag::Seal_Week, (f >> 1) & 7);
                e.AddShort(friend_tag::Seal_Type, (f >> 4) & 15);
                e.AddInt(friend_tag::Seal_Value, TD_Get32(rec + 16));
                e.AddInt(friend_tag::Seal_Status, (f >> 8) & 1);
                e.AddInt(friend_tag::Kick_Count, TD_Get32(rec + 24) & 0xFFFFFF);
                e.AddInt(friend_tag::Note_Time, TD_Get32(rec + 28));
                pages->AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
            }
            if (page == 1 && ret->SeekTLV(_Tag_Time))
                Put_Time(m_pLooper->m_pUser, kSettingNoteTime, ret->GetInt());
            if (ret->SeekInt(_Tag_Count) != 0 && page < kMaxPages) {
                copy.DeleteTag(_Tag_Start);
                copy.AddInt(_Tag_Start, page * kPageSize);
                mAsk = copy;
                CFriend_List_Note_FromServer(cb, pages);
                return mRsp;
            }
            if (cb) return cb(0, ret, ctx);
            pages->AddInt(_Tag_Count, page);
            mRsp.Assign(*pages);
            mRsp.m_nStatus = 0;
            mRsp.m_bPost = 1;
            return mRsp;
        });
}

int CFriendMain::CFriend_Local_Get_Friend(uint32_t parts) {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    uint64_t code = mAsk.SeekLargeInt(_Tag_Friend);
    const Cecord_Friend* r = user ? user->Get_Friend(code) : nullptr;
    if (!r || !r->nCode) {
        mRsp.m_nStatus = kStatusNotFriend;
        return 0;
    }
    CDriveTLV e;
    FriendRecordToTlv(e, reinterpret_cast<const uint8_t*>(r), 1, parts);
    mRsp.AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
    mRsp.m_nStatus = 0;
    uint8_t card[166] = {};
    if (GTD_Player()->Get_Pame(1, code, m_pLooper->Code(), card) && card[0]) {
        mRsp.AddString(friend_tag::Note, frd::Field_Text(card, 52).c_str());
        mRsp.AddString(friend_tag::Spell, frd::Field_Text(card + 158, 8).c_str());
    }
    return 1;
}

void CFriendMain::Cmd_Friend_Get_Friend() {
    Fill_User();
    By_Source(
        mAsk.SeekInt(_Tag_Get_Type), 4, [this] { return CFriend_Local_Get_Friend(1); },
        [this] {
            CFriend_Get_Friend_FromServer(nullptr);
            return mRsp.m_bPost == 0;
        });
}

void CFriendMain::Cmd_CFriend_Get_Note() {
    Fill_User();
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode == 5) {
        Ins_Friend_Buy_Seal(nullptr);
        return;
    }
    By_Source(
        mode, 4, [this] { return CFriend_Local_Get_Friend(2); },
        [this] {
            CFriend_Get_Note_FromServer(nullptr);
            return mRsp.m_bPost == 0;
        });
}

void CFriendMain::CFriend_Get_Friend_FromServer(const CEngRspHandler& cb) {
    Fill_User();
    Ins_Friend_Get_Friend([this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.AddChar(_Tag_From_Server, 1);
        uint8_t rec[64];
        if (status == 0 && ret && ret->SeekTLV(_Tag_Friend) &&
            frd::Take_Record(*ret, rec, sizeof rec, "Record_Friend")) {
            CDriveTLV e;
            FriendRecordToTlv(e, rec, 2, 0);
            mRsp.AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
            GTDUser* user = m_pLooper->m_pUser;
            if (user && !user->Insert_Friend(TD_Get64(rec), rec, 64, 1))
                DRIVE_LOG("Rerord_Friend Save False!");
        }
        if (cb) cb(status, ret, ctx);
        return mRsp;
    });
}

void CFriendMain::CFriend_Get_Note_FromServer(const CEngRspHandler& cb) {
    uint64_t owner = Fill_User();
    Ins_Friend_Get_Note([this, cb, owner](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.AddChar(_Tag_From_Server, 1);
        if (cb) cb(status, ret, ctx);
        uint8_t rec[64];
        if (status == 0 && ret && ret->SeekTLV(_Tag_Friend) &&
            frd::Take_Record(*ret, rec, sizeof rec, "Record_Friend_Note")) {
            if (TD_Get64(rec) == 0) {
                DRIVE_LOG("Rerord_Friend_Note is NULL!");
                return mRsp;
            }
            std::string name, spell;
            Store_Note(rec, owner, name, spell, false);
            if (!name.empty()) {
                mRsp.AddString(friend_tag::Note, name.c_str());
                mRsp.AddString(friend_tag::Spell, spell.c_str());
            }
            CDriveTLV e;
            FriendRecordToTlv(e, rec, 3, 0);
            mRsp.AddTLV(_Tag_Friend, e.GetBuf(), e.GetLen());
        }
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_List_Code(const CEngRspHandler& cb) {
    Fill_User();
    Ins_Friend_List_Code([this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
        GTDUser* user = m_pLooper->m_pUser;
        if (status == 0 && ret && user) {
            GTDBase::Batch batch(user);
            for (int ok = ret->SeekTLV(_Tag_Friend); ok; ok = ret->NextTLV()) {
                uint8_t rec[64] = {};
                if (!frd::Take_Record(*ret, rec, 8, "friend code")) continue;
                uint64_t code = TD_Get64(rec);
                if (!code || user->Get_Friend(code)) continue;
                if (!user->Insert_Friend(code, rec, 64, 1))
                    DRIVE_LOG("Rerord_FriendList Insert False!");
            }
        }
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}
