#include "client/games/pictures/map/TDXPictureMapElement.h"

#include <gtest/gtest.h>

#include "map_test_support.h"

namespace {

using maptest::describe;

TDXPictureMapElementPtr withPath(const std::string& d) {
    return TDXPictureMapElement::initWithAttributes({{"d", d}});
}

struct PathCase {
    const char* data;
    const char* path;
    pf::CGPoint last;
};

TEST(TDXPictureMapElement, ReadsPathData) {
    const PathCase cases[] = {
        {"M10,10 L20,10 L20,20 Z", "M10,10 L20,10 L20,20 Z", {20, 20}},
        {"m10 10 l5 0 l0 5 z", "M10,10 L15,10 L15,15 Z", {15, 15}},
        {"M0,0 H 5 V 5 h-5 z", "M0,0 L5,0 L5,5 L0,5 Z", {0, 5}},
        {"M0,0 H1 2 3", "M0,0 L1,0 L2,0 L3,0", {3, 0}},
        {"M1 2 3", "M1,2", {1, 2}},
        {"M1 2 3 4", "M1,2 M3,4", {3, 4}},
        {"M0,0L1,1ZM2,2L3,3Z", "M0,0 L1,1 Z M2,2 L3,3 Z", {3, 3}},
        {"M0 0 c1 1 2 2 3 3 c1 1 2 2 3 3", "M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6", {6, 6}},
        {"M1e1,2 L3,4", "M10,2 L3,4", {3, 4}},
        {"M1-2L3-4", "M1,-2 L3,-4", {3, -4}},
        // A close leaves the current point where the last line ended.
        {"M0 0 L4 0 L4 4 z l1 1", "M0,0 L4,0 L4,4 Z L5,5", {5, 5}},
        // An incomplete curve draws nothing and keeps the point.
        {"M1 1 c1 2 3 4 5", "M1,1", {1, 1}},
        // A tab ends the numbers of its command.
        {"M1 1 L2\t3 4 5", "M1,1", {1, 1}},
    };
    for (const auto& c : cases) {
        auto e = withPath(c.data);
        ASSERT_TRUE(e->pathOriginal) << c.data;
        EXPECT_EQ(describe(*e->pathOriginal), c.path) << c.data;
        EXPECT_EQ(e->lastPoint().x, c.last.x) << c.data;
        EXPECT_EQ(e->lastPoint().y, c.last.y) << c.data;
    }
}

TEST(TDXPictureMapElement, ReportsUnknownCommandsAndReadsOn) {
    struct Case {
        const char* data;
        const char* path;
        const char* warnings;
    };
    const Case cases[] = {
        {"M0 0 A5 5 0 0 1 10 10", "M0,0", "Warning: Unknown command A\n"},
        {"M1E1,2", "", "Warning: Unknown command E\n"},
        {"M0 0 Q1 1 2 2 L3 3", "M0,0 L3,3", "Warning: Unknown command Q\n"},
        {"10 20 M1 2", "M1,2", "Warning: Unknown command "},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        auto e = withPath(c.data);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(e->pathOriginal) << c.data;
        EXPECT_EQ(describe(*e->pathOriginal), c.path) << c.data;
        EXPECT_EQ(err.rfind(c.warnings, 0), 0u) << c.data << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.data;
    }
}

TEST(TDXPictureMapElement, ReadsItsAttributes) {
    auto e = TDXPictureMapElement::initWithAttributes({{"title", "亚洲"},
                                                       {"id", "Asia"},
                                                       {"fill", "#77C8F0"},
                                                       {"stroke", "ffffff"},
                                                       {"stroke-width", "0.5"},
                                                       {"d", "M0 0 L1 1"}});
    EXPECT_EQ(e->title, "亚洲");
    EXPECT_EQ(e->identifier, "Asia");
    ASSERT_TRUE(e->fillColor);
    EXPECT_NEAR(e->fillColor->red, 0x77 / 255.0, 1e-6);
    EXPECT_NEAR(e->fillColor->blue, 0xf0 / 255.0, 1e-6);
    EXPECT_EQ(e->fillColor->alpha, 1);
    ASSERT_TRUE(e->strokeColor);
    EXPECT_EQ(e->strokeColor->green, 1);
    EXPECT_EQ(e->strokeWidth, 0.5);
    EXPECT_TRUE(e->canReciveTouch);
    ASSERT_TRUE(e->subElements);
    EXPECT_TRUE(e->subElements->empty());

    // Nothing is required: missing or unusable values give clear colours, width 0 and no
    // outline, never absent colours.
    for (const pf::XMLAttributes& attrs :
         {pf::XMLAttributes{}, pf::XMLAttributes{{"fill", "none"}, {"d", ""}},
          pf::XMLAttributes{{"stroke-width", "wide"}}}) {
        auto bare = TDXPictureMapElement::initWithAttributes(attrs);
        EXPECT_FALSE(bare->title);
        EXPECT_FALSE(bare->identifier);
        ASSERT_TRUE(bare->fillColor);
        EXPECT_EQ(bare->fillColor->alpha, 0);
        ASSERT_TRUE(bare->strokeColor);
        EXPECT_EQ(bare->strokeColor->alpha, 0);
        EXPECT_EQ(bare->strokeWidth, 0);
        EXPECT_FALSE(bare->pathOriginal);
    }
}

TEST(TDXPictureMapElement, KeepsEachSubElementOnce) {
    auto asia = withPath("M0 0 L1 1");
    auto china = withPath("M0 0 L1 0");
    asia->addSubElement(china);
    asia->addSubElement(china);
    ASSERT_EQ(asia->subElements->size(), 1u);
    EXPECT_EQ(asia->subElements->front(), china);

    // A plain element has no list to add to.
    auto plain = std::make_shared<TDXPictureMapElement>();
    plain->addSubElement(china);
    EXPECT_FALSE(plain->subElements);
    EXPECT_FALSE(plain->mArrPoints);
    EXPECT_FALSE(plain->canReciveTouch);
}

TEST(TDXPictureMapElement, ScansNumbersUpToTheFirstStranger) {
    struct Case {
        const char* text;
        std::vector<float> numbers;
    };
    const Case cases[] = {
        {" 1, 2\n3 ", {1, 2, 3}},
        {"1-2+3", {1, -2, 3}},
        {"1.5.5e1", {1.5f, 5}},
        {"-.5E+2,3", {-50, 3}},
        {"1\t2", {1}},
        {"x1", {}},
        {"0x10", {0}},
        {"1e", {1}},
        {"1e400 -1e400 1e-400", {HUGE_VALF, -HUGE_VALF, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDXPictureMapElement::parsePoints(c.text), c.numbers) << c.text;
    }
}

}  // namespace
