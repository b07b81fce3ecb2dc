// The fortune detail's attribute views: bars scaled to the largest count (a largest of 0
// collapses them), margins from the view's width, and an unknown kind drawing nothing.
#include "client/feeds/centre/TDXVCenterAttributeViews.h"

#include <gtest/gtest.h>

#include "platform/ui/CALayer.h"
#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

class AttributeViews : public CentreTest {};

TEST_F(AttributeViews, BarsScaleToTheLargestCount) {
    auto v = std::make_shared<TDXVCenterElementView>(pf::CGRect{{0, 0}, {375, 138}}, 0);
    ASSERT_EQ(v->mArrLayers.size(), 5u);
    EXPECT_DOUBLE_EQ(v->viewLayerSuper->frame().origin.x, 30);
    EXPECT_DOUBLE_EQ(v->viewLayerSuper->frame().size.width, 315);
    const double A = 138 - 75;
    EXPECT_DOUBLE_EQ(v->mArrLayers[2]->frame.size.height, 30) << "before any data";
    v->setupData({2, 4, 1});
    EXPECT_DOUBLE_EQ(v->mArrLayers[0]->frame.size.height, A / 2);
    EXPECT_DOUBLE_EQ(v->mArrLayers[1]->frame.size.height, A);
    EXPECT_DOUBLE_EQ(v->mArrLayers[2]->frame.origin.y, A * 3 / 4);
    EXPECT_DOUBLE_EQ(v->mArrLayers[4]->frame.size.height, 30) << "no count: the bar stays";
    v->setupData({0, 0, 0, 0, 0, 9});
    for (const auto& bar : v->mArrLayers) EXPECT_DOUBLE_EQ(bar->frame.size.height, 0);

    auto wide = std::make_shared<TDXVCenterElementView>(pf::CGRect{{0, 0}, {768, 138}}, 1);
    EXPECT_DOUBLE_EQ(wide->viewLayerSuper->frame().origin.x, 207);
    EXPECT_EQ(wide->mArrLabels.size(), 12u);
    EXPECT_EQ(wide->viewTitle->labTilte->text(), "星座属性");

    auto none = std::make_shared<TDXVCenterElementView>(pf::CGRect{{0, 0}, {375, 138}}, 7);
    none->setupData({1, 2});
    EXPECT_TRUE(none->mArrLayers.empty());
    EXPECT_TRUE(none->viewTitle->labTilte->text().empty());

    auto page = std::make_shared<TDXViewController>();
    show(page);
    auto zodiac = std::make_shared<TDXVCenterElementView>(pf::CGRect{{0, 70}, {375, 138}}, 2);
    zodiac->setupData({3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8});
    page->view()->addSubview(zodiac);
    page->view()->addSubview(std::make_shared<TDXVCenterSexView>(pf::CGRect{{0, 215}, {375, 138}}));
    render("attributes");
}

}  // namespace
