// The tree, light, diamond, school, words and taste pictures, drawn headless from seeded
// records and checked where their geometry can go wrong.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/core/TDXTLV.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/ui/UIWindow.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {

std::atomic<uint32_t> fixedRandom{0};
uint32_t fixedSource() {
    return fixedRandom.load();
}

std::shared_ptr<const TDXTLV> omen(uint16_t tag, const std::vector<uint8_t>& record) {
    auto tlv = std::make_shared<TDXTLV>();
    tlv->addTagWithData(tag, record);
    return tlv;
}

// A tree record of 56 bytes with the given words set.
std::vector<uint8_t> treeRecord(std::initializer_list<std::pair<int, uint32_t>> words) {
    std::vector<uint8_t> r(56, 0);
    for (auto [i, v] : words)
        for (int b = 0; b < 4; ++b) r[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
    return r;
}

// A taste record whose cells hold `cells` in reading order (the rest 0), cut to `length`.
std::vector<uint8_t> tasteRecord(const std::vector<uint16_t>& cells, size_t length = 208) {
    std::vector<uint8_t> r(208, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        r[16 + 2 * i] = static_cast<uint8_t>(cells[i]);
        r[17 + 2 * i] = static_cast<uint8_t>(cells[i] >> 8);
    }
    r.resize(length);
    return r;
}

class PicturePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIScreen::selectProfile("375x667@2");
        TDXThemeConfig::sharedInstance().initStatic();
    }
    void TearDown() override {
        TDXPictureDrawer::setRandomSource(nullptr);
        UIScreen::selectProfile("375x667@2");
    }
    static TDXPictureDrawer drawer(std::shared_ptr<const TDXTLV> data = nullptr) {
        return TDXPictureDrawer(0, std::move(data), nullptr, {});
    }
    static void randomAlways(uint32_t v) {
        fixedRandom = v;
        TDXPictureDrawer::setRandomSource(&fixedSource);
    }
    static void save(const TDXPictureImage& image, const std::string& name) {
        ASSERT_TRUE(image);
        image->writePNG((fs::temp_directory_path() / ("tdx_picture_" + name + ".png")).string());
    }
    // The colour at a point given in points.
    static UIColor at(const TDXPictureImage& image, double x, double y) {
        return image->pixelColor(static_cast<int>(x * image->scale()),
                                 static_cast<int>(y * image->scale()));
    }
    static void expectColor(const UIColor& got, const UIColor& want, const std::string& what) {
        EXPECT_NEAR(got.red, want.red, 0.03) << what;
        EXPECT_NEAR(got.green, want.green, 0.03) << what;
        EXPECT_NEAR(got.blue, want.blue, 0.03) << what;
        EXPECT_NEAR(got.alpha, want.alpha, 0.03) << what;
    }
    static void expectColor(const UIColor& got, const char* hex, const std::string& what) {
        expectColor(got, colorWithARGBString(hex), what + " " + hex);
    }
};

const UIColor kBrown{0.6, 0.4, 0.2, 1};
const char* const kRings[] = {"#6fc2a4", "#7ec7aa", "#8bcbb1", "#97d0b7",
                              "#a3d4be", "#aad9c5", "#b9ddcb", "#c3e1d1"};

TEST_F(PicturePagesTest, TheTreeGrowsWithTheLastSetWordOfItsRecord) {
    randomAlways(1);
    struct Case {
        std::vector<uint8_t> record;
        int stage;
        const char* name;
    };
    std::vector<uint8_t> lateBytes(56, 0);
    lateBytes[30] = 9;  // beyond the seven words the tree reads
    const std::vector<Case> cases = {
        {treeRecord({}), 0, "stage0"},
        {treeRecord({{0, 1}}), 1, "stage1"},
        {treeRecord({{0, 100}}), 1, "stage1_hundred"},
        {treeRecord({{0, 1}, {2, 1}}), 3, "stage3"},
        {treeRecord({{3, 0xFFFFFFFF}}), 4, "stage4"},
        {treeRecord({{6, 1}}), 7, "stage7"},
        {lateBytes, 0, "late_bytes"},
        {std::vector<uint8_t>{0, 0, 0, 0, 5, 0}, 0, "short_word"},  // word 1 cut short: 0
        {std::vector<uint8_t>{0, 0, 0, 0, 5, 0, 0, 0}, 2, "short_record"},
    };
    const double cx = 207;
    for (const Case& c : cases) {
        auto image = drawer(omen(TDXOmenTag::Tree, c.record)).drawTreeDiagram();
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), (CGSize{414, 736})) << c.name;
        const double top = 656 - (290 + 33 * ((c.stage + 1) / 2));
        expectColor(at(image, cx, top + 2), kBrown, std::string(c.name) + " trunk top");
        expectColor(at(image, cx, top - 2), kRings[0], std::string(c.name) + " above the trunk");
        // The outermost ring ends where its radius says, on a line clear of the branches.
        const double r = 103 + 10 * c.stage, edge = std::sqrt(r * r - 28 * 28);
        expectColor(at(image, cx - edge + 2, 300), kRings[c.stage], std::string(c.name) + " ring");
        expectColor(at(image, cx - edge - 2, 300), "#fef9ed", std::string(c.name) + " outside");
        // The lowest branch level: the sprout at stage 0, the level-1 branch from stage 1.
        expectColor(at(image, cx - 130, 454),
                    c.stage >= 1 ? kBrown : colorWithARGBString("#fef9ed"),
                    std::string(c.name) + " level 1");
        save(image, "tree_" + std::string(c.name));
    }
}

// The leaf named by the three digits shows in the 10 x 10 box: every opaque pixel of the leaf
// image, drawn alone into such a box, is the picture's pixel there.
void expectLeafAt(const TDXPictureImage& picture, const std::string& digits, CGPoint origin) {
    auto leaf = imageWithFileName("ic_picture_tree_" + digits);
    ASSERT_TRUE(leaf) << digits;
    UIGraphicsImageContextScope box(CGSize{10, 10}, false, picture->scale());
    leaf->drawInRect(box.context(), CGRect{0, 0, 10, 10});
    auto want = box.image();
    int compared = 0;
    for (int y = 0; y < want->pixelHeight(); ++y) {
        for (int x = 0; x < want->pixelWidth(); ++x) {
            UIColor w = want->pixelColor(x, y);
            if (w.alpha < 0.999) continue;
            UIColor g = picture->pixelColor(static_cast<int>(origin.x * picture->scale()) + x,
                                            static_cast<int>(origin.y * picture->scale()) + y);
            ++compared;
            ASSERT_NEAR(g.red, w.red, 0.02) << digits << " at " << x << "," << y;
            ASSERT_NEAR(g.green, w.green, 0.02) << digits << " at " << x << "," << y;
            ASSERT_NEAR(g.blue, w.blue, 0.02) << digits << " at " << x << "," << y;
        }
    }
    EXPECT_GT(compared, 10) << digits;
}

TEST_F(PicturePagesTest, TreeLeavesTakeTheirPlacesAndVariants) {
    randomAlways(2);  // every level-2 leaf takes variant 2
    auto image = drawer(omen(TDXOmenTag::Tree, treeRecord({{1, 1}}))).drawTreeDiagram();
    ASSERT_TRUE(image);
    const double cx = 207;
    // Level 1: place by j mod 4, column by j div 4, variant (j mod 5) mod 3.
    expectLeafAt(image, "000", CGPoint{cx - 55, 456});       // leaf 0
    expectLeafAt(image, "011", CGPoint{cx - 55, 442});       // leaf 1
    expectLeafAt(image, "102", CGPoint{cx + 45, 456});       // leaf 2
    expectLeafAt(image, "110", CGPoint{cx + 45, 442});       // leaf 3
    expectLeafAt(image, "001", CGPoint{cx - 77, 456});       // leaf 4
    expectLeafAt(image, "111", CGPoint{cx + 45 + 88, 442});  // leaf 19
    // Level 2, fourth column: the lower row rises and the upper row sinks half a point a column.
    expectLeafAt(image, "112", CGPoint{cx + 40 + 81, 382 + 1.5});
    expectLeafAt(image, "002", CGPoint{cx - 50 - 81, 396 - 1.5});
}

TEST_F(PicturePagesTest, TheTreeOnASmallScreenMovesRightAndAMissingRecordDrawsNothing) {
    UIScreen::selectProfile("320x480@2");
    auto image = drawer(omen(TDXOmenTag::Tree, treeRecord({}))).drawTreeDiagram();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (CGSize{490, 736}));
    expectColor(at(image, 245, 368), kBrown, "trunk on the small screen's centre line");
    expectColor(at(image, 207, 368), kRings[0], "regular centre line");

    testing::internal::CaptureStderr();
    EXPECT_EQ(drawer(omen(TDXOmenTag::Taste, treeRecord({}))).drawTreeDiagram(), nullptr);
    EXPECT_EQ(drawer().drawTreeDiagram(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("没有数据。。。"), std::string::npos);
}

TEST_F(PicturePagesTest, ABranchIsMirroredOnlyFromRightOfTheCentreLine) {
    UIGraphicsImageContextScope canvas(CGSize{414, 736}, false, 0);
    auto d = drawer();
    CGPoint onLine[] = {{207, 10}, {250, 20}, {207, 30}};
    d.drawBranchWithPoints(onLine, 3);
    EXPECT_EQ(onLine[1].x, 250);
    CGPoint right[] = {{230, 100}, {260, 110}, {230, 120}};
    d.drawBranchWithPoints(right, 3);
    EXPECT_EQ(right[0].x, 184);
    EXPECT_EQ(right[1].x, 154);
    auto image = canvas.image();
    expectColor(at(image, 235, 110), kBrown, "the branch");
    expectColor(at(image, 179, 110), kBrown, "its mirror");
    EXPECT_LT(at(image, 190, 20).alpha, 0.1);  // the first one is not mirrored
}

TEST_F(PicturePagesTest, TasteCellsTakeTheirColourFromTheLowBitsAndShortRecordsReadZero) {
    randomAlways(3);  // eyes and mouth of type 3
    auto full = drawer(omen(TDXOmenTag::Taste, tasteRecord({0, 4, 8, 20, 5, 65535})));
    auto image = full.drawTasteDiagram();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (CGSize{375, 667}));
    const double w = 322.0 / 12;
    auto cell = [&](int r, int c) { return at(image, 10 + c * (w + 3) + 2, 278 + 45 * r + 33); };
    const std::string separator = colorToString(TDXThemeConfig::sharedInstance().color_Separate());
    expectColor(cell(0, 0), separator.c_str(), "value 0");
    expectColor(cell(0, 1), "#4dbcba", "value 4");
    expectColor(cell(0, 2), "#d2d556", "value 8");
    expectColor(cell(0, 3), "#4dbcba", "value 20");
    expectColor(cell(0, 4), "#e8578c", "value 5");
    expectColor(cell(7, 11), separator.c_str(), "the last cell");
    EXPECT_LT(at(image, 10 + 12 * (w + 3) - 3 + 1, 290).alpha, 0.1);  // the row ends at 365
    // The face: type 3 colours both halves, white squares on them.
    expectColor(at(image, 137.5 + 5, 128 + 5), "#d4171b", "eyes half");
    expectColor(at(image, 137.5 + 15, 128 + 35), "#ffffff", "an eye square");
    expectColor(at(image, 137.5 + 45, 128 + 75), "#ffffff", "the mouth block");
    save(image, "taste");

    // A record of 40 bytes holds 12 cells; the rest read 0.
    auto cut =
        drawer(omen(TDXOmenTag::Taste, tasteRecord({4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 40)))
            .drawTasteDiagram();
    ASSERT_TRUE(cut);
    expectColor(at(cut, 10 + 11 * (w + 3) + 2, 278 + 33), "#4dbcba", "cell 11");
    expectColor(at(cut, 12, 278 + 45 + 33), separator.c_str(), "cell 12, outside the record");

    testing::internal::CaptureStderr();
    EXPECT_EQ(drawer(omen(TDXOmenTag::Tree, tasteRecord({}))).drawTasteDiagram(), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("没有数据。。。"), std::string::npos);
}

TEST_F(PicturePagesTest, TasteFaceHalvesOutsideTheTypesStayEmpty) {
    auto d = drawer();
    auto face = d.drawHeaderWithType(-1, 2);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->size(), (CGSize{100, 110}));
    EXPECT_LT(at(face, 50, 20).alpha, 0.1);
    expectColor(at(face, 5, 105), "#39ac37", "mouth half of type 2");
    expectColor(at(face, 35, 85), "#ffffff", "a mouth square of type 2");

    UIScreen::selectProfile("320x480@2");
    auto small = drawer(omen(TDXOmenTag::Taste, tasteRecord({4}))).drawTasteDiagram();
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), (CGSize{445, 667}));
    expectColor(at(small, 12, 260 + 33), "#4dbcba", "first cell on the small screen");
}

TEST_F(PicturePagesTest, TwoDrawsOfOneRecordOnTwoThreadsAgree) {
    auto data = omen(TDXOmenTag::Taste, tasteRecord({4, 8, 5, 6, 7}));
    randomAlways(0);
    TDXPictureImage a, b;
    std::thread t1([&] { a = drawer(data).drawTasteDiagram(); });
    std::thread t2([&] { b = drawer(data).drawTasteDiagram(); });
    t1.join();
    t2.join();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pngData(), b->pngData());
}

// Where a point of lamp j of row i lands: (fx, fy) is the point's place in the lamp's box.
CGPoint lampPoint(int row, int j, double fx, double fy) {
    const double widths[] = {14, 18, 22, 26, 30, 34, 38};
    const double radii[] = {50, 61, 74, 89, 106, 125, 146};
    const double first[] = {126, 136.5, 126, 136.5, 126, 115.5, 105};
    const double w = widths[row], h = 2 * w / 3;
    const double dx = -w / 2 + fx * w, dy = -radii[row] - w / 3 + fy * h;
    const double t = (first[row] - 21.0 * j) * M_PI / 180;
    return {187.5 + dx * std::cos(t) - dy * std::sin(t),
            333.5 + dx * std::sin(t) + dy * std::cos(t)};
}

TEST_F(PicturePagesTest, LampsAreRedBelowTheRandomRowAndStandOnTheirAngles) {
    const int lamps[] = {13, 14, 13, 14, 13, 12, 11};
    for (uint32_t r : {0u, 7u, 0xFFFFFFF4u /* low bits 4 */}) {
        randomAlways(r);
        auto image = drawer().drawBaiyuan();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), (CGSize{375, 667}));
        for (int row = 0; row < 7; ++row) {
            for (int j : {0, lamps[row] - 1}) {
                CGPoint p = lampPoint(row, j, 0.3, 0.75);
                UIColor c = at(image, p.x, p.y);
                const bool red = row < static_cast<int>(r & 7);
                EXPECT_GT(red ? c.red - c.green : c.green - c.red, 0.2)
                    << "random " << r << " row " << row << " lamp " << j;
            }
        }
        save(image, "light_" + std::to_string(r & 7));
    }
}

TEST_F(PicturePagesTest, DiamondSlotsFollowTheRandomBitAndThePictureFitsTheScreen) {
    randomAlways(1);
    auto all = drawer().drawBaiheng();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), (CGSize{414, 768}));
    randomAlways(0);
    auto none = drawer().drawBaiheng();
    expectColor(at(none, 207, 159), UIColor::darkGrayColor(), "slot 0 grey");
    expectColor(at(none, 210 + 9, 236 + 9), UIColor::darkGrayColor(), "slot 16 grey");
    EXPECT_GT(at(all, 207, 159).blue - at(all, 207, 159).red, 0.3) << "slot 0 diamond";
    expectColor(at(all, 207, 615 - 20), "#245e83", "count circle");
    expectColor(at(all, 207, 340), "#203253", "second band on the centre line");
    EXPECT_LT(at(all, 207, 290).alpha, 0.1) << "between the bands";
    save(all, "diamond_all");
    save(none, "diamond_none");

    struct Screen {
        const char* profile;
        CGSize size;
        CGRect picture;
    };
    for (const Screen& s : {Screen{"375x667@2", {375, 667}, {0, 20, 375, 667}},
                            Screen{"320x480@2", {320, 480}, {30.625, 20, 258.75, 480}},
                            Screen{"768x1024@2", {414, 768}, {0, 20, 414, 768}}}) {
        UIScreen::selectProfile(s.profile);
        randomAlways(1);
        auto screen = drawer().drawBaihengDiagram();
        ASSERT_TRUE(screen) << s.profile;
        EXPECT_EQ(screen->size(), s.size) << s.profile;
        EXPECT_LT(at(screen, s.size.width / 2, 10).alpha, 0.1) << s.profile;  // top 20 points
        // The count circle's centre lands where the frame puts it.
        const double y = s.picture.origin.y + 615.0 / 768 * s.picture.size.height;
        const double x = s.picture.origin.x + 207.0 / 414 * s.picture.size.width;
        if (y < s.size.height) expectColor(at(screen, x, y - 8), "#245e83", s.profile);
        save(screen, std::string("diamond_screen_") + s.profile);
    }
}

TEST_F(PicturePagesTest, TheOctagonStartsAtTheTopAndKeepsToItsWidth) {
    auto d = drawer();
    auto octagon = d.drawEightangle(CGSize{100, 100});
    ASSERT_TRUE(octagon);
    expectColor(at(octagon, 50, 2), "#f44336", "top corner");
    expectColor(at(octagon, 50, 50), "#f44336", "middle");
    EXPECT_LT(at(octagon, 3, 3).alpha, 0.1);
    auto tall = d.drawEightangle(CGSize{60, 100});
    EXPECT_LT(at(tall, 30, 80).alpha, 0.1);  // only the top 60 x 60 square
    EXPECT_EQ(d.drawEightangle(CGSize{0, 10}), nullptr);
}

TEST_F(PicturePagesTest, TheSchoolPosterIsFixed) {
    auto a = drawer().drawBaifen();
    auto b = drawer(omen(TDXOmenTag::Taste, tasteRecord({1, 2, 3}))).drawBaifen();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), (CGSize{414, 768}));
    EXPECT_EQ(a->pngData(), b->pngData());
    expectColor(at(a, 5, 5), "#8fdbd2", "background");
    // Row 310 lies between two rows of icons.
    expectColor(at(a, 24.5, 310), "#86ab3e", "strip 0 edge");
    expectColor(at(a, 12, 310), "#a5d44c", "strip 0");
    expectColor(at(a, 40, 310), "#eff2c9", "strip 1");
    expectColor(at(a, 138.5, 310), "#86ab3e", "strip 4 left edge");
    expectColor(at(a, 174.5, 310), "#86ab3e", "strip 4 right edge");
    expectColor(at(a, 156.5, 310), "#c1e271", "strip 4 centre line");
    expectColor(at(a, 389.5, 310), "#86ab3e", "strip 10 edge");
    expectColor(at(a, 150, 766), "#a5d44c", "strips below the legend bar");
    // The legend bar lies over the strips at 90 % white.
    UIColor bar = at(a, 150, 712);
    EXPECT_GT(bar.red, 0.95);
    EXPECT_LT(bar.blue, 0.99);
    save(a, "school");
}

TEST_F(PicturePagesTest, WordTilesShowTheirDotNumberInBinary) {
    struct Case {
        uint32_t random;
        const char* dots;
    };
    for (const Case& c :
         {Case{0, "0000000"}, Case{5, "0000101"}, Case{200, "1100100"}, Case{255, "1111111"}}) {
        randomAlways(c.random);
        auto image = drawer().drawBaiyang();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), (CGSize{375, 667}));
        for (int i = 0; i < 7; ++i) {
            // Tile "A" at (50, 81) and tile "Z" at (223, 553).
            for (CGPoint spot : {CGPoint{50, 81}, CGPoint{223, 553}}) {
                UIColor dot = at(image, spot.x + 6 * i + 2.5, spot.y + 48 + 2.5);
                expectColor(dot, c.dots[i] == '1' ? "#ff0000" : "#ffffff",
                            "dot " + std::to_string(i) + " of " + std::to_string(c.random));
            }
        }
        EXPECT_LT(at(image, 2, 2).alpha, 0.1);  // no background
        save(image, "words_" + std::to_string(c.random));
    }
}

TEST_F(PicturePagesTest, TheEntryFillsTheMainPictureOfEachType) {
    randomAlways(1);
    auto data = std::make_shared<TDXTLV>();
    data->addTagWithData(TDXOmenTag::Tree, treeRecord({{2, 1}}));
    data->addTagWithData(TDXOmenTag::Taste, tasteRecord({4}));
    for (int32_t type : {16, 64, 790, 792, 4096, 16384}) {
        auto result = TDXPictureDrawer::imageWithPictureType(type, data, nullptr, {});
        EXPECT_TRUE(result.image(TDXPictureResult::kMain)) << type;
        EXPECT_FALSE(result.image(TDXPictureResult::kOther)) << type;
        EXPECT_FALSE(result.array) << type;
    }
    auto missing = TDXPictureDrawer::imageWithPictureType(4096, nullptr, nullptr, {});
    EXPECT_TRUE(missing.empty());
}

}  // namespace
