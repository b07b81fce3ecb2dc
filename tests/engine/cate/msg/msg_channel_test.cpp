#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/main/engine_root.h"

namespace {

constexpr uint64_t kUser = 1001;
constexpr uint32_t kAckNotify = 2149;

// Every answer of one command, in order.
struct Channel {
    std::mutex m;
    std::condition_variable cv;
    std::vector<uint32_t> status;
    std::vector<std::vector<uint8_t>> body;
    TDEngineBlock callback() {
        return [this](TDEngineAnswer&& a) {
            std::lock_guard<std::mutex> g(m);
            status.push_back(a.status);
            body.push_back(std::move(a.data));
            cv.notify_all();
        };
    }
    bool wait(size_t n) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::seconds(8), [&] { return status.size() >= n; });
    }
    CDriveTLV Tlv(size_t i) {
        std::lock_guard<std::mutex> g(m);
        return CDriveTLV(body[i].data(), static_cast<int>(body[i].size()));
    }
};

// A heartbeat that only records what it was asked.
struct FakeAck : CEngAckBase {
    static inline std::mutex m;
    static inline std::condition_variable cv;
    static inline std::string host;
    static inline uint16_t port = 0;
    static inline int stops = 0;
    void Stop() override {
        std::lock_guard<std::mutex> g(m);
        ++stops;
        cv.notify_all();
    }
    // The start and stop the channel posts run on the looper after their command's answer,
    // and a newer command may overtake them there: wait for them rather than for an order.
    template <class Pred>
    static bool await(std::unique_lock<std::mutex>& g, Pred pred) {
        return cv.wait_for(g, std::chrono::seconds(5), pred);
    }
};

// Knows one address entry, whose second host and port serve heartbeats, and a local
// server when a test sets its ack port.
struct AddrTransport : CEngTransport {
    static inline std::atomic<uint16_t> localAck{0};
    int Get_Local_Addr(std::string& host, uint32_t ports[3]) override {
        if (!localAck) return 0;
        host = "127.0.0.1";
        ports[0] = 1;
        ports[1] = localAck;
        ports[2] = 3;
        return 1;
    }
    int Get_Addr(uint32_t, std::string hosts[2], uint32_t ports[2]) override {
        hosts[0] = "10.0.0.1";
        ports[0] = 1;
        hosts[1] = "10.0.0.2";
        ports[1] = 8700;
        return 1;
    }
};

class MsgChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = Make_Engine_Root("msg");
        ASSERT_FALSE(root.empty());
        GTD_Install_Engine_Hooks();
        Msg_Install();
        FakeAck::stops = 0;
        FakeAck::port = 0;
        Msg_Set_Ack_Factory([](CEngLooper*, const std::string& h, uint16_t p) {
            std::lock_guard<std::mutex> g(FakeAck::m);
            FakeAck::host = h;
            FakeAck::port = p;
            FakeAck::cv.notify_all();
            return new FakeAck;
        });
        Engine_Set_Transport_Factory([] { return std::make_unique<AddrTransport>(); });
        Engine_Init(4, 0, 100);
    }
    void TearDown() override {
        Engine_Shut();
        Engine_Register_Cate(8, nullptr);
        Engine_Set_Notify_Hook(nullptr);
        Engine_Set_Transport_Factory(nullptr);
        Engine_Set_Store_Hooks({});
        Msg_Set_Ack_Factory(nullptr);
        gnNotifySerial = 0;
        g_nActiveCode = 0;
        AddrTransport::localAck = 0;
        std::filesystem::remove_all(root);
    }
    uint32_t Send(uint32_t cmd, const CDriveTLV* t, Channel& c) {
        return Engine_Cmd(cmd, t ? t->GetBuf() : nullptr, t ? t->GetLen() : 0, kUser, 0, 0,
                          c.callback());
    }
    // Channels live until the engine stops: it answers what is still registered.
    Channel& New() { return *channels.emplace_back(std::make_unique<Channel>()); }
    std::string root;
    std::vector<std::unique_ptr<Channel>> channels;
};

TEST_F(MsgChannelTest, TheRegisteredChannelCarriesEveryEventUntilItIsClosed) {
    Channel& ch = New();
    uint32_t serial = Send(_Cmd_Msg_RegisterCB, nullptr, ch);
    ASSERT_TRUE(ch.wait(1));
    EXPECT_EQ(ch.status[0], 0x10065u);
    EXPECT_EQ(gnNotifySerial.load(), serial);

    // In the direct form acknowledgement items reach the client as kind 0, one each;
    // a short item is refused.
    CDriveTLV acks;
    uint8_t item[16] = {1, 2, 3};
    acks.AddTLV(_Tag_Ack_Record, item, sizeof item);
    acks.AddTLV(_Tag_Ack_Record, item, 8);
    acks.AddLargeInt(_Tag_Time, 0xABCD);
    Channel& none = New();
    Send(kAckNotify | 0x40000000u, &acks, none);
    ASSERT_TRUE(ch.wait(2));
    EXPECT_EQ(ch.status[1], 0x10065u);
    CDriveTLV e = ch.Tlv(1);
    EXPECT_EQ(e.SeekLargeInt(_Tag_Code), kUser);
    EXPECT_EQ(e.SeekInt(_Tag_Kind), 0u);
    uint32_t n = 0;
    const uint8_t* v = e.SeekData(_Tag_Ack_Record, &n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(v, v + n), std::vector<uint8_t>(item, item + 16));
    ASSERT_TRUE(none.wait(1));
    CEngLooper* l = CEngLooper::Find_Looper(kUser);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Heartbeat_Value(), 0xABCDu);

    // The message store's events take the same road.
    ASSERT_NE(l->m_pMessage, nullptr);
    const char text[] = "chat";
    ASSERT_EQ(l->m_pMessage->Msg_Notify(kNotify_Chat, text, sizeof text, 0), 1);
    ASSERT_TRUE(ch.wait(3));
    e = ch.Tlv(2);
    EXPECT_EQ(e.SeekInt(_Tag_Kind), kNotify_Chat);
    EXPECT_STREQ(e.SeekString(_Tag_Data), "chat");

    // Unregistering closes the channel with 0; later events go nowhere.
    CDriveTLV off;
    off.AddInt(_Tag_P1, 1);
    Channel& bye = New();
    Send(_Cmd_Msg_RegisterCB, &off, bye);
    ASSERT_TRUE(ch.wait(4));
    EXPECT_EQ(ch.status[3], 0u);
    ASSERT_TRUE(bye.wait(1));
    EXPECT_EQ(gnNotifySerial.load(), 0u);
    l->m_pMessage->Msg_Notify(kNotify_Chat, text, sizeof text, 0);
    Channel& probe = New();
    Send(0x7FF, nullptr, probe);  // an unknown command of module 7 only orders the queue
    ASSERT_TRUE(probe.wait(1));
    EXPECT_EQ(ch.status.size(), 4u);
}

TEST_F(MsgChannelTest, RegisteringStartsTheHeartbeatAtTheUsersAckServerAndUnregisteringStopsIt) {
    Channel& ch = New();
    Send(_Cmd_Msg_RegisterCB, nullptr, ch);
    ASSERT_TRUE(ch.wait(1));
    {
        std::unique_lock<std::mutex> g(FakeAck::m);
        ASSERT_TRUE(FakeAck::await(g, [] { return FakeAck::port != 0; }));
        EXPECT_EQ(FakeAck::host, "10.0.0.2");
        EXPECT_EQ(FakeAck::port, 8700);
    }
    Channel& fire = New();
    Send(_Cmd_Msg_AckFire, nullptr, fire);
    ASSERT_TRUE(fire.wait(1));
    EXPECT_EQ(fire.status[0], 0u);
    CDriveTLV off;
    off.AddInt(_Tag_P1, 1);
    Channel& bye = New();
    Send(_Cmd_Msg_RegisterCB, &off, bye);
    ASSERT_TRUE(bye.wait(1));
    std::unique_lock<std::mutex> g(FakeAck::m);
    EXPECT_TRUE(FakeAck::await(g, [] { return FakeAck::stops >= 1; }));
}

TEST_F(MsgChannelTest, OpeningAgainEndsTheOldChannelFirst) {
    Channel& first = New();
    Send(_Cmd_Msg_RegisterCB, nullptr, first);
    ASSERT_TRUE(first.wait(1));
    Channel& second = New();
    uint32_t serial = Send(_Cmd_Msg_RegisterCB, nullptr, second);
    ASSERT_TRUE(second.wait(1));
    // The replaced channel's completion gets its final answer instead of waiting forever.
    ASSERT_TRUE(first.wait(2));
    EXPECT_EQ(first.status[1], 0u);
    EXPECT_EQ(gnNotifySerial.load(), serial);
    CDriveTLV t;
    t.AddInt(1, 1);
    CMsgDriver::MsgNotify(kUser, 51, &t);
    ASSERT_TRUE(second.wait(2));
    EXPECT_EQ(first.status.size(), 2u);
}

TEST_F(MsgChannelTest, EventsWithoutAChannelOrWithoutDataAreDropped) {
    CDriveTLV t;
    t.AddInt(1, 1);
    CMsgDriver::MsgNotify(kUser, 50, &t);  // no channel: nothing to answer, no crash
    Channel& ch = New();
    Send(_Cmd_Msg_RegisterCB, nullptr, ch);
    ASSERT_TRUE(ch.wait(1));
    CDriveTLV empty;
    CMsgDriver::MsgNotify(kUser, 50, &empty);
    CMsgDriver::MsgNotify(kUser, 50, nullptr);
    CMsgDriver::MsgNotify(kUser, 51, &t);
    ASSERT_TRUE(ch.wait(2));
    EXPECT_EQ(ch.Tlv(1).SeekInt(_Tag_Kind), 51u);
    EXPECT_EQ(t.SeekTLV(_Tag_Kind), 0);  // the caller's TLV is left as it was
    // Codes of the module without a handler are answered as unsupported.
    Channel& pull = New();
    Send(0x82A, nullptr, pull);
    ASSERT_TRUE(pull.wait(1));
    EXPECT_EQ(pull.status[0], 0x10068u);
}

TEST_F(MsgChannelTest, PushSettingsGoOnceToTheActiveAccountsAckServer) {
    CDriveUDP server;
    server.Bind(0);
    ASSERT_NE(server.LocalPort(), 0);
    AddrTransport::localAck = server.LocalPort();
    uint8_t token[32];
    for (int i = 0; i < 32; ++i) token[i] = static_cast<uint8_t>(i + 1);
    g_nActiveCode = kUser;
    Engine_Set_Push(token, 32, 1, 2, 1, 0, "early");  // its looper is not open: nothing goes
    Channel& open = New();
    Send(_Cmd_Msg_AckFire, nullptr, open);
    ASSERT_TRUE(open.wait(1));
    Engine_Set_Push(token, 16, 1, 2, 1, 0, "short");  // a short token is refused
    Engine_Set_Push(token, 32, 1, 2, 1, 0, "app");
    uint8_t buf[2048];
    int n = server.Recv(buf, sizeof buf, 5000);
    ASSERT_GT(n, static_cast<int>(TD_ASK_HEAD));
    EXPECT_EQ(TD_Get16(buf), TD_ASK_MAGIC);
    EXPECT_EQ(TD_Get32(buf + 16), 2u);
    CTDCode ackServer(kUser);
    ackServer.SetServer(112);
    EXPECT_EQ(TD_Get64(buf + 48), ackServer.GetData());
    EXPECT_EQ(TD_Get64(buf + 40), kUser);
    CDriveTLV body(buf + TD_ASK_HEAD, n - static_cast<int>(TD_ASK_HEAD));
    uint32_t len = 0;
    const uint8_t* v = body.SeekData(_Tag_Token, &len);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(v, v + len), std::vector<uint8_t>(token, token + 32));
    EXPECT_EQ(body.SeekChar(_Tag_P1), 1);
    EXPECT_EQ(body.SeekChar(_Tag_P2), 2);
    EXPECT_STREQ(body.SeekString(_Tag_Name), "app");
}

}  // namespace
