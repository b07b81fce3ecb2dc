// The picture records of a player through the player module and the peer's omen side: by type,
// for the user or another player, refused for a player the service does not know.
#include <gtest/gtest.h>

#include "tests/engine/cate/player/player_fixture.h"
#include "tests/peer/peer_omen.h"

namespace {

class PlayerOmenPictureTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        omens = std::make_unique<CPeerOmen>(peer);
        omens->Seed({User(), User(2)});
    }
    Answer Picture(int32_t type, uint64_t player) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, static_cast<uint32_t>(type));
        if (player) t.AddLargeInt(_Tag_Player, player);
        return Cmd(_Cmd_Player_Get_Omen, User(), &t);
    }
    static std::vector<uint32_t> Words(const Answer& a, uint16_t tag) {
        CDriveTLV t = a.Tlv();
        uint32_t len = 0;
        const unsigned char* b = t.SeekData(tag, &len);
        std::vector<uint32_t> out(b ? len / 4 : 0);
        if (b) std::memcpy(out.data(), b, out.size() * 4);
        return out;
    }
    std::unique_ptr<CPeerOmen> omens;
};

}  // namespace

TEST_F(PlayerOmenPictureTest, EachTypeAnswersItsRecordForThePlayerAsked) {
    struct Case {
        int32_t type;
        uint16_t tag;
        size_t words;
    };
    for (const Case& c : {Case{CPeerOmen::kEmblem, CPeerOmen::kTagEmblem, 28},
                          Case{CPeerOmen::kFivePhases, CPeerOmen::kTagFivePhases, 16},
                          Case{CPeerOmen::kZodiac, CPeerOmen::kTagZodiac, 16},
                          Case{CPeerOmen::kStars, CPeerOmen::kTagStars, 16},
                          Case{CPeerOmen::kConsumption, CPeerOmen::kTagConsumption, 24}}) {
        Answer a = Picture(c.type, User(2));
        EXPECT_EQ(a.status, 0u) << c.type;
        EXPECT_EQ(Words(a, c.tag).size(), c.words) << c.type;
    }
    // Another player's zodiac differs from the user's; no player named means the user.
    auto mine = Words(Picture(CPeerOmen::kZodiac, 0), CPeerOmen::kTagZodiac);
    auto theirs = Words(Picture(CPeerOmen::kZodiac, User(2)), CPeerOmen::kTagZodiac);
    ASSERT_GE(mine.size(), 12u);
    EXPECT_EQ(std::vector<uint32_t>(mine.begin(), mine.begin() + 12), omens->Zodiac(User()));
    EXPECT_NE(mine, theirs);
}

TEST_F(PlayerOmenPictureTest, TypesWithoutRecordsAnswerEmptyAndStrangersAreRefused) {
    Answer tree = Picture(16, User(2));
    EXPECT_EQ(tree.status, 0u);
    EXPECT_TRUE(Words(tree, CPeerOmen::kTagZodiac).empty());
    EXPECT_NE(Picture(CPeerOmen::kZodiac, User(9)).status, 0u);
}
