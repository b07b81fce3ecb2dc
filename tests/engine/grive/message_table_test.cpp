#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/grive/message_fixture.h"

namespace {

class MessageTableTest : public MessageStoreTest {
protected:
    Record_Cessage Chat(uint64_t nCode, uint64_t nFrom, uint64_t nSender = 7) {
        Record_Cessage h{};
        h.nCode = nCode;
        h.nFlag = uint64_t{32} << 56;
        h.nSender = nSender;
        h.nFrom = nFrom;
        return h;
    }
    const Cecord_Dialog* Head(uint64_t nCode) {
        const uint8_t* d = store_->Dialog_Table()->Get_Dialog(nCode);
        return d ? reinterpret_cast<const Cecord_Dialog*>(d) : nullptr;
    }
    static std::vector<uint8_t> Ack(uint64_t nCode, uint64_t nMs, uint64_t nBits) {
        std::vector<uint8_t> a(16);
        uint64_t w = nMs | nBits;
        std::memcpy(a.data(), &nCode, 8);
        std::memcpy(a.data() + 8, &w, 8);
        return a;
    }
};

TEST_F(MessageTableTest, KindAndCodeChooseTheTable) {
    EXPECT_EQ(store_->Table_Count(), 23u);
    struct Case {
        uint32_t kind;
        uint64_t code;
        Gable_Message* want;
    } cases[] = {
        {0, Code_Of(0, 1), store_->Chat_Table(0)},
        {0, Code_Of(31, 5), store_->Chat_Table(0)},
        {0, Code_Of(5, 1), store_->Chat_Table(1)},
        {0, Code_Of(6, 1), store_->Chat_Table(2)},
        {0, Code_Of(7, 1), nullptr},
        {1, Code_Of(7, 1), store_->Circle_Table(0)},
        {2, 0, store_->Circle_Table(1)},
        {3, 0, store_->Circle_Table(2)},
        {5, 0, store_->Circle_Table(2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store_->Load_Table(c.kind, c.code), c.want) << c.kind << "/" << c.code;

    log_.clear();
    EXPECT_EQ(store_->Load_Mark_Table(1, 0, 0), nullptr);
    EXPECT_TRUE(Logged("m_pShowMark"));
    Gable_Cycle_Mark* hook = store_->Load_Mark_Table(1, 1, 0);
    EXPECT_NE(hook, nullptr);
    EXPECT_EQ(store_->Load_Mark_Table(3, 1, 0), hook);
    EXPECT_EQ(store_->Load_Mark_Table(7, 0, 0), store_->Load_Mark_Table(0, 0, 0));
    EXPECT_NE(store_->Load_Mark_Table(6, 0, 99), nullptr);
    EXPECT_EQ(store_->Load_Mark_Table(4, 0, 0), nullptr);
}

TEST_F(MessageTableTest, ChatAndCircleMessagesWithOneCodeLiveUnderTheirOwnKeys) {
    const uint64_t code = Msg_Code(1000, 5), post = Msg_Code(900);
    Record_Cessage chat = Chat(code, Code_Of(0, 1));
    chat.nLinker = 42;
    Record_Cessage comment = Chat(code, 77);
    comment.nFlag = Circle_Flag(3, 0);
    comment.nLinker = post;
    auto pc = Packet(chat, kMsg_Status_Server, "hello");
    auto pm = Packet(comment, 0, "a comment");
    Gable_Message* t = store_->Circle_Table(2);
    ASSERT_EQ(t->Insert_Cessage(reinterpret_cast<Record_Cessage*>(pm.data()), pm.size()),
              pm.size());
    t = store_->Load_Table(0, chat.nFrom);
    ASSERT_EQ(t->Insert_Cessage(reinterpret_cast<Record_Cessage*>(pc.data()), pc.size()),
              pc.size());

    EXPECT_EQ(t->Cur().nStatus, kMsg_Status_Server);
    ASSERT_NE(t->GetCessage(code, 0, 0), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(t->Body(), t->Body() + t->Body_Size()), pc);
    Gable_Message* c = store_->Circle_Table(2);
    EXPECT_EQ(c->GetCessage(code, 0, 0), nullptr);  // not under its own code
    ASSERT_NE(c->GetCessage(code, post, 3), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(c->Body(), c->Body() + c->Body_Size()), pm);
    EXPECT_EQ(c->Cur().nKey, post);
    EXPECT_EQ(c->Cur().nOther, code);
}

TEST_F(MessageTableTest, BodiesAreReadOnDemandStampedAndFreedWithTheirRecord) {
    Gable_Message* t = store_->Chat_Table(0);
    t->Set_Cache_Code(0);
    for (uint32_t s = 1; s <= 3; ++s) {
        auto p = Packet(Chat(Msg_Code(100 + s), Code_Of(0, s)));
        ASSERT_TRUE(t->Insert_Cessage(reinterpret_cast<Record_Cessage*>(p.data()), p.size()));
        EXPECT_EQ(t->Cur().nAccess, 100 + s);
    }
    uint32_t records = 0, bodies = 0;
    EXPECT_EQ(t->Select_Cessage(1, 0, 0,
                                [&](uint8_t stage, uint8_t* d, uint32_t n) {
                                    if (stage == 0) {
                                        ++records;
                                        EXPECT_EQ(n, 72u);
                                        EXPECT_EQ(std::vector<uint8_t>(d + 64, d + 72),
                                                  std::vector<uint8_t>(8, 0));
                                        return 1;
                                    }
                                    ++bodies;
                                    EXPECT_EQ(n, kCessage_Head);
                                    return 0;
                                }),
              1);
    EXPECT_EQ(records, 3u);
    EXPECT_EQ(bodies, 3u);
    // A read stamps the access time with now.
    ASSERT_NE(t->GetCessage(Msg_Code(101), 0, 0), nullptr);
    EXPECT_GT(t->Cur().nAccess, 1000000u);

    EXPECT_EQ(t->Delete_Cessage(Msg_Code(101), 0, 0), 1);
    EXPECT_EQ(t->Delete_Cessage(Msg_Code(101), 0, 0), 0);
    EXPECT_EQ(t->Delete_Cessage_From(Code_Of(0, 2), 0, 0), 1u);
    EXPECT_EQ(t->Get_Count(), 1u);
}

TEST_F(MessageTableTest, RefusesShortAndOversizedMessagesAndMarksStoredRevokes) {
    Gable_Message* t = store_->Chat_Table(0);
    Record_Cessage h = Chat(Msg_Code(50), Code_Of(0, 1));
    EXPECT_EQ(t->Insert_Cessage(&h, 40), 0u);
    std::vector<uint8_t> big(kGable_Max_Body + 1);
    std::memcpy(big.data(), &h, sizeof h);
    EXPECT_EQ(t->Insert_Cessage(reinterpret_cast<Record_Cessage*>(big.data()), big.size()), 0u);
    EXPECT_EQ(t->Get_Count(), 0u);

    h.nFlag = uint64_t{2} << 56;  // revoke notice
    ASSERT_EQ(t->Insert_Cessage(&h, sizeof h), sizeof h);
    EXPECT_EQ(t->Cur().nFlag & (3u << 7), 1u << 7);
}

TEST_F(MessageTableTest, ADialogBodyTooLongForItsLengthFieldIsRefused) {
    const uint64_t peer = Code_Of(0, 4);
    std::vector<uint8_t> p(kGable_Max_Body - 8);
    Record_Cessage h = Chat(Msg_Code(60), peer);
    std::memcpy(p.data(), &h, sizeof h);
    EXPECT_EQ(store_->Dialog_Table()->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p.data()),
                                                        p.size(), 0),
              0);
    EXPECT_EQ(Head(peer), nullptr);
}

TEST_F(MessageTableTest, MessagesSurviveReopeningTheStore) {
    auto p = Packet(Chat(Msg_Code(70), Code_Of(5, 3)), 0, "kept");
    store_->Load_Table(0, Code_Of(5, 3))
        ->Insert_Cessage(reinterpret_cast<Record_Cessage*>(p.data()), p.size());
    store_.reset();
    store_ = std::make_unique<GTDMessage>(host_.get(), kUser);
    Gable_Message* t = store_->Load_Table(0, Code_Of(5, 3));
    ASSERT_NE(t->GetCessage(Msg_Code(70), 0, 0), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(t->Body(), t->Body() + t->Body_Size()), p);
    EXPECT_TRUE(
        std::filesystem::exists(root_ + "/tidemar2.0/data/user0000000000001234/msg2_table.dat"));
}

TEST_F(MessageTableTest, AcknowledgementsSetTheDialogOnlyWhenNewer) {
    Gable_Dialog* d = store_->Dialog_Table();
    const uint64_t peer = Code_Of(0, 9);
    ASSERT_EQ(d->Update_With_Ack(Ack(peer, 5000, 1ull << 48).data()), 1);
    EXPECT_EQ(Head(peer)->nAckTime, 5000000u);
    EXPECT_EQ(Head(peer)->Unread(), 1u);
    EXPECT_TRUE(Head(peer)->Changed());
    EXPECT_EQ(d->Update_With_Ack(Ack(peer, 5000, 1ull << 48).data()), 0);
    ASSERT_EQ(d->Update_With_Ack(Ack(peer, 6000, (1ull << 48) | (1ull << 62)).data()), 1);
    EXPECT_EQ(Head(peer)->Unread(), 0u);
    // Session 22 stays out of the list.
    const uint64_t s22 = Code_Of(31, 22);
    d->Update_With_Ack(Ack(s22, 10, 0).data());
    EXPECT_EQ(Head(s22)->State(), kDialog_Hidden);
}

TEST_F(MessageTableTest, ARoomShownInTheAssistantFeedsTheAssistantDialog) {
    const uint64_t room = Code_Of(5, 4);
    Record_Group g{};
    g.nCode = room;
    g.nWord = 1u << 5;
    ASSERT_EQ(host_->User()->Insert_Group(&g), 1);
    Record_Cessage h = Chat(Msg_Code(300), room);
    auto p = Packet(h, 0, "to the room");
    ASSERT_EQ(store_->Dialog_Table()->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p.data()),
                                                        p.size(), 0),
              1);
    EXPECT_EQ(Head(room)->Class(), 1u);
    const Cecord_Dialog* a = Head(Gable_Dialog::Assistant_Code());
    ASSERT_NE(a, nullptr);
    // The assistant's last message is the room's, and the client heard of it.
    const std::vector<uint8_t>& body = store_->Dialog_Table()->Body_Buffer();
    CDriveTLV b(body.data(), static_cast<int>(body.size()));
    uint32_t n = 0;
    const uint8_t* last = b.SeekData(_Tag_Dialog_Last, &n);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(last, last + n), p);
    ASSERT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Dialog});
}

TEST_F(MessageTableTest, MessagesMoveTheDialogForwardOnly) {
    Gable_Dialog* d = store_->Dialog_Table();
    const uint64_t peer = Code_Of(0, 3);
    auto msg = [&](uint32_t sec, uint32_t status) {
        Record_Cessage h = Chat(Msg_Code(sec), peer);
        return Packet(h, status);
    };
    auto p1 = msg(100, kMsg_Status_Server);
    ASSERT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p1.data()), p1.size(), 0), 1);
    auto p2 = msg(200, kMsg_Status_Server);
    EXPECT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p2.data()), p2.size(), 0),
              0);  // nothing new to tell
    auto old = msg(150, 0);
    log_.clear();
    EXPECT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(old.data()), old.size(), 0),
              0);
    EXPECT_TRUE(Logged("过滤收到的无效时间"));
    EXPECT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(old.data()), old.size(), 1),
              1);
    auto zero = msg(0, 0);
    log_.clear();
    d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(zero.data()), zero.size(), 0);
    EXPECT_FALSE(Logged("过滤收到的无效时间"));

    // A deleted conversation comes back with its next message; a hidden one is not told.
    Cecord_Dialog h = *Head(peer);
    h.Set_State(kDialog_Deleted);
    ASSERT_EQ(d->Update_Dialog(reinterpret_cast<uint8_t*>(&h), sizeof h, 0), 1);
    auto p3 = msg(300, 0);
    EXPECT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p3.data()), p3.size(), 0), 1);
    EXPECT_EQ(Head(peer)->State(), kDialog_Shown);
    h = *Head(peer);
    h.Set_State(kDialog_Hidden);
    d->Update_Dialog(reinterpret_cast<uint8_t*>(&h), sizeof h, 0);
    auto p4 = msg(400, 0);
    EXPECT_EQ(d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p4.data()), p4.size(), 1), 0);
}

TEST_F(MessageTableTest, UpdatingADialogHeaderKeepsItsBodyUnlessForced) {
    Gable_Dialog* d = store_->Dialog_Table();
    const uint64_t peer = Code_Of(0, 8);
    auto p = Packet(Chat(Msg_Code(10), peer));
    d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p.data()), p.size(), 0);
    uint32_t nBody = Head(peer)->Body_Len();
    ASSERT_GT(nBody, 0u);
    Cecord_Dialog h = *Head(peer);
    h.nTop = 77;
    ASSERT_EQ(d->Update_Dialog(reinterpret_cast<uint8_t*>(&h), sizeof h, 0), 1);
    EXPECT_EQ(Head(peer)->nTop, 77u);
    EXPECT_EQ(Head(peer)->Body_Len(), nBody);
    ASSERT_EQ(d->Update_Dialog(reinterpret_cast<uint8_t*>(&h), sizeof h, 1), 1);
    EXPECT_EQ(Head(peer)->Body_Len(), 0u);
    EXPECT_EQ(d->Dialog_Size(), sizeof(Cecord_Dialog));
}

TEST_F(MessageTableTest, MarksKeepTheirShownTimeOnUpdateAndTidesIgnoreUndeletedRepeats) {
    Gable_Cycle_Mark* t = store_->Load_Mark_Table(0, 0, 0);
    Cecord_Cycle_Mark m = Mark(Msg_Code(500), 0, 1);
    ASSERT_EQ(t->Insert_Mark(&m, sizeof m), sizeof m);
    Cecord_Cycle_Mark got{};
    got.nCode = m.nCode;
    ASSERT_EQ(t->Get_Mark(&got), 1);
    EXPECT_EQ(got.nShown, 500u);
    m.nSecond = 600;
    m.nShown = 9;
    ASSERT_EQ(t->Get_Mark(&got), 1);
    t->Update_Mark(&m, sizeof m);
    ASSERT_EQ(t->Get_Mark(&got), 1);
    EXPECT_EQ(got.nShown, 500u);
    EXPECT_EQ(got.nSecond, 600u);

    Gable_Tide_Mark* tides = store_->Tide_Table();
    Cecord_Tide td{};
    td.nCode = td.nCodeCopy = Msg_Code(700);
    td.nFrom = 5;
    ASSERT_EQ(tides->Insert_Tide_Mark(&td), 1);
    td.nFrom = 6;
    EXPECT_EQ(tides->Insert_Tide_Mark(&td), 0);
    td.nFlag = 1u << 2;
    EXPECT_EQ(tides->Insert_Tide_Mark(&td), 1);
    Cecord_Tide back{};
    back.nCode = td.nCode;
    ASSERT_EQ(tides->Get_Tide_Mark(&back), 1);
    EXPECT_EQ(back.nFrom, 6u);
}

TEST_F(MessageTableTest, HidingAllDialogsKeepsTheSettingsCodeListed) {
    Gable_Dialog* d = store_->Dialog_Table();
    const uint64_t keep = Code_Of(0, 1), other = Code_Of(0, 2), bare = Code_Of(0, 3);
    for (uint64_t c : {keep, other}) {
        auto p = Packet(Chat(Msg_Code(10), c), kMsg_Status_Server);
        d->Update_Dialog_Msg(reinterpret_cast<Record_Cessage*>(p.data()), p.size(), 0);
    }
    d->Get_Or_Insert_Dialog(bare);
    host_->User()->Set_Setting(kSetting_Hidden_Keep, 0, &keep, 8);
    d->Hide_All_Dialogs();
    EXPECT_EQ(Head(keep)->State(), kDialog_Shown);
    EXPECT_EQ(Head(other)->State(), kDialog_Hidden);
    EXPECT_EQ(Head(bare)->State(), kDialog_Hidden);
    ASSERT_NE(d->Get_Dialog(other), nullptr);
    const std::vector<uint8_t>& body = d->Body_Buffer();
    CDriveTLV b(body.data(), static_cast<int>(body.size()));
    EXPECT_FALSE(b.SeekTLV(_Tag_Time));
    EXPECT_TRUE(b.SeekTLV(_Tag_Dialog_Last));
}

TEST_F(MessageTableTest, MessagesSpreadOverManyBlocksAreFoundByKeyInEitherOrder) {
    Gable_Message* t = store_->Chat_Table(0);
    t->Set_Cache_Code(0);
    const uint32_t n = 1500;
    // Inserted out of order, several sharing their seconds.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t sec = 10000 + (i * 7919) % n / 2;
        Record_Cessage h = Chat(Msg_Code(sec, i), Code_Of(0, 1));
        ASSERT_EQ(t->Insert_Cessage(&h, sizeof h), sizeof h) << i;
    }
    for (uint32_t i = 0; i < n; i += 37) {
        uint32_t sec = 10000 + (i * 7919) % n / 2;
        const Record_Cessage* m = t->GetCessage(Msg_Code(sec, i), 0, 0);
        ASSERT_NE(m, nullptr) << i;
        EXPECT_EQ(m->nCode, Msg_Code(sec, i));
    }
    for (uint32_t reverse : {0u, 1u}) {
        uint32_t seen = 0, last = reverse ? ~0u : 0;
        bool ordered = true;
        t->Select_Cessage(reverse, 0, 0, [&](uint8_t, uint8_t* d, uint32_t) {
            uint32_t sec;
            std::memcpy(&sec, d, 4);
            ordered = ordered && (reverse ? sec <= last : sec >= last);
            last = sec;
            ++seen;
            return 0;
        });
        EXPECT_EQ(seen, n);
        EXPECT_TRUE(ordered) << reverse;
    }
}

TEST_F(MessageTableTest, EveryCommentOfABusyPostIsFoundUnderItsPost) {
    Gable_Message* t = store_->Load_Table(3, 77);
    const uint64_t post = Msg_Code(5000);
    const uint32_t n = 1200;  // more than one storage block holds
    for (uint32_t i = 0; i < n; ++i) {
        Record_Cessage h = Chat(Msg_Code(6000 + i), 77);
        h.nFlag = Circle_Flag(3, 0);
        h.nLinker = post;
        ASSERT_EQ(t->Insert_Cessage(&h, sizeof h), sizeof h) << i;
    }
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_NE(t->GetCessage(Msg_Code(6000 + i), post, 3), nullptr) << i;
    uint32_t seen = 0;
    t->Select_Cessage(1, post, 3, [&](uint8_t, uint8_t*, uint32_t) {
        ++seen;
        return 0;
    });
    EXPECT_EQ(seen, n);
}

// The callback walks refuse without a callback or a record, hand over copies until the
// callback answers, and mark only the tasks they handed over.
TEST_F(MessageTableTest, CallbackWalksStopWhenAnsweredAndMarkOnlyTheTasksHandedOver) {
    Gable_SendBox* box = store_->SendBox_Table();
    Gable_Msg_Task* tasks = store_->Task_Table();
    auto count = [](uint32_t* n, uint32_t stopAt) {
        return [n, stopAt](uint8_t, uint8_t*, uint32_t) { return ++*n == stopAt ? 1 : 0; };
    };
    uint32_t seen = 0;
    EXPECT_EQ(box->Select_Record(0, count(&seen, 0)), 0);
    EXPECT_EQ(tasks->Select_Msg_Task(count(&seen, 0)), 0);
    EXPECT_EQ(seen, 0u);

    for (uint64_t id = 1; id <= 3; ++id) {
        Cecord_SendBox e{};
        e.nSendID = id;
        ASSERT_EQ(box->Insert_SendBox(&e, sizeof e), 1);
        Cecord_Msg_Task t{};
        t.nCode = id;
        ASSERT_EQ(tasks->Insert_MsgTask(&t, sizeof t), 1);
    }
    EXPECT_EQ(box->Select_Record(0, nullptr), 0);
    EXPECT_EQ(box->Select_Record(0, count(&seen, 2)), 1);
    EXPECT_EQ(seen, 2u);
    seen = 0;
    EXPECT_EQ(tasks->Select_Msg_Task(count(&seen, 2)), 1);
    EXPECT_EQ(seen, 2u);
    uint32_t marked =
        tasks->Count_If(0, [](const Cecord_Msg_Task& t) { return (t.nFlag & 2) != 0; });
    EXPECT_EQ(marked, 2u);
}

}  // namespace
