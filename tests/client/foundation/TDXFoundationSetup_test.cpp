#include "client/foundation/TDXFoundationSetup.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXThemeConfig.h"
#include "tests/client/foundation/Fixture.h"

class SetupTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        font = TDXDataText::defaultFont();
        color = TDXDataText::defaultColor();
        title = TDXDataText::chatTitlePointSize();
    }
    void TearDown() override {
        TDXDataText::defaultFont() = font;
        TDXDataText::defaultColor() = color;
        TDXDataText::chatTitlePointSize() = title;
        TDXDataText::sources() = {};
        TDXLAPIPublic::setIssuerAppSource(nullptr);
        TDXLModeAddress::resetCache();
        FoundationTest::TearDown();
    }
    TDXFontSpec font;
    TDXColor color = 0;
    double title = 0;
};

TEST_F(SetupTest, DisplayTextsUseTheThemeAndThePlacemarkCache) {
    TDXLModeAddress::resetCache();
    TDXFoundationSetup::applyThemeToDisplayTexts();
    TDXFoundationSetup::installDisplayTextSources();
    EXPECT_EQ(TDXDataText::defaultFont().pointSize, 14);
    EXPECT_EQ(TDXDataText::defaultColor(), 0xFF000000u);
    auto& src = TDXDataText::sources();
    src.storeAddress(121550000, 29870000, 0,
                     TDXPlace{"宁波市海曙区", "", "中国", "浙江省", "宁波市", "", "CN"});
    EXPECT_EQ(src.cachedAddress(121550000, 29870100), std::optional<std::string>("宁波市海曙区"));
    EXPECT_FALSE(src.cachedAddress(0, 0));
    EXPECT_FALSE(src.hideSign());
    EXPECT_EQ(src.runingMode(), 1);
}

// Once installed, the command layer reads the issuer code and the exception folder the theme owns.
TEST_F(SetupTest, CommandsTakeTheIssuerCodeAndExceptionFolderFromTheTheme) {
    EXPECT_EQ(TDXLAPIPublic::issuerApp(), 0u);
    TDXFoundationSetup::installCommandSources();
    auto& theme = TDXThemeConfig::sharedInstance();
    EXPECT_NE(theme.issuerApp(), 0u);
    EXPECT_EQ(TDXLAPIPublic::issuerApp(), theme.issuerApp());
    EXPECT_EQ(TDXClientEnv::pathException(), TDXThemeConfig::path_Exception());
}
