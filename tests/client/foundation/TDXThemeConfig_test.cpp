#include "client/foundation/TDXThemeConfig.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "tests/client/foundation/Fixture.h"

using ThemeTest = FoundationTest;

TEST_F(ThemeTest, FontsGrowOnePointAboveScaleTwo) {
    auto& t = TDXThemeConfig::sharedInstance();
    EXPECT_EQ(t.font_Title().pointSize(), 17);
    EXPECT_EQ(t.font_Title_Big().pointSize(), 19);
    EXPECT_TRUE(t.font_Title_Big().isBold());
    EXPECT_EQ(t.height_Separate(), 0.5);
    TDXBundle::setMainScreenScale(3.0);
    t.initStatic();
    EXPECT_EQ(t.font_Title().pointSize(), 18);
    EXPECT_EQ(t.font_Title_Big().pointSize(), 20);
    EXPECT_EQ(t.fontSize_21(), 22);
    EXPECT_EQ(t.height_Separate(), 0.35);
}

TEST_F(ThemeTest, PaletteRolesAndTheBlackSlot) {
    auto& t = TDXThemeConfig::sharedInstance();
    EXPECT_EQ(t.color_Title(), pf::UIColor::blackColor());
    EXPECT_EQ(t.color_333333(), pf::UIColor::blackColor());
    EXPECT_EQ(colorToString(t.color_Content()), "#999999");
    EXPECT_EQ(colorToString(t.color_Bg_Nav()), "#21292C");
    EXPECT_EQ(t.color_Bg_TableView(), pf::UIColor::clearColor());
    EXPECT_DOUBLE_EQ(t.color_Chat_Info_Bg().alpha, 0.15);
}

TEST_F(ThemeTest, VersionNumbers) {
    std::string b = copyBundle();
    struct Case {
        const char* text;
        uint32_t num;
    } cases[] = {{"2.0.9", 209}, {"3.10", 310}, {"2.1", 210}, {"", 0}};
    for (auto& c : cases) {
        writePlist(b + "/Info.plist", std::string("<key>CFBundleShortVersionString</key><string>") +
                                          c.text + "</string>");
        TDXBundle::setMainBundlePath(b);
        auto& t = TDXThemeConfig::sharedInstance();
        t.initStatic();
        EXPECT_EQ(t.versionNum(), c.num) << c.text;
    }
    writePlist(b + "/Info.plist", "<key>CFBundleShortVersionString</key><string>2.0.9</string>");
    TDXBundle::setMainBundlePath(b);
    TDXThemeConfig::sharedInstance().initStatic();
    EXPECT_EQ(TDXThemeConfig::sharedInstance().versionClient(), 0x00020009u);
}

TEST_F(ThemeTest, DeviceClass) {
    struct Case {
        TDXBundle::ScreenBounds b;
        uint16_t px;
    } cases[] = {{{375, 667, false}, 0x0103},  {{1024, 768, true}, 0x0903},
                 {{1536, 2048, true}, 0x0B03}, {{414, 1200, false}, 0x0303},
                 {{800, 1200, false}, 0x0503}, {{1242, 2208, false}, 0x0703}};
    for (auto& c : cases) {
        TDXBundle::setMainScreenBounds(c.b);
        EXPECT_EQ(TDXThemeConfig::sharedInstance().pxType(), c.px) << c.b.width;
    }
}

TEST_F(ThemeTest, StorageFolders) {
    std::string d = pf::appRoot();
    EXPECT_EQ(TDXThemeConfig::path_Exception(), d + "/tidemar2.0/TDXUI/TDXFile/Exception");
    EXPECT_EQ(TDXThemeConfig::path_TempVideo(), "") << "no account folder while logged out";
    login(1234);
    EXPECT_EQ(TDXThemeConfig::path_TempVideo(),
              d + "/tidemar2.0/TDXUI/Tidemar/1234/TDXFile/Temp/Video");
    EXPECT_EQ(TDXThemeConfig::path_Weather(), d + "/tidemar2.0/TDXUI/Tidemar/1234/TDXFile/Weather");
}

TEST_F(ThemeTest, DefaultEditionReadsItsPlists) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto is = t.issuer();
    ASSERT_TRUE(is);
    EXPECT_EQ(t.identifier(), "com.tidemar.client");
    EXPECT_FALSE(t.isInhouse());
    EXPECT_EQ(t.imgCagetory(), "Images");
    EXPECT_EQ(t.issuerApp(), t.issuerTD());
    EXPECT_NE(t.issuerTD(), 0u);
    EXPECT_EQ(is->nameApp, "潮码");
    EXPECT_EQ(is->nameMsg, "消息");
    EXPECT_EQ(is->centerType, 4);
    EXPECT_FALSE(is->hideGame);
    EXPECT_EQ(t.issuerKeyGaode(), TDXBuildSettings::shared().mainKeyGaode)
        << "the App Store build takes the built-in keys";
    EXPECT_EQ(t.arrRoleName().size(), 7u);
}

TEST_F(ThemeTest, OrganisationEditionUsesItsOwnFiles) {
    std::string b = copyBundle();
    writePlist(b + "/Info.plist",
               "<key>CFBundleIdentifier</key><string>com.tidemar.harbor</string>");
    writePlist(b + "/Issuer.bundle/Issuer.plist",
               "<key>IssuerCodeTD</key><integer>100</integer><key>IssuerCodeTDDebug</"
               "key><integer>101</integer>"
               "<key>IssuerCodeHarbor</key><integer>1234</integer>"
               "<key>IssuerCodeHarborDebug</key><integer>1235</integer>");
    writePlist(b + "/Issuer.bundle/Root_1234.plist",
               "<key>HideGame</key><true/><key>HideZoneFriend</key><true/>"
               "<key>IssuerKeyGaode</key><string>orgkey</string>");
    writePlist(b + "/Issuer.bundle/String_1234.plist",
               "<key>IssuerNameZoneFriendPublish</key><string>发布</string>");
    TDXBundle::setMainBundlePath(b);
    auto& t = TDXThemeConfig::sharedInstance();
    t.initStatic();
    EXPECT_TRUE(t.isInhouse());
    EXPECT_EQ(t.imgCagetory(), "Images_1234");
    EXPECT_EQ(t.issuerApp(), 1234u);
    EXPECT_TRUE(t.issuer()->hideGame);
    EXPECT_TRUE(t.issuer()->hideFriendZone);
    EXPECT_EQ(t.issuerKeyGaode(), "orgkey");
    EXPECT_EQ(t.issuerNameZonePublish(), "发布");
    login(7, 1);
    t.initPlist();
    EXPECT_EQ(t.issuerApp(), 1235u);
    EXPECT_EQ(t.imgCagetory(), "Images_1234") << "files follow the release code";
}

TEST_F(ThemeTest, UnknownBuildAndMissingRootFile) {
    std::string b = copyBundle();
    writePlist(b + "/Info.plist",
               "<key>CFBundleIdentifier</key><string>org.example.other</string>");
    std::filesystem::remove(b + "/Issuer.bundle/Root.plist");
    TDXBundle::setMainBundlePath(b);
    auto& t = TDXThemeConfig::sharedInstance();
    t.initStatic();
    EXPECT_EQ(t.issuerApp(), 0u);
    EXPECT_EQ(t.imgCagetory(), "Images");
    EXPECT_EQ(t.issuer()->centerType, 0);
    EXPECT_FALSE(t.issuer()->hideGame);
    EXPECT_TRUE(t.issuer()->phoneService.empty());
}
