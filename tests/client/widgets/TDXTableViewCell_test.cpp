#include "client/widgets/TDXTableViewCell.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/widgets/WidgetsFixture.h"

namespace {

using pf::CGRect;

template <class T>
std::shared_ptr<T> row() {
    return TDXTableViewCellBase::initWithStyle<T>(pf::UITableViewCellStyle::Default, "row");
}

struct Events : TDXTableViewCellDelegate {
    int operations = 0, elements = 0;
    void cellItemOperation(TDXTableViewCell&) override { ++operations; }
    void cellElementClicked(TDXTableViewCell&) override { ++elements; }
};

class CellTest : public WidgetsTest {
protected:
    std::shared_ptr<pf::UIView> host = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 320, 400));
    double titleLine() { return lineHeightUsed(TDXThemeConfig::sharedInstance().font_Title()); }
};

TEST_F(CellTest, HeightsByClassAndTextLinesAppearOnEnteringASuperview) {
    EXPECT_EQ(TDXTableViewCell::getCellHeight(), 43);
    EXPECT_EQ(TDXTableViewCellOneSmall::getCellHeight(), 43);
    EXPECT_EQ(TDXTableViewCellOne::getCellHeight(), 50);
    EXPECT_EQ(TDXTableViewCellTwo::getCellHeight(), 65);
    EXPECT_EQ(TDXTableViewCellThree::getCellHeight(), 80);

    auto one = row<TDXTableViewCellOne>();
    EXPECT_TRUE(one->iconIfAny());
    EXPECT_TRUE(one->bottomLineIfAny());
    EXPECT_FALSE(one->titleIfAny());
    EXPECT_FALSE(one->topLineIfAny());
    EXPECT_EQ(one->contentView()->subviews().size(), 1u);
    host->addSubview(one);
    EXPECT_TRUE(one->titleIfAny());
    EXPECT_FALSE(one->secondIfAny());

    auto two = row<TDXTableViewCellTwo>();
    host->addSubview(two);
    EXPECT_TRUE(two->secondIfAny() && !two->thirdIfAny());
    auto three = row<TDXTableViewCellThree>();
    host->addSubview(three);
    EXPECT_TRUE(three->titleIfAny() && three->secondIfAny() && three->thirdIfAny());

    // Outside a table the content view follows the cell's bounds.
    one->setFrame({0, 100, 300, 50});
    EXPECT_EQ(one->contentView()->frame(), pf::CGRect(0, 0, 300, 50));
}

TEST_F(CellTest, DefaultRowPlacesIconTitleAndBottomLine) {
    auto one = row<TDXTableViewCellOne>();
    host->addSubview(one);
    one->layoutSubviews();
    EXPECT_EQ(one->iconIfAny()->frame(), pf::CGRect(12, 5, 40, 40));
    EXPECT_EQ(one->titleIfAny()->frame(), pf::CGRect(64, (50 - titleLine()) / 2, 244, titleLine()));
    EXPECT_EQ(one->bottomLineIfAny()->frame, pf::CGRect(64, 49.5, 256, 0.5));
    EXPECT_FALSE(one->bottomLineIfAny()->hidden);
}

TEST_F(CellTest, HiddenIconStartsTheTextAtItsPlaceAndStaysHidden) {
    auto one = row<TDXTableViewCellOne>();
    host->addSubview(one);
    one->setHideLeftIcon(true);
    one->layoutSubviews();
    EXPECT_TRUE(one->iconIfAny()->isHidden());
    EXPECT_EQ(one->titleIfAny()->frame().origin.x, 12);
    one->setHideLeftIcon(false);
    one->layoutSubviews();
    EXPECT_TRUE(one->iconIfAny()->isHidden()) << "the layout skips an icon already hidden";
    EXPECT_EQ(one->titleIfAny()->frame().origin.x, 12);
}

TEST_F(CellTest, SwitchIsTheOnlyAccessoryPlacedAndReportsChanges) {
    auto one = row<TDXTableViewCellOne>();
    auto events = std::make_shared<Events>();
    host->addSubview(one);
    auto desc = one->labRightDesc();
    one->layoutSubviews();
    pf::CGRect before = desc->frame();
    EXPECT_EQ(before, pf::CGRect(320 - 12 - 60, (50 - 2 * lineHeightUsed(desc->font())) / 2, 60,
                                 2 * lineHeightUsed(desc->font())));
    auto sw = one->switchView();
    one->btnRight();
    one->layoutSubviews();
    EXPECT_EQ(sw->frame(), pf::CGRect(320 - 12 - 20 - 50, 10, 50, 30));
    EXPECT_EQ(desc->frame(), before);
    EXPECT_EQ(one->titleIfAny()->frame().size.width, 320 - 64 - (12 + 20 + 55));

    sw->sendActionsForControlEvents(pf::UIControlEventValueChanged);  // no delegate: nothing
    one->delegateCell = events;
    sw->sendActionsForControlEvents(pf::UIControlEventValueChanged);
    one->btnRightOpr()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(events->operations, 2);
}

TEST_F(CellTest, IconTapReportsOnlyAnElement) {
    auto one = row<TDXTableViewCellOne>();
    auto events = std::make_shared<Events>();
    one->delegateCell = events;
    one->handleElementClicked(TDXTableViewCellOne::kElementItem);
    setImageDataText(*one->imgVIcon(), TDXDataText::initWithText("x"));
    one->handleElementClicked(TDXTableViewCellOne::kElementItem);
    EXPECT_EQ(events->elements, 0);
    setImageDataText(*one->imgVIcon(), TDXDataText::initWithCode(1234567, ""));
    one->handleElementClicked("Other");
    one->handleElementClicked(TDXTableViewCellOne::kElementItem);
    EXPECT_EQ(events->elements, 1);
}

TEST_F(CellTest, ShorterRowsTightenTheLinesAndShrinkTheIcon) {
    auto two = row<TDXTableViewCellTwo>();
    host->addSubview(two);
    two->setHeightCell(61);  // 4 below the class height: lines 4 apart
    two->layoutSubviews();
    EXPECT_EQ(two->secondIfAny()->frame().origin.y - two->titleIfAny()->frame().maxY(), 4);
    auto one = row<TDXTableViewCellOne>();
    host->addSubview(one);
    one->setHeightCell(43);
    one->layoutSubviews();
    EXPECT_EQ(one->iconIfAny()->frame().size.width, 22);
}

TEST_F(CellTest, HiddenLinesAndCentring) {
    auto three = row<TDXTableViewCellThree>();
    host->addSubview(three);
    three->secondIfAny()->setHidden(true);
    three->layoutSubviews();
    double second = three->secondIfAny()->heightSupport(),
           third = three->thirdIfAny()->heightSupport();
    EXPECT_EQ(three->titleIfAny()->frame().origin.y,
              (80 - (titleLine() + 5 + second + 5 + third)) / 2);
    pf::CGRect thirdBefore = three->thirdIfAny()->frame();
    three->setWidthCell(300);
    three->layoutSubviews();
    EXPECT_EQ(three->thirdIfAny()->frame(), thirdBefore) << "not placed after a hidden second line";

    three->titleIfAny()->setHidden(true);
    three->secondIfAny()->setHidden(false);
    pf::CGRect secondBefore = three->secondIfAny()->frame();
    three->setWidthCell(280);
    three->layoutSubviews();
    EXPECT_EQ(three->secondIfAny()->frame(), secondBefore) << "a hidden title stops all lines";
}

TEST_F(CellTest, SeparatorInsets) {
    struct Case {
        bool center;
        double x, width;
    } cases[] = {{false, 30, 290}, {true, 15, 290}};
    for (const auto& c : cases) {
        auto one = row<TDXTableViewCellOne>();
        one->setSeparateBottomX(30);
        one->setIsSeparateCenter(c.center);
        one->layoutSubviews();
        EXPECT_EQ(one->bottomLineIfAny()->frame.origin.x, c.x);
        EXPECT_EQ(one->bottomLineIfAny()->frame.size.width, c.width);
    }
    auto one = row<TDXTableViewCellOne>();
    EXPECT_FALSE(one->topLineIfAny());
    one->setSeparateTopX(8);
    one->setHideTopSeparate(false);
    one->setColorSeparate(pf::UIColor::redColor());
    one->layoutSubviews();
    ASSERT_TRUE(one->topLineIfAny());
    EXPECT_EQ(one->topLineIfAny()->frame, pf::CGRect(8, 0, 312, 0.5));
    EXPECT_FALSE(one->topLineIfAny()->hidden);
    EXPECT_EQ(one->topLineIfAny()->backgroundColor, pf::UIColor::redColor());
    EXPECT_EQ(one->bottomLineIfAny()->backgroundColor, pf::UIColor::redColor());
}

TEST_F(CellTest, PlaceholdersOnlyWhileBuilding) {
    for (uint8_t mode : {0, 1}) {
        TDXThemeConfig::sharedInstance().setRuningMode(mode);
        auto three = row<TDXTableViewCellThree>();
        host->addSubview(three);
        std::string title = three->titleIfAny()->originalMsgText()->showText();
        std::string left = three->labLeft()->text(), desc = three->labRightDesc()->text();
        EXPECT_EQ(title, mode ? "" : "标题");
        EXPECT_EQ(three->thirdIfAny()->originalMsgText()->showText(), mode ? "" : "第二行");
        EXPECT_EQ(left, mode ? "" : "？？");
        EXPECT_EQ(desc, mode ? "" : "右边文本");
    }
    TDXThemeConfig::sharedInstance().setRuningMode(0);
}

TEST_F(CellTest, UnchangedLayoutLaysNoTextOutAgain) {
    auto one = row<TDXTableViewCellOne>();
    host->addSubview(one);
    one->layoutSubviews();
    auto laidOut = one->titleIfAny()->originalMsgText()->attString;
    ASSERT_TRUE(laidOut);
    one->layoutSubviews();
    EXPECT_EQ(one->titleIfAny()->originalMsgText()->attString, laidOut);
    one->setPaddingH(20);
    one->layoutSubviews();
    EXPECT_NE(one->titleIfAny()->originalMsgText()->attString, laidOut);
    EXPECT_EQ(one->titleIfAny()->frame().origin.x, 72);
}

TEST_F(CellTest, SidewaysSwipeShowsTheRowButtonsAndReuseClosesThem) {
    showScreen();
    auto one = row<TDXTableViewCellOne>();
    screen->view()->addSubview(one);
    one->setFrame({0, 100, 320, 50});
    auto del = std::make_shared<pf::UIButton>(),
         top = std::make_shared<pf::UIButton>(CGRect(0, 0, 90, 10));
    int deleted = 0;
    del->addAction(pf::UIControlEventTouchUpInside, [&](pf::UIControl&) { ++deleted; });
    one->setRightButtons({del, top});
    EXPECT_EQ(one->revealWidth(), 160);

    driver->swipe({300, 125}, {290, 200});  // mostly downward: the table's, not the row's
    driver->settle();
    EXPECT_FALSE(one->isSwipeOpen());
    driver->drag({300, 125}, {150, 127});
    driver->settle();
    ASSERT_TRUE(one->isSwipeOpen());
    EXPECT_EQ(one->contentView()->frame().origin.x, -160);
    EXPECT_EQ(del->frame(), CGRect(250, 0, 70, 50));
    EXPECT_EQ(top->frame(), CGRect(160, 0, 90, 50));
    ASSERT_TRUE(driver->tap(del.get()));
    driver->settle();
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(one->isSwipeOpen());
    EXPECT_EQ(one->contentView()->frame().origin.x, 0);

    one->setSwipeOpen(true, false);
    one->layoutSubviews();
    one->prepareForReuse();
    EXPECT_FALSE(one->isSwipeOpen());
    EXPECT_EQ(one->contentView()->frame().origin.x, 0);
}

// A member list: owners may remove members by their row's button, and keep the row open.
struct Members : TDXSwipeTableCellDelegate {
    bool canSwipe = true, close = false;
    std::vector<int64_t> tapped;
    std::vector<bool> states;
    bool swipeTableCellCanSwipe(TDXSwipeTableCell&, Direction) override { return canSwipe; }
    bool swipeTableCellTappedButton(TDXSwipeTableCell&, int64_t index, Direction d) override {
        EXPECT_EQ(d, RightToLeft);
        tapped.push_back(index);
        return close;
    }
    void swipeTableCellDidChangeState(TDXSwipeTableCell&, bool open) override {
        states.push_back(open);
    }
};

TEST_F(CellTest, SwipeButtonsOfTheirOwnWidthsReportTapsToTheDelegate) {
    showScreen();
    auto members = std::make_shared<Members>();
    std::vector<std::shared_ptr<TDXTableViewCellOne>> list;
    for (int i = 0; i < 2; ++i) {
        auto r = row<TDXTableViewCellOne>();
        screen->view()->addSubview(r);
        r->setFrame({0, 100.0 + 50 * i, 320, 50});
        r->delegate = members;
        r->setRightButtons(
            {TDXSwipeTableCell::buttonWithTitle("", imageWithFileName("ic_cell_arrow_right"),
                                                pf::UIColor::redColor(), 60),
             TDXSwipeTableCell::buttonWithTitle("置顶", nullptr, pf::UIColor::grayColor(), 0)});
        list.push_back(r);
    }
    auto& one = list[0];
    EXPECT_EQ(one->revealWidth(), 60 + TDXSwipeTableCell::kButtonWidth);
    EXPECT_EQ(one->rightButtons()[1]->currentTitle(), "置顶");

    driver->drag({300, 125}, {150, 127});
    driver->settle();
    ASSERT_TRUE(one->isSwipeOpen());
    EXPECT_EQ(one->rightButtons()[0]->frame(), CGRect(260, 0, 60, 50));
    EXPECT_EQ(one->rightButtons()[1]->frame(), CGRect(190, 0, 70, 50));
    ASSERT_TRUE(driver->tap(one->rightButtons()[0].get()));
    ASSERT_TRUE(driver->tap(one->rightButtons()[1].get()));
    EXPECT_EQ(members->tapped, (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(one->isSwipeOpen()) << "the delegate kept it open";

    // Opening the next row closes this one; a tap on the open row's content closes it.
    driver->drag({300, 175}, {150, 177});
    driver->settle();
    EXPECT_TRUE(list[1]->isSwipeOpen());
    EXPECT_FALSE(one->isSwipeOpen());
    driver->tapAt({60, 175});
    driver->settle();
    EXPECT_FALSE(list[1]->isSwipeOpen());
    EXPECT_EQ(members->states, (std::vector<bool>{true, false, true, false}));

    // A delegate that says no keeps the row shut.
    members->canSwipe = false;
    driver->drag({300, 125}, {150, 127});
    driver->settle();
    EXPECT_FALSE(one->isSwipeOpen());
    EXPECT_EQ(one->contentView()->frame().origin.x, 0);
    members->canSwipe = true;
    members->close = true;
    one->setSwipeOpen(true, false);
    ASSERT_TRUE(driver->tap(one->rightButtons()[1].get()));
    driver->settle();
    EXPECT_FALSE(one->isSwipeOpen());
}

}  // namespace
