// The drawn pictures from seeded omen records: each is rendered to PNG under the temporary
// folder, and pixel checks catch geometry that can go wrong (arc direction, positions, layout).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>

#include "client/core/TDXTLV.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTurnHalf = std::numbers::pi;

// Little-endian 32-bit values, padded with zeros to `size` bytes.
std::vector<uint8_t> words(const std::vector<int64_t>& values, size_t size) {
    std::vector<uint8_t> out(size, 0);
    for (size_t i = 0; i < values.size() && 4 * i + 4 <= size; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<uint8_t>(static_cast<uint64_t>(values[i]) >> (8 * b));
    return out;
}

std::shared_ptr<TDXTLV> buffer(std::initializer_list<std::pair<uint16_t, std::vector<uint8_t>>> e) {
    auto tlv = std::make_shared<TDXTLV>();
    for (const auto& [tag, value] : e) tlv->addTagWithData(tag, std::span<const uint8_t>(value));
    return tlv;
}

pf::UIColor colourAt(const TDXPictureImage& img, double x, double y) {
    return img->pixelColor(static_cast<int>(x * img->scale()), static_cast<int>(y * img->scale()));
}
bool near(const pf::UIColor& c, const char* hex, double tol = 0.03) {
    pf::UIColor w = *pf::UIColor::colorWithHex(hex);
    return std::fabs(c.red - w.red) < tol && std::fabs(c.green - w.green) < tol &&
           std::fabs(c.blue - w.blue) < tol && c.alpha > 0.95;
}
bool isRed(const pf::UIColor& c) {
    return c.red > 0.9 && c.green < 0.15 && c.blue < 0.15;
}
bool isClear(const pf::UIColor& c) {
    return c.alpha < 0.05;
}

uint32_t alwaysZero() {
    return 0;
}
uint32_t allBits() {
    return 0xFFFFFFFF;
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDXBundle::reset();
        TDXThemeConfig::sharedInstance().initStatic();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
        dir = fs::temp_directory_path() / "tidemar_pictures";
        fs::create_directories(dir);
    }
    void TearDown() override {
        TDXPictureDrawer::setRandomSource(nullptr);
        TDXHUD::sharedView()->clean();
        driver.reset();
        TDXBundle::reset();
    }
    void save(const TDXPictureImage& img, const std::string& name) {
        ASSERT_TRUE(img) << name;
        EXPECT_TRUE(img->writePNG((dir / (name + ".png")).string()));
    }

    std::unique_ptr<pf::UITestDriver> driver;
    fs::path dir;
};

// ---- Fish emblem

TDXPictureDrawer::TLVPtr emblemOmen(std::vector<int64_t> counts) {
    std::vector<int64_t> values(4, 0);  // bytes 0 to 15 are not read
    values.insert(values.end(), counts.begin(), counts.end());
    return buffer({{TDXOmenTag::Tidemar, words(values, 112)}});
}

TEST_F(PicturesTest, FishEmblemSpellsTheCountsClockwiseFromTheTop) {
    // Ring 0 shows column 6: sector 0 row 1, sector 1 row 2, sector 2 row 0.
    std::vector<int64_t> counts(21, 0);
    counts[7 + 6] = 5;   // row 1: fish, water, fish from slot 0
    counts[14 + 6] = 0;  // row 2: nothing
    counts[0 + 0] = 40;  // row 0 column 0: ring 6
    auto wuxing = buffer({{TDXOmenTag::Wuxing, words({3, 0, 0, 0, 1 << 20}, 64)}});
    TDXPictureDrawer d(TDXPictureType::Tidemar, emblemOmen(counts), wuxing, {});
    auto img = d.getTidemarImage();
    save(img, "type1_fish_emblem");
    ASSERT_TRUE(img);
    const double side = 562.5, u = side / 1080, c = side / 2;
    EXPECT_EQ(img->size(), (pf::CGSize{side, side}));
    // Slot j of ring 0 sits at angle j * 24 degrees clockwise from the top, 150u out.
    auto slot = [&](int ring, int j) {
        const double r = (150 + 30 * ring) * u, a = j * 2 * kTurnHalf / (3 * ring + 15);
        return colourAt(img, c + r * std::sin(a), c - r * std::cos(a));
    };
    EXPECT_TRUE(near(slot(0, 0), "#ff7573", 0.1));  // fish of ring 0
    EXPECT_FALSE(near(slot(0, 1), "#ff7573", 0.1));
    EXPECT_TRUE(near(slot(0, 2), "#ff7573", 0.1));
    EXPECT_TRUE(isClear(slot(0, 14)));  // counter-clockwise neighbour of slot 0: sector 2, empty
    EXPECT_TRUE(isClear(slot(0, 5)));   // sector 1 (count 0)
}

TEST_F(PicturesTest, FishEmblemNeedsBothWholeRecords) {
    auto wuxing = buffer({{TDXOmenTag::Wuxing, words({}, 64)}});
    auto omen = emblemOmen({});
    struct Case {
        TDXPictureDrawer::TLVPtr omen, wuxing;
        bool drawn;
    };
    auto shortOmen = buffer({{TDXOmenTag::Tidemar, words({}, 111)}});
    auto shortWuxing = buffer({{TDXOmenTag::Wuxing, words({}, 63)}});
    for (const Case& k :
         {Case{omen, wuxing, true}, Case{shortOmen, wuxing, false}, Case{omen, shortWuxing, false},
          Case{nullptr, wuxing, false}, Case{omen, nullptr, false}}) {
        auto result = TDXPictureDrawer::imageWithPictureType(1, k.omen, k.wuxing, {});
        EXPECT_EQ(result.image(TDXPictureResult::kMain) != nullptr, k.drawn);
    }
    // All zeros: only the disc and the signs, nothing on the rings.
    TDXPictureDrawer d(1, omen, wuxing, {});
    auto img = d.getTidemarImage();
    const double u = 562.5 / 1080, c = 562.5 / 2;
    EXPECT_TRUE(isClear(colourAt(img, c, c - 150 * u)));
    EXPECT_FALSE(isClear(colourAt(img, c + 30, c)));  // the disc
}

// ---- Zodiac, star atlas, count list

TEST_F(PicturesTest, StarAtlasDotsRunClockwiseFromTheTop) {
    std::vector<int64_t> counts(12, 0);
    counts[0] = 5;
    counts[11] = 12;
    auto omen = buffer({{TDXOmenTag::StarAtlas, words(counts, 64)}});
    auto result = TDXPictureDrawer::imageWithPictureType(8, omen, nullptr, {});
    auto atlas = result.image(TDXPictureResult::kMain);
    save(atlas, "type8_star_atlas");
    save(result.image(TDXPictureResult::kOther), "type8_star_list");
    const double cx = 187.5, cy = 334, r = 30;
    auto dot = [&](int m) {
        const double a = m * kTurnHalf / 6;
        return colourAt(atlas, cx + r * std::sin(a), cy - r * std::cos(a));
    };
    for (int m = 0; m < 5; ++m) EXPECT_TRUE(isRed(dot(m))) << m;
    for (int m = 5; m < 12; ++m) EXPECT_TRUE(near(dot(m), "#ffffff")) << m;
}

TEST_F(PicturesTest, ZodiacWheelAndCountsWithAndWithoutTheirRecord) {
    std::vector<int64_t> counts{3, 0, 20, 1, 0, 7, 11, 2, 0, 5, 9, 4};
    auto omen = buffer({{TDXOmenTag::Animals, words(counts, 64)}});
    auto result = TDXPictureDrawer::imageWithPictureType(4, omen, nullptr, {});
    save(result.image(TDXPictureResult::kMain), "type4_zodiac");
    save(result.image(TDXPictureResult::kOther), "type4_zodiac_list");
    EXPECT_EQ(result.image(TDXPictureResult::kMain)->size(), (pf::CGSize{375, 667}));
    EXPECT_EQ(result.image(TDXPictureResult::kOther)->size(), (pf::CGSize{375, 140}));

    // Animal 0's sector spans -102 to -75 degrees: its chords run up-right of the top.
    auto wheel = result.image(TDXPictureResult::kMain);
    auto chord = [&](int m, double deg) {
        const double r = (51 + 6 * m) * std::cos(13.5 * kTurnHalf / 180), a = deg * kTurnHalf / 180;
        return colourAt(wheel, 187.5 + r * std::cos(a), 334 + r * std::sin(a));
    };
    EXPECT_TRUE(near(chord(1, -88.5), "#ffffff", 0.08));  // count 3: chord 1 white
    EXPECT_TRUE(near(chord(4, -88.5), "#aaaaaa", 0.08));  // chord 4 light grey

    // Missing or short records: no wheel, and the list reads 0 everywhere.
    for (auto bad : {buffer({}), buffer({{TDXOmenTag::Animals, words(counts, 47)}})}) {
        testing::internal::CaptureStderr();
        auto r = TDXPictureDrawer::imageWithPictureType(4, bad, nullptr, {});
        EXPECT_NE(testing::internal::GetCapturedStderr().find("没有数据。。。"), std::string::npos);
        EXPECT_FALSE(r.image(TDXPictureResult::kMain));
        EXPECT_TRUE(r.image(TDXPictureResult::kOther));
    }
    testing::internal::CaptureStderr();
    auto noStars = TDXPictureDrawer::imageWithPictureType(8, buffer({}), nullptr, {});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("百星图没有数据。。。。。"),
              std::string::npos);
    EXPECT_EQ(noStars.images.size(), 1u);
    save(noStars.image(TDXPictureResult::kOther), "type8_list_without_record");
}

// ---- Consumption diagram and solar terms

TEST_F(PicturesTest, ConsumptionWedgesFollowClockwiseFromTheTop) {
    std::vector<int64_t> numbers(24, 0);
    numbers[5] = 1;
    numbers[23] = -3;
    numbers[0] = 260;
    auto omen = buffer({{TDXOmenTag::Consumption, words(numbers, 96)}});
    auto result = TDXPictureDrawer::imageWithPictureType(128, omen, nullptr, {});
    auto wheel = result.image(TDXPictureResult::kMain);
    save(wheel, "type128_consumption");
    save(result.image(TDXPictureResult::kOther), "type128_solar_terms");
    auto wedge = [&](int k) {
        const double a = 3 * kTurnHalf / 2 + k * kTurnHalf / 12 + kTurnHalf / 24;
        return colourAt(wheel, 187.5 + 100 * std::cos(a), 334 + 100 * std::sin(a));
    };
    EXPECT_TRUE(near(wedge(5), "#eeeeee", 0.01));
    EXPECT_TRUE(near(wedge(0), "#eeeeee", 0.01));
    EXPECT_TRUE(near(wedge(18), "#ffffff", 0.01));  // the mirror of wedge 5
    EXPECT_TRUE(near(wedge(23), "#ffffff", 0.01));  // negative stays white
    // The emblem's right half is blue, its left half white.
    EXPECT_TRUE(near(colourAt(wheel, 187.5 + 35, 334 + 10), "#16a8ef", 0.02));
    EXPECT_TRUE(near(colourAt(wheel, 187.5 - 35, 334 - 10), "#ffffff", 0.02));

    auto strip = result.image(TDXPictureResult::kOther);
    EXPECT_EQ(strip->size(), (pf::CGSize{1125, 140}));
    // Ring 0's first quarter (kind colour 0, blue) runs clockwise from the top: up-right of its
    // centre; the last (green) lies up-left.
    auto upRight =
        colourAt(strip, 63 + 20 * std::sin(kTurnHalf / 4), 40 - 20 * std::cos(kTurnHalf / 4));
    auto upLeft =
        colourAt(strip, 63 - 20 * std::sin(kTurnHalf / 4), 40 - 20 * std::cos(kTurnHalf / 4));
    EXPECT_GT(upRight.alpha, 0.3);
    EXPECT_GT(upRight.blue, upRight.green);
    EXPECT_GT(upLeft.alpha, 0.3);
    EXPECT_GT(upLeft.green, upLeft.blue);
}

TEST_F(PicturesTest, ConsumptionWithoutItsRecordOrWithAShortOne) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(TDXPictureDrawer::imageWithPictureType(128, buffer({}), nullptr, {}).empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("没有数据。。。"), std::string::npos);
    // A short record draws, its missing numbers read as 0.
    auto omen = buffer({{TDXOmenTag::Consumption, words({1, 1}, 8)}});
    auto result = TDXPictureDrawer::imageWithPictureType(128, omen, nullptr, {});
    EXPECT_EQ(result.images.size(), 2u);
}

// ---- Blessings

std::vector<uint8_t> blessing(std::vector<int64_t> values) {
    return words(values, 240);
}

TEST_F(PicturesTest, BlessingsOnePicturePerRecordMarksAroundTheRing) {
    std::vector<int64_t> row0(60, 0);
    row0[0] = 110;         // row 0 position 0: bottom, level 11
    row0[3] = 4294967295;  // left, level 11
    row0[12 + 6] = 15;     // row 1, top
    auto omen = buffer({{TDXOmenTag::Blessing, blessing(row0)},
                        {TDXOmenTag::Blessing, blessing({})},
                        {TDXOmenTag::Blessing, blessing({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}});
    auto result = TDXPictureDrawer::imageWithPictureType(256, omen, nullptr, {});
    EXPECT_TRUE(result.images.empty());
    ASSERT_TRUE(result.array);
    ASSERT_EQ(result.array->size(), 3u);
    for (size_t n = 0; n < 3; ++n) save((*result.array)[n], "type256_blessing" + std::to_string(n));
    auto img = (*result.array)[0];
    EXPECT_EQ(img->size(), (pf::CGSize{320, 340}));
    // A full-level mark at the bottom and on the left of the outer band; the top stays grey.
    EXPECT_FALSE(near(colourAt(img, 160, 160 + 130 - 7), "#E6E6ED"));
    EXPECT_FALSE(near(colourAt(img, 160 - 130 + 7, 160), "#E6E6ED"));
    EXPECT_TRUE(near(colourAt(img, 160, 30 + 7), "#E6E6ED"));
    EXPECT_TRUE(near(colourAt(img, 300, 339), "#000000"));  // the black line
    // The second (all zero) picture has no marks.
    EXPECT_TRUE(near(colourAt((*result.array)[1], 160, 160 + 130 - 7), "#E6E6ED"));
}

TEST_F(PicturesTest, BlessingsStopAtFiveAndNeedNoRecordForAnEmptyList) {
    auto six = std::make_shared<TDXTLV>();
    for (int i = 0; i < 6; ++i) six->addTagWithData(TDXOmenTag::Blessing, blessing({i}));
    six->addTagWithData(TDXOmenTag::Blessing, std::vector<uint8_t>(3));  // beyond five: unread
    auto five = TDXPictureDrawer::imageWithPictureType(256, six, nullptr, {});
    ASSERT_TRUE(five.array);
    EXPECT_EQ(five.array->size(), 5u);

    auto none = TDXPictureDrawer::imageWithPictureType(256, buffer({}), nullptr, {});
    ASSERT_TRUE(none.array);
    EXPECT_TRUE(none.array->empty());
    EXPECT_FALSE(TDXPictureDrawer::imageWithPictureType(256, nullptr, nullptr, {}).array->size());
}

TEST_F(PicturesTest, ABrokenBlessingDropsAllAndShowsTheErrorFromTheMainQueue) {
    auto omen = buffer(
        {{TDXOmenTag::Blessing, blessing({})}, {TDXOmenTag::Blessing, std::vector<uint8_t>(239)}});
    auto screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    driver->settle();
    TDXHUD::sharedView()->clean();

    TDXPictureResult result;
    std::thread([&] {
        result = TDXPictureDrawer::imageWithPictureType(256, omen, nullptr, {});
    }).join();
    EXPECT_TRUE(result.empty());
    EXPECT_FALSE(TDXHUD::isVisible());  // posted, not shown from the drawing thread
    driver->advance(0.3);
    EXPECT_TRUE(TDXHUD::isVisible());
    EXPECT_EQ(TDXHUD::sharedView()->stringLabel()->text(), "数据错误");
}

// ---- Surname

TEST_F(PicturesTest, SurnameWindowsShowTheNamedRecords) {
    std::vector<uint8_t> grid(512, 0);
    grid[0] = 1;                 // top floor, window 0: record 1
    grid[2 * (8 * 15 + 7)] = 2;  // bottom floor, window 7: record 2
    grid[2 * 3] = 129;           // out of range
    grid[2 * 4] = 0xFF, grid[2 * 4 + 1] = 0xFF;
    grid[2 * 5] = 9;  // past the list
    TDXPictureDrawer::Surnames names{"零", "张", "李", std::nullopt};
    auto omen = buffer({{TDXOmenTag::Surname, grid}});
    auto img = TDXPictureDrawer::imageWithPictureType(32, omen, nullptr, names)
                   .image(TDXPictureResult::kMain);
    save(img, "type32_surname");
    EXPECT_EQ(img->size(), (pf::CGSize{375, 667}));
    // Dark text pixels inside a window, or none.
    auto inked = [&](int row, int column) {
        const double w = 34.375, x0 = 32.5 + (w + 5) * column, y0 = 647 - 22.5 * (15 - row) - 17;
        for (double y = y0 + 1; y < y0 + 16; y += 0.5)
            for (double x = x0 + 1; x < x0 + w - 1; x += 0.5)
                if (colourAt(img, x, y).red < 0.4) return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 0));
    EXPECT_TRUE(inked(15, 7));
    for (int c = 1; c < 8; ++c) EXPECT_FALSE(inked(0, c)) << c;
    EXPECT_TRUE(near(colourAt(img, 21, 660), "#195072"));
    EXPECT_TRUE(isClear(colourAt(img, 10, 660)));

    // No omen data: nothing; no grid or a short one: empty windows.
    EXPECT_TRUE(TDXPictureDrawer::imageWithPictureType(32, nullptr, nullptr, names).empty());
    auto shortGrid = buffer({{TDXOmenTag::Surname, std::vector<uint8_t>{1, 0, 2}}});
    EXPECT_FALSE(TDXPictureDrawer::imageWithPictureType(32, shortGrid, nullptr, names).empty());
}

// ---- Merits

TEST_F(PicturesTest, MeritsChevronsFollowTheRandomDigits) {
    TDXPictureDrawer::setRandomSource(allBits);
    TDXPictureDrawer d(793, nullptr, nullptr, {});
    auto full = d.drawBaigong();
    save(full, "type793_merits_all_red");
    EXPECT_EQ(full->size(), (pf::CGSize{375, 500}));
    // Banner 1 (59, 80, 74, 119): the middle of chevron i's first stroke at (75.75, 192 + 2i);
    // pennant 1 (60, 347, 74, 113): the middle of chevron i's first wing at (79.75, 457 + 2i).
    EXPECT_TRUE(isRed(colourAt(full, 75.75, 192.2)));
    EXPECT_TRUE(isRed(colourAt(full, 75.75, 206.2)));  // the eighth, below the banner
    EXPECT_TRUE(isRed(colourAt(full, 79.75, 457.2)));
    EXPECT_TRUE(isRed(colourAt(full, 79.75, 471.2)));
    EXPECT_TRUE(isClear(colourAt(full, 20, 250)));  // the side strips stay transparent
    EXPECT_TRUE(isClear(colourAt(full, 360, 250)));

    TDXPictureDrawer::setRandomSource(alwaysZero);
    auto none = d.drawBaigong();
    save(none, "type793_merits_no_chevrons");
    for (double y : {192.2, 206.2}) EXPECT_FALSE(isRed(colourAt(none, 75.75, y)));
    for (double y : {457.2, 471.2}) EXPECT_FALSE(isRed(colourAt(none, 79.75, y)));

    TDXPictureDrawer::setRandomSource(nullptr);
    save(TDXPictureDrawer::imageWithPictureType(793, nullptr, nullptr, {})
             .image(TDXPictureResult::kMain),
         "type793_merits");
    auto second = d.drawNewBaigong();
    save(second, "merits_second_layout");
    EXPECT_EQ(second->size(), (pf::CGSize{320, 480}));
}

// ---- Decisions that hold over all pictures

TEST_F(PicturesTest, DrawsOfOneRecordOnSeveralThreadsNeitherRaceNorMoveTheCaller) {
    std::vector<int64_t> numbers(24, 1);
    auto omen = buffer({{TDXOmenTag::Consumption, words(numbers, 96)},
                        {TDXOmenTag::Blessing, blessing({1})},
                        {TDXOmenTag::Blessing, blessing({2})}});
    omen->seekTag(TDXOmenTag::Blessing);
    omen->nextTLV();
    std::vector<TDXPictureResult> results(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            results[i] =
                TDXPictureDrawer::imageWithPictureType(i % 2 ? 256 : 128, omen, nullptr, {});
        });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < results.size(); ++i) {
        if (i % 2)
            EXPECT_EQ(results[i].array->size(), 2u);
        else
            EXPECT_EQ(results[i].images.size(), 2u);
    }
    EXPECT_EQ(TDXOmenRecord(*omen->getAsData()).u32(0), 2u);  // still on the second blessing
}

TEST_F(PicturesTest, NamedImagesStayDecodedAcrossLookups) {
    auto first = TDXPictureDrawer::imageNamed("ic_picture_baifu_fu");
    ASSERT_TRUE(first);
    EXPECT_EQ(TDXPictureDrawer::imageNamed("ic_picture_baifu_fu"), first);
    EXPECT_EQ(TDXPictureDrawer::imageNamed("ic_wlkd.png")->size(), (pf::CGSize{300, 420}));
}

TEST_F(PicturesTest, EveryImageThePicturesLoadIsThere) {
    std::vector<std::string> names = {"ic_yutu_water",
                                      "ic_yutu_water1",
                                      "ic_yutu_animals_main",
                                      "ic_yutu_horoscope_star_atlas",
                                      "ic_yutu_solar_term_main",
                                      "ic_picture_baifu_fish",
                                      "ic_picture_baijia_sun",
                                      "ic_picture_baigong_bmkd",
                                      "ic_picture_baigong_titleImg",
                                      "ic_picture_baigong_hsqi",
                                      "ic_picture_baigong_jnqi",
                                      "ic_wlkd.png",
                                      "ic_gsrsbh.png",
                                      "ic_ybxq.png",
                                      "ic_ldhk.png",
                                      "ic_dabc.png",
                                      "ic_jnpl.png",
                                      "ic_ynpl.png",
                                      "ic_tspl.png",
                                      "ic_ffge.png",
                                      "ic_gsyi.png",
                                      "ic_picture_baiyuan_foguang",
                                      "ic_picture_baiyuan_fo",
                                      "ic_picture_baiyuan_red",
                                      "ic_picture_baiyuan_green",
                                      "ic_picture_tree_bg",
                                      "ic_picture_tree_shadow",
                                      "ic_picture_tree_200",
                                      "ic_picture_baiheng_diamond",
                                      "ic_picture_main_bg",
                                      "ic_picture_baifen_sun",
                                      "ic_picture_baifen_create",
                                      "ic_picture_baifen_school",
                                      "ic_picture_baigao_road",
                                      "ic_picture_yuqiao_bg",
                                      "ic_picture_yuqiao_bird",
                                      "ic_picture_yuqiao_feather",
                                      "ic_picture_yuqiao_flower",
                                      "ic_picture_baiyang_bottom",
                                      "ic_picture_baiyang_book",
                                      "ic_picture_baiyang_fish",
                                      "ic_picture_baiyang_bolh"};
    for (const char* s : {"fu", "lu", "shou", "xi", "cai"})
        names.push_back(std::string("ic_picture_baifu_") + s);
    for (const char* s : {"china", "nanmei", "beimei", "ouzhou", "yazhou", "feizhou", "aozhou"})
        names.push_back(std::string("ic_picture_baigao_") + s);
    for (const char* s : {"shell", "starfish", "sun", "fishemperor", "galaxy", "moon", "star"})
        names.push_back(std::string("ic_yuzhang_") + s + "_s");
    for (const char* s : {"battle", "honey", "bear", "waterH", "wine"})
        names.push_back(std::string("ic_picture_baiyang_") + s);
    for (int i = 0; i < 7; ++i) names.push_back("ic_yutu_fish" + std::to_string(i));
    for (int i = 0; i < 5; ++i) names.push_back("ic_yutu_wuxing" + std::to_string(i));
    for (int k = 0; k < 12; ++k) {
        char n[16];
        std::snprintf(n, sizeof n, "%02d", k);
        for (const char* f : {"ic_yutu_animals_white_", "ic_yutu_animals_normal_",
                              "ic_yutu_horoscope_", "ic_picture_baifu_word"})
            names.push_back(f + std::string(n));
    }
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 2; ++row)
            for (int v = 0; v < 3; ++v)
                names.push_back("ic_picture_tree_" + std::to_string(side) + std::to_string(row) +
                                std::to_string(v));
    for (const auto& name : names) EXPECT_TRUE(TDXPictureDrawer::imageNamed(name)) << name;
    // Sizes the pictures rely on where they draw or tile at the image's own size.
    struct Size {
        const char* name;
        pf::CGSize size;
    };
    for (const Size& s :
         {Size{"ic_yutu_animals_main", {290, 290}}, Size{"ic_yutu_animals_white_00", {22, 22}},
          Size{"ic_picture_baigong_bmkd", {307, 500}}, Size{"ic_picture_baigong_hsqi", {74, 119}},
          Size{"ic_picture_baigong_jnqi", {74, 113}}, Size{"ic_picture_baiyang_bottom", {375, 25}},
          Size{"ic_picture_baifen_create", {11, 16}}})
        EXPECT_EQ(TDXPictureDrawer::imageNamed(s.name)->size(), s.size) << s.name;
}

}  // namespace
