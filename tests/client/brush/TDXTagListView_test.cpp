// The topic tag cloud: chips as wide as their text (capped), selection and tint colours, taps
// reported by index without changing the chips, and a rendered picture to look at.
#include "client/feeds/brush/TDXTagListView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "RoomFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"

using namespace pf;

namespace {

class Listener : public TDXTagListViewDelegate {
public:
    std::vector<int64_t> taps;
    std::vector<CGSize> sizes;
    void tagListViewDidClickedIndex(TDXTagListView&, int64_t i) override { taps.push_back(i); }
    void tagListViewDidPrepareContentSize(TDXTagListView&, const CGSize& s) override {
        sizes.push_back(s);
    }
};

std::shared_ptr<TDXDataLandTopic> topic(const std::string& text, bool selected = false) {
    auto t = TDXData::init<TDXDataLandTopic>();
    t->topicDesc = text;
    t->topicSelected = selected;
    return t;
}

class TagListViewTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        view = TDXTagListView::initWithFrame(CGRect{CGPoint{0, 0}, CGSize{260, 160}});
        listener = std::make_shared<Listener>();
        view->setDelegate(listener);
    }
    std::vector<TDXTagListViewCell*> show(const std::vector<std::shared_ptr<TDXDataLandTopic>>& t) {
        view->setupData(&t);
        view->layoutIfNeeded();
        view->collectionView()->layoutIfNeeded();
        std::vector<TDXTagListViewCell*> cells;
        for (size_t i = 0; i < t.size(); ++i)
            cells.push_back(static_cast<TDXTagListViewCell*>(
                view->collectionView()->cellForItem(NSIndexPath::forItem(int64_t(i), 0)).get()));
        return cells;
    }
    std::shared_ptr<TDXTagListView> view;
    std::shared_ptr<Listener> listener;
};

TEST_F(TagListViewTest, ChipsFollowTheirTextUpToTheCap) {
    EXPECT_TRUE(show({}).empty());
    view->setupData(nullptr);
    EXPECT_EQ(view->collectionView()->numberOfItems(0), 0);

    const auto shortSize = TDXTagListView::tagSizeFor("海钓", 26);
    EXPECT_GT(shortSize.width, 20);
    EXPECT_LT(shortSize.width, 60);
    EXPECT_EQ(shortSize.height, 26);
    EXPECT_EQ(TDXTagListView::tagSizeFor(std::string(80, 'W'), 26).width, 220);

    auto cells = show({topic("海钓"), topic(std::string(80, 'W'))});
    ASSERT_EQ(cells.size(), 2u);
    ASSERT_TRUE(cells[1]);
    EXPECT_EQ(cells[1]->frame().size.width, 220);
    EXPECT_EQ(cells[1]->frame().origin.x, 10);  // too wide to share the first row
    ASSERT_FALSE(listener->sizes.empty());
    EXPECT_EQ(listener->sizes.back().height, 10 + 26 + 36 + 10);
}

TEST_F(TagListViewTest, SelectionPaintsBlueUnlessATintHoldsEveryChip) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto cells = show({topic("夜钓", true), topic("路亚")});
    ASSERT_TRUE(cells[0] && cells[1]);
    EXPECT_EQ(cells[0]->labTitle()->textColor(), theme.color_16a8ef());
    EXPECT_EQ(cells[0]->layer().borderColor, theme.color_16a8ef());
    EXPECT_EQ(cells[1]->labTitle()->textColor(), theme.color_999999());

    auto tinted = TDXTagListView::initWithFrame(CGRect{CGPoint{0, 0}, CGSize{320, 160}});
    tinted->setTintColor(UIColor::redColor());
    std::vector t = {topic("夜钓", true), topic("路亚")};
    tinted->setupData(&t);
    tinted->layoutIfNeeded();
    tinted->collectionView()->layoutIfNeeded();
    for (int64_t i = 0; i < 2; ++i) {
        auto* cell = static_cast<TDXTagListViewCell*>(
            tinted->collectionView()->cellForItem(NSIndexPath::forItem(i, 0)).get());
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->labTitle()->textColor(), UIColor::redColor());
    }
}

TEST_F(TagListViewTest, ATapIsReportedAndChangesNothingUntilReloaded) {
    auto topics = std::vector{topic("夜钓"), topic("路亚"), topic("海钓")};
    auto cells = show(topics);
    view->didSelectItem(*view->collectionView(), NSIndexPath::forItem(1, 0));
    EXPECT_EQ(listener->taps, (std::vector<int64_t>{1}));
    auto& theme = TDXThemeConfig::sharedInstance();
    EXPECT_EQ(cells[1]->labTitle()->textColor(), theme.color_999999());

    view->mArrTopics[1]->topicSelected = true;
    view->reloadData();
    view->collectionView()->layoutIfNeeded();
    auto* cell = static_cast<TDXTagListViewCell*>(
        view->collectionView()->cellForItem(NSIndexPath::forItem(1, 0)).get());
    EXPECT_EQ(cell->labTitle()->textColor(), theme.color_16a8ef());

    auto path = (std::filesystem::temp_directory_path() / "brush41_tag_list.png").string();
    auto image = view->snapshotImage();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->writePNG(path));
}

}  // namespace
