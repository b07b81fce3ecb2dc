// The rooms module in front of the loopback peer's rooms side: users' loopers opened by their
// first command, a way to hand a user's looper a room event as if the server had pushed it,
// and readers of the user's room records.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/cate/room/room_main.h"
#include "engine/cate/room/room_util.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_room.h"

// Stands in for the modules around the rooms module, on the looper's thread: command 0 runs a
// pushed record (the command's data) through the push dispatch; command 1 answers the room
// and member items the player module asks for (tag 1: their flags); command 2 looks a member
// up as the player module does (tags 1 member, 2 room, 3 mode) and answers its record.
class RoomPushCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        auto* rooms = static_cast<CRoomMain*>(Looper()->Get_Cate(0xA00));
        if ((mAsk.m_nCmd & 0xFF) == 1) {
            if (rooms) rooms->Rember_List_Get(static_cast<int>(mAsk.SeekInt(1)), mRsp);
            return;
        }
        if ((mAsk.m_nCmd & 0xFF) == 2) {
            if (!rooms) return;
            // As the player module does: the room module answers this command.
            uint64_t member = mAsk.SeekLargeInt(1), room = mAsk.SeekLargeInt(2);
            int mode = static_cast<int>(mAsk.SeekInt(3));
            rooms->mAsk.Reset();
            rooms->mAsk.m_nCmd = mAsk.m_nCmd;
            rooms->mAsk.m_nSerial = mAsk.m_nSerial;
            rooms->mRsp.Reset();
            rooms->Cmd_Room_Get_Rember(member, room, mode, [rooms](Cecord_Rember r) {
                rooms->mRsp.AddTLV(_Tag_Room_Single, &r, sizeof r);
            });
            mRsp = rooms->mRsp;
            mRsp.m_bPost = rooms->mRsp.m_bPost;
            return;
        }
        if (mAsk.GetLen()) Looper()->Dispatch_Push(mAsk.GetBuf(), mAsk.GetLen(), 0);
    }
};

class RoomTest : public AccountUserTest {
protected:
    static constexpr uint32_t kPushModule = 30;
    static constexpr uint32_t kPushCmd = kPushModule << 8;

    void SetUp() override {
        AccountUserTest::SetUp();
        Room_Install();
        Engine_Register_Cate(kPushModule,
                             [](uint32_t n, CEngLooper* l) { return new RoomPushCate(n, l); });
        rooms = std::make_unique<CPeerRoom>(peer, kServer);
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Engine_Register_Cate(10, nullptr);
        Engine_Register_Cate(kPushModule, nullptr);
        rooms.reset();
    }

    // Opens the user's looper (an empty visited list) with the room filter the login sets.
    CEngLooper* Open(uint64_t user) {
        Cmd(_Cmd_Mark_Room_List, user);
        CEngLooper* l = CEngLooper::Find_Looper(user);
        if (l) {
            int32_t filter[4] = {0xA00, kRoom_Msg_Class, -1, 0};
            l->Register(filter);
        }
        return l;
    }
    GTDUser* Store(uint64_t user) {
        CEngLooper* l = CEngLooper::Find_Looper(user);
        return l ? l->m_pUser : nullptr;
    }
    // Hands the user's looper every room event the peer has for it; how many there were.
    size_t Deliver(uint64_t user) {
        auto all = rooms->Take_Pushes(user);
        for (auto& rec : all) {
            CDriveTLV t;
            t.SetData(rec.data(), static_cast<uint32_t>(rec.size()));
            Cmd(kPushCmd, user, &t);
        }
        return all.size();
    }
    // A room event built by hand.
    void Push(uint64_t user, uint8_t type, uint64_t room, uint64_t sender, const CDriveTLV& body,
              uint64_t receiver = 0, uint8_t cls = kRoom_Msg_Class) {
        std::vector<uint8_t> rec(56 + body.GetLen(), 0);
        rec[14] = cls;
        rec[15] = type;
        Room_Put<uint64_t>(rec.data(), 16, receiver);
        Room_Put<uint64_t>(rec.data(), 24, sender);
        Room_Put<uint64_t>(rec.data(), 40, room);
        if (body.GetLen()) std::memcpy(rec.data() + 56, body.GetBuf(), body.GetLen());
        CDriveTLV t;
        t.SetData(rec.data(), static_cast<uint32_t>(rec.size()));
        Cmd(kPushCmd, user, &t);
    }

    uint64_t Create(uint64_t user, const std::string& name) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, 128);
        t.AddChar(_Tag_Type, 0);
        t.AddString(_Tag_Room_Name, name.c_str());
        Answer a = Cmd(_Cmd_Creat_Room, user, &t);
        EXPECT_EQ(a.status, 0u);
        CDriveTLV body = a.Tlv();
        uint32_t n = 0;
        const unsigned char* v = body.SeekData(_Tag_Room, &n);
        return v && n >= 8 ? Room_Get<uint64_t>(v, 0) : 0;
    }
    Answer Invite(uint64_t user, uint64_t room, uint32_t op, const std::vector<uint64_t>& who) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, room);
        t.AddInt(_Tag_Mode, op);
        for (uint64_t m : who) t.AddLargeInt(_Tag_Player, m);
        t.AddString(_Tag_Operator_Name, "me");
        return Cmd(_Cmd_Invite_Member, user, &t);
    }
    // Room data of the user's store (copied), empty when none.
    std::string Room_Data(uint64_t user, uint64_t room) {
        GTDUser* s = Store(user);
        const uint8_t* d = s ? s->Get_Room(&room) : nullptr;
        return d ? Bytes(d, kRoom_Record_Size) : std::string();
    }
    std::vector<Cecord_Rember> Members(uint64_t user, uint64_t room) {
        std::vector<Cecord_Rember> out;
        if (GTDUser* s = Store(user))
            s->Select_Rember(&room, [&](const Cecord_Rember* r) {
                out.push_back(*r);
                return 1;
            });
        return out;
    }
    bool Has_Group(uint64_t user, uint64_t room) {
        GTDUser* s = Store(user);
        return s && s->Get_Group(&room) != nullptr;
    }
    static std::string Stored_Name(uint64_t room) {
        uint8_t card[kPame_Out_Size] = {};
        if (!GTD_Player()->Get_Pame(0, room, room, card)) return {};
        return reinterpret_cast<const char*>(card);
    }
    static std::string Name_Of(const Cecord_Rember& r) {
        return std::string(r.sName, strnlen(r.sName, sizeof r.sName));
    }
    static uint64_t Room_Code(uint32_t number, uint32_t type = 5, uint32_t server = kServer) {
        CTDRoomCode c;
        c.SetType(type);
        c.SetServer(server);
        c.SetNumber(number);
        return c.GetData();
    }

    std::unique_ptr<CPeerRoom> rooms;
};
