// The phone-book module's commands: upload, list and match, single search, the register
// check batch, single record, batch match, recommendation.
#include "engine/cate/phone/phone_main.h"

#include <cstring>
#include <vector>

#include "engine/cate/account/account_main.h"
#include "engine/cate/friend/friend_copy.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/gable/gable_paper.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

constexpr uint32_t kFriendBit = 1u << 1;
constexpr uint32_t kAllowBit = 1u << 8;
constexpr uint32_t kIndexMask = 31u << 2;
constexpr uint64_t kAllowItemBit = uint64_t{1} << 48;
constexpr uint64_t kItemKeyMask = kAllowItemBit - 1;
constexpr uint64_t kNoLand = uint64_t{4} << 34;
constexpr uint32_t kShownDigits = 11;

bool Same_Record(const Record_Phonebook& a, const Record_Phonebook& b) {
    return a.nNumber == b.nNumber && (a.nState & kIndexMask) == (b.nState & kIndexMask) &&
           frd::Field_Text(a.aData + 8, 32) == frd::Field_Text(b.aData + 8, 32);
}

std::vector<CDriveTLV> Entries(CDriveTLV& command) {
    std::vector<CDriveTLV> out;
    for (int ok = command.SeekTLV(_Tag_P1); ok; ok = command.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = command.GetData(&len);
        out.emplace_back(v, static_cast<int>(v ? len : 0));
    }
    return out;
}

// The digits a number key shows: bits 43-62 cleared and 39-42 set, so that a key with the
// 86 prefix gives 86 followed by its own eleven digits.
std::string Phone_Key_Digits(uint64_t key) {
    uint64_t v = (key & ~(((uint64_t{1} << 20) - 1) << 43)) | (uint64_t{15} << 39);
    return std::to_string(v);
}

}  // namespace

std::string Phone_Masked(uint64_t number) {
    std::string s = std::to_string(number);
    for (size_t i = 3; i + 2 < s.size(); ++i) s[i] = '*';
    return s;
}

void CPhoneMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Phone_Phone_Set:
            Cmd_Phone_Phone_UpSetNew();
            break;
        case _Cmd_Phone_Phone_Get:
            Cmd_Phone_Phone_DownGet();
            break;
        case _Cmd_Phone_Get_PhoneBook_SearchByPhone:
            Cmd_Phone_Get_PhoneBook_SearchByPhone(nullptr);
            break;
        case _Cmd_Ins_Land_Get_Recommend:
            Cmd_Land_Get_Recommend();
            break;
        case _Cmd_Phone_Check_Register:
            Cmd_Phone_Check_Register();
            break;
        case _Cmd_Phone_Check_Friend:
            Cmd_Phone_Check_Friend();
            break;
        case _Cmd_Phone_Up:
            Cmd_Phone_Up();
            break;
        case _Cmd_Phone_Collapse:
            Ins_AppLog_Ins_SaveCollapse(nullptr);
            break;
        case _Cmd_Phone_Get:
            Cmd_Phone_Get();
            break;
        case _Cmd_Phone_Get_Collect:
            Cmd_Phone_Get_Collect();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

Record_Phonebook CPhoneMain::Fresh_Record(CDriveTLV& entry) {
    Record_Phonebook r{};
    r.nNumber = Phone_To_Number(entry.SeekString(_Tag_Phone));
    r.nState = (entry.SeekInt(_Tag_Start) & 31u) << 2;
    Gable_Copy_Str(reinterpret_cast<char*>(r.aData + 8), 32, entry.SeekString(_Tag_NickName));
    return r;
}

void CPhoneMain::Add_Phonebook_Rsp(CDriveTLV& out, const Record_Phonebook& r) {
    CDriveTLV e;
    e.AddLargeInt(_Tag_Code, r.nNumber);
    e.AddChar(_Tag_Friend, (r.nState >> 1) & 1);
    e.AddChar(649, (r.nState >> 7) & 1);
    e.AddInt(_Tag_Start, (r.nState >> 2) & 31);
    e.AddString(_Tag_NickName, frd::Field_Text(r.aData + 8, 32).c_str());
    std::string digits = Phone_Key_Digits(r.nNumber);
    if (digits.size() >= kShownDigits)
        e.AddString(_Tag_Phone, digits.substr(digits.size() - kShownDigits).c_str());
    if (r.nAccount) e.AddLargeInt(_Tag_FriendCode, r.nAccount);
    out.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
}

std::unordered_set<uint64_t> CPhoneMain::Friend_Codes() {
    std::unordered_set<uint64_t> codes;
    if (GTDUser* user = m_pLooper->m_pUser)
        user->Select_Friend([&](const Cecord_Friend* f) {
            codes.insert(f->nCode);
            return 1;
        });
    return codes;
}

bool CPhoneMain::Listed(Record_Phonebook& r, uint32_t mode, bool fromServer,
                        const std::unordered_set<uint64_t>& friends) {
    bool isFriend = r.nAccount && friends.count(r.nAccount);
    if (fromServer) {
        if (isFriend) r.nState |= kFriendBit;
        isFriend = (r.nState & kFriendBit) != 0;
    }
    switch (mode) {
        case 0:
            return false;
        case 1:
            return r.nAccount && isFriend;
        case 2:
            return r.nAccount && !isFriend && !(r.nState & kAllowBit);
        case 3:
            return !r.nAccount && !isFriend;
        default:
            return fromServer || !isFriend;
    }
}

void CPhoneMain::Cmd_Phone_Phone_UpSetNew() {
    mRsp.Reset();
    m_nUpTotal = static_cast<int32_t>(mAsk.SeekInt(_Tag_Total));
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t changed = 0;
    for (CDriveTLV& entry : Entries(mAsk)) {
        Record_Phonebook fresh = Fresh_Record(entry);
        const Record_Phonebook* stored = user ? user->m_pPhone->Get(fresh.nNumber) : nullptr;
        if (fresh.nNumber && stored && Same_Record(fresh, *stored)) {
            if (--m_nUpTotal == 0) {
                mRsp.m_nStatus = kStatusPhoneUnchanged;
                return;
            }
            continue;
        }
        mAsk.AddTLV(_Tag_Data, &fresh, sizeof fresh);
        ++changed;
    }
    DRIVE_LOG("phone book upload: %u changed, %d left", changed, m_nUpTotal);
    Ins_Phone_Phone_Set(nullptr);
}

void CPhoneMain::Cmd_Phone_Phone_DownGet() {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode == 0) {
        Ask_Player_List(mAsk.SeekInt(_Tag_Index));
        return;
    }
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t count = 0;
    std::unordered_set<uint64_t> friends = Friend_Codes();
    if (user)
        user->Select_Phone(static_cast<int>(mode), m_pLooper->Code(),
                           [&](const Record_Phonebook* p) {
                               Record_Phonebook r = *p;
                               if (!Listed(r, mode, false, friends)) return;
                               if (mode == 1) r.nState |= kFriendBit;
                               Add_Phonebook_Rsp(mRsp, r);
                               ++count;
                           });
    mRsp.AddInt(_Tag_Count, count);
    DRIVE_LOG("phone book list: mode %u, %u records", mode, count);
    // The local list goes first; when the match step asked the server, its answer ends the
    // command, otherwise this list does.
    if (Phone_Match_Changed(mode)) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    } else if (mRsp.m_nStatus == kStatusPhoneUnchanged) {
        mRsp.m_nStatus = 0;
    }
}

bool CPhoneMain::Phone_Match_Changed(uint32_t mode) {
    m_nUpTotal = static_cast<int32_t>(mAsk.SeekInt(_Tag_Total));
    if (m_nUpTotal == 0) return false;
    uint8_t viaPlayer = mAsk.SeekChar(_Tag_Flag);
    if (!mAsk.SeekTLV(_Tag_P1)) return false;
    GTDUser* user = m_pLooper->m_pUser;
    std::vector<uint64_t> keys;
    GTDBase::Batch batch(user);
    for (CDriveTLV& entry : Entries(mAsk)) {
        Record_Phonebook fresh = Fresh_Record(entry);
        const Record_Phonebook* stored = user ? user->m_pPhone->Get(fresh.nNumber) : nullptr;
        if (fresh.nNumber && stored && Same_Record(fresh, *stored)) {
            if (--m_nUpTotal == 0) {
                mRsp.m_nStatus = kStatusPhoneUnchanged;
                return false;
            }
            continue;
        }
        if (!stored && viaPlayer == 0 && user && !user->m_pPhone->Insert_Phone(&fresh))
            DRIVE_LOG("Record_Phonebook保存失败");
        keys.push_back(fresh.nNumber);
    }
    DRIVE_LOG("nCount=%zu", keys.size());
    if (keys.empty()) return false;
    std::vector<uint8_t> packed(keys.size() * 8);
    for (size_t i = 0; i < keys.size(); ++i) TD_Put64(packed.data() + 8 * i, keys[i]);
    mAsk.DeleteTag(_Tag_Get_Type);
    mAsk.AddInt(_Tag_Index, mode);
    if (viaPlayer == 1) {
        mAsk.AddTLV(_Tag_Code, packed.data(), static_cast<uint32_t>(packed.size()));
        Cmd_Phone_Phone_DownGet();
    } else {
        mAsk.AddTLV(_Tag_Phone, packed.data(), static_cast<uint32_t>(packed.size()));
        Cmd_Phone_Get_Collect();
    }
    return mRsp.m_bPost == 0;
}

void CPhoneMain::Ask_Player_List(uint32_t mode) {
    CEngCate* player = m_pLooper->Get_Cate(0x300);
    auto* link = dynamic_cast<CEngPlayerNames*>(player);
    if (!link) {
        mRsp.m_nStatus = kStatusNoModule;
        return;
    }
    player->mAsk.Reset();
    player->mRsp.Reset();
    player->mAsk.m_nCmd = mAsk.m_nCmd;
    player->mAsk.m_nSerial = mAsk.m_nSerial;
    player->mAsk.AddInt(_Tag_Mode, 3);
    uint32_t len = 0;
    if (const unsigned char* v = mAsk.SeekData(_Tag_Code, &len))
        player->mAsk.AddTLV(_Tag_Code, v, len);
    mRsp.m_bPost = 0;
    link->Ins_Collect_Get_List([this, mode](uint32_t status, CEngRetPacket* ret, void*) {
        if (mode == 0) mRsp.Reset();
        GTDUser* user = m_pLooper->m_pUser;
        GTDBase::Batch batch(user);
        std::unordered_set<uint64_t> friends = Friend_Codes();
        if (status == 0 && ret)
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                Record_Phonebook r;
                frd::Take_Upto(*ret, &r, sizeof r);
                bool listed = Listed(r, mode, true, friends);
                if (user && !user->m_pPhone->Insert_Phone(&r))
                    DRIVE_LOG("Cecord_Phonebook Insert False");
                if (listed) Add_Phonebook_Rsp(mRsp, r);
            }
        mRsp.m_nStatus = status;
        mRsp.m_bPost = 1;
        mRsp.AddChar(_Tag_From_Server, 1);
        return mRsp;
    });
}

void CPhoneMain::Cmd_Phone_Get_Collect() {
    if (!mAsk.SeekTLV(_Tag_Code)) mAsk.AddLargeInt(_Tag_Code, m_pLooper->Code());
    uint32_t mode = mAsk.SeekInt(_Tag_Index);
    Ins_Phone_Get_Collect([this, mode](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.AddChar(_Tag_From_Server, 1);
        GTDUser* user = m_pLooper->m_pUser;
        GTDBase::Batch batch(user);
        std::unordered_set<uint64_t> friends = Friend_Codes();
        if (status == 0 && ret)
            for (int ok = ret->SeekTLV(_Tag_P1); ok; ok = ret->NextTLV()) {
                uint8_t item[16];
                if (!frd::Take_Record(*ret, item, sizeof item, "match item")) continue;
                uint64_t key = TD_Get64(item) & kItemKeyMask, player = TD_Get64(item + 8);
                bool allow = (TD_Get64(item) & kAllowItemBit) != 0;
                if (!player) continue;
                // Matched by the number key itself, whatever its country prefix.
                const Record_Phonebook* stored = user ? user->m_pPhone->Get(key) : nullptr;
                Record_Phonebook r{};
                if (stored) r = *stored;
                r.nNumber = key;
                r.nAccount = player;
                r.nState = allow ? (r.nState | kAllowBit) : (r.nState & ~kAllowBit);
                bool listed = Listed(r, mode, true, friends);
                if (user && !user->m_pPhone->Insert_Phone(&r))
                    DRIVE_LOG("Record_Phonebook保存失败");
                if (listed) Add_Phonebook_Rsp(mRsp, r);
            }
        mRsp.m_nStatus = status;
        return mRsp;
    });
}

void CPhoneMain::Cmd_Phone_Get_PhoneBook_SearchByPhone(const CEngRspHandler& outer) {
    std::string phone = mAsk.SeekString(_Tag_Phone);
    Ins_Phone_Get_PhoneBook_SearchByPhone(
        [this, phone, outer](uint32_t status, CEngRetPacket* ret, void* ctx) {
            if (outer) return outer(status, ret, ctx);
            GTDUser* user = m_pLooper->m_pUser;
            Record_Phonebook* p = user ? user->m_pPhone->Get_Phone(phone.c_str()) : nullptr;
            if (p) {
                Record_Phonebook r = *p;
                bool change = false;
                if (status == kStatusPhoneNoOwner && r.nAccount) {
                    r.nAccount = 0;
                    change = true;
                } else if (status == 0 && !r.nAccount) {
                    r.nAccount = mRsp.SeekLargeInt(_Tag_Code);
                    change = true;
                }
                if (change && !user->m_pPhone->Insert_Phone(&r))
                    DRIVE_LOG("Cecord_Phonebook Insert_False");
            }
            return mRsp;
        });
}

void CPhoneMain::Cmd_Land_Get_Recommend() {
    mRsp.Reset();
    auto* account = dynamic_cast<CAccountMain*>(m_pLooper->Get_Cate(0x100));
    if (!account) {
        mRsp.m_nStatus = kStatusFriendNoPlayer;
        return;
    }
    CEngAskData kept = mAsk;
    if (mAsk.SeekInt(_Tag_Longitude) || mAsk.SeekInt(_Tag_Latitude)) {
        account->mAsk.Reset();
        account->mAsk.Assign(mAsk);
        account->mAsk.m_nCmd = mAsk.m_nCmd;
        account->mAsk.m_nSerial = mAsk.m_nSerial;
        mRsp.m_bPost = 0;
        account->Cmd_Earth_Get_Land(
            [this, kept](uint32_t status, CEngRetPacket* ret, void*) mutable {
                if (status != 0) {
                    mRsp.Reset();
                    mRsp.m_nStatus = status;
                    return mRsp;
                }
                kept.AddLargeInt(_Tag_Land, ret ? ret->SeekLargeInt(_Tag_P1) : 0);
                mAsk = kept;
                Ins_Land_Get_Recommend(nullptr);
                return mRsp;
            });
        return;
    }
    kept.AddLargeInt(_Tag_Land, kNoLand);
    mAsk = kept;
    Ins_Land_Get_Recommend(nullptr);
}

void CPhoneMain::Finish_Record(const Record_Phonebook& r, const CDriveTLV& command) {
    GTDUser* user = m_pLooper->m_pUser;
    if (user && r.nNumber && !user->m_pPhone->Insert_Phone(&r))
        DRIVE_LOG("Record_Phonebook保存失败");
    m_UpTlv.AddTLV(_Tag_Data, &r, sizeof r);
    if (++m_nUpDone == static_cast<uint32_t>(m_nUpTotal)) Finish_Batch(command);
}

void CPhoneMain::Finish_Batch(const CDriveTLV& command) {
    CDriveTLV c(command);
    m_UpTlv.AddInt(_Tag_P1, c.SeekInt(_Tag_P1));
    m_UpTlv.AddInt(_Tag_P2, c.SeekInt(_Tag_P2));
    if (c.SeekChar(289) == 1) m_UpTlv.AddChar(289, 1);
    m_pLooper->Post_Cmd_TLV(_Cmd_Phone_Up, &m_UpTlv);
    // The next batch starts from nothing.
    m_UpTlv.Clear();
    m_nUpDone = 0;
    m_nUpTotal = 0;
}

void CPhoneMain::Cmd_Phone_Check_Register() {
    mRsp.m_bPost = 0;
    // The first command of a batch says how large it is.
    if (m_nUpTotal == 0 && mAsk.SeekInt(_Tag_Total)) {
        m_nUpTotal = static_cast<int32_t>(mAsk.SeekInt(_Tag_Total));
        m_nUpDone = 0;
        m_UpTlv.Clear();
    }
    if (!mAsk.SeekTLV(_Tag_Data)) {
        if (m_nUpTotal == 0) {
            m_nUpDone = 0;
        } else if (++m_nUpDone == static_cast<uint32_t>(m_nUpTotal)) {
            Finish_Batch(mAsk);
        }
        return;
    }
    CEngAskData kept = mAsk;
    Cmd_Phone_Get_PhoneBook_SearchByPhone([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        CEngAskData c = kept;
        Record_Phonebook r{};
        if (c.SeekTLV(_Tag_Data)) frd::Take_Upto(c, &r, sizeof r);
        uint64_t owner = status == 0 && ret ? ret->SeekLargeInt(_Tag_Code) : 0;
        if (status == 0 && owner) {
            CDriveTLV t;
            t.AddLargeInt(_Tag_Code, owner);
            t.AddChar(_Tag_VerifyCode, ret->SeekChar(_Tag_VerifyCode));
            t.AddInt(_Tag_P1, c.SeekInt(_Tag_P1));
            t.AddInt(_Tag_P2, c.SeekInt(_Tag_P2));
            t.AddChar(289, c.SeekChar(289));
            t.AddTLV(_Tag_Data, &r, sizeof r);
            m_pLooper->Post_Cmd_TLV(_Cmd_Phone_Check_Friend, &t);
        } else {
            if (status == 0)
                r.nState = (r.nState & ~kAllowBit) | ((ret->SeekChar(_Tag_VerifyCode) & 1u) << 8);
            Finish_Record(r, c);
        }
        mRsp.m_bPost = 0;
        return mRsp;
    });
}

void CPhoneMain::Cmd_Phone_Check_Friend() {
    mRsp.m_bPost = 0;
    auto* friends = dynamic_cast<CFriendMain*>(m_pLooper->Get_Cate(0xF00));
    CEngAskData kept = mAsk;
    auto finish = [this, kept](bool isFriend) {
        CEngAskData c = kept;
        Record_Phonebook r{};
        if (c.SeekTLV(_Tag_Data)) frd::Take_Upto(c, &r, sizeof r);
        r.nState &= ~kFriendBit;
        if (isFriend) r.nState |= kFriendBit;
        r.nAccount = c.SeekLargeInt(_Tag_Code);
        r.nState = (r.nState & ~kAllowBit) | ((c.SeekChar(_Tag_VerifyCode) & 1u) << 8);
        Finish_Record(r, c);
    };
    if (!friends) {
        finish(false);
        return;
    }
    friends->mAsk.Reset();
    friends->mRsp.Reset();
    friends->mAsk.m_nCmd = mAsk.m_nCmd;
    friends->mAsk.m_nSerial = mAsk.m_nSerial;
    friends->mAsk.AddLargeInt(_Tag_Friend, mAsk.SeekLargeInt(_Tag_Code));
    friends->mAsk.AddInt(_Tag_Get_Type, 2);
    friends->Cmd_Friend_Check([this, finish](uint32_t status, CEngRetPacket* ret, void*) {
        finish(status == 0 && ret && ret->SeekTLV(_Tag_Flag) && ret->GetChar() == 0);
        mRsp.m_bPost = 0;
        return mRsp;
    });
}

void CPhoneMain::Cmd_Phone_Up() {
    mAsk.m_nSerial = mAsk.SeekInt(_Tag_P1);
    mAsk.m_nCmd = mAsk.SeekInt(_Tag_P2);
    Ins_Phone_Phone_Set(nullptr);
}

void CPhoneMain::Cmd_Phone_Get() {
    mRsp.Reset();
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    std::string phone = mAsk.SeekString(_Tag_Phone);
    bool longEnough = phone.size() >= kShownDigits;
    GTDUser* user = m_pLooper->m_pUser;
    auto local = [&] {
        const Record_Phonebook* p =
            longEnough && user ? user->m_pPhone->Get_Phone(phone.c_str()) : nullptr;
        if (p) Add_Phonebook_Rsp(mRsp, *p);
        return p != nullptr;
    };
    auto server = [&] {
        CEngCate* player = m_pLooper->Get_Cate(0x300);
        auto* link = dynamic_cast<CEngPlayerNames*>(player);
        if (!link) {
            mRsp.m_nStatus = kStatusNoModule;
            return false;
        }
        player->mAsk.Reset();
        player->mRsp.Reset();
        player->mAsk.m_nCmd = mAsk.m_nCmd;
        player->mAsk.m_nSerial = mAsk.m_nSerial;
        player->mAsk.AddInt(_Tag_Mode, 3);
        player->mAsk.AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
        link->Ins_Collect_Get_List([this](uint32_t status, CEngRetPacket* ret, void*) {
            mRsp.Reset();
            GTDUser* u = m_pLooper->m_pUser;
            if (status == 0 && ret)
                for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
                    Record_Phonebook r;
                    frd::Take_Upto(*ret, &r, sizeof r);
                    if (u && !u->m_pPhone->Insert_Phone(&r))
                        DRIVE_LOG("Cecord_Phonebook Insert False");
                    Add_Phonebook_Rsp(mRsp, r);
                }
            mRsp.m_nStatus = status;
            mRsp.m_bPost = 1;
            mRsp.AddChar(_Tag_From_Server, 1);
            return mRsp;
        });
        mRsp.m_bPost = 0;
        return true;
    };
    switch (mode) {
        case 1:
            local();
            break;
        case 2:
            server();
            break;
        case 3:
            // The stored record goes ahead of the server's as an intermediate answer.
            local();
            if (server()) {
                mRsp.m_nStatus = kStatusLocal;
                mRsp.m_bPost = 1;
            }
            break;
        case 4:
            if (longEnough && !local()) server();
            break;
        default:
            break;
    }
}

void Phone_Install() {
    Engine_Register_Cate(0x15, [](uint32_t n, CEngLooper* l) { return new CPhoneMain(n, l); });
}
