#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "client/foundation/TDXBundle.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"

namespace {

// A kind whose rows have fixed heights and that counts its measurements.
class FixedKind : public TDXVZoneCellKind {
public:
    double getCellH_Text(TDXDataMsgCircle&) const override { return ++measured, 30; }
    double getCellH_Image(TDXDataMsgCircle&) const override { return 0; }
    double getCellH_Loc(TDXDataMsgCircle&) const override { return 20; }
    double getCellH_Expand(TDXDataMsgCircle&) const override { return 25; }
    double getCellH_Action(TDXDataMsgCircle&) const override { return 11; }
    double getCellH_Notify(TDXDataMsgCircle&) const override { return 13; }
    double getCellH_Comment(TDXDataMsgCircle&) const override { return 17; }
    mutable int measured = 0;
};

// A cell of that kind that records which rows it drew.
class FixedCell : public TDXVZoneCell {
public:
    using TDXVZoneCell::TDXVZoneCell;
    static const FixedKind& kind() {
        static FixedKind k;
        return k;
    }
    const TDXVZoneCellKind& cellKind() const override { return kind(); }
    void updateView_Header(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "H"; }
    void updateView_Text(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "T"; }
    void updateView_Loc(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "L"; }
    void updateView_Time(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "t"; }
    void updateView_Expand(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "E"; }
    void updateView_Action(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "A"; }
    void updateView_Notify(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "N"; }
    void updateView_Comment(pf::UIView& row, TDXDataMsgCircle& m) override { drawn += "C"; }
    void adaptStatus() override { drawn += "S"; }
    std::string drawn;
};

double y(pf::UIView* v) {
    return v->frame().origin.y;
}

}  // namespace

using ZoneCell = ZoneTest;

TEST_F(ZoneCell, EmptyPostIsBandHeaderAndTimeRowWithTheEmptyRowsHidden) {
    auto p = post();
    double header = TDXTableViewCellTwo::getCellHeight();
    EXPECT_DOUBLE_EQ(TDXVZoneCell::getCellHeight(p), 10 + header + 40);
    auto cell = showCell(p);
    EXPECT_DOUBLE_EQ(y(cell->viewHeader()), 10);
    EXPECT_DOUBLE_EQ(y(cell->viewTime()), 10 + header);
    for (auto* row : {cell->viewText(), cell->viewImage(), cell->viewLoc(), cell->viewExpand()})
        EXPECT_TRUE(row->isHidden());
    EXPECT_FALSE(cell->viewHeader()->isHidden());
    EXPECT_FALSE(cell->viewTime()->isHidden());
}

TEST_F(ZoneCell, HeightIsMeasuredOnceUntilThePostAsksForANewLayout) {
    auto p = post();
    const auto& kind = FixedCell::kind();
    kind.measured = 0;
    double h = kind.getCellHeight(*p);
    EXPECT_DOUBLE_EQ(kind.getCellHeight(*p), h);
    EXPECT_EQ(kind.measured, 1);
    EXPECT_DOUBLE_EQ(std::any_cast<double>(p->mDicCache["height_text"]), 30);
    p->prepareUpdate();
    kind.getCellHeight(*p);
    EXPECT_EQ(kind.measured, 2);
}

TEST_F(ZoneCell, ReactionRowsTakeRoomOnlyWhenOpenedInTheDetailPageOrForTides) {
    double header = TDXTableViewCellTwo::getCellHeight();
    double closed = 10 + header + 30 + 20 + 40 + 25;
    struct Case {
        const char* name;
        bool open, detail, tide;
        double height;
    } cases[] = {
        {"feed", false, false, false, closed},
        {"opened", true, false, false, closed + 11 + 13 + 17},
        {"detail", false, true, false, closed + 11 + 13 + 17},
        {"tide", false, false, true, closed + 11 + 13 + 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = post();
        p->isExpand_Circle_AC = c.open;
        p->isDetailPage = c.detail;
        p->isTide = c.tide;
        auto cell = showCell<FixedCell>(p);
        EXPECT_DOUBLE_EQ(p->cellHeight, c.height);
        if (c.height == closed) {
            EXPECT_EQ(cell->drawn, "HTLtE");
            EXPECT_DOUBLE_EQ(cell->viewAction()->frame().size.height, 0);
        } else {
            // Likes, then notices, then comments, under the counts bar.
            EXPECT_EQ(cell->drawn, "HTLtEANC");
            double bar = y(cell->viewExpand()) + 25;
            EXPECT_DOUBLE_EQ(y(cell->viewAction()), bar);
            EXPECT_DOUBLE_EQ(y(cell->viewNotify()), bar + 11);
            EXPECT_DOUBLE_EQ(y(cell->viewComment()), bar + 11 + 13);
        }
        cell->removeFromSuperview();
    }
}

TEST_F(ZoneCell, BindingOnlyRedrawsRowsThePostFlagged) {
    auto p = post();
    auto cell = showCell<FixedCell>(p);
    EXPECT_EQ(cell->drawn, "HTLtE");
    cell->drawn.clear();
    cell->setupData(p);
    EXPECT_EQ(cell->drawn, "");
    p->isChangedText = true;
    cell->update();
    EXPECT_EQ(cell->drawn, "T");
    // Reuse makes the post draw every row again.
    cell->prepareForReuse();
    cell->drawn.clear();
    cell->setupData(p);
    EXPECT_EQ(cell->drawn, "HTLtE");
}

TEST_F(ZoneCell, SecretTideTakesNoRoomInTheGameEventZone) {
    auto p = post();
    p->zoneType = TDXDataMsgCircle::kZonePart;
    p->tideSecret = true;
    EXPECT_DOUBLE_EQ(TDXVZoneCell::getCellHeight(p), 0);
    EXPECT_FALSE(p->isClean);
}

TEST_F(ZoneCell, WideScreensKeepThePicturesInAPhoneWideColumn) {
    TDXBundle::setMainScreenBounds({428, 926, false});
    screen.reset();
    driver.reset();
    driver = std::make_unique<pf::UITestDriver>("428x926@3");
    screen = std::make_shared<pf::UIViewController>();
    driver->showRoot(screen);
    auto cell = showCell(post());
    EXPECT_DOUBLE_EQ(cell->viewImage()->frame().origin.x, 14);
    EXPECT_DOUBLE_EQ(cell->viewImage()->frame().size.width, 400);
}

TEST_F(ZoneCell, NotificationsAboutThePostRedrawItAndOthersAreIgnored) {
    auto p = post();
    auto other = post();
    auto cell = showCell<FixedCell>(p);
    cell->drawn.clear();
    auto& center = pf::NotificationCenter::defaultCenter();
    p->isChangedText = true;
    center.post(TDXVZoneCell::kMessageChanged, nullptr, {{"object", other}});
    center.post(TDXVZoneCell::kMessageChanged, nullptr, {{"object", 5}});
    center.post(TDXVZoneCell::kStatusChanged, nullptr, {{"object", other}});
    center.post(TDXVZoneCell::kProgressChanged, nullptr,
                {{"object", std::vector<std::shared_ptr<TDXData>>{other, other}}});
    EXPECT_EQ(cell->drawn, "");
    center.post(TDXVZoneCell::kMessageChanged, nullptr, {{"object", p}});
    center.post(TDXVZoneCell::kStatusChanged, nullptr,
                {{"object", std::static_pointer_cast<TDXDataMsg>(p)}});
    EXPECT_EQ(cell->drawn, "TS");
}

TEST_F(ZoneCell, RequestsReachTheZoneAndDropWithoutOne) {
    auto p = post();
    auto cell = showCell(p);
    cell->sendAction(p, TDXVZoneCellDelegate::kActionLike);
    ASSERT_EQ(zone->calls, std::vector<std::string>{"13"});
    EXPECT_EQ(zone->last, p);
    cell->delegateZone.reset();
    cell->sendAction(p, TDXVZoneCellDelegate::kActionLike);
    EXPECT_EQ(zone->calls.size(), 1u);
}
