// The limits of the bubble-fish and donation dialogs.
#include "client/rooms/ui/TDXRoomFishDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace TDXRoomFishDialogs;

TEST(RoomFishDialogs, BubbleFishIsRefusedWhileTypedAboveTheLimit) {
    EXPECT_FALSE(bubbleFishAccepts("25", "6"));
    EXPECT_TRUE(bubbleFishAccepts("25", "5"));
    EXPECT_TRUE(bubbleFishAccepts("", "9"));
    EXPECT_FALSE(bubbleFishAccepts("2", "5555555555555555555555"));  // no overflow
}

TEST(RoomFishDialogs, ConfirmedAmountsAndDonations) {
    struct Case {
        const char* text;
        uint32_t grams;
        const char* refusal;
    };
    const Case bubble[] = {{"255", 255, nullptr},
                           {"1", 1, nullptr},
                           {"", 0, "请输入克数"},
                           {"0", 0, "冒泡鱼最少为1g"}};
    for (const auto& c : bubble) {
        auto r = checkBubbleFish(c.text);
        EXPECT_EQ(r.grams, c.grams) << c.text;
        EXPECT_EQ(r.refusal.value_or(""), c.refusal ? c.refusal : "") << c.text;
    }
    const Case donation[] = {{"99999", 99999, nullptr},
                             {"1", 1, nullptr},
                             {"0", 0, "请输入克数"},
                             {"", 0, "请输入克数"},
                             {"100000", 0, "请输入1~99999之间的数字"},
                             {"-5", 0, "请输入1~99999之间的数字"},
                             {"99999999999999999999", 0, "请输入1~99999之间的数字"}};
    for (const auto& c : donation) {
        auto r = checkDonation(c.text);
        EXPECT_EQ(r.grams, c.grams) << c.text;
        EXPECT_EQ(r.refusal.value_or(""), c.refusal ? c.refusal : "") << c.text;
    }
}

}  // namespace
