#include "platform/net/reachability.h"

#include <gtest/gtest.h>

namespace {

TEST(Reachability, StatusIsConsistent) {
    pf::NetworkStatus s = pf::currentNetworkStatus();
    // Whatever the machine has, a type is reported exactly when something is reachable.
    EXPECT_EQ(s.reachable, s.type != pf::NetworkType::None);
}

}  // namespace
