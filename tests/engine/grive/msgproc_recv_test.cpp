// Receiving chat messages into the message store: processors, de-duplication, own echoes,
// revokes, dialogs, conversation deletion and code-time.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

class RecvTest : public MsgProcTest {};

TEST_F(RecvTest, ProcessorFollowsLevelAndConversationType) {
    struct Case {
        uint32_t rank;
        uint64_t from;
        const char* cls;  // processor class, "" for none
    } cases[] = {
        {1, kPeer, "TDMsgCycle"},
        {2, kPeer, "TDMsgCycleSub"},
        {3, kPeer, "TDMsgCycleSub"},
        {0, kPeer, "TDMsgPlayer"},
        {0, Room_Code(1, 5), "TDMsgRoom"},
        {0, Room_Code(1, 6), "TDMsgRoom"},
        {0, Room_Code(1, 31), "TDMsgSystem"},
        {0, Room_Code(1, 7), ""},
    };
    for (const auto& c : cases) {
        Bytes b = Csg(Msg_Code(100), 100, 32, kPeer, c.from).Rank(c.rank).Build();
        std::unique_ptr<TDMsg> p(store_->New_Msg(b.data(), static_cast<uint32_t>(b.size())));
        std::string got = !p                                      ? ""
                          : dynamic_cast<TDMsgCycle*>(p.get())    ? "TDMsgCycle"
                          : dynamic_cast<TDMsgCycleSub*>(p.get()) ? "TDMsgCycleSub"
                          : dynamic_cast<TDMsgPlayer*>(p.get())   ? "TDMsgPlayer"
                          : dynamic_cast<TDMsgRoom*>(p.get())     ? "TDMsgRoom"
                          : dynamic_cast<TDMsgSystem*>(p.get())   ? "TDMsgSystem"
                                                                  : "TDMsg";
        EXPECT_EQ(c.cls, got) << "rank " << c.rank << " type " << (c.from >> 34);
    }
    EXPECT_TRUE(Logged("未知的消息类型"));
}

TEST_F(RecvTest, RecordsOfBadLengthAreRefused) {
    Bytes b = Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Build();
    EXPECT_EQ(nullptr, store_->New_Msg(b.data(), kCessage_Head - 1));
    Bytes big(kGable_Max_Body + 1);
    std::memcpy(big.data(), b.data(), kCessage_Head);
    EXPECT_EQ(nullptr, store_->New_Msg(big.data(), static_cast<uint32_t>(big.size())));
    EXPECT_EQ(0u, Enter(Bytes(b.begin(), b.begin() + 40), 1, 1));
    EXPECT_TRUE(host_.events.empty());
}

TEST_F(RecvTest, MalformedExtensionsNeitherCrashNorTouchOtherRecords) {
    Csg keep = Csg(Msg_Code(50), 100, 32, kPeer, kPeer).Text("keep").Status(16);
    ASSERT_EQ(1u, Recv(keep));
    const Bytes kept = Stored(kPeer, keep.h.nCode);
    const Bytes junk = {0xFF, 0xFF, 0x84, 0xFF, 0xFF, 0xFF, 0x7F, 0x01};
    const Bytes shortCode = {0x30, 0x00, 0x02, 0x01, 0x02};  // a revoked code two bytes wide
    struct Case {
        uint8_t cls, type;
        uint64_t from;
        Bytes ext;
    } cases[] = {
        {100, 32, kPeer, junk},
        {100, MsgTypeDelete, kPeer, shortCode},
        {16, 44, kPeer, junk},
        {16, 36, Room_Code(1), junk},
        {16, 39, Room_Code(1), junk},
        {1, 35, Csg_System_Code(kUser, 1), junk},
        {4, 34, Csg_System_Code(kUser, 4), junk},
        {5, 36, Csg_System_Code(kUser, 5), junk},
    };
    uint32_t s = 60;
    for (const auto& c : cases) {
        Csg m(Msg_Code(s++), c.cls, c.type, kPeer, c.from);
        Bytes b = m.Build();
        b.insert(b.end(), c.ext.begin(), c.ext.end());
        Enter(b, 1, 1);
        Enter(b, 0, 0);
    }
    EXPECT_EQ(kept, Stored(kPeer, keep.h.nCode));
}

TEST_F(RecvTest, ReceivedChatIsStoredOnceNotifiedAndListed) {
    Csg m = Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Text("hi").Status(16);
    EXPECT_EQ(1u, Recv(m));
    EXPECT_EQ((std::vector<uint32_t>{50, 21}), Kinds());
    EXPECT_EQ(1, host_.pushes);
    EXPECT_EQ(m.Build(), Stored(kPeer, m.h.nCode));
    EXPECT_EQ(m.Build(), Events(50)[0]);

    Clear();
    EXPECT_EQ(0u, Recv(m));
    EXPECT_TRUE(host_.events.empty());
    EXPECT_TRUE(Logged("已经存在的消息了"));
}

TEST_F(RecvTest, OwnDuplicateUpdatesItsDialogSilently) {
    Csg own = Csg(Msg_Code(100), 100, 32, kUser, kPeer).Status(16);
    ASSERT_EQ(1u, Recv(own));
    Clear();
    EXPECT_EQ(0u, Recv(own));
    EXPECT_TRUE(host_.events.empty());
    EXPECT_TRUE(Logged("鱼酬m_pDialog被过滤 or 更新失败"));
}

TEST_F(RecvTest, ServerCopyReplacesOwnEcho) {
    const uint64_t sendID = 200ull * 1000000 + 5;
    Csg echo =
        Csg(Msg_Code(200, 5), 100, 32, kUser, kPeer).SendID(sendID).Flag(1u << 9).Status(256);
    ASSERT_EQ(1u, Send(echo));
    ASSERT_FALSE(Stored(kPeer, echo.h.nCode).empty());

    Csg server = Csg(Msg_Code(201), 100, 32, kUser, kPeer).SendID(sendID).Status(16);
    EXPECT_EQ(1u, Recv(server));
    EXPECT_TRUE(Stored(kPeer, echo.h.nCode).empty());
    EXPECT_EQ(server.Build(), Stored(kPeer, server.h.nCode));

    // The send completion arriving after the server's copy stores nothing.
    Clear();
    Csg done = Csg(Msg_Code(200, 5), 100, 32, kUser, kPeer).SendID(sendID).Status(4096);
    EXPECT_EQ(0u, Send(done));
    EXPECT_TRUE(Stored(kPeer, done.h.nCode).empty());
    EXPECT_TRUE(host_.events.empty());
}

TEST_F(RecvTest, ConfirmedOwnMessageDropsEchoStoredUnderItsSendCode) {
    const uint64_t sendID = 300ull * 1000000 + 7;
    Csg echo =
        Csg(Msg_Code(300, 7), 100, 32, kUser, kPeer).SendID(sendID).Flag(1u << 10).Status(256);
    ASSERT_EQ(1u, Send(echo));
    Csg confirmed = Csg(Msg_Code(302), 100, 32, kUser, kPeer).SendID(sendID).Status(4096);
    EXPECT_EQ(1u, Send(confirmed));
    EXPECT_TRUE(Stored(kPeer, echo.h.nCode).empty());
    EXPECT_FALSE(Stored(kPeer, confirmed.h.nCode).empty());

    // A local echo of class 19 type 32 is not kept.
    EXPECT_EQ(0u, Send(Csg(Msg_Code(303), 19, 32, kUser, kPeer).Flag(1u << 9)));
    EXPECT_TRUE(Stored(kPeer, Msg_Code(303)).empty());
}

TEST_F(RecvTest, EngineClassIsStoredButNotShown) {
    Csg m(Msg_Code(100), 22, 32, kPeer, kPeer);
    EXPECT_EQ(0u, Recv(m));
    EXPECT_FALSE(Stored(kPeer, m.h.nCode).empty());
    EXPECT_TRUE(Events(50).empty());
}

TEST_F(RecvTest, RevokeRewritesTheMessageOfTheSameSender) {
    Csg m = Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Flag(1).Text("secret").Status(16);
    ASSERT_EQ(1u, Recv(m));
    Clear();
    Csg revoke =
        Csg(Msg_Code(110), 100, MsgTypeDelete, kPeer, kPeer).Large(_Tag_Code, m.h.nCode).Status(16);
    EXPECT_EQ(0u, Recv(revoke));

    Bytes s = Stored(kPeer, m.h.nCode);
    ASSERT_FALSE(s.empty());
    Record_Cessage h = Head_Of(s);
    EXPECT_EQ(MsgTypeDelete, h.Type());
    EXPECT_EQ(0u, h.nFlag & 1);
    EXPECT_EQ(revoke.h.nCode, h.nLinker);
    CDriveTLV ext = Ext_Of(s);
    EXPECT_STREQ("您撤回了一条消息", ext.SeekString(_Tag_SubmitText));
    EXPECT_EQ(1u, ext.CountTag(_Tag_SubmitText));
    EXPECT_TRUE(Stored(kPeer, revoke.h.nCode).empty());
    ASSERT_EQ(1u, Events(50).size());
    EXPECT_EQ(s, Events(50)[0]);
}

TEST_F(RecvTest, RevokeLeavesOtherSendersAndOtherConversationsAlone) {
    Csg m = Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Text("kept").Status(16);
    ASSERT_EQ(1u, Recv(m));
    const Bytes before = Stored(kPeer, m.h.nCode);
    // A third person in the same conversation, and the same sender elsewhere.
    Csg other = Csg(Msg_Code(110), 100, MsgTypeDelete, kPeer2, kPeer)
                    .Large(_Tag_Code, m.h.nCode)
                    .Status(16);
    Csg elsewhere = Csg(Msg_Code(111), 100, MsgTypeDelete, kPeer, kPeer2)
                        .Large(_Tag_Code, m.h.nCode)
                        .Status(16);
    EXPECT_EQ(1u, Recv(other));
    EXPECT_EQ(1u, Recv(elsewhere));
    EXPECT_EQ(before, Stored(kPeer, m.h.nCode));

    // A revoke of a message not stored stays as a notice.
    Csg unknown = Csg(Msg_Code(112), 100, MsgTypeDelete, kPeer, kPeer)
                      .Large(_Tag_Code, Msg_Code(99))
                      .Status(16);
    EXPECT_EQ(1u, Recv(unknown));
    EXPECT_FALSE(Stored(kPeer, unknown.h.nCode).empty());

    // The user's own revoke notice is not kept.
    Csg own =
        Csg(Msg_Code(113), 100, MsgTypeDelete, kUser, kPeer).Large(_Tag_Code, m.h.nCode).Status(16);
    EXPECT_EQ(0u, Recv(own));
    EXPECT_TRUE(Stored(kPeer, own.h.nCode).empty());
}

TEST_F(RecvTest, PlaceholderChangesNoDialog) {
    EXPECT_EQ(1u, Recv(Csg(Msg_Code(100), MsgClassDummy, 32, kPeer, kPeer).Status(16)));
    EXPECT_EQ(nullptr, store_->Dialog_Table()->Get_Dialog(kPeer));
    EXPECT_EQ((std::vector<uint32_t>{50}), Kinds());
}

TEST_F(RecvTest, WithoutNotifyTheProcessedRecordComesBack) {
    // A friend request's text is wrapped with its sender by the system processor.
    const uint64_t sys = Csg_System_Code(kUser, 1);
    Csg req = Csg(Msg_Code(100), 1, 32, kPeer, sys).Text("").Status(16);
    req.ext.Clear();
    req.ext.AddString(_Tag_Detail, "let me in");
    req.Status(16);
    EXPECT_EQ(1u, Recv(req, 0));
    EXPECT_TRUE(Events(50).empty());
    CDriveTLV ext = Ext_Of(last_);
    uint32_t n = 0;
    const unsigned char* v = ext.SeekData(_Tag_Detail, &n);
    ASSERT_NE(nullptr, v);
    CDriveTLV entry(v, static_cast<int>(n));
    EXPECT_EQ(kPeer, entry.SeekLargeInt(_Tag_Code));
    EXPECT_STREQ("let me in", entry.SeekString(_Tag_Detail));
    EXPECT_EQ(last_, Stored(sys, req.h.nCode));
}

TEST_F(RecvTest, DialogListAndDeletion) {
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Status(16)));
    Clear();
    EXPECT_EQ(1, store_->Throw_Dialog_List(0));
    ASSERT_EQ(1u, Events(21).size());
    EXPECT_EQ(kPeer, Key_Of(Events(21)[0]));

    // Rooms listed inside the room assistant come as their own kind.
    Cecord_Dialog room{};
    room.nCode = Room_Code(4);
    room.Set_Class(1);
    store_->Dialog_Table()->Insert_Dialog(&room, nullptr, 0);
    ASSERT_NE(nullptr, store_->Dialog_Table()->Get_Dialog(room.nCode));
    Clear();
    EXPECT_EQ(1, store_->Throw_Dialog_List(1));
    ASSERT_EQ(1u, Events(kNotify_Dialog_Other).size());
    EXPECT_EQ(room.nCode, Key_Of(Events(kNotify_Dialog_Other)[0]));
    EXPECT_TRUE(Events(kNotify_Dialog).empty());

    Clear();
    EXPECT_EQ(1u, store_->Delete_DialogAndCessage(kPeer, 0));
    EXPECT_EQ((std::vector<uint32_t>{40}), Kinds());
    EXPECT_EQ((std::vector<uint32_t>{_Cmd_Friend_UpdateTime}), Cmds());
    CDriveTLV posted(host_.cmds[0].tlv.data(), static_cast<int>(host_.cmds[0].tlv.size()));
    EXPECT_EQ(kPeer, posted.SeekLargeInt(_Tag_Friend));
    EXPECT_EQ(kUser, posted.SeekLargeInt(_Tag_Account));
    // Hidden, not gone: the list skips it.
    Clear();
    store_->Throw_Dialog_List(0);
    EXPECT_TRUE(Events(21).empty());
}

TEST_F(RecvTest, DeletingARoomConversationTellsTheServerBySize) {
    struct Case {
        uint64_t room;
        int messages;
        uint32_t all;
        std::vector<uint32_t> cmds;
    } cases[] = {
        {Room_Code(1, 5), 200, 0, {_Cmd_Room_UpDate_DelTime}},
        {Room_Code(2, 6), 201, 0, {_Cmd_Room_UpDate_DelTime, _Cmd_Room_Rubbish}},
        {Room_Code(3, 5), 5, 1, {}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < c.messages; ++i)
            ASSERT_EQ(1u, Recv(Csg(Msg_Code(1000 + i), 100, 32, kPeer, c.room).Status(16)));
        Clear();
        EXPECT_EQ(static_cast<uint32_t>(c.messages),
                  store_->Delete_DialogAndCessage(c.room, c.all));
        EXPECT_EQ(c.cmds, Cmds()) << c.messages;
        EXPECT_TRUE(Stored(c.room, Msg_Code(1000)).empty());
        if (c.all) {
            EXPECT_EQ(nullptr, store_->Dialog_Table()->Get_Dialog(c.room));
        }
    }
}

TEST_F(RecvTest, CodeTimeKeepsTheLatest) {
    auto stored = [&](uint64_t sender) -> uint64_t {
        Gable_Code_Time* t = store_->Code_Time_Table();
        t->Set_Cache_Code(0);
        return t->Get_Record(sender) ? t->Cur().nTime >> 1 : 0;
    };
    uint32_t t1[2] = {5u << 12, 100};
    store_->Update_Code_Time(t1, kPeer);
    EXPECT_EQ(100000005u, stored(kPeer));
    uint32_t older[2] = {0, 99};
    store_->Update_Code_Time(older, kPeer);
    store_->Update_Code_LastTime(older, kPeer);
    EXPECT_EQ(100000005u, stored(kPeer));
    log_.clear();
    store_->Update_Code_Time(t1, kPeer);
    EXPECT_FALSE(Logged("更新code-time表"));
    uint32_t newer[2] = {0, 101};
    store_->Update_Code_LastTime(newer, kPeer);
    EXPECT_EQ(101000000u, stored(kPeer));
    store_->Update_Code_Time(nullptr, kPeer2);
    EXPECT_EQ(0u, stored(kPeer2));
}

}  // namespace

namespace {

class NamesTest : public RecvTest {
protected:
    void SetUp() override {
        RecvTest::SetUp();
        ASSERT_EQ(1, GTD_Open_Shared(2));
        Cecord_Data_Brief b{};
        b.nCode = kPeer;
        std::memcpy(b.aData + 12, "Ann", 4);
        ASSERT_EQ(1, GTD_Public()->Insert_Brief(&b));
    }
    void TearDown() override {
        GTD_Close_Shared();
        RecvTest::TearDown();
    }
};

TEST_F(NamesTest, KnownNamesGoWithTheShownRecordOnly) {
    Csg m = Csg(Msg_Code(100), 100, 32, kPeer, kPeer).Receiver(kPeer2).Status(16);
    ASSERT_EQ(1u, Recv(m));
    CDriveTLV shown = Ext_Of(Events(kNotify_Chat)[0]);
    uint32_t n = 0;
    const unsigned char* v = shown.SeekData(_Tag_Names, &n);
    ASSERT_NE(nullptr, v);
    CDriveTLV names(v, static_cast<int>(n));
    EXPECT_STREQ("Ann", names.SeekString(_Tag_P1));
    EXPECT_FALSE(names.SeekTLV(_Tag_P2));
    EXPECT_FALSE(Ext_Of(Stored(kPeer, m.h.nCode)).SeekTLV(_Tag_Names));

    Clear();
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(101), 100, 32, kPeer2, kPeer2).Status(16)));
    EXPECT_FALSE(Ext_Of(Events(kNotify_Chat)[0]).SeekTLV(_Tag_Names));
}

}  // namespace
