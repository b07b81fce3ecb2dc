#include <gtest/gtest.h>

#include <thread>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/transmit/transport_fixture.h"

namespace {

constexpr uint32_t kIns = 0x00020005;

TEST_F(TransportTest, AnsweredRequestComesBackOnceWithItsBody) {
    peer.On(kIns, [](const PeerRequest& r) {
        PeerReply rep;
        CDriveTLV body(r.body);
        rep.body.AddInt(9, body.SeekInt(1) * 2);
        return rep;
    });
    portal->Transmit(Make(kIns, 21));
    ASSERT_TRUE(WaitOutcomes(1));
    auto o = Outcomes();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].nStatus, 0u);
    EXPECT_EQ(o[0].nUISerial, 21u);
    EXPECT_EQ(o[0].nUserCode, 42u);
    EXPECT_EQ(o[0].nIns, kIns);
    CTDRet ret;
    ASSERT_EQ(ret.Set_Packet(o[0].answer.data(), o[0].answer.size()), 1);
    EXPECT_EQ(ret.SeekInt(9), 42u);
    EXPECT_EQ(Trans_Udp_Pending(), 0u);
}

TEST_F(TransportTest, SilentServerGetsThreeSendsTenSecondsApartThenNotDelivered) {
    peer.On(kIns, [](const PeerRequest&) { return PeerReply::Silent(); });
    uint64_t start = Drive_Now_Ms();
    Transmit_Record* rec = Make(kIns, 5);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    ASSERT_TRUE(WaitOutcomes(1, 10000));
    uint64_t took = Drive_Now_Ms() - start;
    EXPECT_EQ(peer.Received(s), 3);
    EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent);
    EXPECT_TRUE(Outcomes()[0].answer.empty());
    EXPECT_GT(took, 29000u);  // ages count in whole seconds
    EXPECT_LT(took, 50000u);  // loose: a loaded machine slows threads on the fast clock
    // Exactly one outcome, even after more time passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count(), 1u);
}

TEST_F(TransportTest, ResendsFollowTheClockUnderSteadyTraffic) {
    peer.On(kIns, [](const PeerRequest&) { return PeerReply::Silent(); });
    Transmit_Record* rec = Make(kIns, 5);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    // Foreign datagrams arrive faster than any receive time-out.
    std::atomic<bool> stop{false};
    std::thread noise([&] {
        while (!stop) {
            peer.PushToPort(Trans_Udp_Local_Port(), {1, 2, 3});
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    bool done = WaitOutcomes(1, 10000);
    stop = true;
    noise.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(peer.Received(s), 3);
    EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent);
}

TEST_F(TransportTest, AnswersFromElsewhereOfWrongSizeOrUnknownSerialAreIgnored) {
    struct Case {
        const char* name;
        std::function<PeerReply(const PeerRequest&)> reply;
    };
    const Case cases[] = {
        {"wrong address",
         [](const PeerRequest&) {
             PeerReply r;
             r.bFromOtherPort = true;
             return r;
         }},
        {"unknown serial",
         [](const PeerRequest&) {
             PeerReply r;
             r.bWrongSerial = true;
             return r;
         }},
        {"wrong size",
         [](const PeerRequest& q) {
             PeerReply r;
             r.raw = CTestPeer::Answer_Bytes(0, q.nSerial, nullptr);
             r.raw.push_back(0);
             return r;
         }},
        {"23 bytes",
         [](const PeerRequest& q) {
             PeerReply r;
             r.raw = CTestPeer::Answer_Bytes(0, q.nSerial, nullptr);
             r.raw.pop_back();
             return r;
         }},
    };
    for (const Case& c : cases) {
        outcomes.clear();
        peer.On(kIns, c.reply);
        Transmit_Record* rec = Make(kIns, 7);
        uint32_t s = rec->nSerial;
        portal->Transmit(rec);
        ASSERT_TRUE(WaitOutcomes(1, 10000)) << c.name;
        EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent) << c.name;
        EXPECT_EQ(peer.Received(s), 3) << c.name;
    }
}

TEST_F(TransportTest, DuplicateAnswerGivesNoSecondOutcome) {
    peer.On(kIns, [](const PeerRequest&) { return PeerReply(); });
    Transmit_Record* rec = Make(kIns, 8);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    ASSERT_TRUE(WaitOutcomes(1));
    peer.PushToPort(Trans_Udp_Local_Port(), CTestPeer::Answer_Bytes(0, s, nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Count(), 1u);
}

TEST_F(TransportTest, EmptyHostOrUnresolvableHostFailsAtOnce) {
    Transmit_Record* rec = Make(kIns, 9);
    rec->szHost[0] = 0;
    portal->Transmit(rec);
    Transmit_Record* down = Make(kIns, 10);
    // Down for good: the periodic check while down must not bring it back.
    Transmit_Config c = Transmit_Get_Config();
    c.strCheckHost = "";
    Transmit_Set_Config(c);
    Transmit_Set_Net_Down(true);
    portal->Transmit(down);
    ASSERT_TRUE(WaitOutcomes(2));
    for (auto& o : Outcomes()) EXPECT_EQ(o.nStatus, kStatusNotSent);
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(TransportTest, Status33MovesTheRequestToTcp) {
    peer.On(kIns, [](const PeerRequest& r) {
        if (!r.bTcp) return PeerReply::Status(TRANS_STATUS_TO_TCP);
        PeerReply rep;
        rep.body.AddInt(9, 1);
        return rep;
    });
    Transmit_Record* rec = Make(kIns, 11);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    ASSERT_TRUE(WaitOutcomes(1));
    EXPECT_EQ(peer.Received(s, false), 1);
    EXPECT_EQ(peer.Received(s, true), 1);
    auto o = Outcomes();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].nStatus, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Count(), 1u);
}

TEST_F(TransportTest, PausedRequestsAreResentAfterResume) {
    // The first send is never answered; the peer answers the resend that the
    // resumed transport sends from its new socket.
    peer.On(kIns, [](const PeerRequest&) {
        PeerReply r;
        r.nDelayMs = 100000000;
        return r;
    });
    Transmit_Record* rec = Make(kIns, 12);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    ASSERT_TRUE(peer.Wait_For([&] { return peer.Received(s) == 1; }));
    Trans_Udp_Pause();
    EXPECT_EQ(Trans_Udp_Pending(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Count(), 0u);
    Trans_Udp_Resume();
    ASSERT_TRUE(WaitOutcomes(1, 10000));
    EXPECT_EQ(Outcomes()[0].nStatus, 0u);
    EXPECT_EQ(peer.Received(s), 2);
}

}  // namespace
