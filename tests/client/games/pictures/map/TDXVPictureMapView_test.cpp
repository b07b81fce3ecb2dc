#include "client/games/pictures/map/TDXVPictureMapView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/games/pictures/map/TDXSVG.h"
#include "map_test_support.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/render.h"

namespace {

TDXPictureMapElementPtr region(const std::string& id, const pf::CGRect& r, bool touch = true) {
    auto e = TDXPictureMapElement::initWithAttributes(
        {{"id", id}, {"fill", "#59d7a9"}, {"stroke", "#ffffff"}, {"stroke-width", "1"}});
    e->pathOriginal = pf::UIBezierPath::bezierPathWithRect(r);
    e->canReciveTouch = touch;
    return e;
}

TDXPictureMapPtr mapOf(std::vector<TDXPictureMapElementPtr> elements) {
    auto map = std::make_shared<TDXPictureMap>();
    map->setMArrElements(std::move(elements));
    return map;
}

class MapViewTest : public testing::Test {
protected:
    struct Click {
        TDXPictureMapElementPtr element;
        TDXMapLayerPtr layer;
    };

    void SetUp() override {
        view = std::make_shared<TDXVPictureMapView>(pf::CGRect(0, 0, 100, 100));
        view->touchHandleUsingBlock([this](const auto& e, const auto& l) {
            clicks.push_back({e, l});
        });
    }

    void touch(pf::CGPoint p, uint8_t status) {
        pf::UITouch t;
        t.windowLocation = p;
        view->handleTouches({&t}, status);
    }

    std::vector<size_t> selected() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < view->mArrLayer.size(); ++i)
            if (view->mArrLayer[i]->isSelected()) out.push_back(i);
        return out;
    }

    pf::UITestDriver driver;
    std::shared_ptr<TDXVPictureMapView> view;
    std::vector<Click> clicks;
};

TEST_F(MapViewTest, FitsTheMapFromTheTopLeftCorner) {
    auto e = region("wide", pf::CGRect(-100, 0, 1000, 500));
    view = std::make_shared<TDXVPictureMapView>(pf::CGRect(0, 0, 375, 667));
    view->loadMap(mapOf({e}));
    ASSERT_EQ(view->elementCount(), 1u);
    ASSERT_EQ(view->scaledPaths().size(), 1u);
    EXPECT_EQ(e->pathScaled->pathBoundingBox(), pf::CGRect(0, 0, 375, 187.5));
    EXPECT_TRUE(view->isMinimum());
    EXPECT_EQ(view->mArrLayer[0]->strokeColor, e->strokeColor);
    EXPECT_EQ(view->mArrLayer[0]->lineWidth, 1);
    EXPECT_EQ(view->mArrLayer[0]->textLayer()->fontSize, 13);
    EXPECT_EQ(view->mArrLayer[0]->superlayer(), &view->layer());
}

TEST_F(MapViewTest, SelectsOnTouchAndReportsOnLift) {
    auto a = region("a", pf::CGRect(0, 0, 50, 50));
    auto b = region("b", pf::CGRect(50, 0, 50, 50));
    auto wall = region("wall", pf::CGRect(0, 50, 100, 50), false);
    view->loadMap(mapOf({a, b, wall}));

    touch({10, 10}, 1);
    EXPECT_EQ(selected(), std::vector<size_t>{0});
    EXPECT_EQ(view->mArrLayer[0]->zPosition, 10);
    touch({60, 10}, 1);
    EXPECT_EQ(selected(), std::vector<size_t>{1});
    EXPECT_TRUE(clicks.empty());

    touch({60, 10}, 3);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].element, b);
    EXPECT_EQ(clicks[0].layer, view->mArrLayer[1]);
    EXPECT_EQ(selected(), std::vector<size_t>{1});

    // An element that takes no touches changes nothing, even on lift.
    touch({10, 60}, 1);
    touch({10, 60}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{1});
    EXPECT_EQ(clicks.size(), 1u);

    // Lifting outside every element changes nothing; moving off them deselects.
    touch({200, 200}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{1});
    touch({200, 200}, 2);
    EXPECT_TRUE(selected().empty());

    // A fresh touch that ends on an element selects it and reports it once.
    touch({10, 10}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{0});
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].element, a);

    view->touchesCancelled({}, nullptr);
    EXPECT_TRUE(selected().empty());
}

TEST_F(MapViewTest, ChinaInsideAsiaIsTouchedAsChina) {
    auto asia = region("Asia", pf::CGRect(0, 0, 100, 100));
    auto china = region("China", pf::CGRect(40, 40, 20, 20));
    view->loadMap(mapOf({asia, china}));
    ASSERT_EQ(asia->subElements->size(), 1u);

    touch({50, 50}, 1);
    touch({50, 50}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{1});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].element, china);
    touch({10, 10}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{0});
    EXPECT_EQ(clicks.back().element, asia);

    // The sub-map of Asia brings China along.
    auto sub = view->pictureMap()->subMapInWorldMapWithIdentifier("Asia");
    ASSERT_EQ(sub->mArrElements.size(), 2u);
}

TEST_F(MapViewTest, SkipsASubElementThatIsNotShown) {
    auto asia = region("Asia", pf::CGRect(0, 0, 100, 100));
    auto china = region("China", pf::CGRect(40, 40, 20, 20));
    view->loadMap(mapOf({asia, china}));
    // Asia alone, China still attached to it with its outline from the last load.
    auto alone = std::make_shared<TDXPictureMap>();
    alone->mArrElements = {asia};
    alone->computeBounds();
    view->loadMap(alone);
    ASSERT_EQ(view->elementCount(), 1u);

    touch({50, 50}, 1);
    touch({50, 50}, 3);
    EXPECT_EQ(selected(), std::vector<size_t>{0});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].element, asia);
    EXPECT_EQ(clicks[0].layer, view->mArrLayer[0]);
}

TEST_F(MapViewTest, GoesBackThroughTheMapsItLeft) {
    auto world = mapOf({region("a", pf::CGRect(0, 0, 5, 5)), region("b", pf::CGRect(5, 5, 5, 5))});
    auto part = mapOf({region("c", pf::CGRect(0, 0, 5, 5)), region("d", pf::CGRect(5, 0, 5, 5))});
    auto leaf = mapOf({region("e", pf::CGRect(0, 0, 5, 5))});

    view->popMap();
    view->popToRootMap();
    EXPECT_EQ(view->pictureMap(), nullptr);

    view->loadMap(world);
    view->loadMap(part);
    view->popMap();
    EXPECT_FALSE(view->isUserInteractionEnabled());
    driver.settle();
    EXPECT_EQ(view->pictureMap(), world);
    EXPECT_TRUE(view->mArrMapHis.empty());
    EXPECT_EQ(view->elementCount(), 2u);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_TRUE(view->isUserInteractionEnabled());

    // A leaf map is never kept: going back from after it skips it.
    view->loadMap(leaf);
    view->loadMap(part);
    ASSERT_EQ(view->mArrMapHis.size(), 1u);
    EXPECT_EQ(view->mArrMapHis[0], world);
    view->popMap();
    driver.settle();
    EXPECT_EQ(view->pictureMap(), world);

    view->loadMap(part);
    view->loadMap(leaf);
    view->popToRootMap();
    EXPECT_EQ(view->pictureMap(), world);
    EXPECT_TRUE(view->mArrMapHis.empty());
    EXPECT_EQ(view->elementCount(), 2u);
}

TEST_F(MapViewTest, DrawsTheShippedMaps) {
    const std::pair<const char*, pf::CGRect> maps[] = {
        {"world-continents-low", pf::CGRect(0, 0, 375, 667)},
        {"world-low", pf::CGRect(0, 0, 375, 667)},
        {"china-low", pf::CGRect(0, 0, 375, 667)},
    };
    for (const auto& [name, frame] : maps) {
        auto mv = std::make_shared<TDXVPictureMapView>(frame);
        mv->loadMapWithName(name);
        ASSERT_GT(mv->elementCount(), 0u) << name;
        if (auto china = mv->pictureMap()->elementWithIdentity("China")) {
            pf::CGRect box = china->pathScaled->pathBoundingBox();
            pf::UITouch t;
            t.windowLocation = box.center();
            mv->handleTouches({&t}, 1);
        }
        mv->setBackgroundColor(pf::UIColor::whiteColor());
        auto png =
            std::filesystem::temp_directory_path() / (std::string("map_view_") + name + ".png");
        ASSERT_TRUE(pf::renderViewToImage(*mv, 2)->writePNG(png.string()));
    }
}

}  // namespace
