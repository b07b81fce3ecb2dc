// The player command class against a scripted engine: request shapes of the reads and writes,
// answers turned into records, the settings read applied to the logged-in account, the name
// warm-up, regions and surnames, and the failure texts.
#include "client/contacts/players/TDXLAPIPlayer.h"

#include <gtest/gtest.h>

#include <deque>

#include "RoomFixture.h"
#include "client/contacts/players/TDXPlayerTags.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/shell/AppDelegate.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/dispatch/dispatch.h"
#include "platform/map/places.h"
#include "platform/ui/UIWindow.h"

using namespace player_tags;

namespace {

class PlayerApiTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        TDXClientEnv::setGlobalQueue(
            [this](std::function<void()> task) { background.push_back(std::move(task)); });
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = TDXData::init<TDXDataAccount>();
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = kSelf;
        app->setLoginAccount(account);
    }
    void TearDown() override {
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        TDXDataText::cleanSelf();
        RoomTest::TearDown();
    }
    void runBackground() {
        while (!background.empty()) {
            auto task = std::move(background.front());
            background.pop_front();
            task();
        }
    }
    std::vector<uint16_t> lastTags() const { return tagsOf(world.posted.back().tlv); }

    std::deque<std::function<void()>> background;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
};

TEST_F(PlayerApiTest, ProfileWritesSendThePartsTags) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = 0x1000000002;
    p->setNickName("海风");
    p->tidemarID = "haifeng";
    p->horoscope = 12;
    p->city()->regionCode = 330100;
    const struct {
        uint32_t part, param;
        uint8_t gender;
        std::vector<uint16_t> tags;
    } cases[] = {
        {0, 0, 0, {739, 3}},      {1, 0, 0, {704, 5, 256, 259}}, {1, 4, 0, {704, 5}},
        {2, 3, 0, {704, 20}},     {2, 3, 2, {704, 20, 268}},     {2, 9, 1, {704, 268}},
        {3, 1, 0, {704, 739, 3}}, {7, 0, 0, {704, 739, 144}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << "/" << c.param);
        p->gender = c.gender;
        TDXLAPIPlayer::setPlayerInfo(p, c.part, c.param, nullptr);
        EXPECT_EQ(world.posted.back().cmd, _Cmd_Set_PlayerInfo);
        EXPECT_EQ(lastTags(), c.tags);
    }
    EXPECT_EQ(lastPosted().seekInt(kTagSetPart), 7u);
    EXPECT_EQ(lastPosted().seekLargeInt(kTagRegion), 330100u);
}

TEST_F(PlayerApiTest, ChoosingASexNeverWritesAZeroBirthday) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->gender = 1;
    TDXLAPIPlayer::setPlayerInfo(p, kPlayerSetPersonal, kPlayerSetBirthday, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{704, 268}));
    EXPECT_EQ(lastPosted().seekInt(kTagGender), 1u);

    p->birthday = 19900101;
    TDXLAPIPlayer::setPlayerInfo(p, kPlayerSetPersonal, kPlayerSetBirthday, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{704, 267, 268}));
}

TEST_F(PlayerApiTest, TheUnsetPlaceholderIsNeverWrittenAsTheID) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->tidemarID = "未设置";
    for (uint32_t part : {kPlayerSetID, kPlayerSetAccount, kPlayerSetHome}) {
        TDXDataErrorPtr got;
        TDXLAPIPlayer::setPlayerInfo(p, part, 1, [&](const TDXDataErrorPtr& e) { got = e; });
        world.runUntilIdle();
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->succeed());
        EXPECT_EQ(got->errDesc(), "Velto号为空");
    }
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(PlayerApiTest, SettingGroupsSendTheirSwitchesInOrder) {
    account->enableCircleSend = 1;
    account->enablePartReply = 1;
    TDXLAPIPlayer::setPlayerSettingInfo(account, kPlayerSettingFeeds, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Player_Set_Step);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739, 777, 269, 696, 643, 660, 644}));
    EXPECT_EQ(lastPosted().seekByte(660), 1);
    TDXLAPIPlayer::setPlayerSettingInfo(account, 9, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739}));
    TDXLAPIPlayer::setPlayerSettingInfo(account, kPlayerSettingPhoneBook, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739, 660}));
}

TEST_F(PlayerApiTest, SettingsReadAppliesTheFirstKindToTheLoggedInAccountOnly) {
    TDXTLV answer;
    answer.addTagWithByte(293, 1);    // sound on
    answer.addTagWithShort(4736, 7);  // bill
    answer.addTagWithShort(1537, 4);  // seal values
    answer.addTagWithShort(1537, 6);
    answer.addTagWithLargeInt(657, 0x55);
    world.script(_Cmd_Player_Get_Step, {{0, answer.data()}});

    TDXLAPIPlayer::getPlayerSettingInfoWithParam(kPlayerGetServer, kPlayerInfoSwitches, nullptr);
    world.runUntilIdle();
    EXPECT_EQ(account->enableSound, 1);
    EXPECT_EQ(account->bill, 0u);

    // Mask 6: only the account-state step, not the operator codes.
    TDXLAPIPlayer::getPlayerSettingInfoWithParam(kPlayerGetServer, 6, nullptr);
    world.runUntilIdle();
    EXPECT_EQ(account->bill, 7u);
    EXPECT_EQ(account->signs, (std::vector<uint32_t>{4, 6}));
    EXPECT_TRUE(account->arrOperatorCode.empty());

    TDXLAPIPlayer::getPlayerSettingInfoWithParam(kPlayerGetServer, kPlayerInfoOperators, nullptr);
    world.runUntilIdle();
    EXPECT_EQ(account->arrOperatorCode, (std::vector<uint64_t>{0x55}));

    // A failed read changes nothing and still completes.
    world.script(_Cmd_Player_Get_Step, {{560, answer.data()}});
    account->bill = 1;
    bool done = false;
    TDXLAPIPlayer::getPlayerSettingInfoWithParam(kPlayerGetServer, kPlayerInfoAccountState,
                                                 [&](const TDXDataErrorPtr& e) {
                                                     done = true;
                                                     EXPECT_EQ(e->errDesc(), "检查失败");
                                                 });
    world.runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(account->bill, 1u);
}

TEST_F(PlayerApiTest, AnAccountStateTlvInAnyOtherAnswerLeavesTheAccountAlone) {
    TDXTLV answer;
    answer.addTagWithByte(kTagMode, 2);
    answer.addTagWithShort(4736, 9);
    world.script(_Cmd_Get_PlayerInfo, {{0, answer.data()}});
    TDXPlayerPtr got;
    TDXLAPIPlayer::getPlayerBasic(0x1000000002, kPlayerPartAccount, kPlayerGetServer,
                                  [&](const TDXPlayerPtr& p, const TDXDataErrorPtr&) { got = p; });
    world.runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(account->bill, 0u);
    EXPECT_EQ(got->bill, 0u);
}

TEST_F(PlayerApiTest, RecordReadsAndTheirSources) {
    TDXTLV answer;
    answer.addTagWithInt(kTagZodiac, 3);
    answer.addTagWithString(kTagID, "haifeng");
    world.script(_Cmd_Get_PlayerInfo, {{kStatusLocal, answer.data()}, {0, answer.data(), 10}});
    std::vector<int32_t> statuses;
    TDXLAPIPlayer::getPlayerBasic(0x1000000002, kPlayerPartPersonal, kPlayerGetLocalThenServer,
                                  [&](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                                      ASSERT_TRUE(p);
                                      EXPECT_EQ(p->zodiac, 3u);
                                      EXPECT_EQ(p->playerCode, 0u);
                                      statuses.push_back(e->errStatus);
                                  });
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 739, 48, 35104}));
    world.advance(20);
    world.runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<int32_t>{kStatusLocal, 0}));

    TDXLAPIPlayer::getPlayerIcon(0x1000000002, 1, kPlayerGetServer, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 5, 35104, 32775}));
    TDXLAPIPlayer::getPlayerIcon(0x1000000002, 5, kPlayerGetServer, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 5, 35104}));
    TDXLAPIPlayer::getFishPictureWithType(2, 0, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739}));
}

TEST_F(PlayerApiTest, DisplayNameRequestsFollowTheNamingRule) {
    const uint64_t other = 0x1000000002;
    TDXLAPIPlayer::getPlayerDispName(0, 0, other, 1, kPlayerGetServer, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 739, 35104, 5, 48, 290}));
    EXPECT_EQ(lastPosted().seekInt(kTagGetType), 1u);
    EXPECT_EQ(lastPosted().seekLargeInt(kTagContext), kSelf);
    TDXLAPIPlayer::getPlayerDispName(0, 0, other, 0, kPlayerGetServer, nullptr);
    EXPECT_EQ(lastPosted().seekLargeInt(kTagContext), other);
    EXPECT_EQ(lastPosted().seekInt(kTagGetType), 2u);
    TDXLAPIPlayer::getPlayerDispName(0x51, 9, other, 2, kPlayerGetServer, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 739, 35104, 5, 48, 290, 713}));

    TDXTLV answer;
    answer.addTagWithString(kTagName, "海风");
    answer.addTagWithString(kTagSpell, "haifeng");
    world.script(_Cmd_Get_PlayerInfo, {{0, answer.data()}});
    TDXPlayerPtr got;
    TDXLAPIPlayer::getPlayerDispName(
        0, 0, other, 4, kPlayerGetLocal,
        [&](const TDXPlayerPtr& p, const TDXDataErrorPtr&) { got = p; });
    world.runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->playerCode, other);
    EXPECT_EQ(got->nickName(), "海风");
    EXPECT_EQ(got->nickSpell, "haifeng");
}

TDXBytes recordA(uint64_t code, const std::string& name, size_t size = 48) {
    TDXBytes b;
    putLE(b, 0, code);
    b.resize(48, 0);
    std::copy(name.begin(), name.end(), b.begin() + 8);
    b.resize(size);
    return b;
}

TEST_F(PlayerApiTest, NameWarmUpCachesNamedPartsAndReturnsTheRest) {
    TDXLAPIPlayer::getCacheNameWithType(9, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 35106}));
    EXPECT_EQ(lastPosted().seekInt(kTagNameMask), 1u);

    TDXTLV answer;
    answer.addTagWithData(kTagFriend, recordA(0x1000000002, "阿海"));
    answer.addTagWithData(kTagFriend, recordA(0x1000000003, "", 48));
    answer.addTagWithData(kTagFriend, recordA(0x1000000004, "短", 12));  // cut: name "短"
    world.script(_Cmd_Get_PlayerInfo, {{0, answer.data()}});
    std::optional<TDXPartionList> rest;
    TDXLAPIPlayer::getCacheNameWithType(
        1, [&](const std::optional<TDXPartionList>& list, const TDXDataErrorPtr&) { rest = list; });
    EXPECT_EQ(lastPosted().seekInt(kTagNameMask), 2u);
    world.runUntilIdle();
    EXPECT_FALSE(rest);  // the answer is delivered on the background queue
    runBackground();
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 1u);
    EXPECT_EQ((*rest)[0]->code, 0x1000000003u);
    EXPECT_EQ((*rest)[0]->type, TDXDataPartion::kDisplayName);
    auto part = std::make_shared<TDXDataPartion>();
    part->type = TDXDataPartion::kDisplayName;
    part->code = 0x1000000004;
    TDXDataText::getCacheData(part, true);
    EXPECT_EQ(part->textDecode.value_or(""), "短");
}

TEST_F(PlayerApiTest, FailureTextsByCommandStepAndStatus) {
    auto errorOf = [](uint32_t cmd, int32_t status, std::optional<uint32_t> step) {
        auto req = std::make_shared<TDXTLV>();
        req->setCmd(cmd);
        if (step) req->addTagWithInt(kTagMode, *step);
        auto e = TDXDataError::errWithStatus(status, req);
        return TDXLAPIPlayer::parseMoreError(*e);
    };
    EXPECT_EQ(errorOf(_Cmd_Acct_Set_Password, 82, {}), "原密码错误");
    EXPECT_EQ(errorOf(_Cmd_Operator_Ins_ComparePassword, 82, {}), "密码对比不一致");
    EXPECT_EQ(errorOf(_Cmd_Set_PlayerInfo, 527, {}), "Velto号存在");
    EXPECT_EQ(errorOf(_Cmd_Player_Set_Vest, 1685, {}), "鱼数不够");
    EXPECT_EQ(errorOf(_Cmd_Element_Ins_ReplacePhone, 527, 1), "新号码已被使用");
    EXPECT_EQ(errorOf(_Cmd_Element_Ins_ReplacePhone, 1029, 3), "验证码不一致");
    EXPECT_EQ(errorOf(_Cmd_Element_Ins_ReplacePhone, 512, 2), std::nullopt);
    EXPECT_EQ(errorOf(_Cmd_Get_PlayerInfo, 512, {}), std::nullopt);
}

TEST_F(PlayerApiTest, PasswordsAndCodesStayOutOfTheLog) {
    world.script(_Cmd_Acct_Set_Password, {{82, {}}});
    world.script(_Cmd_Operator_Ins_ComparePassword, {{517, {}}});
    world.script(_Cmd_Element_Ins_ReplacePhone, {{1029, {}}});
    int failed = 0;
    auto count = [&](const TDXDataErrorPtr& e) { failed += e->succeed() ? 0 : 1; };
    TDXLAPIPlayer::changePassword("oldSecret77", "newSecret88", count);
    TDXLAPIPlayer::comparePassword("paySecret99", count);
    TDXLAPIPlayer::changePhone("13900000000", "13800000000", 3, 1, "493817", count);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{3, 4, 739, 660, 34314}));
    world.runUntilIdle();
    EXPECT_EQ(failed, 3);
    const std::string log = fake::readLog(world);
    EXPECT_NE(log.find("指令:277"), std::string::npos);  // the failures are logged...
    for (const char* secret : {"oldSecret77", "newSecret88", "paySecret99", "493817"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;  // ...their secrets are not
}

TEST_F(PlayerApiTest, LinkedAccountReminder) {
    TDXLAPIPlayer::setRelationRemin(0x1000000009, 1, nullptr);
    EXPECT_EQ(world.posted.back().code, 0x1000000009u);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{35094, 660}));
    world.script(_Cmd_Player_Vest_Info_Remind, {{85, {}}});
    int got = -1;
    TDXLAPIPlayer::getRelationRemin(0x1000000009,
                                    [&](uint8_t on, const TDXDataErrorPtr&) { got = on; });
    world.runUntilIdle();
    EXPECT_EQ(got, 0);
}

TDXBytes regionElement(uint64_t code, const std::string& name) {
    TDXTLV t;
    t.addTagWithLargeInt(48, code);
    t.addTagWithString(256, name);
    return t.data();
}

TEST_F(PlayerApiTest, RegionListsAndLookups) {
    TDXTLV answer;
    answer.addTagWithData(kTagData, regionElement(86, "中国"));
    answer.addTagWithData(kTagData, regionElement(1, "日本"));
    world.script(_Cmd_Product_Geography, {{0, answer.data()}});
    std::optional<TDXRegionList> list;
    TDXLAPIPlayer::getGeographyList(
        1, 0, [&](const std::optional<TDXRegionList>& l, const TDXDataErrorPtr&) { list = l; });
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739}));
    world.runUntilIdle();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->reginName, "中国");
    EXPECT_EQ((*list)[1]->regionParent, 0u);

    TDXRegionPtr region;
    TDXLAPIPlayer::getGeographyRegion(
        1, [&](const TDXRegionPtr& r, const TDXDataErrorPtr&) { region = r; });
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739, 144}));
    world.runUntilIdle();
    ASSERT_TRUE(region);
    EXPECT_EQ(region->reginName, "日本");  // the last element

    std::optional<std::map<std::string, std::string>> named;
    TDXLAPIPlayer::reverseGeographyWithCode(
        86, [&](const std::optional<std::map<std::string, std::string>>& d,
                const TDXDataErrorPtr&) { named = d; });
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739, 146}));
    world.runUntilIdle();
    ASSERT_TRUE(named);
    EXPECT_EQ(named->at("reginName"), "中国");

    world.script(_Cmd_Product_Geography, {{85, {}}});
    list = TDXRegionList{};
    TDXLAPIPlayer::getGeographyList(
        2, 86, [&](const std::optional<TDXRegionList>& l, const TDXDataErrorPtr&) { list = l; });
    world.runUntilIdle();
    EXPECT_FALSE(list);
}

TEST_F(PlayerApiTest, SurnameQueries) {
    TDXLAPIPlayer::getSurName(5, 1, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739, 647}));
    TDXLAPIPlayer::getSurName(5, 0, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{739}));
    TDXLAPIPlayer::getSurNameIndex({"王", "李"}, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Public_Down_Surname_Index);
    EXPECT_EQ(valuesOf(world.posted.back().tlv, kTagName).size(), 2u);
}

}  // namespace

namespace {

// Knows one place, or nothing.
class OnePlace : public pf::PlaceSource {
public:
    explicit OnePlace(bool known) : known_(known) {}
    bool reverseGeocode(pf::CLLocationCoordinate2D, double, bool, pf::ReGeocode& out,
                        pf::PlaceError& error) override {
        if (!known_) {
            error = {pf::kPlaceErrorService, "nothing here"};
            return false;
        }
        out.formattedAddress = "浙江省杭州市";
        out.addressComponent.country = "中国";
        out.addressComponent.province = "浙江";
        out.addressComponent.city = "杭州";
        return true;
    }
    bool around(pf::CLLocationCoordinate2D, double, const std::string&, int, int, int,
                std::vector<pf::Place>&, int&, pf::PlaceError&) override {
        return false;
    }
    bool inputTips(const std::string&, const std::string&, std::vector<pf::PlaceTip>&,
                   pf::PlaceError&) override {
        return false;
    }

private:
    bool known_;
};

class RegionChainTest : public PlayerApiTest {
protected:
    void TearDown() override {
        pf::setPlaceSource(nullptr);
        PlayerApiTest::TearDown();
    }
    // The geocoder answers on the platform's queues, the commands on the scripted engine's.
    void pump() {
        for (int i = 0; i < 10; ++i) {
            clock.runUntilIdle();
            world.runUntilIdle();
        }
    }
    pf::ManualClock clock;
};

TEST_F(RegionChainTest, APositionBecomesCountryStateAndCityOneListAfterTheOther) {
    pf::setPlaceSource(std::make_shared<OnePlace>(true));
    TDXTLV answer;
    answer.addTagWithData(kTagData, regionElement(1, "日本"));
    answer.addTagWithData(kTagData, regionElement(86, "中国"));
    answer.addTagWithData(kTagData, regionElement(33, "浙江"));
    answer.addTagWithData(kTagData, regionElement(3301, "杭州"));
    world.script(_Cmd_Product_Geography, {{0, answer.data()}});
    std::optional<TDXRegionList> chain;
    bool done = false;
    TDXLAPIPlayer::getGeographySelf(
        120150000, 30280000, [&](const std::optional<TDXRegionList>& l, const TDXDataErrorPtr& e) {
            chain = l;
            done = true;
            EXPECT_TRUE(e->succeed());
        });
    pump();
    ASSERT_TRUE(done);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->size(), 3u);
    EXPECT_EQ((*chain)[0]->regionCode, 86u);
    EXPECT_EQ((*chain)[1]->regionParent, 86u);
    EXPECT_EQ((*chain)[2]->reginName, "杭州");
    ASSERT_EQ(world.posted.size(), 3u);
    EXPECT_EQ(TDXTLV(world.posted[2].tlv).seekLargeInt(kTagRegion), 33u);
}

TEST_F(RegionChainTest, NoPlaceOrNoMatchEndsWithTheLocationError) {
    for (bool known : {false, true}) {
        SCOPED_TRACE(known);
        pf::setPlaceSource(std::make_shared<OnePlace>(known));
        TDXTLV answer;  // known place, but the lists do not hold its country
        answer.addTagWithData(kTagData, regionElement(1, "日本"));
        world.script(_Cmd_Product_Geography, {{0, answer.data()}});
        bool done = false;
        TDXLAPIPlayer::getGeographySelf(
            120150000, 30280000,
            [&](const std::optional<TDXRegionList>& l, const TDXDataErrorPtr& e) {
                done = true;
                EXPECT_FALSE(l);
                EXPECT_EQ(e->errDesc(), "获取位置失败");
            });
        pump();
        EXPECT_TRUE(done);
    }
}

}  // namespace
