#include "client/foundation/TDXAppSettings.h"

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXDate.h"
#include "platform/base/defaults.h"
#include "platform/dispatch/clock.h"
#include "tests/client/foundation/Fixture.h"

using SettingsTest = FoundationTest;

TEST_F(SettingsTest, OnlyWhileLoggedInAndCreatedWithDefaults) {
    EXPECT_EQ(TDXAppSettings::sharedInstance(), nullptr);
    login(88);
    auto s = TDXAppSettings::sharedInstance();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->cache_Pool_RobID, "101");
    EXPECT_EQ(s->cache_Pool_RobPet, "201");
    EXPECT_TRUE(s->isFirstLogin);
    EXPECT_TRUE(s->isLeftHandFirst);
    EXPECT_FALSE(s->showSaveAlert);
    EXPECT_FALSE(s->nSystemDesc.has_value());
    EXPECT_EQ(s->cacheBillLastPrinterGUID, std::optional<std::string>(""));
    EXPECT_TRUE(FileHelper::isFileExist(s->fileNameConfig_Full())) << "defaults are written";
    EXPECT_EQ(TDXAppSettings::sharedInstance(), s);
    login(0);
    EXPECT_EQ(TDXAppSettings::sharedInstance(), nullptr);
}

TEST_F(SettingsTest, SetByKeyConvertsAndSaves) {
    login(88);
    auto s = TDXAppSettings::sharedInstance();
    std::string path = s->fileNameConfig_Full();
    struct Case {
        const char* text;
        bool value;
    } bools[] = {{"1", true}, {"2", true}, {" 7", true}, {"0", false}, {"-3", false}, {"x", false}};
    for (auto& c : bools) {
        s->setValueForKey("showReplayAlert", std::string(c.text));
        EXPECT_EQ(s->showReplyAlert, c.value) << c.text;
    }
    s->showReplyAlert = true;
    s->setValueForKey("showReplyAlert", std::string("0"));
    EXPECT_TRUE(s->showReplyAlert) << "the field's own name is not its key";
    s->setValueForKey("versionStatus", std::string("257"));
    EXPECT_EQ(s->versionStatus, 1);
    s->setValueForKey("cacheTraceRoom", std::string("8589934593"));
    EXPECT_EQ(s->cacheTraceRoom, 8589934593ull);
    s->setValueForKey("cacheStepRemain", std::string("-1"));
    EXPECT_EQ(s->cacheStepRemain, 0xFFFFFFFFu);
    s->setValueForKey("showSaveAlert", true);
    EXPECT_FALSE(s->showSaveAlert);

    // Memory-only keys leave the file alone; every other key rewrites it.
    std::filesystem::remove(path);
    s->setValueForKey("nSystemDesc", std::string("通知"));
    s->setValueForKey("lastTaskHourCheekTime", std::string("9"));
    EXPECT_FALSE(FileHelper::isFileExist(path));
    s->setValueForKey("noSuchKey", std::string("1"));
    EXPECT_TRUE(FileHelper::isFileExist(path));
    std::filesystem::remove(path);
    s->setValueForKey("isMicro", std::string("   "));
    s->setValueForKey("", true);
    EXPECT_FALSE(FileHelper::isFileExist(path)) << "empty keys and texts are refused";
}

TEST_F(SettingsTest, ReloadKeepsValuesAndFillsMissingKeysWithDefaults) {
    login(88);
    auto s = TDXAppSettings::sharedInstance();
    s->setValueForKey("cacheWorkEntityCode", std::string("4242"));
    std::string path = s->fileNameConfig_Full();
    auto json = *pf::parseJson(*pf::readFile(path));
    json.erase("cache_Pool_RobPet");
    json["unknownKey"] = 1;
    ASSERT_TRUE(pf::writeFileAtomic(path, pf::dumpJson(json, true)));
    TDXAppSettings::dispose();
    auto again = TDXAppSettings::sharedInstance();
    ASSERT_TRUE(again);
    EXPECT_NE(again, s);
    EXPECT_EQ(again->cacheWorkEntityCode, std::optional<std::string>("4242"));
    EXPECT_EQ(again->cache_Pool_RobPet, "201");
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndDefaultsStart) {
    login(88);
    TDXAppSettings probe;
    ASSERT_TRUE(pf::makeDirectories(probe.configPath_Full()));
    ASSERT_TRUE(pf::writeFileAtomic(probe.fileNameConfig_Full(), "{not json"));
    auto s = TDXAppSettings::sharedInstance();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isFirstLogin);
    EXPECT_EQ(pf::readFile(probe.fileNameConfig_Full() + ".bad").value_or(""), "{not json");
    EXPECT_TRUE(pf::parseJson(*pf::readFile(probe.fileNameConfig_Full()))->is_object());
}

TEST_F(SettingsTest, FeatureChangeAndServerClock) {
    pf::ManualClock clock(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)));
    pf::UserDefaults::standard().setBool("cacheNewFeature", false);
    login(88);
    auto s = TDXAppSettings::sharedInstance();
    EXPECT_EQ(s->feature, 1) << "the default edition's TidemarFeature";
    EXPECT_TRUE(pf::UserDefaults::standard().boolForKey("cacheNewFeature"));
    EXPECT_DOUBLE_EQ(TDXAppSettings::timeServer(), 1700000000.0);
    s->setTimeServerSpan(5'000'000);
    EXPECT_DOUBLE_EQ(TDXAppSettings::timeServer(), 1700000005.0);
    EXPECT_EQ(TDXClientEnv::timeServerSpan(), 5'000'000) << "one offset for settings and commands";
    EXPECT_EQ(TDXDate::timeSecond(), 1700000005u);
    login(0);
    EXPECT_EQ(TDXDate::timeSecond(), 1700000000u) << "the device clock while logged out";
    login(88);
    TDXAppSettings::cleanAppSetting();
    EXPECT_FALSE(FileHelper::isFileExist(TDXAppSettings().fileNameConfig_Full()));
}
