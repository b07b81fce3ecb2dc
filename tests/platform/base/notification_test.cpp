#include "platform/base/notification.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(NotificationCenter, DeliversByNameAndSenderWithUserInfo) {
    pf::NotificationCenter nc;
    int a = 0, b = 0;
    std::vector<std::string> seen;
    nc.addObserver("Notification_MSG_Chat", nullptr, [&](const pf::Notification& n) {
        const int* id = n.info<int>("id");
        seen.push_back(n.name + ":" + (id ? std::to_string(*id) : "-"));
    });
    nc.addObserver("Notification_MSG_Chat", &a,
                   [&](const pf::Notification&) { seen.push_back("a"); });
    nc.post("Notification_MSG_Chat", &b, {{"id", 7}});
    nc.post("Notification_MSG_Chat", &a);
    nc.post("Other");
    EXPECT_EQ(seen, (std::vector<std::string>{"Notification_MSG_Chat:7", "Notification_MSG_Chat:-",
                                              "a"}));
}

TEST(NotificationCenter, AnObserverRemovedDuringDeliveryIsNotCalled) {
    pf::NotificationCenter nc;
    std::vector<int> calls;
    pf::ObserverToken second = 0, added = 0;
    nc.addObserver("N", nullptr, [&](const pf::Notification&) {
        calls.push_back(1);
        nc.removeObserver(second);
        added = nc.addObserver("N", nullptr, [&](const pf::Notification&) { calls.push_back(4); });
    });
    second = nc.addObserver("N", nullptr, [&](const pf::Notification&) { calls.push_back(2); });
    // An observer that removes itself, and its captured state, while it runs.
    auto self = std::make_shared<pf::ObserverToken>(0);
    *self = nc.addObserver("N", nullptr, [&calls, &nc, self](const pf::Notification&) {
        calls.push_back(3);
        nc.removeObserver(*self);
    });
    nc.post("N");
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    calls.clear();
    nc.removeObserver(added);
    nc.post("N");
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(NotificationCenter, RemoveByOwnerAndPostFromManyThreads) {
    pf::NotificationCenter nc;
    int owner = 0;
    std::atomic<int> count{0};
    nc.addObserver(
        "N", nullptr, [&](const pf::Notification&) { ++count; }, &owner);
    nc.addObserver(
        "M", nullptr, [&](const pf::Notification&) { ++count; }, &owner);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                nc.post("N");
                auto tok = nc.addObserver("X", nullptr, [](const pf::Notification&) {});
                nc.removeObserver(tok);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(count.load(), 800);
    nc.removeObserversOf(&owner);
    nc.post("N");
    nc.post("M");
    EXPECT_EQ(count.load(), 800);
}

}  // namespace
