#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/eng_ack.h"
#include "tests/engine/transmit/transport_fixture.h"

namespace {

// Server 5, code 77, gate 3.
constexpr uint64_t kUser = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;
const uint8_t kKeyA[16] = {0xA1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xAF};

struct Posted {
    uint32_t cmd;
    std::vector<unsigned char> tlv;
};

class AckTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        CEngAckOwner o;
        o.nUserCode = kUser;
        o.keyA = [](uint8_t k[16]) { std::memcpy(k, kKeyA, 16); };
        o.heartValue = [] { return uint64_t(0x1122334455667788); };
        o.nextSerial = [this] {
            std::lock_guard<std::mutex> g(lock);
            beatTimes.push_back(Drive_Now_Ms());
            return ++ackSerial;
        };
        o.postCmd = [this](uint32_t cmd, const CDriveTLV* tlv) {
            std::lock_guard<std::mutex> g(lock);
            posted.push_back(
                {cmd, tlv ? std::vector<unsigned char>(tlv->GetBuf(), tlv->GetBuf() + tlv->GetLen())
                          : std::vector<unsigned char>()});
        };
        ack = std::make_unique<CEngAck>(o);
    }
    void TearDown() override {
        ack.reset();
        TransportTest::TearDown();
    }
    std::vector<Posted> Posts() {
        std::lock_guard<std::mutex> g(lock);
        return posted;
    }
    bool WaitPosts(size_t n) {
        return peer.Wait_For([&] { return Posts().size() >= n; });
    }

    std::unique_ptr<CEngAck> ack;
    std::atomic<uint32_t> ackSerial{500};
    std::vector<Posted> posted;
    std::vector<uint64_t> beatTimes;  // engine time of each heartbeat as it was built
};

TEST_F(AckTest, HeartbeatEveryThirtySecondsWithTheCheckOverTheUserCode) {
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) { return PeerReply::Silent(); });
    ack->Start("127.0.0.1", peer.UdpPort());
    ack->Start("127.0.0.1", peer.UdpPort());  // a second start changes nothing
    ASSERT_TRUE(peer.Wait_For([&] { return peer.Count_Ins(_Ins_Ack_Pull) >= 3; }, 10000));
    std::vector<uint64_t> times;
    {
        std::lock_guard<std::mutex> g(lock);
        times = beatTimes;
    }
    ASSERT_GE(times.size(), 3u);
    // 30 whole seconds apart (a loaded machine may stretch a gap, never shrink it).
    for (int i = 1; i < 3; ++i) {
        EXPECT_GT(times[i] - times[i - 1], 29000u) << i;
        EXPECT_LT(times[i] - times[i - 1], 60000u) << i;
    }

    PeerRequest r = peer.Requests()[0];
    EXPECT_EQ(r.nParam, 1u);
    EXPECT_EQ(r.nCode, kUser);
    EXPECT_EQ(r.nFrom, kUser);
    CDriveTLV body(r.body);
    EXPECT_EQ(body.SeekLargeInt(_Tag_Time), 0x1122334455667788u);
    EXPECT_EQ(body.SeekInt(_Tag_Count), 16u);
    uint8_t code[8], check[8];
    TD_Put64(code, kUser);
    CTDCrypto c;
    c.Make_Check(code, 8, kKeyA, check);
    EXPECT_EQ(std::memcmp(check, r.check.data(), 8), 0);

    ack->Stop();
    int n = peer.Count_Ins(_Ins_Ack_Pull);
    ack->Fire();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer.Count_Ins(_Ins_Ack_Pull), n);
}

TEST_F(AckTest, AcknowledgementDatagramsOfThisUserBecomeCommand2149) {
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) { return PeerReply::Silent(); });
    ack->Start("127.0.0.1", peer.UdpPort());
    ASSERT_TRUE(peer.Wait_For([&] { return peer.Count_Ins(_Ins_Ack_Pull) >= 1; }));
    uint8_t rec[16];
    for (int i = 0; i < 16; ++i) rec[i] = static_cast<uint8_t>(i + 1);
    uint64_t otherGate = kUser ^ 1;
    ASSERT_TRUE(peer.PushTo(_Ins_Ack_Pull, CTestPeer::Ack_Datagram(otherGate, rec)));
    auto shortOne = CTestPeer::Ack_Datagram(kUser, rec);
    shortOne.pop_back();
    peer.PushTo(_Ins_Ack_Pull, shortOne);
    ASSERT_TRUE(peer.PushTo(_Ins_Ack_Pull, CTestPeer::Ack_Datagram(kUser, rec)));
    ASSERT_TRUE(WaitPosts(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    auto p = Posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].cmd, 2149u);
    CDriveTLV tlv(p[0].tlv.data(), static_cast<int>(p[0].tlv.size()));
    EXPECT_EQ(tlv.CountTag(_Tag_Ack_Record), 1u);
    uint32_t len = 0;
    const unsigned char* v = tlv.SeekData(_Tag_Ack_Record, &len);
    ASSERT_EQ(len, 16u);
    EXPECT_EQ(std::memcmp(v, rec, 16), 0);
}

// Fed straight to the receiver: nothing here needs the network or the clock.
TEST_F(AckTest, RepeatedDatagramsAndReplayedAnswersArePostedOnce) {
    uint8_t rec[16] = {9, 8, 7};
    auto datagram = CTestPeer::Ack_Datagram(kUser, rec);
    for (int i = 0; i < 3; ++i) ack->On_Datagram(datagram.data(), int(datagram.size()));
    ASSERT_EQ(Posts().size(), 1u);
    rec[0] = 10;
    auto next = CTestPeer::Ack_Datagram(kUser, rec);
    ack->On_Datagram(next.data(), int(next.size()));
    ASSERT_EQ(Posts().size(), 2u);

    // An answer before any heartbeat, then the heartbeat's answer three times and a
    // record already passed on inside it.
    CDriveTLV body;
    body.AddInt(674, 1);
    body.AddTLV(32774, rec, 16);
    rec[0] = 11;
    body.AddTLV(32774, rec, 16);
    auto early = CTestPeer::Answer_Bytes(0, ackSerial + 1, &body);
    ack->On_Datagram(early.data(), int(early.size()));
    EXPECT_EQ(Posts().size(), 2u);
    ack->Send_Heartbeat();  // not started: builds the heartbeat, sends nothing
    auto answer = CTestPeer::Answer_Bytes(0, ack->Last_Serial(), &body);
    for (int i = 0; i < 3; ++i) ack->On_Datagram(answer.data(), int(answer.size()));
    auto p = Posts();
    ASSERT_EQ(p.size(), 3u);
    CDriveTLV tlv(p[2].tlv.data(), static_cast<int>(p[2].tlv.size()));
    EXPECT_EQ(tlv.SeekInt(674), 1u);
    ASSERT_EQ(tlv.CountTag(32774), 1u);
    uint32_t len = 0;
    EXPECT_EQ(tlv.SeekData(32774, &len)[0], 11);
}

TEST_F(AckTest, HeartbeatAnswersPassOnAtMostSixteenWholeRecords) {
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) {
        PeerReply r;
        r.body.AddInt(_Tag_Pull, 3);
        r.body.AddLargeInt(_Tag_Time, 99);
        uint8_t twelve[12] = {};
        r.body.AddTLV(_Tag_Ack_Record, twelve, 12);
        for (int i = 0; i < 20; ++i) {
            uint8_t rec[16] = {static_cast<uint8_t>(i)};
            r.body.AddTLV(_Tag_Ack_Record, rec, 16);
        }
        return r;
    });
    ack->Start("127.0.0.1", peer.UdpPort());
    ASSERT_TRUE(WaitPosts(1));
    auto p = Posts();
    CDriveTLV tlv(p[0].tlv.data(), static_cast<int>(p[0].tlv.size()));
    EXPECT_EQ(p[0].cmd, 2149u);
    EXPECT_EQ(tlv.SeekInt(_Tag_Pull), 3u);
    EXPECT_EQ(tlv.SeekLargeInt(_Tag_Time), 99u);
    EXPECT_EQ(tlv.CountTag(_Tag_Ack_Record), 16u);
    uint32_t len = 0;
    EXPECT_EQ(tlv.SeekData(_Tag_Ack_Record, &len)[0], 0);  // the 12-byte element was skipped
}

TEST_F(AckTest, ErrorStatusRenewsTheRegistrationAndOtherSenderIsIgnored) {
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) { return PeerReply::Status(7); });
    ack->Start("127.0.0.1", peer.UdpPort());
    ASSERT_TRUE(WaitPosts(1));
    EXPECT_EQ(Posts()[0].cmd, 276u);

    ack->Stop();
    posted.clear();
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) {
        PeerReply r;
        r.bFromOtherPort = true;
        return r;
    });
    ack->Start("127.0.0.1", peer.UdpPort());
    ASSERT_TRUE(peer.Wait_For([&] { return peer.Count_Ins(_Ins_Ack_Pull) >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(Posts().empty());
}

}  // namespace
