// Requests through the whole engine (command, looper, module base, transport)
// to the loopback peer and back to the caller.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/transmit/drive_addr.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/eng_ack.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_engine.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/main/engine_root.h"
#include "tests/peer/test_peer.h"

namespace {

constexpr uint32_t kInsEcho = 0x00050010;
constexpr uint32_t kCmdRequest = 0x301;   // tag 3: extra body bytes; tag 4: allow UDP
constexpr uint32_t kCmdAckStart = 0x302;  // starts the looper's heartbeat at the peer (tag 5 port)
constexpr uint32_t kCmdAckNotify = 2149;

struct Seen {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::pair<uint32_t, std::string>> answers;  // status, body
    std::vector<std::string> acks;                          // 2149 arguments
    std::vector<int> net;                                   // tag 1281 of kind-107 events
    void add(std::vector<std::pair<uint32_t, std::string>>& v, uint32_t st, std::string b) {
        std::lock_guard<std::mutex> g(m);
        v.emplace_back(st, std::move(b));
        cv.notify_all();
    }
    template <class P>
    bool wait(P pred, int ms = 8000) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::milliseconds(ms), pred);
    }
};
Seen* g_seen = nullptr;

class RoadCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        switch (mAsk.m_nCmd) {
            case kCmdRequest: {
                m_pAsk->Set_Ins(kInsEcho);
                m_pAsk->AddInt(1, 0x1234);
                uint32_t extra = mAsk.SeekInt(3);
                if (extra) {
                    std::string fill(extra, 'x');
                    m_pAsk->AddTLV(2, fill.data(), extra);
                }
                Send_Ask(mAsk.SeekInt(4) != 0, nullptr,
                         [this](uint32_t st, CEngRetPacket* ret, void*) {
                             CEngRspData r;
                             r.m_nStatus = st;
                             mRsp.m_nStatus = st;
                             if (st == 0 && ret) r.AddInt(9, ret->SeekInt(9));
                             return r;
                         });
                break;
            }
            case kCmdAckStart: {
                CEngLooper* l = Looper();
                if (!l->m_pEngAck) l->m_pEngAck = Eng_Ack_Create(l);
                static_cast<CEngAck*>(l->m_pEngAck)
                    ->Start("127.0.0.1", static_cast<uint16_t>(mAsk.SeekInt(5)));
                break;
            }
            default:
                Not_Support_Cmd();
        }
    }
};

class MsgCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.m_nCmd != kCmdAckNotify) return Not_Support_Cmd();
        uint32_t len = 0;
        const unsigned char* v = mAsk.SeekData(32774, &len);
        std::lock_guard<std::mutex> g(g_seen->m);
        g_seen->acks.emplace_back(v ? std::string(reinterpret_cast<const char*>(v), len)
                                    : std::string());
        g_seen->cv.notify_all();
    }
};

class EngineRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_seen = &seen;
        ASSERT_TRUE(peer.Start());
        peer.AddServer(kServer, "127.0.0.1", peer.UdpPort());
        peer.On(kInsEcho, [](const PeerRequest& r) {
            PeerReply rep;
            CDriveTLV body(r.body);
            rep.body.AddInt(9, r.bTcp ? 2 : 1);
            return rep;
        });
        Transmit_Set_Net_Down(false);
        Transmit_Clear_Cache();
        // The transport's endpoints come from the settings file under the root.
        root = Make_Engine_Root("road", Peer_Engine_Conf(peer.UdpPort()));
        ASSERT_FALSE(root.empty());
        Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new RoadCate(n, l); });
        Engine_Register_Cate(8, [](uint32_t n, CEngLooper* l) { return new MsgCate(n, l); });
        Engine_Set_Notify_Hook([this](uint64_t, uint32_t kind, CDriveTLV* tlv) {
            if (kind != 107 || !tlv) return;
            std::lock_guard<std::mutex> g(seen.m);
            seen.net.push_back(static_cast<int>(tlv->SeekInt(1281)));
            seen.cv.notify_all();
        });
        Transmit_Install();
        Drive_Clock_Set_Scale(50.0);
        Engine_Init(4, 1, 100);
        ASSERT_TRUE(seen.wait([&] { return !seen.net.empty(); }));
    }
    void TearDown() override {
        Engine_Shut();
        Engine_Set_Transport_Factory(nullptr);
        Engine_Set_Notify_Hook(nullptr);
        Engine_Register_Cate(3, nullptr);
        Engine_Register_Cate(8, nullptr);
        peer.Stop();
        Drive_Clock_Set_Scale(1.0);
        Transmit_Set_Net_Down(false);
        std::filesystem::remove_all(root);
        g_seen = nullptr;
    }
    static uint64_t User(uint32_t n) {
        CTDCode c;
        c.SetCode(n);
        c.SetServer(kServer);
        return c.GetData();
    }
    void Request(uint64_t user, uint32_t extra, bool udp) {
        CDriveTLV t;
        t.AddInt(3, extra);
        t.AddInt(4, udp ? 1 : 0);
        Engine_Cmd(kCmdRequest, t.GetBuf(), t.GetLen(), user, 0, 0,
                   [this](uint32_t, int64_t, int32_t, uint64_t, uint32_t st, const unsigned char* d,
                          uint32_t n) {
                       seen.add(seen.answers, st,
                                d ? std::string(reinterpret_cast<const char*>(d), n) : "");
                   });
    }
    size_t Answers() {
        std::lock_guard<std::mutex> g(seen.m);
        return seen.answers.size();
    }

    static constexpr uint32_t kServer = (5u << 7) | 1u;
    std::string root;
    CTestPeer peer;
    Seen seen;
};

uint32_t Tag9(const std::string& body) {
    CDriveTLV t(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    return t.SeekInt(9);
}

TEST_F(EngineRoadTest, RequestIsAnsweredThroughTheEngineAndTheLookupHappensOnce) {
    Request(User(1), 0, true);
    ASSERT_TRUE(seen.wait([&] { return seen.answers.size() >= 1; }));
    EXPECT_EQ(seen.answers[0].first, 0u);
    EXPECT_EQ(Tag9(seen.answers[0].second), 1u);  // came by UDP
    Request(User(1), 0, true);
    ASSERT_TRUE(seen.wait([&] { return seen.answers.size() >= 2; }));
    EXPECT_EQ(peer.Count_Ins(_Ins_Server_Data_Public), 1);
    EXPECT_EQ(std::filesystem::file_size(root + "/" + Drive_Addr::kPath), 8u + 140u);
    // The check of a class-0 request is empty; the packet went out as built.
    for (auto& r : peer.Requests())
        if ((r.nIns & 0xFFFF) == (kInsEcho & 0xFFFF)) {
            EXPECT_TRUE(r.bCheckOk);
        }
}

TEST_F(EngineRoadTest, RequestsOf481BytesOrWithoutUdpGoByTcp) {
    // 56-byte header, 7 bytes of tag 1, 4 + n bytes of tag 2 (n >= 128): n = 414 makes 481.
    Request(User(2), 413, true);  // 480 bytes
    Request(User(2), 414, true);  // 481 bytes
    Request(User(2), 0, false);
    ASSERT_TRUE(seen.wait([&] { return seen.answers.size() >= 3; }));
    std::vector<uint32_t> sizes, tcp;
    for (auto& r : peer.Requests())
        if ((r.nIns & 0xFFFF) == (kInsEcho & 0xFFFF)) {
            sizes.push_back(r.nWireLen);
            tcp.push_back(r.bTcp);
        }
    ASSERT_EQ(sizes.size(), 3u);
    std::map<uint32_t, uint32_t> bySize;
    for (size_t i = 0; i < sizes.size(); ++i) bySize[sizes[i]] = tcp[i];
    EXPECT_EQ(bySize[480], 0u);
    EXPECT_EQ(bySize[481], 1u);
    EXPECT_EQ(bySize[63], 1u);
    for (auto& a : seen.answers) EXPECT_EQ(a.first, 0u);
}

TEST_F(EngineRoadTest, NetworkCheckReportsDownAndUpOnTheMessageChannel) {
    Transmit_Config c = Transmit_Get_Config();
    c.strCheckHost = "";
    Transmit_Set_Config(c);
    Engine_Set_NetType(1);
    ASSERT_TRUE(seen.wait([&] { return seen.net.size() >= 2; }));
    EXPECT_EQ(seen.net[1], 0);
    Request(User(3), 0, true);  // fails at once while down
    ASSERT_TRUE(seen.wait([&] { return seen.answers.size() >= 1; }));
    EXPECT_EQ(seen.answers[0].first, 0x10066u);
    c.strCheckHost = "127.0.0.1";
    Transmit_Set_Config(c);
    ASSERT_TRUE(seen.wait([&] { return seen.net.back() == 1 && seen.net.size() >= 3; }));
    EXPECT_EQ(seen.net.front(), 1);
}

TEST_F(EngineRoadTest, AcknowledgementDatagramsBecomeCommand2149OnTheLooper) {
    peer.On(_Ins_Ack_Pull, [](const PeerRequest&) { return PeerReply::Silent(); });
    CDriveTLV t;
    t.AddInt(5, peer.UdpPort());
    uint64_t user = User(4);
    Engine_Cmd(
        kCmdAckStart, t.GetBuf(), t.GetLen(), user, 0, 0,
        [](uint32_t, int64_t, int32_t, uint64_t, uint32_t, const unsigned char*, uint32_t) {});
    ASSERT_TRUE(peer.Wait_For([&] { return peer.Count_Ins(_Ins_Ack_Pull) >= 1; }, 8000));
    EXPECT_EQ(peer.Requests().back().nCode, user);
    uint8_t rec[16];
    for (int i = 0; i < 16; ++i) rec[i] = static_cast<uint8_t>(0xC0 + i);
    ASSERT_TRUE(peer.PushTo(_Ins_Ack_Pull, CTestPeer::Ack_Datagram(user, rec)));
    ASSERT_TRUE(seen.wait([&] { return !seen.acks.empty(); }));
    EXPECT_EQ(seen.acks[0], std::string(reinterpret_cast<const char*>(rec), 16));
}

}  // namespace
