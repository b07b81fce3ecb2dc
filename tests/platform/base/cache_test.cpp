#include "platform/base/cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Pictures = pf::Cache<std::string, std::string>;

std::shared_ptr<std::string> pic(const std::string& s) {
    return std::make_shared<std::string>(s);
}

TEST(Cache, EvictsTheLeastRecentlyUsedPastTheCountLimit) {
    Pictures cache;
    std::vector<std::string> evicted;
    cache.setEvictionHandler([&](const std::string& key, const std::shared_ptr<std::string>&) {
        evicted.push_back(key);
    });
    cache.setCountLimit(2);
    cache.setObject("a", pic("A"));
    cache.setObject("b", pic("B"));
    ASSERT_NE(cache.objectForKey("a"), nullptr);  // "a" is now the most recent
    cache.setObject("c", pic("C"));
    EXPECT_EQ(cache.objectForKey("b"), nullptr);
    EXPECT_EQ(*cache.objectForKey("a"), "A");
    EXPECT_EQ(*cache.objectForKey("c"), "C");
    EXPECT_EQ(evicted, std::vector<std::string>{"b"});

    // Replacing and removing are not evictions.
    cache.setObject("a", pic("A2"));
    cache.removeObjectForKey("c");
    cache.setObject("d", nullptr);
    EXPECT_EQ(*cache.objectForKey("a"), "A2");
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(evicted.size(), 1u);

    // Lowering the limit evicts at once.
    cache.setObject("e", pic("E"));
    cache.setCountLimit(1);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(evicted.back(), "a");
}

TEST(Cache, KeepsTheTotalCostWithinItsLimit) {
    Pictures cache;
    cache.setTotalCostLimit(100);
    cache.setObject("small", pic("s"), 30);
    cache.setObject("medium", pic("m"), 50);
    EXPECT_EQ(cache.totalCost(), 80u);
    cache.setObject("large", pic("l"), 60);  // the two older ones no longer fit with it
    EXPECT_EQ(cache.objectForKey("small"), nullptr);
    EXPECT_EQ(cache.objectForKey("medium"), nullptr);
    EXPECT_EQ(cache.totalCost(), 60u);
    // An object that alone costs more than the limit is not kept.
    cache.setObject("huge", pic("h"), 101);
    EXPECT_EQ(cache.objectForKey("huge"), nullptr);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalCost(), 0u);
    // Costs that would overflow saturate instead of wrapping round.
    cache.setTotalCostLimit(0);
    cache.setObject("x", pic("x"), SIZE_MAX);
    cache.setObject("y", pic("y"), 10);
    EXPECT_EQ(cache.totalCost(), SIZE_MAX);
    cache.removeAllObjects();
    EXPECT_EQ(cache.totalCost(), 0u);
}

TEST(Cache, TakesCallsFromManyThreadsAtOnce) {
    pf::Cache<int, int> cache;
    cache.setCountLimit(16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 2000; ++i) {
                cache.setObject((i * 7 + t) % 40, std::make_shared<int>(i), 1);
                if (auto v = cache.objectForKey(i % 40)) (void)*v;
                if (i % 100 == 0) cache.removeObjectForKey(i % 40);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_LE(cache.count(), 16u);
    EXPECT_EQ(cache.totalCost(), cache.count());
}

}  // namespace
