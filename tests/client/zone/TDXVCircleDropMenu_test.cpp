// The circle drop menu: its panel beside the anchor, a tapped button reported once, and a tap
// outside closing it.
#include "client/feeds/zone/TDXVCircleDropMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace drop_menu {

class DropMenuTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = std::make_shared<pf::UIViewController>();
        driver->showRoot(screen);
        screen->view()->setBackgroundColor(pf::UIColor::whiteColor());
        settle();
    }
    std::shared_ptr<TDXVCircleDropMenu> open(const std::vector<std::string>& items) {
        auto menu = TDXVCircleDropMenu::initWithFrame(
            {300, 200}, 22, screen->view(), items, 1,
            [this](int64_t i, const std::optional<std::string>& item) {
                calls.push_back(std::to_string(i) + ":" + item.value_or("-"));
            });
        menu->show();
        advance(0.3);
        return menu;
    }
    std::shared_ptr<pf::UIViewController> screen;
    std::vector<std::string> calls;
};

TEST_F(DropMenuTest, ThePanelOpensLeftOfTheAnchor) {
    struct Case {
        std::vector<std::string> items;
        double width;
    } cases[] = {
        {{"ic_circle_dropleft_feed", "ic_circle_dropleft_assist", "ic_circle_dropleft_comment"},
         127},
        {{"ic_circle_dropleft_feed", "ic_circle_dropleft_comment"}, 91}};
    for (auto& c : cases) {
        auto menu = open(c.items);
        const auto f = menu->showView->frame();
        EXPECT_EQ(f.size.width, c.width);
        EXPECT_EQ(f.size.height, 36);
        EXPECT_EQ(f.origin.x + f.size.width, 295) << "5 points left of the anchor";
        EXPECT_EQ(f.origin.y, 200);
        size_t buttons = 0;
        for (auto& v : menu->showView->subviews()) {
            auto* b = dynamic_cast<pf::UIButton*>(v.get());
            if (!b) continue;
            ++buttons;
            EXPECT_EQ(b->frame().origin.x, 14 + 36.0 * double(b->tag()));
            EXPECT_EQ(b->frame().origin.y, 7);
            EXPECT_EQ(b->frame().size.width, 22);
        }
        EXPECT_EQ(buttons, c.items.size());
        if (c.items.size() == 3)
            driver->snapshot(
                (std::filesystem::temp_directory_path() / "zone38b_drop_menu.png").string());
        menu->hide();
        advance(0.3);
        EXPECT_EQ(menu->superview(), nullptr);
    }
}

TEST_F(DropMenuTest, AButtonReportsOnceAndATapOutsideOnlyCloses) {
    auto menu = open({"a", "b", "c"});
    auto* second = dynamic_cast<pf::UIControl*>(menu->showView->viewWithTag(1));
    ASSERT_TRUE(second);
    second->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    advance(0.3);
    EXPECT_EQ(calls, std::vector<std::string>{"1:b"});
    EXPECT_EQ(menu->superview(), nullptr);

    auto other = open({"a", "b"});
    driver->tapAt(pf::CGPoint{20, 600});
    advance(0.3);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(other->superview(), nullptr);
}

}  // namespace drop_menu
