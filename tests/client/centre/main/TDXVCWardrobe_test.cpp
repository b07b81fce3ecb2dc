// The wardrobe: its built-in shelves in a cabinet sized from the screen (centred on wide ones),
// and any item opening the display screen.
#include "client/feeds/centre/TDXVCWardrobe.h"

#include <gtest/gtest.h>

#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

class WardrobeTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        TDXVCWardrobe::registerScreens();
        standIn("TDXVCWardrobeDisplay");
    }
};

TEST_F(WardrobeTest, ShelvesFillThePhoneCabinetAndAnyItemOpensTheDisplay) {
    auto w = std::dynamic_pointer_cast<TDXVCWardrobe>(
        TDXScreenRegistry::create(TDXVCWardrobe::kClassName));
    ASSERT_TRUE(w);
    show(w);
    EXPECT_EQ(w->tableView->numberOfRows(0), 5);
    EXPECT_DOUBLE_EQ(TDXVCWardrobe::cabinetX(), 0);
    EXPECT_DOUBLE_EQ(TDXVWardrobeCell::getCellWidth(), 345);
    const double shelf = (667 - 375 * 105 / 320.0 - 375 * 47 / 320.0 - 24) / 6;
    EXPECT_DOUBLE_EQ(TDXVWardrobeCell::getCellHeight(), shelf);
    EXPECT_NEAR(w->tableView->bounds().size.height, 6 * shelf, 0.01)
        << "six shelf heights: the lowest stays empty";
    render("wardrobe");

    auto cell = std::dynamic_pointer_cast<TDXVWardrobeCell>(w->tableView->cellForRow({0, 2}));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->array.size(), 2u);
    auto item = std::dynamic_pointer_cast<TDXVWardrobeCollectionCell>(
        cell->collectionView->cellForItem({0, 1}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->lblTitle->text(), "已拥有:4");
    ASSERT_TRUE(driver->tap(item.get()));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->name, "TDXVCWardrobeDisplay");
}

TEST_F(WardrobeTest, AWideScreenCentresTheCabinet) {
    driver.reset();
    driver = std::make_unique<pf::UITestDriver>("768x1024@2");
    EXPECT_DOUBLE_EQ(TDXVCWardrobe::cabinetWidth(), 414);
    EXPECT_DOUBLE_EQ(TDXVCWardrobe::cabinetX(), 177);
    EXPECT_DOUBLE_EQ(TDXVWardrobeCell::getCellWidth(), 384);
    const double shelf = (736 - 414 * 105 / 320.0 - 414 * 47 / 320.0 - 24) / 6;
    EXPECT_DOUBLE_EQ(TDXVWardrobeCell::getCellHeight(), shelf)
        << "taller screens keep 736's shelves";
}

}  // namespace
