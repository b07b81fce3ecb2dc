#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

// An area picker: provinces on the left; turning them refills the cities on the right, whose
// rows are views of the picker's own, taller and in a narrower column.
class Areas : public UIPickerViewDataSource, public UIPickerViewDelegate {
public:
    std::vector<std::string> provinces = {"浙江", "江苏", "广东"};
    std::map<std::string, std::vector<std::string>> cities = {
        {"浙江",
         {"杭州", "宁波", "温州", "绍兴", "湖州", "嘉兴", "金华", "衢州", "舟山", "台州", "丽水"}},
        {"江苏", {"南京", "苏州"}},
        {"广东", {"广州"}},
    };
    std::vector<std::string> shown = cities["浙江"];
    std::vector<std::pair<int64_t, int64_t>> selected;
    int made = 0, reused = 0;

    int64_t numberOfComponents(UIPickerView&) override { return 2; }
    int64_t numberOfRows(UIPickerView&, int64_t c) override {
        return int64_t(c == 0 ? provinces.size() : shown.size());
    }
    CGFloat widthForComponent(UIPickerView&, int64_t c) override { return c == 1 ? 100 : 0; }
    CGFloat rowHeightForComponent(UIPickerView&, int64_t c) override { return c == 1 ? 44 : 0; }
    std::optional<std::string> titleForRow(UIPickerView&, int64_t row, int64_t c) override {
        return c == 0 ? std::optional(provinces[size_t(row)]) : std::nullopt;
    }
    std::shared_ptr<UIView> viewForRow(UIPickerView&, int64_t row, int64_t c,
                                       const std::shared_ptr<UIView>& reusing) override {
        if (c == 0) return nullptr;
        auto label = std::dynamic_pointer_cast<UILabel>(reusing);
        if (label) {
            ++reused;
        } else {
            label = std::make_shared<UILabel>();
            ++made;
        }
        label->setText(shown[size_t(row)]);
        return label;
    }
    void didSelectRow(UIPickerView& pv, int64_t row, int64_t c) override {
        selected.emplace_back(row, c);
        if (c != 0) return;
        shown = cities[provinces[size_t(row)]];
        pv.reloadComponent(1);
        pv.selectRow(0, 1, true);
    }
};

class PickerTest : public ::testing::Test {
protected:
    UITestDriver driver{"320x568@2"};
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<Areas> areas = std::make_shared<Areas>();
    std::shared_ptr<UIPickerView> picker = std::make_shared<UIPickerView>(CGRect(0, 300, 320, 216));
    void SetUp() override {
        picker->setDataSource(areas);
        picker->setDelegate(areas);
        root->view()->addSubview(picker);
        driver.showRoot(root);
        driver.runUntilIdle();
    }
    // The middle of the band of a column, on the screen.
    CGPoint band(int64_t c) {
        CGRect r = driver.frameOnScreen(picker->viewForRow(picker->selectedRowInComponent(c), c));
        return {r.midX(), 300 + 108};
    }
};

TEST_F(PickerTest, ColumnsTakeTheirWidthsHeightsAndRows) {
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 11);
    EXPECT_EQ(picker->rowSizeForComponent(0), (CGSize{220, UIPickerView::kRowHeight}));
    EXPECT_EQ(picker->rowSizeForComponent(1), (CGSize{100, 44}));
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker->selectedRowInComponent(2), -1);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "浙江 杭州");
    // Only the rows near the band are made: 216 points show under five rows of 44.
    EXPECT_LE(areas->made, 5);
    UIView* first = picker->viewForRow(0, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(driver.frameOnScreen(first), CGRect(220, 300 + 108 - 22, 100, 44));
    EXPECT_EQ(picker->viewForRow(10, 1), nullptr);
}

TEST_F(PickerTest, SelectingTurnsTheWheelOnTheClockAndReusesRowViews) {
    picker->selectRow(9, 1, true);
    EXPECT_EQ(picker->selectedRowInComponent(1), 9);
    EXPECT_TRUE(picker->isTurning());
    driver.advance(0.1);
    UIView* nine = picker->viewForRow(9, 1);
    EXPECT_TRUE(!nine || driver.frameOnScreen(nine).midY() > 409) << "still on its way";
    driver.settle();
    EXPECT_FALSE(picker->isTurning());
    EXPECT_EQ(driver.frameOnScreen(picker->viewForRow(9, 1)).midY(), 408);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "浙江 台州");
    EXPECT_GT(areas->reused, 0) << "rows that left the wheel came back";
    EXPECT_TRUE(areas->selected.empty()) << "selection by code is not reported";
    picker->selectRow(99, 1, false);
    EXPECT_EQ(picker->selectedRowInComponent(1), 10);
}

TEST_F(PickerTest, TurningOneColumnReloadsTheOther) {
    // Drag the provinces up by two rows: Guangdong, which has one city.
    CGPoint p = band(0);
    driver.drag(p, {p.x, p.y - 2 * UIPickerView::kRowHeight});
    driver.settle();
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "广东 广州");
    // A tap on the row above the band turns back to it.
    driver.tapAt({p.x, p.y - UIPickerView::kRowHeight});
    driver.settle();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "江苏 南京");
    ASSERT_EQ(areas->selected.size(), 2u);
    EXPECT_EQ(areas->selected[1], (std::pair<int64_t, int64_t>{1, 0}));
    // Dragging past the end stops at the last row.
    CGPoint q = band(1);
    driver.drag(q, {q.x, q.y - 300});
    driver.settle();
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
}

TEST_F(PickerTest, AnEmptySourceLeavesNoColumns) {
    struct Nothing : UIPickerViewDataSource {
        int64_t numberOfComponents(UIPickerView&) override { return 1; }
        int64_t numberOfRows(UIPickerView&, int64_t) override { return -3; }
    };
    auto nothing = std::make_shared<Nothing>();
    picker->setDataSource(nothing);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    picker->selectRow(2, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "");
    nothing.reset();
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
}

}  // namespace
}  // namespace pf
