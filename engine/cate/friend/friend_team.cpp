// Friend groups: create, rename, delete, membership, and the group lists from the device
// and the server.
#include <cstring>
#include <vector>

#include "engine/cate/friend/friend_copy.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/gable/gable_friend.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

uint32_t Team_Count(const uint8_t* rec) {
    return (TD_Get32(rec + 8) >> 2) & 0x7FFF;
}

// Member codes of a server answer's tag 1536 values, at most `count`.
std::vector<uint64_t> Team_Members(CDriveTLV& from, uint32_t count) {
    std::vector<uint64_t> codes;
    for (int ok = from.SeekTLV(_Tag_Friend); ok && codes.size() < count; ok = from.NextTLV()) {
        uint8_t c[8];
        if (frd::Take_Record(from, c, sizeof c, "team member")) codes.push_back(TD_Get64(c));
    }
    return codes;
}

}  // namespace

// A group element: its record's TLV, then one member element per non-zero code.
static void Team_Element(CFriendMain& m, CDriveTLV& out, const uint8_t* rec,
                         const std::vector<uint64_t>& members, uint64_t owner, int mode) {
    CDriveTLV e, member;
    CFriendMain::FriendRecordToTlv(e, rec, 5, 0);
    for (uint64_t c : members) {
        if (!c) continue;
        m.FriendsTlvToUI(member, nullptr, c, owner, mode, true);
        e.AddTLV(friend_tag::Team_Member, member.GetBuf(), member.GetLen());
    }
    out.AddTLV(_Tag_Friend_Team, e.GetBuf(), e.GetLen());
}

// Stores a group whole, then its members.
static void Team_Store(GTDUser* user, const uint8_t* rec, const std::vector<uint64_t>& members) {
    if (!user) return;
    Record_Friend_Team t;
    std::memcpy(&t, rec, sizeof t);
    if (!user->Insert_Team(&t, 0)) {
        DRIVE_LOG("Rerord_Friend_Team Insert False!");
        return;
    }
    if (members.empty()) return;
    CDriveTLV join;
    join.AddInt(_Tag_Mode, 1);
    for (uint64_t c : members) join.AddLargeInt(_Tag_Friend, c);
    if (user->Get_Team(t.nCode) && !user->Set_Team_Friends(&join)) DRIVE_LOG("修改Friend_Team失败");
}

void CFriendMain::Cmd_CFriend_Set_Team() {
    Fill_User();
    CEngAskData copy = mAsk;
    uint32_t op = mAsk.SeekInt(_Tag_Mode);
    Ins_Friend_Set_Team([this, copy, op](uint32_t status, CEngRetPacket* ret, void*) mutable {
        if (status != 0) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        uint64_t team = copy.SeekInt(_Tag_Friend_Team);
        if (op == 3) {
            if (!user || !user->Delete_Team(team)) DRIVE_LOG("删除Friend_Team失败");
        } else if (op == 2) {
            Record_Friend_Team* t = user ? user->Get_Team(team) : nullptr;
            if (t) {
                Record_Friend_Team r = *t;
                Gable_Copy_Str(reinterpret_cast<char*>(r.aData), sizeof r.aData,
                               copy.SeekString(friend_tag::Team_Rename));
                if (!user->Insert_Team(&r, 1)) DRIVE_LOG("修改Friend_Team失败");
            }
        } else if (op == 1) {
            uint64_t code = ret ? ret->SeekLargeInt(_Tag_Friend_Team) : 0;
            if (!code) return mRsp;
            copy.AddInt(_Tag_Friend_Team, static_cast<uint32_t>(code));
            mAsk = copy;
            CFriend_Get_Team_FromServer(
                [this, copy, code](uint32_t, CEngRetPacket*, void*) mutable {
                    if (copy.SeekTLV(_Tag_Friend)) {
                        copy.DeleteTag(_Tag_Mode);
                        copy.AddInt(_Tag_Mode, 1);
                        mAsk = copy;
                        Cmd_CFriend_Team_Join(nullptr);
                        return mRsp;
                    }
                    mRsp.Reset();
                    mRsp.AddLargeInt(_Tag_Friend_Team, code);
                    return mRsp;
                });
        }
        return mRsp;
    });
}

void CFriendMain::Cmd_CFriend_Team_Join(const CEngRspHandler& cb) {
    Fill_User();
    CEngAskData copy = mAsk;
    Ins_Friend_Team_Join([this, copy, cb](uint32_t status, CEngRetPacket* ret, void* ctx) mutable {
        GTDUser* user = m_pLooper->m_pUser;
        if (status == 0 && user) {
            uint64_t team = copy.SeekInt(_Tag_Friend_Team);
            if (!user->Get_Team(team) || !user->Set_Team_Friends(&copy))
                DRIVE_LOG("修改Friend_Team失败");
        }
        return cb ? cb(status, ret, ctx) : mRsp;
    });
}

void CFriendMain::Cmd_Friend_List_Team() {
    Fill_User();
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    By_Source(
        mode == 4 ? 0 : mode, 3,
        [this] {
            CFriend_Local_List_Friend_Team();
            return 1;
        },
        [this] {
            CFriend_List_Team_FromServer();
            return mRsp.m_bPost == 0;
        });
}

void CFriendMain::Cmd_Friend_Get_Team() {
    Fill_User();
    By_Source(
        mAsk.SeekInt(_Tag_Get_Type), 4, [this] { return CFriend_Local_Get_Team(); },
        [this] {
            CFriend_Get_Team_FromServer(nullptr);
            return mRsp.m_bPost == 0;
        });
}

void CFriendMain::CFriend_Local_List_Friend_Team() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return;
    uint64_t owner = m_pLooper->Code();
    user->Select_Team([&](const Record_Friend_Team* t, const uint64_t* codes, uint32_t n) {
        std::vector<uint64_t> members(codes, codes + (codes ? n : 0));
        Team_Element(*this, mRsp, reinterpret_cast<const uint8_t*>(t), members, owner, 0);
        return 1;
    });
}

int CFriendMain::CFriend_Local_Get_Team() {
    mRsp.Reset();
    GTDUser* user = m_pLooper->m_pUser;
    CDriveTLV found;
    if (!user || !user->Get_Team_TLV(mAsk.SeekInt(_Tag_Friend_Team), &found)) return 0;
    uint32_t len = 0;
    const unsigned char* v = found.SeekData(_Tag_Friend_Team, &len);
    if (!v) return 0;
    CDriveTLV team(v, static_cast<int>(len)), member;
    std::vector<uint64_t> codes;
    for (int ok = team.SeekTLV(_Tag_Member); ok; ok = team.NextTLV())
        codes.push_back(team.GetLargeInt());
    uint64_t owner = m_pLooper->Code();
    for (uint64_t c : codes) {
        if (!c) continue;
        FriendsTlvToUI(member, nullptr, c, owner, 0, true);
        team.AddTLV(friend_tag::Team_Member, member.GetBuf(), member.GetLen());
    }
    mRsp.AddTLV(_Tag_Friend_Team, team.GetBuf(), team.GetLen());
    return 1;
}

void CFriendMain::CFriend_List_Team_FromServer() {
    Ins_Friend_List_Team([this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.AddChar(_Tag_From_Server, 1);
        if (status != 0 || !ret) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        uint64_t owner = m_pLooper->Code();
        std::vector<CDriveTLV> groups;
        for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = ret->GetData(&len);
            groups.emplace_back(v, static_cast<int>(v ? len : 0));
        }
        for (CDriveTLV& g : groups) {
            uint8_t rec[64];
            if (!g.SeekTLV(_Tag_Friend_Team)) {
                DRIVE_LOG("Rerord_Friend_Team Save False!");
                continue;
            }
            frd::Take_Upto(g, rec, sizeof rec);
            if (TD_Get64(rec) == 0) continue;
            std::vector<uint64_t> members = Team_Members(g, Team_Count(rec));
            Team_Element(*this, mRsp, rec, members, owner, 0);
            Team_Store(user, rec, members);
        }
        return mRsp;
    });
}

void CFriendMain::CFriend_Get_Team_FromServer(const CEngRspHandler& outer) {
    Ins_Friend_Get_Team([this, outer](uint32_t status, CEngRetPacket* ret, void* ctx) {
        mRsp.AddChar(_Tag_From_Server, 1);
        uint8_t rec[64];
        uint32_t len = 0;
        if (status == 0 && ret && ret->SeekData(_Tag_Friend_Team, &len) && len) {
            ret->SeekTLV(_Tag_Friend_Team);
            frd::Take_Upto(*ret, rec, sizeof rec);
            if (TD_Get64(rec) != 0) {
                std::vector<uint64_t> members = Team_Members(*ret, Team_Count(rec));
                if (!outer) Team_Element(*this, mRsp, rec, members, m_pLooper->Code(), 1);
                Team_Store(m_pLooper->m_pUser, rec, members);
            }
        }
        if (outer) {
            CEngRspData r = outer(status, ret, ctx);
            mRsp = r;
        }
        return mRsp;
    });
}
