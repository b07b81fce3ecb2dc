#include "client/widgets/TDXVCEditLine.h"

#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class EditLineTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        UIApplication::sharedApplication().setInputLanguage("en");
    }
    void TearDown() override {
        UIApplication::sharedApplication().setInputLanguage("zh-Hans");
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        edit.reset();
        WidgetsTest::TearDown();
    }
    void open(uint8_t type, const std::string& initial = {}) {
        edit = std::make_shared<TDXVCEditLine>();
        edit->setEditType(type);
        edit->text = initial;
        edit->handleConfirm([this](bool, const std::optional<std::string>& t) {
            confirmed.push_back(t.value_or(""));
        });
        driver->showRoot(edit);
        driver->settle();
        edit->textField()->becomeFirstResponder();
    }
    std::string hud() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    std::shared_ptr<TDXVCEditLine> edit;
    std::vector<std::string> confirmed;
};

TEST_F(EditLineTest, PresetsFillTitleLimitAndTexts) {
    open(2);
    EXPECT_EQ(edit->navTitle, "设置群名称");
    EXPECT_EQ(edit->maxCharacter, 10u);
    EXPECT_EQ(edit->hudText, "群名称字数不能超过10个字符");
    auto other = std::make_shared<TDXVCEditLine>();
    other->navTitle = "自定";
    other->setEditType(7);
    EXPECT_EQ(other->navTitle, "自定");
    EXPECT_EQ(other->editType(), 7);
}

TEST_F(EditLineTest, APasteOverTheLimitIsRefusedWholeAndTheCounterFollows) {
    open(0, "一二三四五六七");
    EXPECT_EQ(edit->labLimit()->text(), "7/8");
    edit->textField()->insertText("八九");
    EXPECT_EQ(edit->textField()->text(), "一二三四五六七");
    EXPECT_EQ(hud(), "个人昵称字数不能超过8个字符");
    driver->typeText("八");
    EXPECT_EQ(edit->labLimit()->text(), "8/8");
}

TEST_F(EditLineTest, AnEmojiCountsTwoAndSelectingAllDoesNotHelp) {
    open(0, "1234567");
    driver->typeText("😀");
    EXPECT_EQ(edit->textField()->text(), "1234567");
    edit->textField()->setSelectedRange({0, 7});
    edit->textField()->insertText("abcd");
    EXPECT_EQ(edit->textField()->text(), "1234567") << "the replaced range is not subtracted";
}

TEST_F(EditLineTest, ComposedPinyinMayRunPastTheLimitUntilCommitted) {
    UIApplication::sharedApplication().setInputLanguage("zh-Hans");
    open(0, "一二三四五六");
    UIApplication::sharedApplication().setMarkedText("q", 1);
    UIApplication::sharedApplication().setMarkedText("qibajiu", 7);
    EXPECT_EQ(edit->textField()->text(), "一二三四五六qibajiu");
    UIApplication::sharedApplication().insertText("七八九");
    EXPECT_EQ(edit->textField()->text(), "一二三四五六七八");
    EXPECT_EQ(edit->labLimit()->text(), "8/8");
    EXPECT_EQ(hud(), "个人昵称字数不能超过8个字符");
}

TEST_F(EditLineTest, ALongInitialTextIsCutAtTheFirstChangeAndNeverInsideAnEmoji) {
    open(0, "1234567😀x");
    driver->deleteBackward();  // deleting is always accepted
    EXPECT_EQ(edit->textField()->text(), "1234567");
    EXPECT_EQ(edit->labLimit()->text(), "7/8");
}

TEST_F(EditLineTest, ConfirmHandsOverTheTextButNotAnEmptyOne) {
    open(1);
    edit->clickRightNavItem();
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(hud(), "请输入群昵称");
    driver->typeText("钓友");
    edit->clickRightNavItem();
    EXPECT_EQ(confirmed, (std::vector<std::string>{"钓友"}));
}

TEST_F(EditLineTest, WithoutALimitThereIsNoCounter) {
    edit = std::make_shared<TDXVCEditLine>();
    driver->showRoot(edit);
    driver->settle();
    edit->textField()->becomeFirstResponder();
    EXPECT_TRUE(edit->labLimit()->isHidden());
    driver->typeText(std::string(40, 'z'));
    EXPECT_EQ(edit->textField()->text().size(), 40u);
}

TEST_F(EditLineTest, GoingBackAsksFirstAndCancelKeepsTheScreen) {
    open(0, "旧名");
    std::vector<std::pair<bool, std::optional<std::string>>> heard;
    edit->handleBack(
        [&](bool f, const std::optional<std::string>& t) { heard.emplace_back(f, t); });
    edit->pullBack();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByAccessibilityLabel("取消")));
    driver->settle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].first);
    EXPECT_FALSE(heard[0].second.has_value());
    EXPECT_FALSE(edit->hadCleaned());
    edit->pullBack();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByAccessibilityLabel("确定")));
    driver->settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].first);
    EXPECT_EQ(heard[1].second, "旧名");
    EXPECT_TRUE(edit->hadCleaned());
}

}  // namespace
