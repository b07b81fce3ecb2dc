// The settings screen base: the editing mask passes touches to the table's fields and buttons
// only, any other touch ends editing on every live settings screen, and the separators follow a
// row's place in its section.
#include "client/settings/TDXVCLeftPanelRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/settings/TDXVBackGround.h"
#include "platform/base/json.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

// A screen with three rows, each a label, a field and a button; a field about to edit shows
// the mask, as the settings screens with fields do.
class FieldsScreen : public TDXVCLeftPanelRoot, public pf::UITextFieldDelegate {
public:
    void viewDidLoad() override {
        TDXVCLeftPanelRoot::viewDidLoad();
        for (int i = 0; i < 3; ++i) {
            auto f = std::make_shared<pf::UITextField>(pf::CGRect{{100, 5}, {150, 30}});
            mTextField->push_back(f);
        }
        setIsMask(true);
    }
    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 3; }
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override { return 43; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override {
        auto c = std::make_shared<pf::UITableViewCell>();
        auto lab = std::make_shared<pf::UILabel>(pf::CGRect{{10, 5}, {80, 30}});
        lab->setText("row" + std::to_string(ip.row));
        c->contentView()->addSubview(lab);
        auto& f = (*mTextField)[static_cast<size_t>(ip.row)];
        f->delegate = std::dynamic_pointer_cast<pf::UITextFieldDelegate>(sharedController());
        c->contentView()->addSubview(f);
        auto b = std::make_shared<pf::UIButton>(pf::CGRect{{270, 5}, {60, 30}});
        b->addAction(pf::UIControlEventTouchUpInside, [this](pf::UIControl&) { ++buttonTaps; });
        c->contentView()->addSubview(b);
        return c;
    }
    bool textFieldShouldBeginEditing(pf::UITextField&) override {
        showMask();
        return true;
    }
    int buttonTaps = 0;
};

class LeftPanelRootTest : public ShellTest {
protected:
    std::shared_ptr<FieldsScreen> vc;
    void SetUp() override {
        ShellTest::SetUp();
        vc = std::make_shared<FieldsScreen>();
        driver->showRoot(vc);
        settle();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        ShellTest::TearDown();
    }
    pf::UITextField& field(size_t i) { return *(*vc->mTextField)[i]; }
    pf::UIView* rowLabel(int row) { return driver->findByText("row" + std::to_string(row)); }
};

TEST_F(LeftPanelRootTest, MaskLetsFieldsAndButtonsThroughAndEndsEditingElsewhere) {
    auto* mask = vc->maskView();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->tag(), TDXVCLeftPanelRoot::kMaskTag);
    EXPECT_TRUE(mask->isHidden());
    EXPECT_EQ(mask->tableView, vc->tableViewRoot());

    ASSERT_TRUE(driver->tap(&field(0)));
    EXPECT_TRUE(field(0).isFirstResponder());
    EXPECT_FALSE(mask->isHidden());

    // Another field of the table still takes its tap through the shown mask.
    ASSERT_TRUE(driver->tap(&field(2)));
    EXPECT_TRUE(field(2).isFirstResponder());
    // So does a button inside a row.
    auto* button = driver->findByClass<pf::UIButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(driver->tap(button));
    EXPECT_EQ(vc->buttonTaps, 1);
    EXPECT_FALSE(mask->isHidden());

    // A label lands on the mask, which hands the touch to the screen: editing ends.
    record(TDXVCLeftPanelRoot::kNotifyKeyBoard);
    const auto at = driver->frameOnScreen(rowLabel(1));
    EXPECT_EQ(driver->window()->hitTest(pf::CGPoint{at.midX(), at.midY()}, nullptr), mask);
    driver->tapAt(pf::CGPoint{at.midX(), at.midY()});
    settle();
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_FALSE(field(2).isFirstResponder());
    EXPECT_TRUE(mask->isHidden());

    // Hidden, the mask takes nothing: the label is reached again.
    EXPECT_NE(driver->window()->hitTest(pf::CGPoint{at.midX(), at.midY()}, nullptr), mask);
}

TEST_F(LeftPanelRootTest, MaskTakesNoTouchOutsideItsBounds) {
    auto* mask = vc->maskView();
    mask->setHidden(false);
    const auto b = mask->bounds();
    EXPECT_EQ(mask->hitTest(pf::CGPoint{b.size.width + 5, 10}, nullptr), nullptr);
    EXPECT_EQ(mask->hitTest(pf::CGPoint{10, -1}, nullptr), nullptr);
    EXPECT_EQ(mask->hitTest(pf::CGPoint{10, b.size.height - 1}, nullptr), mask);
}

TEST_F(LeftPanelRootTest, KeyBoardEndsEditingOnEveryLiveSettingsScreen) {
    auto other = std::make_shared<FieldsScreen>();
    other->view();  // loads it off screen
    ASSERT_TRUE(driver->tap(&field(1)));
    ASSERT_TRUE(field(1).isFirstResponder());
    other->maskView()->setHidden(false);

    pf::NotificationCenter::defaultCenter().post(TDXVCLeftPanelRoot::kNotifyKeyBoard, other.get());
    EXPECT_FALSE(field(1).isFirstResponder());
    EXPECT_TRUE(vc->maskView()->isHidden());
    EXPECT_TRUE(other->maskView()->isHidden());

    // A cleaned screen no longer listens, and has dropped its table and fields.
    other->cleanSelf();
    EXPECT_EQ(other->mTextField, nullptr);
    EXPECT_EQ(other->tableViewRoot()->superview(), nullptr);
    EXPECT_EQ(other->tableViewRoot()->dataSource.lock(), nullptr);
    pf::NotificationCenter::defaultCenter().post(TDXVCLeftPanelRoot::kNotifyKeyBoard);
}

TEST(LeftPanelRoot, EmptyWithoutRowsAndNoMaskUntilAsked) {
    pf::UITestDriver driver;
    auto vc = std::make_shared<TDXVCLeftPanelRoot>();
    driver.showRoot(vc);
    driver.runUntilIdle();
    EXPECT_EQ(vc->tableViewRoot()->numberOfRows(0), 0);
    EXPECT_EQ(vc->tableViewRoot()->frame(), vc->view()->bounds());
    EXPECT_EQ(vc->maskView(), nullptr);
    vc->setIsMask(false);
    EXPECT_FALSE(vc->isMask());
    EXPECT_EQ(vc->maskView(), nullptr);
    vc->cleanSelf();
}

struct LineCase {
    int64_t row, rows;
    std::vector<pf::CGRect> lines;
};

TEST(LeftPanelHelper, SeparatorsFollowTheRowsPlaceInItsSection) {
    pf::UITestDriver driver;  // 375 pt wide
    const double w = 375, h = 43;
    const std::vector<LineCase> cases = {
        {0, 1, {{{0, 0.2}, {w, 0.5}}, {{0, h - 0.5}, {w, 0.5}}}},
        {0, 3, {{{0, 0.2}, {w, 0.5}}, {{12, h - 0.5}, {w - 12, 0.5}}}},
        {1, 3, {{{12, h - 0.5}, {w - 12, 0.5}}}},
        {2, 3, {{{0, h - 0.5}, {w, 0.5}}}},
    };
    for (const auto& c : cases) {
        pf::UIView cell(pf::CGRect{{0, 0}, {w, h}});
        TDXVCLeftPanelHelper::setCellLine(cell, pf::NSIndexPath::forRow(c.row, 0), c.rows, h);
        const auto& layers = cell.layer().sublayers();
        ASSERT_EQ(layers.size(), c.lines.size()) << "row " << c.row << " of " << c.rows;
        for (size_t i = 0; i < layers.size(); ++i)
            EXPECT_EQ(layers[i]->frame, c.lines[i]) << "row " << c.row << " line " << i;
    }
    // Sections kept as row lists count their own rows.
    std::vector<std::vector<int>> sections = {{1}, {1, 2, 3}};
    pf::UIView cell(pf::CGRect{{0, 0}, {w, h}});
    TDXVCLeftPanelHelper::setCellLine(cell, pf::NSIndexPath::forRow(0, 0), sections, h);
    EXPECT_EQ(cell.layer().sublayers().size(), 2u);
}

TEST(LeftPanelHelper, RowsOfNestedData) {
    const auto data = pf::Json::parse(R"([{"a": [1, 2, 3]}, {"b": "x"}, [1, 2], 7])");
    EXPECT_EQ(TDXVCLeftPanelHelper::numberOfRowsInSection(0, data), 3);
    // A first value that is not a list: the number of sections.
    EXPECT_EQ(TDXVCLeftPanelHelper::numberOfRowsInSection(1, data), 4);
    EXPECT_EQ(TDXVCLeftPanelHelper::numberOfRowsInSection(9, data), 4);

    pf::UIView cell(pf::CGRect{{0, 0}, {375, 43}});
    // Last of a two-row list section: one full-width bottom line.
    TDXVCLeftPanelHelper::setCellLine(cell, pf::NSIndexPath::forRow(1, 2), data, 43);
    ASSERT_EQ(cell.layer().sublayers().size(), 1u);
    EXPECT_EQ(cell.layer().sublayers()[0]->frame.origin.x, 0);
}

}  // namespace
