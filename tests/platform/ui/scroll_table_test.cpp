#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dispatch/dispatch.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class Rows : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::vector<int> rows;
    int made = 0;
    std::vector<NSIndexPath> selected;
    std::vector<std::string> events;
    int64_t numberOfRows(UITableView&, int64_t) override { return int64_t(rows.size()); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) override {
        auto c = tv.dequeueReusableCell("row");
        if (!c) {
            ++made;
            c = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
        }
        c->textLabel()->setText("row " + std::to_string(rows[size_t(ip.row)]));
        return c;
    }
    CGFloat heightForRow(UITableView&, NSIndexPath ip) override { return ip.row % 2 ? 60 : 40; }
    void didSelectRow(UITableView&, NSIndexPath ip) override { selected.push_back(ip); }
    void scrollViewWillBeginDragging(UIScrollView&) override { events.push_back("begin"); }
    void scrollViewDidEndDragging(UIScrollView&, bool d) override {
        events.push_back(d ? "end-decelerate" : "end");
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { events.push_back("stopped"); }
};

class TableTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UITableView> table;

    void SetUp() override {
        for (int i = 0; i < 1000; ++i) rows->rows.push_back(i);
        table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
        table->dataSource = rows;
        table->setDelegate(rows);
        root->view()->addSubview(table);
        driver.showRoot(root);
        table->reloadData();
        driver.runUntilIdle();
    }
};

TEST_F(TableTest, VariableHeightsGiveContentSizeAndRowRects) {
    EXPECT_EQ(table->contentSize().height, 500 * 40 + 500 * 60);
    EXPECT_EQ(table->rectForRow({0, 3}), CGRect(0, 140, 375, 60));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 145}), (NSIndexPath{0, 3}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 1e6}));
}

TEST_F(TableTest, ScrollingReusesCellsInsteadOfMakingNewOnes) {
    size_t onScreen = table->visibleCells().size();
    EXPECT_EQ(onScreen, 14u);  // 667 pt of rows of 40 and 60
    for (int i = 0; i < 50; ++i) {
        table->setContentOffset({0, table->contentOffset().y + 300});
        table->layoutIfNeeded();
    }
    EXPECT_LE(rows->made, 20);  // about a screenful, never one per row
    auto visible = table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front().row, 300);  // 15000 pt = 300 rows of 50 pt on average
    auto cell = table->cellForRow(visible.front());
    EXPECT_EQ(UITestDriver::textOf(cell.get()), "row 300");
}

TEST_F(TableTest, TapSelectsTheRowUnderTheFinger) {
    EXPECT_TRUE(driver.tap(driver.findByText("row 2")));
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected[0], (NSIndexPath{0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
}

TEST_F(TableTest, DragScrollsAndFlingDeceleratesOnTheClockWithoutSelecting) {
    driver.drag({100, 500}, {100, 300});
    EXPECT_NEAR(table->contentOffset().y, 200, 1);
    EXPECT_EQ(rows->events, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(rows->selected.empty());
    rows->events.clear();
    driver.swipe({100, 600}, {100, 200}, 0.1, 5);  // a quick throw
    EXPECT_TRUE(table->isDecelerating());
    double mid = table->contentOffset().y;
    driver.settle();
    EXPECT_GT(table->contentOffset().y, mid + 100);
    EXPECT_EQ(rows->events, (std::vector<std::string>{"begin", "end-decelerate", "stopped"}));
    EXPECT_TRUE(rows->selected.empty());
}

TEST_F(TableTest, PullingPastTheTopBouncesBack) {
    driver.drag({100, 200}, {100, 400});
    driver.settle();
    EXPECT_EQ(table->contentOffset().y, 0);
}

TEST_F(TableTest, DeletingAndInsertingRowsMovesCellsOnTheClock) {
    auto third = table->cellForRow({0, 3});
    rows->rows.erase(rows->rows.begin() + 1);
    table->deleteRows({{0, 1}}, UITableViewRowAnimation::Fade);
    // The old row 3 is now row 2; its drawn frame slides up over 0.3 s.
    EXPECT_EQ(table->cellForRow({0, 2}), third);
    EXPECT_EQ(third->frame(), table->rectForRow({0, 2}));
    EXPECT_GT(third->presentationFrame().origin.y, third->frame().origin.y);
    driver.settle();
    EXPECT_EQ(third->presentationFrame(), third->frame());
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 1}).get()), "row 2");

    rows->rows.insert(rows->rows.begin(), 9999);
    table->insertRows({{0, 0}}, UITableViewRowAnimation::Fade);
    driver.settle();
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 0}).get()), "row 9999");
    EXPECT_EQ(table->cellForRow({0, 3}), third);
    EXPECT_EQ(table->numberOfRows(0), 1000);
}

TEST_F(TableTest, AMovedRowKeepsItsCellAndSlidesWithTheRowsBetween) {
    auto fourth = table->cellForRow({0, 4});
    auto first = table->cellForRow({0, 0});
    // Row 4 to the top: rows 0 to 3 make room below it.
    std::rotate(rows->rows.begin(), rows->rows.begin() + 4, rows->rows.begin() + 5);
    table->moveRow({0, 4}, {0, 0});
    EXPECT_EQ(table->cellForRow({0, 0}), fourth);
    EXPECT_EQ(table->cellForRow({0, 1}), first);
    EXPECT_EQ(fourth->frame(), table->rectForRow({0, 0}));
    EXPECT_GT(fourth->presentationFrame().origin.y, fourth->frame().origin.y);
    driver.settle();
    EXPECT_EQ(fourth->presentationFrame(), fourth->frame());
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 0}).get()), "row 4");
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 4}).get()), "row 3");

    // And back down, past a row that stays where it is.
    std::rotate(rows->rows.begin(), rows->rows.begin() + 1, rows->rows.begin() + 3);
    table->moveRow({0, 0}, {0, 2});
    driver.settle();
    EXPECT_EQ(table->cellForRow({0, 2}), fourth);
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 0}).get()), "row 0");
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 3}).get()), "row 2");
    EXPECT_EQ(table->numberOfRows(0), 1000);

    // A row moved in from far below gets a cell at its new place.
    std::rotate(rows->rows.begin(), rows->rows.begin() + 900, rows->rows.begin() + 901);
    table->moveRow({0, 900}, {0, 0});
    driver.settle();
    EXPECT_EQ(UITestDriver::textOf(table->cellForRow({0, 0}).get()), "row 900");
}

TEST_F(TableTest, ReloadKeepsOffsetWithinTheNewContent) {
    table->setContentOffset({0, 40000});
    rows->rows.resize(5);
    table->reloadData();
    driver.runUntilIdle();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(table->visibleCells().size(), 5u);
}

TEST_F(TableTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
    // A row strip that only scrolls sideways sits in the table: a vertical wheel over it goes
    // on to the table, a sideways one stays with the strip.
    auto strip = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 40));
    strip->setContentSize({1000, 40});
    table->addSubview(strip);
    auto& app = UIApplication::sharedApplication();
    app.sendScrollWheel({100, 20}, 80, 0);
    EXPECT_EQ(strip->contentOffset().x, 80);
    EXPECT_EQ(table->contentOffset().y, 0);
    app.sendScrollWheel({100, 20}, 0, 120);
    EXPECT_EQ(table->contentOffset().y, 120);
    EXPECT_EQ(strip->contentOffset().x, 80);

    app.sendScrollWheel({100, 300}, 0, -1000);
    EXPECT_EQ(table->contentOffset(), table->minContentOffset());
    app.sendScrollWheel({100, 300}, 0, 1e9);
    EXPECT_EQ(table->contentOffset(), table->maxContentOffset());
    table->layoutIfNeeded();
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 999);
}

TEST_F(TableTest, DraggingHoldsDefaultModeTimers) {
    int fired = 0;
    Timer::scheduled(fromSeconds(0.1), false, [&](Timer&) { ++fired; });
    auto& app = UIApplication::sharedApplication();
    app.sendTouch(UITouchPhase::Began, {100, 500});
    driver.advance(0.05);
    app.sendTouch(UITouchPhase::Moved, {100, 450});
    driver.advance(0.2);
    EXPECT_EQ(fired, 0);  // held while tracking
    app.sendTouch(UITouchPhase::Ended, {100, 450});
    driver.runUntilIdle();
    driver.advance(0.01);
    EXPECT_EQ(fired, 1);
}

class Grid : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    int64_t numberOfItems(UICollectionView&, int64_t) override { return 100; }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& cv,
                                                      NSIndexPath ip) override {
        auto c = cv.dequeueReusableCell("cell", ip);
        c->setTag(ip.item() + 1);
        return c;
    }
    std::optional<CGSize> sizeForItem(UICollectionView&, UICollectionViewLayout&,
                                      NSIndexPath ip) override {
        return CGSize{100, ip.item() == 0 ? 150.0 : 100.0};
    }
    std::vector<NSIndexPath> picked;
    void didSelectItem(UICollectionView&, NSIndexPath ip) override { picked.push_back(ip); }
};

TEST(CollectionViewTest, FlowLayoutFillsLinesAndReusesCells) {
    UITestDriver driver;
    auto root = std::make_shared<UIViewController>();
    auto flow = std::make_shared<UICollectionViewFlowLayout>();
    flow->sectionInset = {10, 10, 10, 10};
    auto cv = std::make_shared<UICollectionView>(CGRect(0, 0, 340, 600), flow);
    auto grid = std::make_shared<Grid>();
    int made = 0;
    cv->registerCell("cell", [&] {
        ++made;
        return std::make_shared<UICollectionViewCell>();
    });
    cv->dataSource = grid;
    cv->setDelegate(grid);
    root->view()->addSubview(cv);
    driver.showRoot(root);
    // Three 100-pt items fit in 320 pt: spare room spreads between them.
    EXPECT_EQ(cv->layoutAttributesForItem({0, 1})->frame, CGRect(120, 35, 100, 100));
    EXPECT_EQ(cv->layoutAttributesForItem({0, 2})->frame, CGRect(230, 35, 100, 100));
    EXPECT_EQ(cv->layoutAttributesForItem({0, 3})->frame.origin.y,
              170);  // below the tall first line
    EXPECT_EQ(cv->contentSize().height, 10 + 150 + 33 * 110 + 10);
    for (int i = 0; i < 20; ++i) {
        cv->setContentOffset({0, cv->contentOffset().y + 150});
        cv->layoutIfNeeded();
    }
    EXPECT_LE(made, 30);
    cv->setContentOffset({0, 0});
    driver.runUntilIdle();
    EXPECT_TRUE(driver.tap(driver.findByTag(5)));
    ASSERT_EQ(grid->picked.size(), 1u);
    EXPECT_EQ(grid->picked[0].item(), 4);
}

// Six 100-pt items, three a line; each cell's tag is its data value plus one.
class Reorderable : public UICollectionViewDataSource {
public:
    std::vector<int> items{0, 1, 2, 3, 4, 5};
    bool takesMoves = true;
    int64_t fixedRow = -1;  // the one item a press may not lift
    std::vector<std::pair<int64_t, int64_t>> moves;
    int64_t numberOfItems(UICollectionView&, int64_t) override { return int64_t(items.size()); }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& cv,
                                                      NSIndexPath ip) override {
        auto c = cv.dequeueReusableCell("cell", ip);
        c->setTag(items[size_t(ip.item())] + 1);
        return c;
    }
    bool canMoveItemAtIndexPath(UICollectionView&, NSIndexPath ip) override {
        return ip.item() != fixedRow;
    }
    bool moveItemAtIndexPath(UICollectionView&, NSIndexPath from, NSIndexPath to) override {
        if (!takesMoves) return false;
        moves.emplace_back(from.item(), to.item());
        int v = items[size_t(from.item())];
        items.erase(items.begin() + from.item());
        items.insert(items.begin() + to.item(), v);
        return true;
    }
};

struct ReorderGrid {
    UITestDriver driver;
    std::shared_ptr<UICollectionView> cv;
    std::shared_ptr<Reorderable> data = std::make_shared<Reorderable>();
    ReorderGrid() {
        auto root = std::make_shared<UIViewController>();
        auto flow = std::make_shared<UICollectionViewReorderableFlowLayout>();
        flow->itemSize = {100, 100};
        flow->minimumInteritemSpacing = flow->minimumLineSpacing = 0;
        cv = std::make_shared<UICollectionView>(CGRect(0, 0, 300, 400), flow);
        cv->registerCell("cell", [] { return std::make_shared<UICollectionViewCell>(); });
        cv->dataSource = data;
        root->view()->addSubview(cv);
        driver.showRoot(root);
        driver.runUntilIdle();
    }
    // The screen centre of the place `slot` of the grid.
    CGPoint slot(int s) {
        auto o = driver.frameOnScreen(cv.get()).origin;
        return CGPoint{o.x + 50 + 100 * (s % 3), o.y + 50 + 100 * (s / 3)};
    }
    // The data values in on-screen order.
    std::vector<int> shown() {
        cv->layoutIfNeeded();
        std::vector<int> out;
        for (int s = 0; s < 6; ++s) {
            auto* v = driver.window()->hitTest(slot(s), nullptr);
            while (v && !dynamic_cast<UICollectionViewCell*>(v)) v = v->superview();
            out.push_back(v ? int(v->tag()) - 1 : -1);
        }
        return out;
    }
};

TEST(ReorderableGridTest, ALongPressDragMovesTheItemOnScreenAndTellsTheSource) {
    ReorderGrid g;
    g.driver.longPressDrag(g.slot(0), g.slot(4));
    EXPECT_EQ(g.data->moves, (std::vector<std::pair<int64_t, int64_t>>{{0, 4}}));
    EXPECT_EQ(g.data->items, (std::vector<int>{1, 2, 3, 4, 0, 5}));
    EXPECT_EQ(g.shown(), g.data->items);
    // A short press lifts nothing, so a drag afterwards scrolls or does nothing.
    g.driver.drag(g.slot(1), g.slot(2));
    EXPECT_EQ(g.data->moves.size(), 1u);
}

TEST(ReorderableGridTest, TheLiftedItemFollowsTheFingerAndTheOthersMakeWay) {
    ReorderGrid g;
    auto& app = UIApplication::sharedApplication();
    CGPoint start = g.slot(0), finger{start.x + 30, start.y + 140};
    app.sendTouch(UITouchPhase::Began, start);
    g.driver.advance(1);
    app.sendTouch(UITouchPhase::Moved, finger);
    g.driver.runUntilIdle();
    g.cv->layoutIfNeeded();
    EXPECT_EQ(g.driver.frameOnScreen(g.driver.findByTag(1)).center(), finger);
    EXPECT_EQ(g.driver.frameOnScreen(g.driver.findByTag(2)).center(), g.slot(0));
    EXPECT_EQ(g.driver.frameOnScreen(g.driver.findByTag(4)).center(), g.slot(2));
    app.sendTouch(UITouchPhase::Ended, finger);
    g.driver.runUntilIdle();
    EXPECT_EQ(g.data->items, (std::vector<int>{1, 2, 3, 0, 4, 5}));
}

TEST(ReorderableGridTest, WithoutAMoveTheDataKeepsItsOrderUntilTheNextReloadShowsIt) {
    ReorderGrid g;
    g.data->takesMoves = false;
    g.driver.longPressDrag(g.slot(5), g.slot(1));
    EXPECT_EQ(g.data->items, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(g.shown(), (std::vector<int>{0, 5, 1, 2, 3, 4}));
    g.cv->reloadData();
    EXPECT_EQ(g.shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(ReorderableGridTest, AnItemTheSourceWillNotMoveStaysPut) {
    ReorderGrid g;
    g.data->fixedRow = 2;
    g.driver.longPressDrag(g.slot(2), g.slot(3));
    EXPECT_TRUE(g.data->moves.empty());
    EXPECT_EQ(g.shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST(ScrollViewTest, PagingSnapsToWholePagesAndProgrammaticScrollsAnimateOnTheClock) {
    UITestDriver driver;
    auto root = std::make_shared<UIViewController>();
    auto sv = std::make_shared<UIScrollView>(CGRect(0, 100, 375, 200));
    sv->pagingEnabled = true;
    sv->setContentSize({375 * 4, 200});
    root->view()->addSubview(sv);
    driver.showRoot(root);
    driver.drag({300, 200}, {50, 200});  // more than half a page, slowly
    driver.settle();
    EXPECT_EQ(sv->contentOffset().x, 375);
    driver.drag({150, 200}, {100, 200});  // less than half: back to the page it was on
    driver.settle();
    EXPECT_EQ(sv->contentOffset().x, 375);
    driver.swipe({200, 200}, {140, 200}, 0.05, 3);  // a short flick still turns the page
    driver.settle();
    EXPECT_EQ(sv->contentOffset().x, 750);
    EXPECT_EQ(sv->contentOffset().y, 0);  // a horizontal scroller does not move vertically
    sv->setContentOffset({0, 0}, true);
    driver.advance(0.1);
    EXPECT_GT(sv->contentOffset().x, 0);
    driver.settle();
    EXPECT_EQ(sv->contentOffset().x, 0);
}

}  // namespace
}  // namespace pf
