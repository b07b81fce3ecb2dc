// The topic-chip layout in a collection view: rows wrap exactly at the right inset, a too-wide
// first chip opens the second row, the content height follows the rows and reaches the delegate,
// and only a width change invalidates.
#include "client/feeds/brush/TDXTagListViewFlowLayout.h"

#include <gtest/gtest.h>

#include "RoomFixture.h"

using namespace pf;

namespace {

class Chips : public UICollectionViewDataSource,
              public UICollectionViewDelegateFlowLayout,
              public TDXTagListViewFlowLayoutDelegate {
public:
    std::vector<CGFloat> widths;
    std::vector<CGSize> reported;
    int64_t numberOfItems(UICollectionView&, int64_t) override {
        return static_cast<int64_t>(widths.size());
    }
    std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& cv, NSIndexPath) override {
        return std::make_shared<UICollectionViewCell>();
    }
    std::optional<CGSize> sizeForItem(UICollectionView&, UICollectionViewLayout&,
                                      NSIndexPath ip) override {
        return CGSize{widths[static_cast<size_t>(ip.item())], 26};
    }
    void layoutDidPrepareForContentSize(const CGSize& size) override { reported.push_back(size); }
};

class TagLayoutTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        layout = std::make_shared<TDXTagListViewFlowLayout>();
        cv = std::make_shared<UICollectionView>(CGRect{CGPoint{0, 0}, CGSize{300, 100}}, layout);
        chips = std::make_shared<Chips>();
        cv->dataSource = chips;
        cv->setDelegate(chips);
    }
    std::vector<CGRect> framesFor(std::vector<CGFloat> widths) {
        chips->widths = std::move(widths);
        cv->reloadData();
        cv->layoutIfNeeded();
        layout->prepareLayout();
        std::vector<CGRect> out;
        for (const auto& a : layout->mArrAttributes()) out.push_back(a.frame);
        return out;
    }
    std::shared_ptr<TDXTagListViewFlowLayout> layout;
    std::shared_ptr<UICollectionView> cv;
    std::shared_ptr<Chips> chips;
};

TEST_F(TagLayoutTest, NoChipsIsOneEmptyRowAndNobodyIsTold) {
    EXPECT_TRUE(framesFor({}).empty());
    EXPECT_DOUBLE_EQ(layout->contentHeight, 46);
    EXPECT_TRUE(chips->reported.empty());
}

TEST_F(TagLayoutTest, RowsWrapExactlyAtTheRightInset) {
    // 10 + 130 + 10 + 140 = 290 = W - R: the second chip stays on the first row.
    auto frames = framesFor({130, 140, 50});
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].origin.x, 150);
    EXPECT_EQ(frames[1].origin.y, 10);
    EXPECT_EQ(frames[2].origin.x, 10);
    EXPECT_EQ(frames[2].origin.y, 46);
    EXPECT_DOUBLE_EQ(layout->contentHeight, 10 + 26 + 36 + 10);
    ASSERT_FALSE(chips->reported.empty());
    EXPECT_EQ(chips->reported.back().height, 82);
    EXPECT_EQ(chips->reported.back().width, 300);

    // One point more and it wraps.
    frames = framesFor({130, 141});
    EXPECT_EQ(frames[1].origin.x, 10);
    EXPECT_EQ(frames[1].origin.y, 46);
}

TEST_F(TagLayoutTest, ATooWideFirstChipOpensTheSecondRow) {
    auto frames = framesFor({400});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].origin.y, 46);
    EXPECT_EQ(frames[0].origin.x, 10);
}

TEST_F(TagLayoutTest, OnlyAWidthChangeInvalidates) {
    EXPECT_FALSE(
        layout->shouldInvalidateLayoutForBoundsChange(CGRect{CGPoint{0, 40}, CGSize{300, 100}}));
    EXPECT_FALSE(
        layout->shouldInvalidateLayoutForBoundsChange(CGRect{CGPoint{0, 0}, CGSize{300, 500}}));
    EXPECT_TRUE(
        layout->shouldInvalidateLayoutForBoundsChange(CGRect{CGPoint{0, 0}, CGSize{320, 100}}));
}

}  // namespace
