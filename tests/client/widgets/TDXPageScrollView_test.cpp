#include "client/widgets/TDXPageScrollView.h"

#include <algorithm>

#include "tests/client/widgets/WidgetsFixture.h"

namespace {

class PageView : public pf::UIView {
public:
    using pf::UIView::UIView;
};
class OtherView : public pf::UIView {
public:
    using pf::UIView::UIView;
};

struct Pages : TDXPageScrollViewDatasource {
    int64_t count = 5;
    std::vector<int64_t> asked, changes;
    bool returnNil = false;
    int64_t numberOfPage(TDXPageScrollView&) override { return count; }
    std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) override {
        asked.push_back(page);
        if (returnNil) return nullptr;
        auto v = pager.dequeueReusableView<PageView>();
        return v ? v : std::make_shared<PageView>(pf::CGRect(0, 0, 320, 200));
    }
    void pageChangeToIndex(TDXPageScrollView&, int64_t page) override { changes.push_back(page); }
};

std::vector<int64_t> loadedPages(const TDXPageScrollView& p) {
    std::vector<int64_t> out;
    for (auto& v : p.mArrViews()) out.push_back(v->tag() - TDXPageScrollView::kTagBase);
    std::sort(out.begin(), out.end());
    return out;
}

class PageScrollTest : public WidgetsTest {
protected:
    std::shared_ptr<Pages> pages = std::make_shared<Pages>();
    std::shared_ptr<TDXPageScrollView> pager = TDXPageScrollView::initWithFrame({0, 64, 320, 200});
    void start(int64_t page) {
        pager->datasource = pages;
        pager->setCurrentPage(page);
    }
};

TEST_F(PageScrollTest, NewPagerIsHiddenAndFirstPageLoadsItsNeighbour) {
    EXPECT_TRUE(pager->isHidden());
    start(0);
    EXPECT_FALSE(pager->isHidden());
    EXPECT_EQ(loadedPages(*pager), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(pager->contentSize().width, 5 * 320);
    EXPECT_EQ(pager->viewForPage(1)->frame().origin.x, 320);
    EXPECT_EQ(pager->viewForPage(3), nullptr);
}

TEST_F(PageScrollTest, SwipingPastHalfChangesThePageAndLoadsOneFurther) {
    struct Case {
        int64_t from;
        double to;  // offset in pages
        int64_t page, loaded;
    } cases[] = {{0, 0.5, 0, -1}, {0, 0.51, 1, 2}, {3, 2.4, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        pages->changes.clear();
        start(c.from);
        pages->changes.clear();
        pages->asked.clear();
        pager->setContentOffset({c.to * 320, 0});
        EXPECT_EQ(pager->currentPage(), c.page);
        if (c.loaded < 0) {
            EXPECT_TRUE(pages->changes.empty());
            EXPECT_TRUE(pages->asked.empty());
        } else {
            EXPECT_EQ(pages->changes, (std::vector<int64_t>{c.page}));
            EXPECT_EQ(pages->asked, (std::vector<int64_t>{c.loaded}));
        }
    }
}

TEST_F(PageScrollTest, ReloadWithFewerPagesShowsTheLastAndNoPagesHides) {
    start(4);
    pages->count = 3;
    pages->changes.clear();
    pager->reloadData();
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(pages->changes, (std::vector<int64_t>{2}));
    EXPECT_EQ(loadedPages(*pager), (std::vector<int64_t>{1, 2}));

    pages->count = 0;
    pager->reloadData();
    EXPECT_TRUE(pager->isHidden());
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(pager->contentOffset().x, 640);
    EXPECT_TRUE(pager->mArrViews().empty());
}

TEST_F(PageScrollTest, ReuseTakesThePageBeingLoadedElseOneTwoPagesAway) {
    start(3);  // pages 2, 3 and 4
    auto four = pager->viewForPage(4);
    pager->reloadRightData();
    EXPECT_EQ(pager->viewForPage(4), four) << "the view already on the page comes back";

    start(0);
    pager->setContentOffset({320, 0});  // page 1: page 2 loads with a new view
    auto zero = pager->viewForPage(0);
    auto near =
        std::vector<std::shared_ptr<pf::UIView>>{pager->viewForPage(1), pager->viewForPage(2)};
    pager->setContentOffset({640, 0});  // page 2: page 3 takes the view of page 0
    EXPECT_EQ(pager->viewForPage(3), zero);
    EXPECT_EQ(pager->viewForPage(0), nullptr);
    pager->resetSubview(4);  // pages 1, 2 and 3 are too near to give up their views
    for (auto& v : near) EXPECT_NE(pager->viewForPage(4), v);
    EXPECT_NE(pager->viewForPage(4), zero);
    EXPECT_EQ(pager->dequeueReusableView<OtherView>(), nullptr);

    pages->returnNil = true;
    pager->reloadRightData();
    EXPECT_EQ(pager->viewForPage(3), nullptr) << "a nil view still removes the old one";
}

TEST_F(PageScrollTest, OutOfRangeReloadsAreIgnoredAndLastPageViewIsUnmanaged) {
    start(0);
    pages->asked.clear();
    pager->reloadLeftData();
    pager->resetSubview(5);
    EXPECT_TRUE(pages->asked.empty());
    auto tail = std::make_shared<pf::UIView>(pf::CGRect(7, 9, 100, 50));
    pager->setLastPageView(tail);
    EXPECT_EQ(pager->contentSize().width, 6 * 320);
    EXPECT_EQ(tail->frame(), pf::CGRect(1600, 0, 100, 50));
    EXPECT_EQ(std::count(pager->mArrViews().begin(), pager->mArrViews().end(), tail), 0);
}

}  // namespace
