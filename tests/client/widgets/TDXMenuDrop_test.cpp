#include "client/widgets/TDXMenuDrop.h"

#include "platform/ui/UITableView.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

using MenuDropTest = WidgetsTest;

std::vector<std::string> titles(size_t n, const std::string& t = "项") {
    return std::vector<std::string>(n, t);
}

TEST_F(MenuDropTest, PanelGeometryFollowsTheEntries) {
    struct Case {
        std::vector<std::string> titles;
        bool icons;
        double width, height;
    };
    std::vector<std::string> images(10, "ic_menu");
    for (const Case& c :
         {Case{titles(3, "删除啊"), false, 108, 138}, Case{titles(6), false, 108, 246},
          Case{titles(7), false, 108, 246}, Case{titles(2, "一二三四五六七八九十"), true, 197, 102},
          Case{{"abcd", "ab"}, false, 108, 102}, Case{{"😀😀😀"}, false, 134, 66}}) {
        auto items = TDXMenuDropItem::itemsWithTitles(
            c.titles, c.icons ? std::optional<std::vector<std::string>>(images) : std::nullopt);
        EXPECT_EQ(TDXMenuDrop::panelWidth(items), c.width) << c.titles[0];
        EXPECT_EQ(TDXMenuDrop::panelHeight(items.size()), c.height) << c.titles.size();
    }
}

TEST_F(MenuDropTest, OnlyTheFirstEntryDecidesTheBaseWidthAndShortImageListsLeaveRowsPlain) {
    auto items =
        TDXMenuDropItem::itemsWithTitles({"一", "二", "三"}, std::vector<std::string>{"a"});
    EXPECT_TRUE(items[0]->imageName.has_value());
    EXPECT_FALSE(items[2]->imageName.has_value());
    EXPECT_EQ(items[2]->index, 2);
    EXPECT_EQ(TDXMenuDrop::panelWidth(items), 119);
    std::swap(items[0], items[2]);
    EXPECT_EQ(TDXMenuDrop::panelWidth(items), 108);
}

TEST_F(MenuDropTest, LocationsPlaceThePanelOnA320PointScreen) {
    showScreen();
    auto items = TDXMenuDropItem::itemsWithTitles({"删除"}, std::nullopt);
    struct Case {
        int32_t location;
        CGRect frame;
    };
    for (const Case& c : {Case{0, {106, 54, 108, 66}}, Case{1, {6, 54, 108, 66}},
                          Case{2, {206, 54, 108, 66}}, Case{9, {0, -10, 108, 66}}}) {
        auto menu = TDXMenuDrop::menuWithItems(items, c.location);
        EXPECT_EQ(menu->dropView()->frame(), c.frame) << c.location;
    }
}

TEST_F(MenuDropTest, SixRowsFitAndASeventhScrolls) {
    showScreen();
    for (size_t n : {6u, 7u}) {
        auto menu = TDXMenuDrop::menuWithItems(
            TDXMenuDropItem::itemsWithTitles(titles(n), std::nullopt), 2);
        menu->tableView()->layoutIfNeeded();
        double visible = menu->tableView()->bounds().size.height - 20;  // less the insets
        EXPECT_EQ(menu->tableView()->contentSize().height > visible, n == 7) << n;
    }
}

struct Both : TDXMenuDropDelegate {
    int rows = 0;
    void menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t) override { ++rows; }
};

TEST_F(MenuDropTest, AMenuShownByItselfKeepsItsBackdropUntilTheNextTouch) {
    showScreen();
    auto menu =
        TDXMenuDrop::menuWithItems(TDXMenuDropItem::itemsWithTitles({"甲", "乙"}, std::nullopt), 2);
    auto d = std::make_shared<Both>();
    menu->setDelegate(d);
    menu->show();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByText("乙")));
    EXPECT_EQ(d->rows, 1);
    EXPECT_EQ(menu->dropView()->superview(), nullptr);
    EXPECT_NE(menu->superview(), nullptr) << "the invisible backdrop stays";
    driver->tapAt({100, 400});
    driver->settle();
    EXPECT_EQ(menu->superview(), nullptr);
}

}  // namespace
