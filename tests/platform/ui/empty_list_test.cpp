#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "platform/ui/EmptyDataSet.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

// A list screen: its rows, and the placeholder's parts while it has none.
class ListScreen : public UITableViewDataSource,
                   public UICollectionViewDataSource,
                   public EmptyDataSetSource,
                   public EmptyDataSetDelegate {
public:
    int64_t rows = 0;
    bool show = true, touch = true;
    std::string button;
    std::shared_ptr<UIView> custom;
    std::vector<std::string> heard;

    int64_t numberOfRows(UITableView&, int64_t) override { return rows; }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>();
    }
    int64_t numberOfItems(UICollectionView&, int64_t) override { return rows; }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView&, NSIndexPath) override {
        return std::make_shared<UICollectionViewCell>();
    }

    std::shared_ptr<NSAttributedString> titleForEmptyDataSet(UIScrollView&) override {
        TextAttributes a;
        a.font = UIFont::systemFontOfSize(15);
        return std::make_shared<NSAttributedString>("没有任何数据", a);
    }
    std::shared_ptr<NSAttributedString> descriptionForEmptyDataSet(UIScrollView&) override {
        return std::make_shared<NSAttributedString>("请检查网路连接");
    }
    std::shared_ptr<UIImage> imageForEmptyDataSet(UIScrollView&) override {
        return UIImage::imageWithColor(UIColor::grayColor(), {60, 40});
    }
    std::shared_ptr<NSAttributedString> buttonTitleForEmptyDataSet(UIScrollView&) override {
        return button.empty() ? nullptr : std::make_shared<NSAttributedString>(button);
    }
    std::shared_ptr<UIView> customViewForEmptyDataSet(UIScrollView&) override { return custom; }
    CGFloat verticalOffsetForEmptyDataSet(UIScrollView&) override { return -100; }
    CGFloat spaceHeightForEmptyDataSet(UIScrollView&) override { return 10; }

    bool emptyDataSetShouldDisplay(UIScrollView&) override { return show; }
    bool emptyDataSetShouldAllowTouch(UIScrollView&) override { return touch; }
    void emptyDataSetDidTapView(UIScrollView&, UIView&) override { heard.push_back("view"); }
    void emptyDataSetDidTapButton(UIScrollView&, UIButton&) override { heard.push_back("button"); }
    void emptyDataSetWillAppear(UIScrollView&) override { heard.push_back("appear"); }
    void emptyDataSetDidDisappear(UIScrollView&) override { heard.push_back("gone"); }
};

class EmptyListTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect(0, 64, 375, 603));
    void SetUp() override {
        table->dataSource = screen;
        root->view()->addSubview(table);
        driver.showRoot(root);
    }
    void attach() {
        table->emptyDataSetSource = screen;
        table->emptyDataSetDelegate = screen;
        table->reloadData();
    }
};

TEST_F(EmptyListTest, ShowsTheStackInTheMiddleWhileTheTableHasNoRows) {
    table->reloadData();
    EXPECT_FALSE(table->isEmptyDataSetVisible()) << "no source, no placeholder";
    attach();
    ASSERT_TRUE(table->isEmptyDataSetVisible());
    auto* v = table->emptyDataSetView();
    EXPECT_EQ(v->frame(), CGRect(0, 0, 375, 603));
    ASSERT_NE(v->imageView(), nullptr);
    ASSERT_NE(v->titleLabel(), nullptr);
    ASSERT_NE(v->detailLabel(), nullptr);
    EXPECT_EQ(v->button(), nullptr);
    // Picture, title and description, 10 points apart, centred 100 points above the middle.
    CGRect image = v->imageView()->frame(), title = v->titleLabel()->frame(),
           detail = v->detailLabel()->frame();
    EXPECT_EQ(image.size, (CGSize{60, 40}));
    EXPECT_EQ(image.midX(), 187.5);
    EXPECT_EQ(title.minY(), image.maxY() + 10);
    EXPECT_EQ(detail.minY(), title.maxY() + 10);
    EXPECT_NEAR((image.minY() + detail.maxY()) / 2, 603 / 2.0 - 100, 0.5);
    EXPECT_NE(driver.findByText("没有任何数据"), nullptr);
    EXPECT_TRUE(driver.isVisible(v->titleLabel()));
    EXPECT_FALSE(table->scrollEnabled) << "an empty list does not scroll";

    // A tap on it is heard; rows make it go, and it comes back when they are gone.
    ASSERT_TRUE(driver.tap(v->titleLabel()));
    screen->rows = 3;
    table->reloadData();
    EXPECT_FALSE(table->isEmptyDataSetVisible());
    EXPECT_TRUE(table->scrollEnabled);
    EXPECT_EQ(driver.findByText("没有任何数据"), nullptr);
    screen->rows = 0;
    table->deleteRows({{0, 0}, {0, 1}, {0, 2}}, UITableViewRowAnimation::None);
    EXPECT_TRUE(table->isEmptyDataSetVisible());
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"appear", "view", "gone", "appear"}));
}

TEST_F(EmptyListTest, TheSourceDecidesWhetherItShowsAndTakesTouches) {
    screen->show = false;
    attach();
    EXPECT_FALSE(table->isEmptyDataSetVisible());
    screen->show = true;
    screen->touch = false;
    screen->button = "重新加载";
    table->reloadEmptyDataSet();
    ASSERT_TRUE(table->isEmptyDataSetVisible());
    EXPECT_FALSE(table->emptyDataSetView()->isUserInteractionEnabled());
    screen->touch = true;
    table->reloadEmptyDataSet();
    ASSERT_NE(table->emptyDataSetView()->button(), nullptr);
    ASSERT_TRUE(driver.tap(driver.findByText("重新加载")));
    EXPECT_EQ(screen->heard.back(), "button");

    // Under a header view, it fills the room the header leaves.
    table->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, 375, 44)));
    table->reloadData();
    EXPECT_EQ(table->emptyDataSetView()->frame(), CGRect(0, 44, 375, 603 - 44));
    // The screen going away leaves the list without a placeholder on its next reload.
    screen->heard.clear();
    table->dataSource.reset();
    screen.reset();
    table->reloadData();
    EXPECT_FALSE(table->isEmptyDataSetVisible());
}

TEST_F(EmptyListTest, CollectionsShowItAndACustomViewTakesThePlaceOfTheStack) {
    auto cv = std::make_shared<UICollectionView>(CGRect(0, 0, 300, 400),
                                                 std::make_shared<UICollectionViewFlowLayout>());
    cv->dataSource = screen;
    screen->custom = std::make_shared<UIView>(CGRect(0, 0, 100, 50));
    cv->emptyDataSetSource = screen;
    root->view()->addSubview(cv);
    cv->reloadData();
    ASSERT_TRUE(cv->isEmptyDataSetVisible());
    EXPECT_EQ(cv->emptyDataSetView()->imageView(), nullptr);
    EXPECT_EQ(screen->custom->frame(), CGRect(100, 175 - 100, 100, 50));
    screen->rows = 1;
    cv->reloadData();
    EXPECT_FALSE(cv->isEmptyDataSetVisible());
    EXPECT_EQ(screen->custom->superview(), nullptr);
}

}  // namespace
}  // namespace pf
