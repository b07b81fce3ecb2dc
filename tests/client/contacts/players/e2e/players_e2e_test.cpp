// The player command class against the loopback service through the real engine: the user's
// personal details written and read back as another reader sees them, the region, the account
// details, and a password change whose secrets never reach a file under the app root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class PlayersEndToEnd : public AppEndToEnd {
protected:
    PlayersEndToEnd()
        : AppEndToEnd("tdx_players", {{0u, Public_Install},
                                      {3u, Player_Install},
                                      {8u, Msg_Install},
                                      {15u, Friend_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        // The session is up once the message channel answers, which the message tab drives.
        TDXMsgRouter::install();
        TDXVCMessage::install();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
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
