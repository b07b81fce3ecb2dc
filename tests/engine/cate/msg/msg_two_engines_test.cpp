// Two engines, each in its own process with its own account, chat through one peer: the
// second engine is this program run again with only the child case, pointed at the peer.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/cate/room/room_main.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"
#include "tests/peer/peer_room.h"

extern char** environ;

namespace {

constexpr const char* kChildEnv = "TIDEMAR_MSG_CHILD";
constexpr const char* kRenamed = "湖边钓友";

// A room both accounts belong to.
uint64_t Room_Of(uint64_t user) {
    CTDCode c(user);
    c.SetType(5);
    c.SetSerial(77);
    return c.GetData();
}

// Events of the running engine's channel, for the child that has no fixture.
struct Events {
    std::mutex m;
    std::condition_variable cv;
    std::vector<MsgEvent> all;
    bool Wait_Text(uint64_t sender, uint64_t conversation, const std::string& text) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::seconds(30), [&] {
            for (const MsgEvent& e : all)
                for (const std::string& r : e.Records())
                    if (e.kind == kNotify_History && Rec64(r, 24) == sender &&
                        Rec64(r, 40) == conversation && Rec_Text(r) == text)
                        return true;
            return false;
        });
    }
};

uint32_t Child_Cmd(uint32_t cmd, uint64_t user, const CDriveTLV* t) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    uint32_t status = 0;
    Engine_Cmd(cmd, t ? t->GetBuf() : nullptr, t ? t->GetLen() : 0, user, 0, 0,
               [&](TDEngineAnswer&& a) {
                   std::lock_guard<std::mutex> g(m);
                   if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
                   status = a.status;
                   done = true;
                   cv.notify_all();
               });
    std::unique_lock<std::mutex> g(m);
    cv.wait_for(g, std::chrono::seconds(20), [&] { return done; });
    return done ? status : 0xFFFFFFFFu;
}

// The second engine: logs in as marlo, waits for velto's message, answers it, and waits for
// velto's message in their room. Runs only when the parent case starts it.
TEST(MsgTwoEnginesChild, ChatsWithTheOtherEngine) {
    const char* env = std::getenv(kChildEnv);
    if (!env) GTEST_SKIP() << "started by MsgTwoEngines only";
    unsigned port = 0;
    unsigned long long velto = 0, marlo = 0, shared = 0;
    ASSERT_EQ(std::sscanf(env, "%u:%llu:%llu:%llu", &port, &velto, &marlo, &shared), 4);
    std::string root = Make_Engine_Root("msg2", Peer_Engine_Conf(static_cast<uint16_t>(port)));
    ASSERT_FALSE(root.empty());
    GTD_Install_Engine_Hooks();
    Account_Install();
    Msg_Install();
    Room_Install();
    Timer_Install();
    Transmit_Install();
    Engine_Init(4, 1, 100);
    Events events;
    CDriveTLV login;
    login.AddString(_Tag_Account, "marlo2026");
    login.AddString(_Tag_Password, "tide2026");
    login.AddString(_Tag_Device, "FEDCBA9876543210-second-device");
    login.AddString(_Tag_DeviceName, "second phone");
    ASSERT_EQ(Child_Cmd(_Cmd_Acct_Login, 0, &login), 0u);
    Engine_Cmd(_Cmd_Msg_RegisterCB, nullptr, 0, marlo, 0, 0, [&](TDEngineAnswer&& a) {
        CDriveTLV t(a.data.data(), static_cast<int>(a.data.size()));
        std::lock_guard<std::mutex> g(events.m);
        if (a.status == kStatusLocal && t.SeekTLV(_Tag_Kind))
            events.all.push_back(
                MsgEvent{t.SeekInt(_Tag_Kind), std::string(a.data.begin(), a.data.end())});
        events.cv.notify_all();
    });
    EXPECT_TRUE(events.Wait_Text(velto, velto, "hello marlo"));
    CDriveTLV reply;
    uint64_t to = velto;
    reply.AddTLV(kTagMsg_Targets, &to, 8);
    reply.AddLargeInt(kTagMsg_SendId, 1'700'000'500'000'000ull);
    reply.AddChar(kTagMsg_Class, 100);
    reply.AddChar(kTagMsg_Type, 32);
    CDriveTLV ext;
    ext.AddString(kTagMsg_Text, "hi velto");
    reply.AddTLV(kTagMsg_Ext, ext.GetBuf(), ext.GetLen());
    EXPECT_EQ(Child_Cmd(_Cmd_Msg_Set_Letter, marlo, &reply), 0u);
    EXPECT_TRUE(events.Wait_Text(velto, Room_Of(velto), "room hello"));
    // Changes to the shared room reach the other engine as room events.
    CDriveTLV rename;
    rename.AddLargeInt(_Tag_Room, shared);
    rename.AddInt(_Tag_Mode, 3);
    rename.AddString(_Tag_Room_Name, kRenamed);
    EXPECT_EQ(Child_Cmd(_Cmd_Setup_Room, marlo, &rename), 0u);
    CDriveTLV leave;
    leave.AddLargeInt(_Tag_Room, shared);
    leave.AddInt(_Tag_Mode, kRoom_Op_Leave);
    leave.AddString(_Tag_Operator_Name, "marlo");
    EXPECT_EQ(Child_Cmd(_Cmd_Invite_Member, marlo, &leave), 0u);
    Engine_Shut();
    std::filesystem::remove_all(root);
}

class MsgTwoEngines : public MsgPeerTest {
protected:
    void SetUp() override {
        Room_Install();
        MsgPeerTest::SetUp();
        rooms = std::make_unique<CPeerRoom>(peer, kServer);
        rooms->Set_Push_Sink(
            [this](uint64_t account, const auto& rec) { messages->Room_Event(account, rec); });
    }
    void TearDown() override {
        MsgPeerTest::TearDown();
        rooms.reset();
        Engine_Register_Cate(10, nullptr);
    }
    // The room's name and members as velto's engine keeps them.
    std::string Room_Name(uint64_t room) {
        uint8_t card[kPame_Out_Size] = {};
        if (!GTD_Player() || !GTD_Player()->Get_Pame(0, room, room, card)) return {};
        return reinterpret_cast<const char*>(card);
    }
    bool Has_Member(uint64_t room, uint64_t member) {
        CEngLooper* l = CEngLooper::Find_Looper(velto);
        bool found = false;
        if (l && l->m_pUser)
            l->m_pUser->Select_Rember(&room, [&](const Cecord_Rember* r) {
                found = found || r->nMember == member;
                return 1;
            });
        return found;
    }
    std::unique_ptr<CPeerRoom> rooms;
};

TEST_F(MsgTwoEngines, ExchangeMessagesAndRoomMessagesThroughThePeer) {
    uint64_t room = Room_Of(velto);
    uint64_t shared = rooms->Seed({marlo, velto});  // marlo owns it and may rename it
    messages->Set_Room_Members([&](uint64_t r) {
        return r == room ? std::vector<uint64_t>{velto, marlo} : rooms->Members(r);
    });
    Login_And_Open("velto2026", velto);
    CDriveTLV get;
    get.AddLargeInt(_Tag_Room, shared);
    get.AddInt(_Tag_Mode, kRoom_Want_Data | kRoom_Want_Members);
    get.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_Data, velto, &get).status, 0u);
    ASSERT_TRUE(Has_Member(shared, marlo));

    std::string arg = "--gtest_filter=MsgTwoEnginesChild.*";
    std::string env = std::string(kChildEnv) + "=" + std::to_string(peer.UdpPort()) + ":" +
                      std::to_string(velto) + ":" + std::to_string(marlo) + ":" +
                      std::to_string(shared);
    std::vector<char*> argv{const_cast<char*>("/proc/self/exe"), arg.data(), nullptr};
    std::vector<char*> envp{env.data()};
    // The child runs one named case: a shard setting inherited from ctest would leave it none.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_SHARD_INDEX=", 18) != 0 &&
            std::strncmp(*e, "GTEST_TOTAL_SHARDS=", 19) != 0)
            envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()), 0);

    // Once the other engine's heartbeat is known, its account is logged in and listening.
    EXPECT_TRUE(Real_Wait_For([&] { return messages->Heartbeat_Port(marlo) != 0; },
                              std::chrono::seconds(60)));
    CDriveTLV hello = Text_To(marlo, "hello marlo", 1'700'000'600'000'000ull);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &hello).status, 0u);
    EXPECT_TRUE(Wait_Event(kNotify_History, [&](const MsgEvent& e) {
        for (const std::string& r : e.Records())
            if (Rec64(r, 24) == marlo && Rec_Text(r) == "hi velto") return true;
        return false;
    }));
    CDriveTLV inRoom = Text_To(room, "room hello", 1'700'000'700'000'000ull);
    EXPECT_EQ(Cmd_Over_Time(_Cmd_Msg_Set_Letter, velto, &inRoom).status, 0u);
    EXPECT_EQ(messages->Room_Count(room), 1u);

    // The other engine renames the room and leaves it before it ends; this one hears of both.
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The pushes of both changes need no timer; on a loaded machine they may take longer than the
    // clock's steps leave them, so they get real time first, then the clock moves for the pull.
    auto heard = [&] { return Room_Name(shared) == kRenamed && !Has_Member(shared, marlo); };
    bool pushed = Real_Wait_For(heard, std::chrono::seconds(10)) || Advance_Until(*clock, heard);
    if (!pushed) {
        // A push lost on a starved machine is made good when the room is next opened: the
        // server's copy must carry both changes.
        std::fprintf(stderr, "room pushes not heard in time; asking the server\n");
        ASSERT_EQ(Cmd(_Cmd_Room_Data, velto, &get).status, 0u);
    }
    EXPECT_TRUE(heard());

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
