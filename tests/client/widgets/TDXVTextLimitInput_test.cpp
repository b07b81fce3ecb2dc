#include "client/widgets/TDXVTextLimitInput.h"

#include "client/widgets/TDXHUD.h"
#include "platform/base/utf16.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class LimitInputTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        UIApplication::sharedApplication().setInputLanguage("en");
    }
    void TearDown() override {
        UIApplication::sharedApplication().setInputLanguage("zh-Hans");
        WidgetsTest::TearDown();
    }
    std::shared_ptr<TDXVTextLimitInput> make(int8_t type, int64_t max,
                                             const std::string& initial = {}) {
        auto in = TDXVTextLimitInput::initWithFrame({0, 80, 320, 44}, type);
        in->setMaxLength(max);
        screen->view()->addSubview(in);
        if (!initial.empty()) {
            if (in->textField())
                in->textField()->setText(initial);
            else
                in->textView()->setText(initial);
        }
        UIView* control = in->textField() ? static_cast<UIView*>(in->textField()) : in->textView();
        control->becomeFirstResponder();
        return in;
    }
    std::string hudText() {
        auto* l = TDXHUD::sharedView()->stringLabel();
        return TDXHUD::isVisible() ? l->text() : std::string();
    }
};

struct Heard : TDXVLimitTextFieldDelegate {
    std::vector<std::string> texts;
    void limitTextLimitInputText(TDXVTextLimitInput&, const std::string& t) override {
        texts.push_back(t);
    }
};

TEST_F(LimitInputTest, AnEmojiDoesNotFitIntoTheLastFreeUnit) {
    auto in = make(0, 10, "123456789");
    driver->typeText("😀");
    EXPECT_EQ(in->currentText(), "123456789");
    EXPECT_EQ(hudText(), TDXVTextLimitInput::kOverLimitText);
    driver->typeText("a");
    EXPECT_EQ(in->currentText(), "123456789a");
}

TEST_F(LimitInputTest, PastedTextIsCutBackAtACharacterBoundaryAndReported) {
    struct Case {
        std::string start, paste, expected;
    };
    for (const Case& c :
         {Case{"12345678", "abc", "12345678ab"}, Case{"12345678", "a😀", "12345678a"},
          Case{"一二三四五六七八", "九十百", "一二三四五六七八九十"},
          Case{"12345678", "👍🏽x", "12345678"}}) {
        auto in = make(0, 10, c.start);
        auto heard = std::make_shared<Heard>();
        in->setDelegate(heard);
        in->textField()->insertText(c.paste);
        EXPECT_EQ(in->currentText(), c.expected) << c.paste;
        EXPECT_LE(utf16Length(in->currentText()), 10u);
        ASSERT_FALSE(heard->texts.empty());
        EXPECT_EQ(heard->texts.back(), c.expected);
        in->removeFromSuperview();
    }
}

TEST_F(LimitInputTest, ChineseCompositionRunsPastTheLimitAndIsCutOnCommit) {
    UIApplication::sharedApplication().setInputLanguage("zh-Hans");
    auto in = make(0, 4, "你好");
    auto heard = std::make_shared<Heard>();
    in->setDelegate(heard);
    UIApplication::sharedApplication().setMarkedText("zhongguoren", 11);
    EXPECT_EQ(in->currentText(), "你好zhongguoren");
    EXPECT_TRUE(heard->texts.empty()) << "nothing is reported while composing";
    UIApplication::sharedApplication().insertText("中国人");
    EXPECT_EQ(in->currentText(), "你好中国");
    EXPECT_EQ(heard->texts.back(), "你好中国");
}

TEST_F(LimitInputTest, DeletingIsAlwaysAllowedAndReturnClosesTheKeyboardInATextView) {
    auto in = make(1, 3, "abcdef");
    driver->deleteBackward();  // accepted, then the change handling cuts the rest
    EXPECT_EQ(in->currentText(), "abc");
    driver->pressReturn();
    EXPECT_FALSE(in->textView()->isFirstResponder());
    EXPECT_EQ(in->currentText().find('\n'), std::string::npos);
}

TEST_F(LimitInputTest, ThePlaceholderComesBackUnlessATextWasAssigned) {
    auto in = make(1, 20);
    in->setPlaceholder("写点什么");
    ASSERT_NE(in->labPlaceHolder(), nullptr);
    EXPECT_FALSE(in->labPlaceHolder()->isHidden());
    driver->typeText("a");
    EXPECT_TRUE(in->labPlaceHolder()->isHidden());
    driver->deleteBackward();
    EXPECT_FALSE(in->labPlaceHolder()->isHidden());
    in->setText("已有");
    EXPECT_EQ(in->text(), "已有");
    driver->typeText("b");
    EXPECT_EQ(in->text(), "已有") << "the property keeps the assigned text";
    in->textView()->setText("");
    in->textViewChanged();
    EXPECT_TRUE(in->labPlaceHolder()->isHidden());
}

TEST(TDXCutText, NeverSplitsACharacter) {
    EXPECT_EQ(TDXCutText("ab😀", 3), "ab");
    EXPECT_EQ(TDXCutText("ab😀", 4), "ab😀");
    EXPECT_EQ(TDXCutText("中文字", 2), "中文");
    EXPECT_EQ(TDXCutText("👨‍👩‍👧x", 5), "");
    EXPECT_EQ(TDXCutText("abc", 0), "");
}

}  // namespace
