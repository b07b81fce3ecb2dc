#include "client/games/pictures/map/TDXPictureMap.h"

#include <gtest/gtest.h>

#include "client/games/pictures/map/TDXMapLayer.h"
#include "client/games/pictures/map/TDXSVG.h"
#include "map_test_support.h"

namespace {

TDXPictureMapElementPtr region(const std::string& id, const std::string& d) {
    return TDXPictureMapElement::initWithAttributes({{"id", id}, {"d", d}});
}

TEST(TDXPictureMap, BuildsTheSurnameGridWhateverTheType) {
    for (int32_t type : {0, 7, -1}) {
        auto map = TDXPictureMap::initWithMapType(type);
        ASSERT_EQ(map->mArrElements.size(), 130u);
        EXPECT_EQ(map->bounds(), pf::CGRect(0, 0, 375, 667));
        EXPECT_EQ(map->mapType, type);
    }
    auto map = TDXPictureMap::initWithMapType(0);
    const auto& els = map->mArrElements;
    EXPECT_EQ(els.front()->pathOriginal->pathBoundingBox(), pf::CGRect(40, 160, 295, 507));
    EXPECT_FALSE(els.front()->canReciveTouch);
    EXPECT_FALSE(els.front()->identifier);

    auto first = map->elementWithIdentity("(0,0)");
    ASSERT_EQ(first, els[1]);
    EXPECT_EQ(first->title, "(0,0)");
    EXPECT_TRUE(first->canReciveTouch);
    EXPECT_EQ(first->pathOriginal->pathBoundingBox(), pf::CGRect(52.5, 167.5, 29.375, 22.9375));
    auto last = map->elementWithIdentity("(15,7)");
    ASSERT_EQ(last, els[128]);
    EXPECT_EQ(last->pathOriginal->pathBoundingBox(),
              pf::CGRect(293.125, 624.0625, 29.375, 22.9375));
    // Row by row: the second element of the second row follows the eight of the first.
    EXPECT_EQ(els[10]->identifier, "(1,1)");

    EXPECT_EQ(els.back()->pathOriginal->pathBoundingBox(), pf::CGRect(0, 100, 375, 60));
    EXPECT_FALSE(els.back()->canReciveTouch);
}

TEST(TDXPictureMap, FindsElementsAndSubMaps) {
    auto a1 = region("A", "M0 0 L10 0 L10 10 Z");
    auto a2 = region("A", "M50 50 L60 60");
    auto b = region("B", "M20 20 L30 25");
    auto svgMap = TDXPictureMap::initWithSvg(*TDXSVG::svgWithData("<svg/>"));
    EXPECT_TRUE(svgMap->mArrElements.empty());
    EXPECT_EQ(svgMap->subMapInWorldMapWithIdentifier("A"), nullptr);

    auto map = std::make_shared<TDXPictureMap>();
    map->setMArrElements({a1, b, a2});
    EXPECT_EQ(map->bounds(), pf::CGRect(0, 0, 60, 60));
    EXPECT_EQ(map->elementWithIdentity("A"), a1);
    EXPECT_EQ(map->elementWithIdentity("C"), nullptr);
    EXPECT_EQ(map->subMapInWorldMapWithIdentifier("C"), nullptr);

    auto sub = map->subMapInWorldMapWithIdentifier("A");
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->mArrElements.size(), 1u);
    EXPECT_EQ(sub->mArrElements[0], a1);
    EXPECT_EQ(sub->bounds(), pf::CGRect(0, 0, 10, 10));

    // Sub-elements come along, shared, right after their element.
    a1->addSubElement(b);
    sub = map->subMapInWorldMapWithIdentifier("A");
    ASSERT_EQ(sub->mArrElements.size(), 2u);
    EXPECT_EQ(sub->mArrElements[1], b);
    EXPECT_EQ(sub->bounds(), pf::CGRect(0, 0, 30, 25));

    // An element made by the plain constructor has no list and is left out.
    auto plain = std::make_shared<TDXPictureMapElement>();
    plain->pathOriginal = pf::UIBezierPath::bezierPathWithRect(pf::CGRect(0, 0, 1, 1));
    EXPECT_TRUE(TDXPictureMap::initWithElements({plain})->mArrElements.empty());
}

TEST(TDXPictureMap, ReadsTheShippedMapFiles) {
    for (auto make :
         {&TDXPictureMap::worldMap, &TDXPictureMap::detailWorldMap, &TDXPictureMap::chineseMap}) {
        auto map = make();
        ASSERT_FALSE(map->mArrElements.empty());
        EXPECT_GT(map->bounds().size.width, 0);
        EXPECT_GT(map->bounds().size.height, 0);
    }
    auto world = TDXPictureMap::worldMap();
    EXPECT_TRUE(world->elementWithIdentity("Asia"));
    EXPECT_TRUE(world->elementWithIdentity("China"));
}

TEST(TDXMapLayer, FillsWithTheElementColourOrTheSeparatorGrey) {
    auto none = TDXPictureMapElement::initWithAttributes({{"fill", "none"}, {"d", "M0 0 L1 1"}});
    none->pathScaled = none->pathOriginal;
    auto layer = TDXMapLayer::layerWithElement(none);
    ASSERT_TRUE(layer->fillColor);
    EXPECT_EQ(layer->fillColor->alpha, 0);

    auto plain = std::make_shared<TDXPictureMapElement>();
    plain->title = "中国";
    plain->identifier = "China";
    plain->pathScaled = pf::UIBezierPath::bezierPathWithRect(pf::CGRect(10, 100, 50, 60));
    layer = TDXMapLayer::layerWithElement(plain);
    ASSERT_TRUE(layer->fillColor);
    EXPECT_NEAR(layer->fillColor->red, 0xd7 / 255.0, 1e-6);
    EXPECT_EQ(layer->fillColor->alpha, 1);
    EXPECT_EQ(layer->textLayer()->string, "中国\nChina");
    EXPECT_EQ(layer->textLayer()->fontSize, 8);
    EXPECT_EQ(layer->textLayer()->frame, pf::CGRect(10, 110, 50, 40));
}

TEST(TDXMapLayer, RaisesAndShadowsOnlyWhileSelected) {
    auto e = region("A", "M0 0 L10 0 L10 10 Z");
    e->pathScaled = e->pathOriginal;
    auto layer = TDXMapLayer::layerWithElement(e);
    EXPECT_FALSE(layer->isSelected());
    layer->setSelected(true);
    EXPECT_TRUE(layer->isSelected());
    EXPECT_EQ(layer->zPosition, 10);
    EXPECT_EQ(layer->shadowOpacity, 0.5);
    EXPECT_EQ(layer->shadowRadius, 5);
    EXPECT_EQ(layer->shadowOffset, (pf::CGSize{0, 0}));
    layer->setSelected(false);
    EXPECT_EQ(layer->zPosition, 0);
    EXPECT_EQ(layer->shadowOpacity, 0);
}

}  // namespace
