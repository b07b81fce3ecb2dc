#include "client/games/pictures/map/TDXSVG.h"

#include <gtest/gtest.h>

#include "map_test_support.h"

namespace {

using maptest::describe;

pf::CGPoint mapped(const std::string& transform, pf::CGPoint p) {
    return TDXSVGUtils::parseTransform(transform).apply(p);
}

TEST(TDXSVGUtils, ReadsTheFirstMatrixThenTheFirstTranslate) {
    struct Case {
        const char* text;
        pf::CGPoint from, to;
    };
    const Case cases[] = {
        {"", {3, 4}, {3, 4}},
        {"translate(10,20)", {0, 0}, {10, 20}},
        {"translate(10)", {1, 1}, {1, 1}},
        {"rotate(30)", {1, 0}, {1, 0}},
        {"scale(2)", {1, 1}, {1, 1}},
        {"MATRIX(2,0,0,2,0,0)", {3, 4}, {6, 8}},
        {"matrix(1 0 0 1 5 5) translate(10 20)", {0, 0}, {15, 25}},
        {"translate(10 20) matrix(1 0 0 1 5 5)", {0, 0}, {15, 25}},
        // The translation applies after the matrix, whatever their order in the text.
        {"translate(1,0) matrix(2,0,0,2,0,0)", {1, 1}, {3, 2}},
        {"matrix(2,0,0\t2,0,0)", {1, 1}, {1, 1}},
        {"matrix(1,2,3)", {1, 1}, {1, 1}},
    };
    for (const auto& c : cases) {
        pf::CGPoint got = mapped(c.text, c.from);
        EXPECT_DOUBLE_EQ(got.x, c.to.x) << c.text;
        EXPECT_DOUBLE_EQ(got.y, c.to.y) << c.text;
    }
}

TEST(TDXSVG, AppliesGroupAndPathTransformsInTheirOrder) {
    auto svg = TDXSVG::svgWithData(R"x(<svg>
  <g transform="translate(10,0)">
    <g transform="translate(0,5)"><path id="inner" d="M0 0 L1 0"/></g>
    <path id="outer" d="M0 0 L1 0"/>
  </g>
  <path id="free" transform="translate(100,100)" d="M0 0 L1 0"/>
  <g transform="matrix(2,0,0,2,0,0)"><path id="own" transform="translate(1,1)" d="M0 0 L1 0"/></g>
  <path id="none"/><path id="blank" d=""/>
  <circle r="5"/><svg:path d="M0 0 L9 9"/>
</svg>)x");
    ASSERT_EQ(svg->paths.size(), 4u);
    std::vector<std::string> got;
    for (const auto& p : svg->paths)
        got.push_back(*p->identifier + " " + describe(*p->pathOriginal));
    EXPECT_EQ(got, (std::vector<std::string>{"inner M10,5 L11,5", "outer M10,0 L11,0",
                                             "free M100,100 L101,100", "own M2,2 L4,2"}));
    EXPECT_EQ(svg->bounds, pf::CGRect(2, 0, 99, 100));
}

TEST(TDXSVG, MeasuresCurvesByTheirExtent) {
    auto svg = TDXSVG::svgWithData(R"x(<svg><path d="M0 0 C0 -8 10 -8 10 0"/></svg>)x");
    ASSERT_EQ(svg->paths.size(), 1u);
    EXPECT_DOUBLE_EQ(svg->bounds.origin.y, -6);
    EXPECT_DOUBLE_EQ(svg->bounds.size.height, 6);
}

TEST(TDXSVG, GivesTheEmptyBoundsWithoutUsablePaths) {
    const double m = 3.4028234663852886e38;
    for (const char* text : {"<svg><path/><path d=''/><rect/></svg>", "", "not xml"}) {
        auto svg = TDXSVG::svgWithData(text);
        EXPECT_TRUE(svg->paths.empty()) << text;
        EXPECT_EQ(svg->bounds, pf::CGRect(m, m, -2 * m, -2 * m)) << text;
    }
}

TEST(TDXSVG, KeepsThePathsBeforeAnXmlError) {
    auto svg = TDXSVG::svgWithData(R"x(<svg><path d="M0 0 L2 2"/><g><path d="M5 5 L6 6"/></svg>
<path d="M9 9 L10 10"/>)x");
    ASSERT_EQ(svg->paths.size(), 2u);
    EXPECT_EQ(svg->bounds, pf::CGRect(0, 0, 6, 6));
}

TEST(TDXSVG, ReadsTheNamedResourceOfTheMainBundle) {
    maptest::ScratchBundle bundle;
    bundle.write("tiny", R"x(<svg><path id="a" d="M1 1 L3 4"/></svg>)x");
    auto svg = TDXSVG::svgWithFile("tiny");
    ASSERT_EQ(svg->paths.size(), 1u);
    EXPECT_EQ(svg->bounds, pf::CGRect(1, 1, 2, 3));
    EXPECT_TRUE(TDXSVG::svgWithFile("missing")->paths.empty());
}

}  // namespace
