#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>
#include <thread>

#include "engine/transmit/drive_udpex.h"

namespace {

class ResolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Transmit_Set_Net_Down(false);
        Transmit_Clear_Cache();
    }
    void TearDown() override {
        Transmit_Set_Net_Down(false);
        Transmit_Clear_Cache();
    }
};

uint16_t portOf(const Trans_Addr& a) {
    return ntohs(reinterpret_cast<const sockaddr_in&>(a.addr).sin_port);
}

TEST_F(ResolveTest, CacheAnswersASecondPortWithoutTheResolver) {
    Trans_Addr a;
    ASSERT_EQ(Transmit_Resolve(a, "127.0.0.1", 1000), 1);
    uint64_t calls = Transmit_Resolver_Calls();
    Trans_Addr b;
    ASSERT_EQ(Transmit_Resolve(b, "127.0.0.1", 2000), 1);
    EXPECT_EQ(Transmit_Resolver_Calls(), calls);
    EXPECT_EQ(portOf(b), 2000);
    EXPECT_EQ(portOf(a), 1000);
}

TEST_F(ResolveTest, NetworkDownFailsEvenCachedHostsAndEmptyHostFails) {
    Trans_Addr a;
    ASSERT_EQ(Transmit_Resolve(a, "127.0.0.1", 1000), 1);
    Transmit_Set_Net_Down(true);
    EXPECT_EQ(Transmit_Resolve(a, "127.0.0.1", 1000), 0);
    Transmit_Set_Net_Down(false);
    EXPECT_EQ(Transmit_Resolve(a, "", 1000), 0);
}

TEST_F(ResolveTest, FullCacheReplacesEntriesFromOneOnAndLongNamesAreNotKept) {
    // Numeric names of 127.x.y.z resolve without a name service.
    auto name = [](int i) {
        return "127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    };
    Trans_Addr a;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(Transmit_Resolve(a, name(i), 1), 1);
    EXPECT_EQ(Transmit_Cache_Slot(name(0)), 0);
    ASSERT_EQ(Transmit_Resolve(a, name(256), 1), 1);
    EXPECT_EQ(Transmit_Cache_Slot(name(256)), 1);
    ASSERT_EQ(Transmit_Resolve(a, name(257), 1), 1);
    EXPECT_EQ(Transmit_Cache_Slot(name(257)), 2);
    EXPECT_EQ(Transmit_Cache_Slot(name(1)), -1);

    Transmit_Clear_Cache();
    std::string longName = "127.0.0.1" + std::string(128 - 9, '.');
    // A 128-character name is not cached whatever the resolver says of it.
    Transmit_Resolve(a, longName, 1);
    EXPECT_EQ(Transmit_Cache_Slot(longName), -1);
}

TEST(CDriveUDP, SendWithoutDestinationAndRecvTimeOut) {
    CDriveUDP u;
    EXPECT_EQ(u.Send("x", 1), 0);
    char buf[16];
    EXPECT_EQ(u.Recv(buf, sizeof buf, 50), 0);  // no socket
    ASSERT_EQ(u.SetDstAddr("127.0.0.1", 9), 1);
    EXPECT_EQ(u.Send("x", 1), 1);  // nothing listens: still one datagram out
    EXPECT_EQ(u.Recv(buf, sizeof buf, 50), 0);
}

TEST(CDriveUDP, ExchangesDatagramsAndCloseWakesABlockedReceive) {
    CDriveUDP server;
    ASSERT_EQ(server.Bind(0), 1);
    CDriveUDP client;
    ASSERT_EQ(client.SetDstAddr("127.0.0.1", server.LocalPort()), 1);
    ASSERT_EQ(client.Send("hello", 5), 5);
    char buf[64];
    ASSERT_EQ(server.Recv(buf, sizeof buf, 2000), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");

    std::thread t([&] { server.Recv(buf, sizeof buf, 60000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server.Close();  // must not wait for the 60 s time-out
    t.join();
}

}  // namespace
