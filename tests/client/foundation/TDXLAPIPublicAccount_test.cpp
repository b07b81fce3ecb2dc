#include <gtest/gtest.h>

#include <optional>

#include "FakeEngine.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXLModeAddress.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/device/device.h"
#include "tests/client/foundation/Fixture.h"

namespace {

class PublicAccount : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Before the scripted world, which keeps the client log in a folder of its own.
        TDXFoundationSetup::installCommandSources();
        world.emplace();
        TDXClientEnv::setGlobalQueue([](std::function<void()> f) { f(); });
        TDXClientEnv::setOffline(false);
        pf::Device::reset();
    }
    void TearDown() override {
        TDXLModeAddress::currentLocation() = nullptr;
        pf::Device::reset();
        world.reset();
        FoundationTest::TearDown();
    }
    TDXTLV posted() { return TDXTLV(world->posted.back().tlv); }
    std::vector<uint16_t> postedTags() {
        std::vector<uint16_t> tags;
        TDXTLV t = posted();
        for (uint16_t tag :
             {177, 178, 785, 274, 146, 145, 278, 696, 35104, 48, 4, 697, 658, 663, 656, 815})
            if (t.seekTag(tag)) tags.push_back(tag);
        return tags;
    }
    void loginWithCrash(const std::string& crash, uint32_t time) {
        TDXLoginAccount a;
        a.accountCode = 88;
        TDXClientEnv::setLoginAccount(a);
        auto s = TDXAppSettings::sharedInstance();
        s->cacheCrashLog = crash;
        s->cacheCrashTime = time;
    }
    std::optional<fake::World> world;
};

TEST_F(PublicAccount, StoredAddressGoesOutAndComesBack) {
    TDXLModeAddress a;
    a.longitude = 118125000;
    a.latitude = -24480000;
    a.bssid = "aa:bb:cc:dd:ee:ff";
    a.country = "中国";
    a.province = "福建省";
    a.city = "厦门市";
    a.desc = "海滨路 1 号";
    world->script(56, {{0, {}, 0}});
    TDXLAPIPublic::setLocalAddress(a, nullptr);
    EXPECT_EQ(postedTags(), (std::vector<uint16_t>{177, 178, 785, 274, 146, 145, 278}));

    // The engine answers what was stored for the access point.
    TDXTLV stored = posted();
    world->script(55, {
                          {0, stored.data(), 0},
                      });
    std::shared_ptr<TDXLModeAddress> got;
    TDXLAPIPublic::getLocalAddress(a.longitude, a.latitude, a.bssid,
                                   [&](auto r, auto) { got = r; });
    EXPECT_EQ(posted().seekString(_Tag_Bssid), a.bssid);
    EXPECT_EQ(int32_t(posted().seekInt(_Tag_Latitude)), -24480000);
    world->runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->country, "中国");
    EXPECT_EQ(got->province, "福建省");
    EXPECT_EQ(got->city, "厦门市");
    EXPECT_EQ(got->desc, "海滨路 1 号");
    EXPECT_EQ(got->latitude, -24480000);

    world->script(55, {{0x10066, {}, 0}});
    bool called = false;
    TDXLAPIPublic::getLocalAddress(1, 2, "x", [&](auto r, auto) {
        called = true;
        EXPECT_FALSE(r);
    });
    world->runUntilIdle();
    EXPECT_TRUE(called);
}

TEST_F(PublicAccount, GridSearchPositionAndLocationFailures) {
    struct Case {
        double hereLat, hereLon, lon, lat;
        bool located;  // the service answers at all
        std::optional<std::pair<uint32_t, uint32_t>> sent;
    } cases[] = {
        {24.5, 118.1, 0.0, 0.0, true, std::pair<uint32_t, uint32_t>{118100000, 24500000}},
        {24.5, 118.1, 118.125, 0.0, true, std::pair<uint32_t, uint32_t>{118125000, 0}},
        {24.5, 118.1, -3.5, 51.25, true, std::pair<uint32_t, uint32_t>{0, 51250000}},
        {-180.5, 0, 118.125, 24.5, true, std::nullopt},  // an invalid fix fails even with a point
        {0, 0, 1, 1, false, std::nullopt},               // no location service
    };
    TDXTLV answer;
    answer.addTagWithData(_Tag_Data, TDXBytes{1});
    answer.addTagWithData(_Tag_Data, TDXBytes{2});
    world->script(80, {{0, answer.data(), 0}});
    for (const auto& c : cases) {
        if (c.located)
            TDXLModeAddress::currentLocation() = [&](std::function<void(double, double)> done) {
                done(c.hereLat, c.hereLon);
            };
        else
            TDXLModeAddress::currentLocation() = nullptr;
        const size_t before = world->posted.size();
        std::optional<TDXList<TDXDataGrid>> got;
        std::string desc;
        TDXLAPIPublic::getGridList(3, c.lon, c.lat, [&](auto list, const TDXDataErrorPtr& e) {
            got = list;
            desc = e->errDesc();
        });
        world->runUntilIdle();
        ASSERT_TRUE(got) << c.lon;
        if (!c.sent) {
            EXPECT_EQ(world->posted.size(), before);
            EXPECT_FALSE(*got);
            EXPECT_EQ(desc, "定位失败");
            continue;
        }
        EXPECT_EQ(posted().seekInt(_Tag_Longitude), c.sent->first);
        EXPECT_EQ(posted().seekInt(_Tag_Latitude), c.sent->second);
        EXPECT_EQ(posted().seekInt(_Tag_P1), 3u);
        EXPECT_EQ(posted().seekInt(_Tag_Get_Type), 2u);
        ASSERT_TRUE(*got);
        ASSERT_EQ((*got)->size(), 2u);
        EXPECT_EQ(*(*got)->at(1)->aData, TDXBytes{2});
    }
}

TEST_F(PublicAccount, EditionRecordIsInstalledAlsoWhenTheAnswerFails) {
    TDXLoginAccount a;
    a.accountCode = 88;
    a.issuerCode = 7341056;
    TDXClientEnv::setLoginAccount(a);
    std::vector<std::shared_ptr<TDXDataEntityIssuer>> installed;
    TDXFoundationHooks::shared().setAccountIssuer = [&](auto i) { installed.push_back(i); };

    world->script(1075, {{0x10066, {}, 0}});
    std::shared_ptr<TDXDataEntityIssuer> got;
    TDXLAPIPublic::getEntityIssuer([&](auto i, auto) { got = i; });
    EXPECT_EQ(posted().seekLargeInt(_Tag_Issuer), TDXThemeConfig::sharedInstance().issuerApp());
    world->runUntilIdle();
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_EQ(installed[0], got);
    EXPECT_EQ(got->entityCode, 7341056u);

    // A good answer gives the service's record, completed and installed the same way.
    TDXBytes record(1024, 0);
    const std::string name = "渔港通";
    std::copy(name.begin(), name.end(), record.begin());
    TDXTLV answer;
    answer.addTagWithData(_Tag_Data, record);
    world->script(1075, {{0, answer.data(), 0}});
    TDXLAPIPublic::getEntityIssuer([&](auto i, auto) { got = i; });
    world->runUntilIdle();
    ASSERT_EQ(installed.size(), 2u);
    EXPECT_EQ(installed[1], got);
    EXPECT_EQ(got->nameApp, "渔港通");
    EXPECT_EQ(got->entityCode, 7341056u);

    std::string log = fake::readLog(*world);
    EXPECT_NE(log.find("获取发行方数据"), std::string::npos);
    EXPECT_NE(log.find("发行商配置获取完成"), std::string::npos);
}

TEST_F(PublicAccount, CrashIsReportedOnceAndForgottenOnlyWhenTaken) {
    TDXFoundationHooks::shared().accountNickName = [] { return "老王"; };
    pf::Device::setName("测试机");
    auto& theme = TDXThemeConfig::sharedInstance();
    theme.setRuningMode(1);

    // Nothing to report: no crash time, or the release running mode.
    loginWithCrash("boom", 0);
    TDXLAPIPublic::uploadLog();
    EXPECT_TRUE(world->posted.empty());
    TDXAppSettings::sharedInstance()->cacheCrashTime = 1450000000;
    theme.setRuningMode(0);
    TDXLAPIPublic::uploadLog();
    EXPECT_TRUE(world->posted.empty());
    theme.setRuningMode(1);

    // A failed send keeps the crash for the next start.
    world->script(5385, {{0x10066, {}, 0}});
    TDXLAPIPublic::uploadLog();
    world->runUntilIdle();
    ASSERT_EQ(world->posted.size(), 1u);
    EXPECT_EQ(posted().seekString(_Tag_Text),
              "版本号:131081 [bundleID:com.tidemar.client] 昵称:老王(手机名:测试机) boom");
    EXPECT_EQ(posted().seekString(_Tag_Version), "2.0.9.209");
    EXPECT_EQ(posted().seekString(_Tag_Time), "2015-12-13 09:46:40");
    EXPECT_EQ(posted().seekLargeInt(_Tag_Code), 88u);
    EXPECT_EQ(posted().seekInt(_Tag_P1), 2u);
    EXPECT_EQ(TDXAppSettings::sharedInstance()->cacheCrashLog, "boom");

    world->script(5385, {{0, {}, 0}});
    TDXLAPIPublic::uploadLog();
    world->runUntilIdle();
    EXPECT_FALSE(TDXAppSettings::sharedInstance()->cacheCrashLog);
    EXPECT_EQ(TDXAppSettings::sharedInstance()->cacheCrashTime, 0u);
    TDXAppSettings::dispose();  // the cleared crash was written to the file
    EXPECT_FALSE(TDXAppSettings::sharedInstance()->cacheCrashLog);
    TDXLAPIPublic::uploadLog();
    EXPECT_EQ(world->posted.size(), 2u);
}

TEST_F(PublicAccount, CrashFileIsNamedByVersionAndTime) {
    pf::Device::setName("测试机");
    TDXThemeConfig::sharedInstance().setRuningMode(1);
    loginWithCrash("boom", 1450000000);
    pf::makeDirectories(TDXThemeConfig::path_Exception());
    TDXLAPIPublic::saveLog();
    std::string path =
        TDXThemeConfig::path_Exception() + "/Exception_(2.0.9.209)2015-12-13 09:46:40.txt";
    auto text = pf::readFile(path);
    ASSERT_TRUE(text) << path;
    EXPECT_NE(text->find(" 版本号:131081 [bundleID:com.tidemar.client] 昵称:(手机名:测试机) boom"),
              std::string::npos);
    EXPECT_EQ(TDXAppSettings::sharedInstance()->cacheCrashLog, "boom") << "saving keeps the crash";
}

TEST_F(PublicAccount, WifiOfTheFirstJoinedInterface) {
    std::optional<std::string> ssid = "x", bssid = "x";
    auto read = [&] {
        TDXLAPIPublic::getWifiInfo([&](auto s, auto b) {
            ssid = s;
            bssid = b;
        });
    };
    read();
    EXPECT_FALSE(ssid);
    EXPECT_FALSE(bssid);
    pf::Device::setWifiNetwork("en0", std::nullopt);
    pf::Device::setWifiNetwork("en1", pf::Device::WifiNetwork{"渔港", "aa:bb"});
    pf::Device::setWifiNetwork("en2", pf::Device::WifiNetwork{"other", "cc:dd"});
    read();
    EXPECT_EQ(ssid, "渔港");
    EXPECT_EQ(bssid, "aa:bb");
}

TEST_F(PublicAccount, PositionNamesFollowTheOrganisationKind) {
    struct Case {
        uint16_t role;
        uint8_t kind;
        std::optional<std::string> name;
    } cases[] = {
        {0, 2, "成员"}, {1, 7, "书记"}, {0, 6, "警员"}, {6, 0, "员工"}, {7, 1, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TDXDataEntity::getWorkRoleName(c.role, c.kind), c.name)
            << c.role << "/" << int(c.kind);
}

TEST_F(PublicAccount, DisplayTextsNameEntitiesAndTheirPositions) {
    TDXDataText::cleanSelf();
    TDXFoundationSetup::installDisplayTextSources();
    const uint64_t party = (2ull << 34) | 77;
    TDXBytes brief(104, 0);
    brief[0] = 77;
    brief[4] = 8;  // type 2 in bits 34-38
    brief[32] = 0x70;
    const std::string name = "渔港党支部";
    std::copy(name.begin(), name.end(), brief.begin() + 44);
    TDXTLV answer;
    answer.addTagWithData(_Tag_Entity, brief);
    world->script(33, {{0, answer.data(), 0}});

    auto text = TDXDataText::init();
    text->addCode(party, "");
    text->addText(" ");
    text->addCodeWorkRole(party, 1);
    int done = 0;
    text->pullDataWithConfig([&](bool, const auto&) { ++done; });
    world->runUntilIdle();
    EXPECT_GT(done, 0);
    EXPECT_EQ(text->showText(), "渔港党支部 书记") << "the party list names position 1";
    TDXDataText::sources() = {};
    TDXDataText::cleanSelf();
}

}  // namespace
