// Friend requests and acceptances, deletion, per-friend settings, the friend check and the
// message deletion time.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cate/friend/friend_copy.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/gable/gable_friend.h"
#include "engine/gable/gable_message.h"
#include "engine/gable/gable_paper.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"

namespace {

constexpr uint32_t kAskFlag = 1u << 7;
constexpr uint32_t kNoticeOffBit = 10;
constexpr uint32_t kAskBlackBit = 16;
constexpr uint32_t kCircleHiddenBit = 18;
constexpr uint32_t kSoundOffBit = 28;
constexpr uint32_t kVibrateOffBit = 29;

// Players of one server differ in their serial as well, so it is compared too.
bool Same_Player(uint64_t a, uint64_t b) {
    CTDCode x(a), y(b);
    return x.GetCode() == y.GetCode() && x.GetGate() == y.GetGate() &&
           x.GetSerial() == y.GetSerial() && x.GetServer() == y.GetServer();
}

uint32_t With_Bit(uint32_t word, uint32_t bit, bool on) {
    return on ? (word | (1u << bit)) : (word & ~(1u << bit));
}

}  // namespace

void CFriendMain::Cmd_CFriend_Ask() {
    uint64_t me = Fill_User();
    if (Same_Player(mAsk.SeekLargeInt(_Tag_Friend), me)) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    Start_Ask_Step(false);
}

void CFriendMain::Cmd_CFriend_Ack() {
    Fill_User();
    Start_Ask_Step(true);
}

// Both commands first ask the player module for index letters: the user's own for a
// request, the user's and the requester's for an acceptance.
void CFriendMain::Start_Ask_Step(bool ack) {
    CEngCate* player = m_pLooper->Get_Cate(0x300);
    if (!player) {
        mRsp.m_nStatus = kStatusFriendNoPlayer;
        return;
    }
    auto* link = dynamic_cast<CEngPlayerNames*>(player);
    CEngAskData command = mAsk;
    if (!link) {
        // A player module without name answers: the request goes without index letters.
        Send_Ask_Or_Ack(ack, command);
        return;
    }
    auto prepare = [player, command] {
        player->mAsk.Reset();
        player->mRsp.Reset();
        player->mAsk.m_nCmd = command.m_nCmd;
        player->mAsk.m_nSerial = command.m_nSerial;
    };
    auto letter = [player] { return Friend_Index_Letter(player->mRsp.SeekString(_Tag_Spell)); };
    uint64_t me = command.SeekLargeInt(_Tag_Account);
    uint64_t other = command.SeekLargeInt(_Tag_Friend);
    prepare();
    mRsp.m_bPost = 0;
    link->Get_Player_Pame(me, me, 0, [=, this](uint32_t, CEngRetPacket*, void*) mutable {
        uint32_t mine = letter();
        if (!ack) {
            if (mine) command.AddInt(_Tag_By, mine);
            Send_Ask_Or_Ack(false, command);
            return mRsp;
        }
        if (mine) command.AddInt(_Tag_My, mine);
        prepare();
        link->Get_Player_Pame(other, other, 0, [=, this](uint32_t, CEngRetPacket*, void*) mutable {
            uint32_t theirs = letter();
            if (theirs) command.AddInt(_Tag_By, theirs);
            Send_Ask_Or_Ack(true, command);
            return mRsp;
        });
        CEngRspData quiet;
        quiet.m_bPost = 0;
        return quiet;
    });
}

void CFriendMain::Send_Ask_Or_Ack(bool ack, const CEngAskData& command) {
    mAsk = command;
    CEngCate* player = m_pLooper->Get_Cate(0x300);
    auto step = [this, ack, command, player](uint32_t status, CEngRetPacket*, void*) {
        if (player) mRsp.Assign(player->mRsp);
        mRsp.m_nStatus = status;
        mRsp.m_bPost = 1;
        if (status != 0) return mRsp;
        CEngAskData c = command;
        GTDUser* user = m_pLooper->m_pUser;
        GTDMessage* store = m_pLooper->m_pMessage;
        uint64_t other = c.SeekLargeInt(_Tag_Friend), session = c.SeekLargeInt(_Tag_User);
        if (!ack) {
            if (user && c.SeekTLV(_Tag_Phone)) {
                if (Record_Phonebook* p = user->m_pPhone->Get_Phone(c.SeekString(_Tag_Phone))) {
                    Record_Phonebook r = *p;
                    r.nState |= kAskFlag;
                    user->m_pPhone->Insert_Phone(&r);
                }
            }
            uint64_t msg = c.SeekLargeInt(_Tag_MsgCode);
            if (store && other && msg && session)
                TDMsgSystem(store, nullptr, 0).Throw_Cessage(other, msg, session, 1);
        } else if (store && session) {
            Record_Cessage h{};
            h.nFlag = (uint64_t{1} << 48) | (uint64_t{32} << 56);
            h.nSender = other;
            h.nFrom = session;
            TDMsgSystem(store, &h, sizeof h).Update_Cessage_Group();
        }
        return mRsp;
    };
    if (ack)
        Ins_Friend_Ack(step);
    else
        Ins_Friend_Ask(step);
}

void CFriendMain::Cmd_CFriend_Reply() {
    Fill_User();
    CEngAskData copy = mAsk;
    Ins_Friend_Reply([this, copy](uint32_t status, CEngRetPacket*, void*) mutable {
        if (status == 0) Merge_Reply(copy);
        return mRsp;
    });
}

// The reply joins the texts of the request message it answers, so the temporary chat shows it.
void CFriendMain::Merge_Reply(CEngAskData& copy) {
    uint64_t target = copy.SeekLargeInt(_Tag_User), msg = copy.SeekLargeInt(_Tag_My);
    DRIVE_LOG("提示：更新好友请求消息，target:%llu,msgCode:%llu",
              static_cast<unsigned long long>(target), static_cast<unsigned long long>(msg));
    GTDMessage* store = m_pLooper->m_pMessage;
    std::vector<uint8_t> rec;
    if (!store || !msg || !store->Read_Cessage(0, target, msg, 0, rec)) {
        DRIVE_LOG("错误：找不到原来的消息来更新");
        return;
    }
    std::unique_ptr<TDMsg> m(store->New_Msg(rec.data(), static_cast<uint32_t>(rec.size())));
    if (!m) {
        DRIVE_LOG("错误：找不到原来的消息来更新");
        return;
    }
    CDriveTLV entry, ext;
    entry.AddLargeInt(_Tag_Code, m_pLooper->Code());
    std::string text = copy.SeekString(_Tag_Detail);
    entry.AddString(_Tag_Detail, text.c_str());
    m->Get_TLV(ext);
    TDMsgSystem::Merge_Cessage_Text(entry, ext);
    if (!m->Set_TLV(ext) || !m->updateMsg(1)) {
        DRIVE_LOG("错误：找不到原来的消息来更新");
        return;
    }
    store->Msg_Notify(kNotify_Chat, m->Csg(), m->Length(), 0);
}

void CFriendMain::Cmd_CFriend_Delete() {
    Fill_User();
    uint64_t code = mAsk.SeekLargeInt(_Tag_Friend);
    Ins_Friend_Del([this, code](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0 || status == kStatusNotFriend) {
            GTDUser* user = m_pLooper->m_pUser;
            if (!user || !user->Delete_Friend(code)) DRIVE_LOG("删除好友失败");
            Post_Msg_Del_Target(code);
        }
        return mRsp;
    });
}

void CFriendMain::Cmd_CFriend_Del_All() {
    Fill_User();
    Ins_Friend_Del_All(nullptr);
}

void CFriendMain::Cmd_CFriend_Set() {
    uint64_t owner = Fill_User();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Friend);
    // Sound and vibration are per-friend switches of this device's user: they go to the
    // server like the others, so that nothing is reported done that was not kept.
    if ((kind == 5 && !mAsk.SeekTLV(friend_tag::Sound_Off)) ||
        (kind == 6 && !mAsk.SeekTLV(friend_tag::Vibrate_Off))) {
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    GTDUser* user = m_pLooper->m_pUser;
    if ((kind == 5 || kind == 6) && (!user || !user->Get_Friend(code))) {
        mRsp.m_nStatus = kStatusNotFriend;
        return;
    }
    CEngAskData copy = mAsk;
    Ins_Friend_Set([this, copy, kind, code, owner](uint32_t status, CEngRetPacket*, void*) mutable {
        if (status != 0) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (kind == 2) {
            if (copy.SeekTLV(_Tag_NickName)) {
                std::string name = copy.SeekString(_Tag_NickName);  // the card cuts it
                if (!GTD_Player()->Set_Pame(1, code, owner, name.c_str(), "", ""))
                    DRIVE_LOG("插入备注名失败");
            } else if (!GTD_Player()->Delete_Pame(1, code, owner)) {
                DRIVE_LOG("删除备注名失败");
            }
            return mRsp;
        }
        const Cecord_Friend* r = user ? user->Get_Friend(code) : nullptr;
        if (!r) {
            DRIVE_LOG("UI Cecord_Friend Save False!");
            // A switch that cannot be kept is not reported as done.
            if (kind == 5 || kind == 6) mRsp.m_nStatus = kStatusNotFriend;
            return mRsp;
        }
        uint32_t f = r->nFlag;
        switch (kind) {
            case 3:
                f = With_Bit(f, kCircleHiddenBit, copy.SeekChar(friend_tag::Score_Sent) & 1);
                break;
            case 4:
                f = With_Bit(f, kNoticeOffBit, copy.SeekChar(friend_tag::Notice_Off) & 1);
                break;
            case 5:
                f = With_Bit(f, kSoundOffBit, copy.SeekChar(friend_tag::Sound_Off) & 1);
                break;
            case 6:
                f = With_Bit(f, kVibrateOffBit, copy.SeekChar(friend_tag::Vibrate_Off) & 1);
                break;
            case 7:
                f = (f & ~(15u << 24)) | ((copy.SeekChar(friend_tag::Score_Received) & 15u) << 24);
                break;
            case 8:
                f = With_Bit(f, kAskBlackBit, copy.SeekChar(friend_tag::Black_Value) & 1);
                break;
            default:
                break;
        }
        uint8_t word[64] = {};
        std::memcpy(word, &f, 4);
        if (!user->Insert_Friend(code, word, 64, 4)) {
            DRIVE_LOG("UI Cecord_Friend Save False!");
            if (kind == 5 || kind == 6) mRsp.m_nStatus = kStatusFailed;
            return mRsp;
        }
        // Hiding a friend's circle also hides the marks the friend's posts left.
        GTDMessage* store = m_pLooper->m_pMessage;
        if (kind == 7 &&
            (!store || !store->Update_Mark_DelStatus(0, ((f >> 24) & 15u) ? 2 : 0, code)))
            DRIVE_LOG("更新Mark表失败");
        return mRsp;
    });
}

void CFriendMain::Cmd_Friend_Check(const CEngRspHandler& cb) {
    Fill_User();
    mRsp.Reset();
    auto local = [this] {
        GTDUser* user = m_pLooper->m_pUser;
        if (!user) return 0;
        const Cecord_Friend* r = user->Get_Friend(mAsk.SeekLargeInt(_Tag_Friend));
        mRsp.AddChar(friend_tag::Relation, r && r->nCode ? 0 : 2);
        return 1;
    };
    auto server = [this, cb] {
        return Ins_Friend_Check([this, cb](uint32_t status, CEngRetPacket* ret, void* ctx) {
            mRsp.AddChar(_Tag_From_Server, 1);
            if (cb) return cb(status, ret, ctx);
            if (status == 0 && ret && ret->SeekTLV(_Tag_Flag))
                mRsp.AddChar(friend_tag::Relation, ret->GetChar());
            return mRsp;
        });
    };
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    By_Source(mode == 4 ? 0 : mode, 3, local, server);
}

void CFriendMain::Cmd_Friend_UpdateTime() {
    Fill_User();
    uint64_t code = mAsk.SeekLargeInt(_Tag_Friend);
    Ins_Friend_UpdateTime([this, code](uint32_t status, CEngRetPacket* ret, void*) {
        uint32_t time = ret ? ret->SeekInt(_Tag_Time) : 0;
        if (status != 0 || !time || !code) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (user && user->Get_Friend(code)) {
            user->Update_Friend(code, [time](Cecord_Friend* r) { r->n52 = time; });
        } else {
            CDriveTLV t;
            t.AddLargeInt(_Tag_Friend, code);
            t.AddInt(_Tag_Get_Type, 2);
            m_pLooper->Post_Cmd_TLV(_Cmd_Friend_Get_Friend, &t);
        }
        return mRsp;
    });
}
