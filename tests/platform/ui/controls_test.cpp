#include <gtest/gtest.h>

#include "platform/base/date.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class ControlsTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    UIView& view() { return *root->view(); }
    void SetUp() override {
        root->view()->setBackgroundColor(UIColor::whiteColor());
        driver.showRoot(root);
    }
};

TEST_F(ControlsTest, ButtonLooksFallBackToNormalAndEventsFireAsAPersonTaps) {
    auto b = std::make_shared<UIButton>(CGRect(20, 100, 120, 44));
    b->setTitle(std::string("关注"), UIControlStateNormal);
    b->setTitle(std::string("已关注"), UIControlStateSelected);
    b->setTitleColor(UIColor::redColor(), UIControlStateNormal);
    b->setTitleColor(UIColor::blueColor(), UIControlStateHighlighted);
    view().addSubview(b);
    std::vector<std::string> ev;
    std::vector<UIColor> pressed;
    b->addAction(UIControlEventTouchDown, [&](UIControl& c) {
        ev.push_back("down");
        pressed.push_back(static_cast<UIButton&>(c).currentTitleColor());
    });
    b->addAction(UIControlEventTouchUpInside, [&](UIControl& c) {
        ev.push_back("up");
        c.setSelected(!c.isSelected());
    });
    EXPECT_TRUE(driver.tap(b.get()));
    EXPECT_EQ(ev, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(pressed, std::vector<UIColor>{UIColor::blueColor()});
    EXPECT_EQ(b->currentTitle(), "已关注");
    EXPECT_EQ(b->currentTitleColor(), UIColor::redColor());  // selected has none: normal's
    EXPECT_EQ(driver.findByText("已关注"), b->titleLabel());
    // Lifting far outside is not a tap.
    auto& app = UIApplication::sharedApplication();
    app.sendTouch(UITouchPhase::Began, {80, 122});
    app.sendTouch(UITouchPhase::Moved, {80, 400});
    app.sendTouch(UITouchPhase::Ended, {80, 400});
    EXPECT_EQ(ev.back(), "down");
    b->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(b->currentTitle(), "关注");
}

TEST_F(ControlsTest, TouchAreaInsetsLetASmallButtonTakeNearbyTaps) {
    auto b = std::make_shared<UIButton>(CGRect(100, 200, 20, 20));
    view().addSubview(b);
    int taps = 0;
    b->addAction(UIControlEventTouchUpInside, [&](UIControl&) { ++taps; });
    driver.tapAt({95, 210});
    EXPECT_EQ(taps, 0) << "outside its bounds, no insets";
    b->touchAreaInsets = {15, 15, 15, 15};
    driver.tapAt({90, 210});
    EXPECT_EQ(taps, 1);
    b->touchAreaInsets = {-8, -8, -8, -8};
    driver.tapAt({103, 203});
    EXPECT_EQ(taps, 1) << "negative insets shrink the area";
}

TEST_F(ControlsTest, ImageInsetsMoveTheImageWithoutShrinkingIt) {
    // A 45 x 44 bar button with a 17 x 20 icon, as the feeds' pen and box buttons are.
    struct Case {
        UIEdgeInsets insets;
        UIControlContentHorizontalAlignment align;
        CGRect expected;
    };
    using A = UIControlContentHorizontalAlignment;
    const Case cases[] = {
        {{0, 0, 0, 0}, A::Center, CGRect(14, 12, 17, 20)},
        {{0, 28, 0, 0}, A::Center, CGRect(28, 12, 17, 20)},   // pushed to the right edge
        {{0, -30, 0, 0}, A::Center, CGRect(-1, 12, 17, 20)},  // a negative inset moves it out
        {{0, 0, 0, 15}, A::Left, CGRect(0, 12, 17, 20)},
        {{0, 0, 0, 15}, A::Right, CGRect(13, 12, 17, 20)},
        {{-20, 0, 0, 0}, A::Center, CGRect(14, 2, 17, 20)},  // taller area: centred higher
        {{0, 11, 27, 0}, A::Center, CGRect(19.5, -1.5, 17, 20)},
    };
    for (const auto& c : cases) {
        auto b = std::make_shared<UIButton>(CGRect(0, 0, 45, 44));
        b->setImage(UIImage::imageWithColor(UIColor::redColor(), {17, 20}), UIControlStateNormal);
        b->contentHorizontalAlignment = c.align;
        b->imageEdgeInsets = c.insets;
        view().addSubview(b);
        b->layoutIfNeeded();
        EXPECT_EQ(b->imageView()->frame(), c.expected)
            << c.insets.top << "," << c.insets.left << "," << c.insets.bottom << ","
            << c.insets.right;
        b->removeFromSuperview();
    }
}

TEST_F(ControlsTest, ADisabledButtonPassesItsTapToTheRowItSitsIn) {
    class Rows : public UITableViewDataSource, public UITableViewDelegate {
    public:
        int selected = 0, clicks = 0;
        int64_t numberOfRows(UITableView&, int64_t) override { return 1; }
        std::shared_ptr<UITableViewCell> cellForRow(UITableView&, NSIndexPath) override {
            auto c = std::make_shared<UITableViewCell>();
            auto b = std::make_shared<UIButton>(CGRect(200, 5, 80, 34));
            b->setTitle(std::string("按钮"), UIControlStateNormal);
            b->setEnabled(false);
            b->addAction(UIControlEventTouchUpInside, [this](UIControl&) { ++clicks; });
            c->contentView()->addSubview(b);
            return c;
        }
        void didSelectRow(UITableView&, NSIndexPath) override { ++selected; }
    };
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
    table->dataSource = rows;
    table->setDelegate(rows);
    view().addSubview(table);
    table->reloadData();
    EXPECT_TRUE(driver.tap(driver.findByText("按钮")));
    EXPECT_EQ(rows->clicks, 0);
    EXPECT_EQ(rows->selected, 1);
}

TEST_F(ControlsTest, SwitchSliderPageControlAndPicker) {
    auto sw = std::make_shared<UISwitch>();
    sw->setCenter({100, 100});
    int switched = 0;
    sw->addAction(UIControlEventValueChanged, [&](UIControl&) { ++switched; });
    view().addSubview(sw);
    driver.tap(sw.get());
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(switched, 1);
    sw->setOn(false);
    EXPECT_EQ(switched, 1);  // setting it in code sends nothing

    auto slider = std::make_shared<UISlider>(CGRect(20, 200, 228, 30));
    slider->minimumValue = 0;
    slider->maximumValue = 100;
    std::vector<float> values;
    slider->addAction(UIControlEventValueChanged,
                      [&](UIControl&) { values.push_back(slider->value()); });
    view().addSubview(slider);
    driver.drag({34, 215}, {134, 215});
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(slider->value(), 50, 1);

    auto pages = std::make_shared<UIPageControl>(CGRect(0, 300, 375, 37));
    pages->setNumberOfPages(5);
    pages->setCurrentPage(2);
    view().addSubview(pages);
    driver.tapAt({375.0 / 2 + 30, 318});
    EXPECT_EQ(pages->currentPage(), 3);

    struct Cities : UIPickerViewDataSource, UIPickerViewDelegate {
        std::vector<std::string> items = {"北京", "上海", "广州", "深圳", "杭州"};
        int64_t picked = 99;
        int64_t numberOfComponents(UIPickerView&) override { return 1; }
        int64_t numberOfRows(UIPickerView&, int64_t) override { return int64_t(items.size()); }
        std::optional<std::string> titleForRow(UIPickerView&, int64_t row, int64_t) override {
            return items[size_t(row)];
        }
        void didSelectRow(UIPickerView&, int64_t row, int64_t) override { picked = row; }
    };
    auto cities = std::make_shared<Cities>();
    auto picker = std::make_shared<UIPickerView>(CGRect(0, 400, 375, 216));
    picker->setDataSource(cities);
    picker->setDelegate(cities);
    view().addSubview(picker);
    driver.drag({187, 550}, {187, 550 - 2 * UIPickerView::kRowHeight});
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(cities->picked, 2);
    EXPECT_EQ(UITestDriver::textOf(picker.get()), "广州");
}

TEST_F(ControlsTest, ImageViewPlaysItsFramesOnTheClockAndStopsAfterItsRepeats) {
    auto iv = std::make_shared<UIImageView>(CGRect(0, 0, 10, 10));
    for (auto c : {UIColor::redColor(), UIColor::greenColor(), UIColor::blueColor()})
        iv->animationImages.push_back(UIImage::imageWithColor(c, {10, 10}));
    iv->animationDuration = 0.3;
    iv->animationRepeatCount = 2;
    view().addSubview(iv);
    iv->startAnimating();
    EXPECT_EQ(iv->displayedImage(), iv->animationImages[0]);
    driver.advance(0.1);
    EXPECT_EQ(iv->displayedImage(), iv->animationImages[1]);
    driver.advance(0.1);
    EXPECT_EQ(iv->displayedImage(), iv->animationImages[2]);
    EXPECT_TRUE(iv->isAnimating());
    driver.advance(0.4);
    EXPECT_FALSE(iv->isAnimating());
}

TEST_F(ControlsTest, ActivityIndicatorSpinsUntilStoppedAndCrossDissolveFadesTheOldLook) {
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    view().addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    driver.advance(0.25);
    EXPECT_NEAR(spinner->presentationTransform().b, 1, 1e-6);  // a quarter turn
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());

    auto box = std::make_shared<UIView>(CGRect(100, 100, 50, 50));
    box->setBackgroundColor(UIColor::redColor());
    view().addSubview(box);
    bool done = false;
    UIView::transition(
        box, 1.0, UIViewAnimationOptionTransitionCrossDissolve,
        [&] { box->setBackgroundColor(UIColor::blueColor()); }, [&](bool f) { done = f; });
    EXPECT_EQ(box->backgroundColor(), UIColor::blueColor());
    driver.advance(0.5);
    UIColor mid = driver.colorAt({125, 125});
    EXPECT_NEAR(mid.red, 0.5, 0.05);
    EXPECT_NEAR(mid.blue, 0.5, 0.05);
    driver.advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(driver.colorAt({125, 125}).hexString(), "#0000ff");
}

TEST_F(ControlsTest, DatePickerMovesColumnsWithinItsLimits) {
    ASSERT_TRUE(setDefaultTimeZone("Asia/Shanghai"));
    auto dp = std::make_shared<UIDatePicker>(CGRect(0, 400, 375, 216));
    dp->setDatePickerMode(UIDatePickerMode::Date);
    dp->setDate(*parseDate("2024-01-31 10:00", "yyyy-MM-dd HH:mm"));
    dp->maximumDate = *parseDate("2024-12-31 00:00", "yyyy-MM-dd HH:mm");
    int changes = 0;
    dp->addAction(UIControlEventValueChanged, [&](UIControl&) { ++changes; });
    view().addSubview(dp);
    EXPECT_EQ(dp->selectedTexts(), (std::vector<std::string>{"2024年", "1月", "31日"}));
    // One month on from 31 January is the last day of February, a leap one.
    driver.drag({187, 508}, {187, 508 - UIDatePicker::kRowHeight});
    EXPECT_EQ(dp->selectedTexts(), (std::vector<std::string>{"2024年", "2月", "29日"}));
    EXPECT_EQ(changes, 1);
    dp->moveColumn(0, 1);  // 2025 is past the maximum
    EXPECT_EQ(formatDate(dp->date(), "yyyy-MM-dd"), "2024-12-31");
    dp->setDatePickerMode(UIDatePickerMode::Time);
    dp->minuteInterval = 15;
    dp->setDate(*parseDate("2024-05-01 08:50", "yyyy-MM-dd HH:mm"));
    EXPECT_EQ(dp->selectedTexts(), (std::vector<std::string>{"08", "45"}));
}

TEST_F(ControlsTest, AChangeMarksOnlyItsViewDirty) {
    auto a = std::make_shared<UIView>(CGRect(10, 10, 20, 20));
    auto b = std::make_shared<UIView>(CGRect(200, 300, 50, 40));
    view().addSubview(a);
    view().addSubview(b);
    driver.colorAt({0, 0});  // draws a frame
    auto& w = *driver.window();
    EXPECT_FALSE(w.needsDisplay());
    b->setBackgroundColor(UIColor::greenColor());
    EXPECT_TRUE(w.needsDisplay());
    EXPECT_EQ(w.dirtyRect(), CGRect(200, 300, 50, 40));
}

}  // namespace
}  // namespace pf
