#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

// A pond event of owner 0x80; the extension's own tags come first.
TDXMsg pondEvent(uint8_t type, TDXTLV ext, uint64_t sender = 0x70) {
    if (!ext.seekTag(0x804)) ext.addTagWithLargeInt(0x804, 0x80);
    if (!ext.seekTag(0xC04)) ext.addTagWithLargeInt(0xC04, 0x81);
    return parseMsg(messageTlv({.code = 5, .flags = flagsOf(6, type), .sender = sender}, ext));
}

std::string pondWords(const std::shared_ptr<TDXDataText>& t) {
    std::string s;
    for (auto& p : t->array)
        if (p->code == 0) s += p->textShow();
    return s;
}

// A hook result: the 64-byte history entry with status, rod class, result, weight, species.
TDXTLV hook(uint32_t status, uint32_t rodClass, uint32_t result, uint32_t weight) {
    TDXBytes h(64, 0);
    const uint32_t flags = (status << 1) | (rodClass << 7) | (result << 11);
    for (int k = 0; k < 4; ++k) h[8 + k] = static_cast<uint8_t>(flags >> (8 * k));
    for (int k = 0; k < 4; ++k) h[20 + k] = static_cast<uint8_t>(weight >> (8 * k));
    h[56] = 12;
    TDXTLV ext;
    ext.addTagWithData(0x28B, h);
    ext.addTagWithLargeInt(0x804, 0x80);
    return ext;
}

}  // namespace

using Pond = MsgTest;

TEST_F(Pond, HookResultsBySizeStatusAndBombs) {
    struct Case {
        uint32_t status, rod, result, weight;
        const char* words;
        bool big, added;
        const char* image;
    };
    const Case cases[] = {
        {4, 1, 1, 99, "在的鱼塘钓到99g", false, false, ""},
        {4, 1, 1, 100, "用一级鱼竿竿钓到100g", true, false, ""},
        {3, 5, 1, 200, "呜呜呜，用星魂竿竿钓到200g逃跑了", true, false, "ic_board_pool_escape"},
        {5, 0, 1, 300, "行善积德，放生了300g", true, false, "ic_board_pool_free"},
        {7, 0, 1, 50, "向的鱼塘钓投放用户", false, true, ""},
        {4, 0, 6, 500, "在的鱼塘钓到炸弹鱼", false, false, "ic_board_pool_bomb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        auto m = pondEvent(40, hook(c.status, c.rod, c.result, c.weight));
        EXPECT_EQ(pondWords(m->text()), c.words);
        EXPECT_EQ(m->isBigFish, c.big);
        EXPECT_EQ(m->isAddFish, c.added);
        EXPECT_EQ(m->poolImage, c.image);
        EXPECT_EQ(m->media()->fishType, 12u);
        EXPECT_EQ(m->codeFrom, 0x80u);
        EXPECT_EQ(pondWords(m->txtFrom), "来自的鱼塘");
    }
}

TEST_F(Pond, ActivitiesSeatsAndRanks) {
    auto started = pondEvent(32, TDXTLV());
    EXPECT_TRUE(started->isBigFish);
    EXPECT_EQ(pondWords(started->text()), "发起鱼塘钓鱼活动");

    TDXTLV fight;
    fight.addTagWithLargeInt(0xC04, kSelf);
    auto lost = pondEvent(37, fight);
    EXPECT_EQ(pondWords(lost->text()), "在的鱼塘抢座成功");
    EXPECT_EQ(lost->media()->atMeDesc, "[座位被占]");
    EXPECT_EQ(pondWords(pondEvent(35, TDXTLV())->text()), "在的鱼塘抢座失败");

    auto hooked = pondEvent(38, TDXTLV());
    EXPECT_FALSE(hooked->isSessionSpecial) << "the only pond event shown in the session list";
    EXPECT_TRUE(pondEvent(36, TDXTLV())->isSessionSpecial);

    TDXTLV ended;
    TDXBytes ranks(40, 0);
    ranks[0] = 0x11;
    ranks[16] = 0x22;
    ranks[32] = 0x33;
    ended.addTagWithData(0x309, ranks);
    auto over = pondEvent(39, ended);
    ASSERT_EQ(over->mArrObject.size(), 6u);
    auto first = std::dynamic_pointer_cast<TDXDataRankList>(over->mArrObject[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->ranks.size(), 10u);
    EXPECT_EQ(first->ranks[1]->playerCode, 0x22u);
    EXPECT_EQ(first->ranks[2]->playerCode, 0x33u) << "half an entry still reads its start";
    EXPECT_EQ(first->ranks[3]->playerCode, 0u);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataRankList>(over->mArrObject[5])->ranks[0]->type, 5u);

    TDXTLV added;
    added.addTagWithInt(0x2BA, 300);
    EXPECT_EQ(pondWords(pondEvent(44, added)->text()), "向的鱼塘加鱼300g");
    EXPECT_EQ(pondEvent(50, TDXTLV())->codeFrom, 0x80u) << "unknown types still name their origin";
}
