#include "client/foundation/TDXDataEntityIssuer.h"

#include <cstring>

#include "tests/client/foundation/Fixture.h"

namespace {

std::vector<uint8_t> record(size_t size) {
    return std::vector<uint8_t>(size, 0);
}

void put(std::vector<uint8_t>& b, size_t off, const std::string& s) {
    std::memcpy(b.data() + off, s.data(), s.size());
}

}  // namespace

using IssuerTest = FoundationTest;

TEST_F(IssuerTest, ServiceRecordFieldsAndFlags) {
    auto b = record(1024);
    put(b, 0, "鱼港");
    put(b, 858, "021-555");
    b[176] = 0xFF;
    b[177] = 0xFF;
    b[878] = 0x07;
    auto r = TDXData::initWithData<TDXDataEntityIssuer>(b);
    EXPECT_TRUE(r->hasConfig);
    EXPECT_EQ(r->nameApp, "鱼港");
    EXPECT_EQ(r->phoneService, "021-555");
    EXPECT_FALSE(r->hideGame);
    EXPECT_FALSE(r->hideBarb);
    EXPECT_TRUE(r->scrollMiddle);
    EXPECT_EQ(r->centerType, 7);
    EXPECT_TRUE(r->hideTank) << "flag field B is all clear";
    EXPECT_FALSE(r->hideFire);
    EXPECT_FALSE(r->hideCheck);
}

TEST_F(IssuerTest, ShortRecordHidesWhatItLacks) {
    auto b = record(700);
    put(b, 0, "鱼港");
    auto r = TDXData::initWithData<TDXDataEntityIssuer>(b);
    EXPECT_TRUE(r->urlDownload.empty());
    EXPECT_TRUE(r->hideRally);
    EXPECT_TRUE(r->hideFire);
    EXPECT_TRUE(r->hideCheck);
}

TEST_F(IssuerTest, InvalidUtf8ReadsAsAbsent) {
    auto b = record(1024);
    b[32] = 0xFF;
    b[33] = 0xFE;
    auto r = TDXData::initWithData<TDXDataEntityIssuer>(b);
    EXPECT_TRUE(r->nameIssuer.empty());
    EXPECT_FALSE(r->hasConfig);
}

TEST_F(IssuerTest, EmptyAppNameTakesEverythingFromThePlists) {
    auto b = record(1024);
    put(b, 128, "服务消息");
    b[885] = 9;
    auto r = TDXData::initWithData<TDXDataEntityIssuer>(b);
    r->setEntityCode(555);
    EXPECT_EQ(r->entityCode, 555u);
    EXPECT_EQ(r->nameMsg, "消息") << "a record without app name counts as no configuration";
    EXPECT_EQ(r->nameApp, "潮码");
    EXPECT_EQ(r->comType, 9) << "kept from the service";
    EXPECT_FALSE(r->hasConfig);
}

TEST_F(IssuerTest, FallbackNamesAndAppWideHides) {
    std::string b = copyBundle();
    auto issuerPlist = TDXBundle::plistDictionary(b + "/Issuer.bundle/Issuer.plist");
    writePlist(b + "/Issuer.bundle/Issuer.plist",
               "<key>IssuerCodeTD</key><integer>100</integer><key>IssuerCodeTDDebug</key>"
               "<integer>101</integer><key>HideChatGame</key><true/>");
    TDXBundle::setMainBundlePath(b);
    TDXThemeConfig::sharedInstance().initStatic();
    auto raw = record(1024);
    put(raw, 0, "鱼港");
    raw[176] = 0xFF;
    raw[183] = 0xFF;  // shows chat games among others
    auto r = TDXData::initWithData<TDXDataEntityIssuer>(raw);
    r->setEntityCode(0);
    EXPECT_EQ(r->entityCode, 100u);
    EXPECT_TRUE(r->isTidemar());
    EXPECT_EQ(r->nameApp, "鱼港");
    EXPECT_EQ(r->nameFire, "消防") << "blank names come from the plist-side record";
    EXPECT_TRUE(r->hideChatGame) << "the app-wide hide wins over the service";
    login(3, 1);
    auto empty = TDXData::init<TDXDataEntityIssuer>();
    empty->setEntityCode(0);
    EXPECT_EQ(empty->entityCode, 101u);
    EXPECT_EQ(empty->nameMsg, "消息");
}
