#include <gtest/gtest.h>

#include <atomic>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/transmit/transport_fixture.h"

namespace {

constexpr uint32_t kTcpIns = 0x00030007;

TEST_F(TransportTest, TcpRequestIsAnsweredAndALargeAnswerAssembled) {
    peer.On(kTcpIns, [](const PeerRequest& r) {
        PeerReply rep;
        std::vector<unsigned char> big(5000, 0x5A);
        rep.body.AddTLV(8, big.data(), static_cast<unsigned>(big.size()));
        rep.body.AddInt(9, r.bTcp ? 1 : 0);
        return rep;
    });
    Transmit_Record* rec = Make(kTcpIns, 31, true, 481);
    uint32_t s = rec->nSerial;
    portal->Transmit(rec);
    ASSERT_TRUE(WaitOutcomes(1));
    EXPECT_EQ(peer.Received(s, true), 1);
    EXPECT_EQ(peer.Received(s, false), 0);
    Outcome o = Outcomes()[0];
    EXPECT_EQ(o.nStatus, 0u);
    CTDRet ret;
    ASSERT_EQ(ret.Set_Packet(o.answer.data(), o.answer.size()), 1);
    EXPECT_EQ(ret.SeekInt(9), 1u);
    uint32_t len = 0;
    EXPECT_NE(ret.SeekData(8, &len), nullptr);
    EXPECT_EQ(len, 5000u);
}

TEST_F(TransportTest, TcpConnectionDroppedMidAnswerIsRetriedOnceOnANewConnection) {
    std::atomic<int> calls{0};
    peer.On(kTcpIns, [&](const PeerRequest&) {
        PeerReply rep;
        rep.body.AddInt(9, 7);
        if (calls++ == 0) rep.nTcpCutAfter = 30;
        return rep;
    });
    portal->Transmit(Make(kTcpIns, 32, true));
    ASSERT_TRUE(WaitOutcomes(1));
    EXPECT_EQ(Outcomes()[0].nStatus, 0u);
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(peer.Tcp_Accepts(), 2);
}

TEST_F(TransportTest, TcpFailuresEndInOneNotDeliveredAfterTwoAttempts) {
    struct Case {
        const char* name;
        std::function<PeerReply(const PeerRequest&)> reply;
        int calls;
    };
    const Case cases[] = {
        {"wrong magic twice",
         [](const PeerRequest& q) {
             PeerReply r;
             r.raw = CTestPeer::Answer_Bytes(0, q.nSerial, nullptr);
             r.raw[0] = 0;
             return r;
         },
         2},
        {"closed before answering",
         [](const PeerRequest&) {
             PeerReply r;
             r.nTcpCutAfter = 0;
             return r;
         },
         2},
        // An answer carrying another request's serial is not this request's answer.
        {"another serial",
         [](const PeerRequest&) {
             PeerReply r;
             r.bWrongSerial = true;
             return r;
         },
         2},
        // Bytes behind the announced length: the answer's size is wrong, with no second attempt.
        {"trailing bytes",
         [](const PeerRequest&) {
             PeerReply r;
             r.tcpTrailer = {1, 2, 3};
             return r;
         },
         1},
    };
    for (const Case& c : cases) {
        outcomes.clear();
        std::atomic<int> calls{0};
        peer.On(kTcpIns, [&](const PeerRequest& q) {
            ++calls;
            return c.reply(q);
        });
        portal->Transmit(Make(kTcpIns, 33, true));
        ASSERT_TRUE(WaitOutcomes(1)) << c.name;
        ASSERT_FALSE(Happens_Within(std::chrono::seconds(2), [&] { return Count() > 1; }))
            << c.name;
        EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent) << c.name;
        EXPECT_EQ(calls.load(), c.calls) << c.name;
    }
}

TEST_F(TransportTest, SilentTcpServerFailsAfterTwoStalls) {
    peer.On(kTcpIns, [](const PeerRequest&) { return PeerReply::Silent(); });
    uint64_t start = Drive_Now_Ms();
    portal->Transmit(Make(kTcpIns, 34, true));
    // A stall is found by the check the transport makes about every half minute.
    ASSERT_TRUE(Advance_Until([&] { return Count() >= 1; }, std::chrono::minutes(3)));
    EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent);
    EXPECT_GE(Drive_Now_Ms() - start, 62000u);
    EXPECT_LT(Drive_Now_Ms() - start, 130000u);
    EXPECT_EQ(peer.Tcp_Accepts(), 2);
}

TEST_F(TransportTest, TcpConnectionIsReusedAndQueuesBeforeOpeningAnother) {
    // The clock stands still here, so no connection idles for the second that closes it.
    peer.On(kTcpIns, [](const PeerRequest&) { return PeerReply(); });
    portal->Transmit(Make(kTcpIns, 35, true));
    ASSERT_TRUE(WaitOutcomes(1));
    portal->Transmit(Make(kTcpIns, 36, true));
    ASSERT_TRUE(WaitOutcomes(2));
    EXPECT_EQ(peer.Tcp_Accepts(), 1);

    // A slow server of its own: its busy connection takes two waiting records,
    // the fourth record opens a second connection.
    CTestPeer slow;
    ASSERT_TRUE(slow.Start());
    slow.On(kTcpIns, [](const PeerRequest&) {
        PeerReply r;
        r.nDelayMs = 100;
        return r;
    });
    for (uint32_t i = 0; i < 4; ++i) {
        Transmit_Record* rec = Make(kTcpIns, 40 + i, true);
        rec->nPort = slow.UdpPort();
        portal->Transmit(rec);
    }
    // Each answer comes 100 ms after its request.
    ASSERT_TRUE(::Advance_Until(
        *clock, [&] { return Count() >= 6; }, std::chrono::milliseconds(20),
        std::chrono::seconds(1)));
    for (auto& o : Outcomes()) EXPECT_EQ(o.nStatus, 0u);
    EXPECT_EQ(slow.Tcp_Accepts(), 2);
}

TEST_F(TransportTest, TcpToAClosedPortFailsAfterTwoConnects) {
    Transmit_Record* rec = Make(kTcpIns, 37, true);
    CTestPeer other;
    ASSERT_TRUE(other.Start());
    rec->nPort = other.UdpPort();
    other.Stop();  // nothing listens there now
    portal->Transmit(rec);
    ASSERT_TRUE(WaitOutcomes(1));
    EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent);
}

}  // namespace
