#include "client/contacts/qr/TDXQRCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/TDXDataText.h"

namespace {

std::string hex(const TDXBytes& b) {
    return TDXQRCode::dataToHexString("", b, true);
}

TEST(TDXQRCode, WritesTheInnerElementsOfEachKind) {
    TDXQRCode a;
    a.qrType = 1;
    a.qrCode = 258;
    EXPECT_EQ(hex(a.getTlvData()), " 96 02 01 01 8b 02 0b 30 00 08 02 01 00 00 00 00 00 00");
    TDXQRCode login;
    login.qrType = 5;
    EXPECT_EQ(hex(login.getTlvData()), " 96 02 01 05 8b 02 00");
}

TEST(TDXQRCode, RoundTripsEveryKindThroughTheText) {
    struct Case {
        uint8_t type;
        bool code, entity, token, player, desk, data;
    };
    const Case cases[] = {
        {1, true, false, false, false, false, false}, {2, true, false, false, true, false, false},
        {3, false, false, false, false, false, true}, {4, true, true, true, false, false, false},
        {6, true, true, true, false, true, false},    {8, true, false, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        TDXQRCode r;
        r.qrType = c.type;
        r.qrCode = 0x1122334455667788ull;
        r.qrEntity = 77;
        r.playerToken = 0xA0B0C0D0;
        r.playerCode = 99;
        r.deskName = "三号桌";
        r.qrData = TDXBytes{1, 2, 3};
        const std::string text = TDXQRCode::getStrByQRCode(r, "https://dl.example");
        ASSERT_EQ(text.rfind("https://dl.example/?", 0), 0u);
        auto back = TDXQRCode::getQRCodeByStr(text);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->isTidemarType);
        EXPECT_EQ(back->url, "https://dl.example/");
        EXPECT_EQ(back->qrType, c.type);
        EXPECT_EQ(back->qrCode, c.code ? r.qrCode : 0);
        EXPECT_EQ(back->qrEntity, c.entity ? 77u : 0u);
        EXPECT_EQ(back->playerToken, c.token ? 0xA0B0C0D0u : 0u);
        EXPECT_EQ(back->playerCode, c.player ? 99u : 0u);
        EXPECT_EQ(back->deskName, c.desk ? "三号桌" : "");
        EXPECT_EQ(back->qrData.has_value(), c.data);
        ASSERT_TRUE(back->aData);
        EXPECT_EQ(*back->aData, r.getTlvData());
    }
}

TEST(TDXQRCode, KindsWithoutElementsWriteAnEmptyInnerLevel) {
    for (uint8_t t : {0, 3, 5, 7, 9, 255}) {
        // A bill without its record writes no inner element either.
        TDXQRCode r;
        r.qrType = t;
        r.qrCode = 5;
        auto bytes = r.getTlvData();
        EXPECT_EQ(hex(bytes).substr(12), " 8b 02 00") << int(t);
    }
}

TEST(TDXQRCode, DecodesOnlyWholeHexPayloads) {
    TDXQRCode r;
    r.qrType = 1;
    r.qrCode = 258;
    const std::string payload = TDXQRCode::dataToHexString("", r.getTlvData(), false);
    std::string upper = payload;
    for (auto& c : upper) c = static_cast<char>(toupper(c));
    struct Case {
        std::string text;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"a/?" + payload, true},
        {"a/?" + upper, true},
        {"no mark", false},
        {"ends with?", false},
        {"a/?" + payload + "0", false},                // odd
        {"a/?" + payload.substr(0, 4) + "zz", false},  // not hex
        {"a/??" + payload, false},                     // the second "?" is part of the hex
        {"a/?" + std::string(2048, '0'), true},        // 1,024 bytes
        {"a/?" + std::string(2050, '0'), false},       // over the limit
        {"WIFI:T:WPA;P:;S:702;", false},
    };
    for (const auto& c : cases) {
        auto got = TDXQRCode::getQRCodeByStr(c.text);
        EXPECT_EQ(got != nullptr, c.decodes) << c.text.substr(0, 40);
        if (got && c.decodes && c.text.size() < 100) {
            EXPECT_EQ(got->qrCode, 258u);
        }
    }
    // Zeros are a payload without kind: read, but not the app's.
    auto zeros = TDXQRCode::getQRCodeByStr("a/?" + std::string(2048, '0'));
    ASSERT_TRUE(zeros);
    EXPECT_FALSE(zeros->isTidemarType);
}

TEST(TDXQRCode, ALaterInnerElementOverridesAnEarlierOne) {
    TDXTLV inner1, inner2, outer;
    inner1.addTagWithLargeInt(48, 1);
    inner1.addTagWithLargeInt(51, 7);
    inner2.addTagWithLargeInt(48, 2);
    outer.addTagWithByte(662, 1);
    outer.addTagWithData(651, std::span<const uint8_t>(inner1.data()));
    outer.addTagWithData(651, std::span<const uint8_t>(inner2.data()));
    auto r = TDXQRCode::getQRCodeByStr("x?" + TDXQRCode::dataToHexString("", outer.data(), false));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->qrCode, 2u);
    EXPECT_EQ(r->playerCode, 0u);
}

TEST(TDXQRCode, HexHelpersAreBoundedAndSymmetric) {
    uint8_t out[2] = {};
    EXPECT_EQ(TDXQRCode::hexStringToBytes("0aFf7", out), 2u);
    EXPECT_EQ(out[0], 0x0a);
    EXPECT_EQ(out[1], 0xff);
    uint8_t small[1] = {};
    EXPECT_EQ(TDXQRCode::hexStringToBytes("01020304", small), 1u);
    EXPECT_EQ(TDXQRCode::dataToHexString("p:", TDXBytes{}, true), "p:");
    EXPECT_EQ(TDXQRCode::dataToHexString("p:", TDXBytes{0, 171}, false), "p:00ab");
}

TEST(TDXQRCode, OwnAddressIsTheEditionsOrAConfiguredOne) {
    TDXQRCode::downloadAddressSource() = [] { return std::string("https://dl.example"); };
    TDXQRCode::extraOwnAddresses() = {"https://old.example/get"};
    EXPECT_TRUE(TDXQRCode::isOwnAddress("https://dl.example/"));
    EXPECT_TRUE(TDXQRCode::isOwnAddress("https://dl.example"));
    EXPECT_TRUE(TDXQRCode::isOwnAddress("https://old.example/get/"));
    EXPECT_FALSE(TDXQRCode::isOwnAddress("https://dl.example.evil.net/"));
    EXPECT_FALSE(TDXQRCode::isOwnAddress("https://evil.net/https://dl.example/"));
    EXPECT_FALSE(TDXQRCode::isOwnAddress(""));
    TDXQRCode::downloadAddressSource() = [] { return std::string(); };
    TDXQRCode::extraOwnAddresses().clear();
    EXPECT_FALSE(TDXQRCode::isOwnAddress("/"));
    TDXQRCode::downloadAddressSource() = nullptr;
}

TEST(TDXQRCode, NameAndEntityTextsBothShowTheCode) {
    TDXQRCode r;
    r.qrCode = 42;
    r.qrEntity = 7;
    auto name = r.txtName();
    EXPECT_EQ(name, r.txtName());
    EXPECT_EQ(name->dataCode(), 42u);
    EXPECT_EQ(r.txtEntity()->dataCode(), 42u);
}

}  // namespace
