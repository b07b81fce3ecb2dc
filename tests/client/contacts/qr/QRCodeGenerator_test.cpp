#include "client/contacts/qr/QRCodeGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "client/contacts/qr/TDXQRCode.h"
#include "platform/graphics/image.h"
#include "platform/media/qr/QRSymbol.h"
#include "platform/media/qr/ZBarImageScanner.h"

namespace {

TEST(QRCodeGenerator, DrawsEdgeToEdgeInTheDefaultColour) {
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("", std::nullopt, 130));
    auto img = QRCodeGenerator::qrImageForString("player", std::nullopt, 130);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 130);
    EXPECT_EQ(img->pixelHeight(), 130);
    // The finder pattern's corner module is dark and starts at the very edge.
    auto c = img->pixelColor(0, 0);
    EXPECT_NEAR(c.red, 0, 0.01);
    EXPECT_NEAR(c.green, 0.4627, 0.01);
    EXPECT_NEAR(c.blue, 0.6863, 0.01);
    EXPECT_NEAR(c.alpha, 1, 0.01);
    // Modules are 130 / 49 (about 2.65) wide: the light ring of the finder starts in pixel 3.
    EXPECT_NEAR(img->pixelColor(3, 3).alpha, 0, 0.01);
    EXPECT_NEAR(img->pixelColor(1, 1).alpha, 1, 0.01);
}

TEST(QRCodeGenerator, TheAppsTextComesBackThroughZbar) {
    TDXQRCode code;
    code.qrType = TDXQRCode::kTypeElement;
    code.qrCode = 0x0000000400001234ull;
    const std::string text = TDXQRCode::getStrByQRCode(code, "https://dl.example");
    auto onWhite = QRCodeGenerator::qrImageForString(
        text, pf::UIColor::colorWithRGB255(22, 168, 239), 300, 260, std::nullopt);
    ASSERT_TRUE(onWhite);
    onWhite->writePNG((std::filesystem::temp_directory_path() / "qr35_generator.png").string());
    pf::ZBarImageScanner scanner;
    auto found = scanner.scanImage(*onWhite);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].data, text);
    auto back = TDXQRCode::getQRCodeByStr(found[0].data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->qrCode, code.qrCode);
}

TEST(QRCodeGenerator, BackgroundVariantPutsTheCodeBottomRight) {
    auto bg = pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), pf::CGSize{200, 150}, 1);
    auto img = QRCodeGenerator::qrImageForString("x", pf::UIColor::blackColor(), 100, bg);
    ASSERT_TRUE(img);
    EXPECT_NEAR(img->size().width, 200, 0.01);
    const double s = img->scale();
    // Top-left of the QR (its dark finder corner) sits at (100, 50).
    EXPECT_LT(img->pixelColor(int(101 * s), int(51 * s)).red, 0.2);
    EXPECT_GT(img->pixelColor(int(99 * s), int(49 * s)).red, 0.8);
}

}  // namespace
