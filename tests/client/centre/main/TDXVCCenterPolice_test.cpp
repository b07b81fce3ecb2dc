// The police centre: sixteen flags placed from their reference positions, each opening its
// organisation's profile, and the bars hidden while the map shows.
#include "client/feeds/centre/TDXVCCenterPolice.h"

#include <gtest/gtest.h>

#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

class PoliceTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        TDXVCCenterPolice::registerScreens();
        standIn("TDXVCDetailEntity");
    }
};

TEST_F(PoliceTest, FlagsSitAtTheirPlacesAndOpenTheirOrganisation) {
    auto p = std::dynamic_pointer_cast<TDXVCCenterPolice>(
        TDXScreenRegistry::create(TDXVCCenterPolice::kClassName));
    ASSERT_TRUE(p);
    show(p);
    ASSERT_EQ(p->flags.size(), 16u);
    const auto& areas = TDXVCCenterPolice::areas();
    // A 375 x 667 screen puts the flags at their reference positions.
    EXPECT_DOUBLE_EQ(p->flags[5]->frame().origin.x, areas[5].position.x);
    EXPECT_DOUBLE_EQ(p->flags[5]->frame().origin.y, areas[5].position.y);
    EXPECT_EQ(p->flags[5]->labTitle->text(), areas[5].name);
    EXPECT_TRUE(p->navigationController()->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(p->tableView->frame().size.height, 667 - 49);
    render("police");

    ASSERT_TRUE(driver->tap(p->flags[5].get()));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(opened[0]->mDicParam->at("entityCode")), areas[5].orgCode);
    EXPECT_EQ(std::any_cast<uint8_t>(opened[0]->mDicParam->at("type")), 1);
    EXPECT_FALSE(p->navigationController()->isNavigationBarHidden())
        << "the profile page gets its bar back";
}

TEST_F(PoliceTest, ASmallScreenScalesAndLiftsTheFlags) {
    driver.reset();
    driver = std::make_unique<pf::UITestDriver>("320x568@2");
    const pf::CGPoint at = TDXVCCenterPolice::flagOrigin({150, 300});
    EXPECT_DOUBLE_EQ(at.x, 128);
    EXPECT_NEAR(at.y, 300 * 568 / 667.0 - 8, 1e-9);
}

}  // namespace
