// The player command class against the loopback service through the real engine: the user's
// personal details written and read back as another reader sees them, the region, the account
// details, and a password change whose secrets never reach a file under the app root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "tests/support/social_e2e_fixture.h"

namespace {

class PlayersEndToEnd : public SocialEndToEnd {
protected:
    PlayersEndToEnd() : SocialEndToEnd("tdx_players") {}

    void SetUp() override {
        SocialEndToEnd::SetUp();
        logIn();
    }

    // Posts through `call` and pumps until its completion ran; the error it got.
    TDXDataErrorPtr write(const std::function<void(TDXResultBlock)>& call) {
        TDXDataErrorPtr got;
        call([&](const TDXDataErrorPtr& e) { got = e; });
        EXPECT_TRUE(pumpUntil([&] { return got != nullptr; }));
        return got;
    }
    TDXPlayerPtr read(uint64_t who, uint8_t part) {
        TDXPlayerPtr got;
        bool done = false;
        TDXLAPIPlayer::getPlayerBasic(who, part, kPlayerGetServer,
                                      [&](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                                          EXPECT_TRUE(e->succeed()) << e->errDesc();
                                          got = p;
                                          done = true;
                                      });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return got;
    }
};

TEST_F(PlayersEndToEnd, PersonalDetailsAreWrittenAndReadBackWithoutLosingTheBirthday) {
    const uint32_t seededBirthday = players->Get_Profile(code).nBirthday;
    ASSERT_NE(seededBirthday, 0u);

    // The sex chosen alone, from a record that has no birthday: the service keeps the birthday.
    auto me = TDXData::init<TDXDataPlayer>();
    me->playerCode = code;
    me->gender = 2;
    auto e = write([&](TDXResultBlock b) {
        TDXLAPIPlayer::setPlayerInfo(me, kPlayerSetPersonal, kPlayerSetBirthday, b);
    });
    ASSERT_TRUE(e && e->succeed()) << (e ? e->errDesc() : "");
    me->horoscope = 12;
    e = write([&](TDXResultBlock b) {
        TDXLAPIPlayer::setPlayerInfo(me, kPlayerSetPersonal, kPlayerSetHoroscope, b);
    });
    ASSERT_TRUE(e && e->succeed());
    EXPECT_EQ(players->Get_Profile(code).nBirthday, seededBirthday);
    EXPECT_EQ(players->Get_Profile(code).nGender, 2u);

    auto seen = read(code, kPlayerPartPersonal);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->gender, 2);
    EXPECT_EQ(seen->horoscope, 12u);
    EXPECT_EQ(seen->birthday, seededBirthday);

    // Another player's details read as they are.
    auto other = read(marlo, kPlayerPartPersonal);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->zodiac, players->Get_Profile(marlo).nZodiac);
}

TEST_F(PlayersEndToEnd, TheRegionIsWrittenAndShownInTheAccountDetails) {
    auto me = TDXData::init<TDXDataPlayer>();
    me->playerCode = code;
    me->city()->regionCode = uint64_t{0x321} << 42;
    auto e =
        write([&](TDXResultBlock b) { TDXLAPIPlayer::setPlayerInfo(me, kPlayerSetRegion, 2, b); });
    ASSERT_TRUE(e && e->succeed()) << (e ? e->errDesc() : "");
    EXPECT_EQ(players->Get_Profile(code).nRegion, uint64_t{0x321} << 42);

    auto seen = read(code, kPlayerPartAccount);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->city()->regionCode, uint64_t{0x321} << 42);
    EXPECT_EQ(seen->registerTime, players->Get_Profile(code).nRegister);
}

TEST_F(PlayersEndToEnd, APasswordChangeLeavesNoSecretOnDisk) {
    auto e = write([&](TDXResultBlock b) {
        TDXLAPIPlayer::changePassword("wrongOld4711", "brandNew0815", b);
    });
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->succeed());
    EXPECT_EQ(e->errDesc(), "原密码错误");
    e = write([&](TDXResultBlock b) { TDXLAPIPlayer::comparePassword("notMine0042", b); });
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->succeed());

    driver->runUntilIdle();
    for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
        if (!f.is_regular_file()) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* secret : {"wrongOld4711", "brandNew0815", "notMine0042"})
            EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << f.path();
    }
}

}  // namespace
