// The feedback editor: text past the limit is cut where it was typed or pasted and never
// through a character, a composition is left alone, and leaving with text asks first.
#include "client/settings/TDXVCLeftPanelOpinion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

const std::string kEmoji = "\xF0\x9F\x90\x9F";  // a fish, two UTF-16 units

TEST(OpinionCut, DropsTheEndOfTheEditOnCharacterBoundaries) {
    const std::string a90(90, 'a'), b20(20, 'b'), z10(10, 'z');
    struct Case {
        std::string text;
        size_t location;
        std::string inserted;
        std::string want;
    };
    const Case cases[] = {
        // A paste in the middle loses its own end, not the text after it.
        {a90.substr(0, 45) + b20 + a90.substr(45), 45, b20,
         a90.substr(0, 45) + std::string(10, 'b') + a90.substr(45)},
        // An emoji that would be split is dropped whole.
        {std::string(99, 'a') + kEmoji, 99, kEmoji, std::string(99, 'a')},
        {std::string(100, 'a') + kEmoji, 100, kEmoji, std::string(100, 'a')},
        {std::string(98, 'a') + kEmoji, 98, kEmoji, std::string(98, 'a') + kEmoji},
        // An edit the text does not hold where it says: the end goes.
        {std::string(110, 'a'), 3, z10, std::string(100, 'a')},
        {std::string(99, 'a') + kEmoji + "c", 0, "", std::string(99, 'a')},
    };
    for (const auto& c : cases) {
        auto got = TDXVCLeftPanelOpinion::cutAtEdit(c.text, c.location, c.inserted, 100);
        EXPECT_EQ(got, c.want) << c.location << " " << c.inserted;
        EXPECT_LE(pf::utf16Length(got), 100u);
    }
}

class OpinionTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCLeftPanelOpinion> vc;
    void SetUp() override {
        ShellTest::SetUp();
        nav = std::make_shared<pf::UINavigationController>(std::make_shared<TDXViewController>());
        driver->showRoot(nav);
        vc = std::make_shared<TDXVCLeftPanelOpinion>();
        nav->pushViewController(vc, false);
        settle();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    std::string counter() const { return vc->labWordLimit->text(); }
    std::string hud() const { return TDXHUD::sharedView()->stringLabel()->text(); }
};

TEST_F(OpinionTest, TypingAndPastingPastTheLimitKeepsTheFirstHundredUnitsWhereTheyWere) {
    auto* tv = vc->textView.get();
    ASSERT_TRUE(driver->typeText(std::string(60, 'a') + std::string(40, 'c'), tv));
    EXPECT_EQ(counter(), "100/100");
    // A 101st character is dropped with the word of the Chinese keyboard.
    driver->typeText("x");
    EXPECT_EQ(tv->text(), std::string(60, 'a') + std::string(40, 'c'));
    EXPECT_EQ(hud(), "已超过规定字数");
    EXPECT_EQ(counter(), "100/100");

    // A paste into the middle: its end goes, the text after the caret stays.
    tv->setText(std::string(60, 'a') + std::string(30, 'c'));
    tv->setSelectedRange({60, 0});
    tv->insertText(std::string(30, 'p'));
    EXPECT_EQ(tv->text(), std::string(60, 'a') + std::string(10, 'p') + std::string(30, 'c'));
    EXPECT_EQ(tv->selectedRange().location, 70u);
    EXPECT_EQ(counter(), "100/100");

    // An emoji typed at 99 units does not fit and goes whole.
    tv->setText(std::string(99, 'a'));
    tv->setSelectedRange({99, 0});
    tv->insertText(kEmoji);
    EXPECT_EQ(tv->text(), std::string(99, 'a'));
    EXPECT_EQ(counter(), "99/100");

    // Another keyboard is cut silently.
    TDXHUD::dismiss();
    settle();
    pf::UIApplication::sharedApplication().setInputLanguage("en-US");
    tv->setSelectedRange({99, 0});
    tv->insertText("yz");
    pf::UIApplication::sharedApplication().setInputLanguage("zh-Hans");
    EXPECT_EQ(tv->text(), std::string(99, 'a') + "y");
    EXPECT_FALSE(TDXHUD::isVisible());
}

TEST_F(OpinionTest, ACompositionMayRunPastTheLimitUntilItIsCommitted) {
    auto* tv = vc->textView.get();
    ASSERT_TRUE(driver->typeText(std::string(98, 'a'), tv));
    tv->setMarkedText("yuyuyu", 6);
    EXPECT_EQ(pf::utf16Length(tv->text()), 104u);
    EXPECT_EQ(counter(), "98/100");
    tv->unmarkText();
    tv->insertText("\xE6\xBD\xAE\xE6\xB1\x90\xE9\xB1\xBC");  // three characters
    EXPECT_EQ(counter(), "100/100");
}

TEST_F(OpinionTest, ReturnEndsEditingAndLeavingWithTextAsksFirst) {
    auto* tv = vc->textView.get();
    ASSERT_TRUE(driver->typeText("好", tv));
    driver->pressReturn();
    EXPECT_EQ(tv->text(), "好");
    EXPECT_FALSE(tv->isFirstResponder());
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_opinion.png").string());

    vc->leave();
    settle();
    auto* stay = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    ASSERT_NE(stay, nullptr);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_opinion_leave.png").string());
    driver->tap(stay);
    settle();
    EXPECT_EQ(nav->topViewController(), vc);

    vc->leave();
    settle();
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase));
    settle();
    EXPECT_NE(nav->topViewController(), vc);
}

TEST_F(OpinionTest, EndingEditingOfAnEmptyTextShowsTheHintAgain) {
    auto* tv = vc->textView.get();
    driver->tap(tv);
    EXPECT_EQ(vc->labPlaceholder->text(), "");
    vc->btnClicked();
    EXPECT_FALSE(tv->isFirstResponder());
    EXPECT_NE(vc->labPlaceholder->text().find("的意见与建议"), std::string::npos);
    EXPECT_EQ(counter(), "0/100");
    vc->leave();
    settle();
    EXPECT_NE(nav->topViewController(), vc);
}

}  // namespace
