// The seven-day chart card: units, the scale (zero and missing days included), the date row,
// the column a touch picks, and the area shown once the line has drawn.
#include "client/feeds/centre/TDXVZoneBarbHomeForm.h"

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/date.h"
#include "platform/dispatch/clock.h"
#include "tests/client/centre/diary/CentreFixture.h"

namespace {

class ChartTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        pf::setDefaultTimeZone("Asia/Shanghai");
    }
    void make(double width = 290) {
        form = TDXVZoneBarbHomeForm::initWithFrame(pf::CGRect{10, 80, width, 190});
        screen->view()->addSubview(form);
        driver->runUntilIdle();
    }
    void setToday(const char* day) {
        const double t = *pf::parseDate(std::string(day) + " 10:00:00", "yyyy-MM-dd HH:mm:ss");
        driver->clock().setWallNow(pf::WallTime(
            std::chrono::duration_cast<pf::WallTime::duration>(std::chrono::duration<double>(t))));
    }
    static std::shared_ptr<TDXDataOmenRank> rank(int8_t type, uint32_t today,
                                                 std::vector<int32_t> days) {
        auto r = std::make_shared<TDXDataOmenRank>();
        r->rankType = type;
        r->rankToday = today;
        r->mArrDays = std::move(days);
        return r;
    }
    double top() const { return form->layerLine()->frame.maxY(); }
    double bottom() const { return form->layerLineBottom()->frame.minY(); }

    std::shared_ptr<TDXVZoneBarbHomeForm> form;
};

TEST_F(ChartTest, EachRankingIsNamedAndMeasuredAsItsDailyRecordMeasuresIt) {
    struct Case {
        int8_t type;
        const char* name;
        const char* unit;
    };
    const Case cases[] = {
        {0, "体力", "步"}, {1, "魅力", "克"}, {2, "运气", "点"},
        {3, "福气", "克"}, {4, "豪气", "克"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDXVZoneBarbHomeForm::getNameOfType(c.type), c.name);
        EXPECT_EQ(TDXVZoneBarbHomeForm::getUnitOfType(c.type), c.unit);
    }
    EXPECT_FALSE(TDXVZoneBarbHomeForm::getNameOfType(5));
    EXPECT_FALSE(TDXVZoneBarbHomeForm::getUnitOfType(-1));

    make();
    form->setRankType(2);
    form->setupData(rank(2, 37, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(form->labType()->text(), "运气");
    EXPECT_EQ(form->labSelf()->text(), "37点");
    EXPECT_EQ(form->mArrCountLab()[6]->text(), "7点");
}

TEST_F(ChartTest, TheScaleHoldsForZerosMissingDaysAndASinglePeak) {
    make();
    form->setRankType(1);
    // Seven zeros: no scale, every point on the zero level.
    form->setupData(rank(1, 0, {0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(form->maxCount(), 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(form->mArrSevenPoint()[size_t(i)].y, bottom() - 15);
        EXPECT_EQ(form->mArrCountLab()[size_t(i)]->text(), "0克");
    }
    // Three days given: the rest read as 0; the one peak touches the top of the plot.
    form->setupData(rank(1, 5, {0, 40, 0}));
    EXPECT_EQ(form->maxCount(), 40);
    EXPECT_DOUBLE_EQ(form->mArrSevenPoint()[1].y, top() + 15);
    EXPECT_DOUBLE_EQ(form->mArrSevenPoint()[6].y, bottom() - 15);
    EXPECT_EQ(form->mArrCountLab()[6]->text(), "0克");
    // Negative values never make the scale negative.
    form->setupData(rank(1, 5, {-3, -9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(form->maxCount(), 0);
    const double step = 260.0 / 6;
    EXPECT_DOUBLE_EQ(form->mArrSevenPoint()[3].x, 15 + 3 * step);
}

TEST_F(ChartTest, TheDateRowShowsTheMonthLeftmostAndOnEveryFirst) {
    make();
    struct Case {
        const char* today;
        std::vector<std::string> dates;
    };
    const Case cases[] = {
        {"2026-12-18", {"12月11日", "12", "13", "14", "15", "16", "17"}},
        {"2026-12-04", {"11月27日", "28", "29", "30", "12月1日", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        setToday(c.today);
        form->setupData(rank(0, 1, {1, 1, 1, 1, 1, 1, 1}));
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(form->mArrDaysLab()[i]->text(), c.dates[i]);
    }
}

TEST_F(ChartTest, ATouchShowsItsColumnsValueAndTheNameHidesIt) {
    make(290);
    form->setRankType(0);
    form->setupData(rank(0, 9000, {100, 200, 300, 400, 500, 600, 700}));
    const auto onScreen = driver->frameOnScreen(form.get());
    struct Case {
        double x;
        size_t column;
    };
    for (const Case c : {Case{50, 1}, Case{289, 6}, Case{1, 0}}) {
        SCOPED_TRACE(c.x);
        driver->tapAt({onScreen.minX() + c.x, onScreen.minY() + 120});
        driver->settle();
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(form->mArrCountLab()[i]->isHidden(), i != c.column) << i;
        EXPECT_DOUBLE_EQ(form->mArrCountLab()[c.column]->frame().minY(), top());
    }
    snapshot("centre_chart_tip");
    driver->tap(form->labType());
    driver->settle();
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(form->mArrCountLab()[i]->isHidden());
        const auto f = form->mArrCountLab()[i]->frame(), rest = form->mArrCountFrame()[i];
        EXPECT_NEAR(f.minX(), rest.minX(), 1e-9);
        EXPECT_NEAR(f.minY(), rest.minY(), 1e-9);
    }
}

TEST_F(ChartTest, TheAreaShowsOnceTheLineHasDrawnAndHidesForTheNextDrawing) {
    make();
    form->setRankType(3);
    form->setupData(rank(3, 12, {3, 8, 2, 9, 4, 7, 5}));
    EXPECT_TRUE(form->layerCover()->hidden);
    driver->advance(1.0);
    EXPECT_TRUE(form->layerCover()->hidden);
    driver->advance(1.0);
    EXPECT_FALSE(form->layerCover()->hidden);
    snapshot("centre_chart");
    // A new record while drawing: the old line goes, the new area waits for its own line.
    form->setupData(rank(3, 12, {1, 1, 1, 1, 1, 1, 9}));
    EXPECT_TRUE(form->layerCover()->hidden);
    driver->advance(2.0);
    EXPECT_FALSE(form->layerCover()->hidden);
}

// A card too narrow for any column never picks one and never divides by its width.
TEST_F(ChartTest, ACardWithoutWidthPicksNoColumn) {
    make(20);
    form->setupData(rank(0, 1, {1, 2, 3, 4, 5, 6, 7}));
    driver->tapAt({driver->frameOnScreen(form.get()).minX() + 5,
                   driver->frameOnScreen(form.get()).minY() + 100});
    driver->settle();
    for (const auto& l : form->mArrCountLab()) EXPECT_TRUE(l->isHidden());
}

}  // namespace
