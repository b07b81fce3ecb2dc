#include <gtest/gtest.h>

#include <thread>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/transmit/transport_fixture.h"

namespace {

std::vector<int> States(TransportTest&, std::mutex& lock, std::vector<int>& states) {
    std::lock_guard<std::mutex> g(lock);
    return states;
}

TEST_F(TransportTest, NetworkCheckReportsAtStartAndOncePerNetworkReport) {
    EXPECT_EQ(States(*this, lock, netStates), std::vector<int>{1});
    // While up nothing runs on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // 15 s of engine time
    EXPECT_EQ(NetReports(), 1u);
    portal->Check_Net();
    ASSERT_TRUE(peer.Wait_For([&] { return NetReports() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(NetReports(), 2u);
}

TEST_F(TransportTest, NetworkDownIsCheckedEveryFiveSecondsUntilItComesBack) {
    Transmit_Config c = Transmit_Get_Config();
    c.strCheckHost = "";  // fails without asking any name server
    Transmit_Set_Config(c);
    portal->Check_Net();
    ASSERT_TRUE(peer.Wait_For([&] { return NetReports() >= 2; }));
    EXPECT_TRUE(Transmit_Is_Net_Down());
    ASSERT_TRUE(peer.Wait_For([&] { return NetReports() >= 4; }));
    {
        std::lock_guard<std::mutex> g(lock);
        for (int i = 2; i < 4; ++i) {
            EXPECT_GE(netTimes[i] - netTimes[i - 1], 4500u) << i;
            EXPECT_LT(netTimes[i] - netTimes[i - 1], 10000u)
                << i;  // loose: a loaded machine stretches it
        }
    }

    // A request while down fails at once, even to a host resolved before.
    portal->Transmit(Make(0x00020005, 50));
    ASSERT_TRUE(WaitOutcomes(1));
    EXPECT_EQ(Outcomes()[0].nStatus, kStatusNotSent);
    EXPECT_TRUE(peer.Requests().empty());

    c.strCheckHost = "127.0.0.1";
    Transmit_Set_Config(c);
    ASSERT_TRUE(peer.Wait_For([&] { return !Transmit_Is_Net_Down(); }, 3000));
    // The flag turns before the report goes out: wait for the report itself.
    ASSERT_TRUE(peer.Wait_For([&] { return States(*this, lock, netStates).back() == 1; }, 3000));
    auto states = States(*this, lock, netStates);
    EXPECT_EQ(states.front(), 1);
    EXPECT_EQ(states.back(), 1);
    EXPECT_EQ(states[1], 0);
    size_t n = NetReports();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(NetReports(), n);
}

}  // namespace
