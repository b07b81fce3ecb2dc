#include "client/foundation/TDXImageName.h"

#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/context.h"
#include "tests/client/foundation/Fixture.h"

using ImageNameTest = FoundationTest;

TEST_F(ImageNameTest, MainResourcesEditionFolderAndOutsideFiles) {
    EXPECT_FALSE(imageWithFileName(""));
    TDXBundle::setMainScreenScale(3.0);
    auto path = imagePathWithName("ic_animate001", 2);
    ASSERT_TRUE(path) << "a picture that exists only at @2x is found on a scale-3 screen";
    EXPECT_NE(path->find("ic_animate001@2x.png"), std::string::npos);
    EXPECT_TRUE(imageWithFileName("ic_animate001"));
    TDXBundle::setMainScreenScale(2.0);
    EXPECT_TRUE(imageWithFileNameIssuer("ic_weather_sunny"));
    EXPECT_FALSE(imageWithFileNameIssuer("ic_no_such_picture"));

    std::string b = copyBundle();
    writePlist(b + "/Info.plist",
               "<key>CFBundleIdentifier</key><string>com.tidemar.harbor</string>");
    writePlist(b + "/Issuer.bundle/Issuer.plist",
               "<key>IssuerCodeTD</key><integer>1</integer><key>IssuerCodeHarbor</key><integer>55</"
               "integer>");
    std::filesystem::create_directories(b + "/Issuer.bundle/Images_55");
    TDXBundle::setMainBundlePath(b);
    TDXThemeConfig::sharedInstance().initStatic();
    EXPECT_TRUE(imageWithFileNameIssuer("ic_weather_sunny"))
        << "falls back to the default edition's pictures";

    std::string dir = root + "/v1.2/pic";
    std::filesystem::create_directories(root + "/v1.2");
    auto red = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {4, 4});
    ASSERT_TRUE(red->writePNG(dir + "@2x.png"));
    EXPECT_TRUE(imageWithFileNameOutBundle(dir))
        << "a dotted folder does not count as an extension";
    ASSERT_TRUE(red->writePNG(root + "/UPPER.PNG"));
    EXPECT_TRUE(imageWithFileNameOutBundle(root + "/UPPER.PNG"));
    EXPECT_FALSE(imageWithFileNameOutBundle(root + "/missing"));
}

TEST_F(ImageNameTest, BubbleNamesAndInsets) {
    EXPECT_EQ(bubbleImageName(0, 3, true), "bubble-flat-outgoing-poolx-sel");
    EXPECT_EQ(bubbleImageName(0, 10, false), "bubble-flat-incoming-default");
    auto in = bubbleCapInsets(0, 0);
    EXPECT_EQ(in.left, 21);
    EXPECT_EQ(in.right, 17);
    EXPECT_EQ(bubbleCapInsets(0, 3).left, 17);
    EXPECT_TRUE(fileExistSuffix("a.JPEG"));
    EXPECT_FALSE(fileExistSuffix("v1.2/pic"));
}

TEST_F(ImageNameTest, TiledColourRepeatsTheNamedPictureMirroredAsAsked) {
    // A 2 by 2 tile whose only red pixel is the top-left one.
    std::string b = copyBundle();
    pf::UIGraphicsImageContext tc({2, 2}, false, 1);
    tc.context().setFillColor(pf::UIColor::blueColor());
    tc.context().fillRect(pf::CGRect(0, 0, 2, 2));
    tc.context().setFillColor(pf::UIColor::redColor());
    tc.context().fillRect(pf::CGRect(0, 0, 1, 1));
    ASSERT_TRUE(tc.image()->writePNG(b + "/tile.png"));

    struct Case {
        uint8_t flip;
        int redX, redY;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {7, 0, 0}};
    for (const auto& c : cases) {
        pf::UIGraphicsImageContext ic({6, 6}, false, 1);
        ic.context().setFillColor(colorTiledWithImageName("tile", c.flip));
        ic.context().fillRect(pf::CGRect(0, 0, 6, 6));
        auto img = ic.image();
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                bool red = x % 2 == c.redX && y % 2 == c.redY;
                EXPECT_EQ(img->pixelColor(x, y),
                          red ? pf::UIColor::redColor() : pf::UIColor::blueColor())
                    << "flip " << int(c.flip) << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(colorTiledWithImageName("no_such_tile", 1), pf::UIColor::clearColor());
}
