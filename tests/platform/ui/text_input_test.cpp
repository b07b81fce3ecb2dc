#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/base/notification.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/typesetter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

// Records what a screen's delegate sees, and limits the text to `limit` UTF-16 units.
class Recorder : public UITextFieldDelegate {
public:
    size_t limit = 1000;
    std::vector<std::tuple<size_t, size_t, std::string>> asked;
    std::vector<std::string> events;
    bool shouldChangeCharactersInRange(UITextField& tf, NSRange r, const std::string& s) override {
        asked.emplace_back(r.location, r.length, s);
        return utf16Length(tf.text()) - r.length + utf16Length(s) <= limit;
    }
    void textFieldDidBeginEditing(UITextField&) override { events.push_back("begin"); }
    void textFieldDidEndEditing(UITextField&) override { events.push_back("end"); }
    bool textFieldShouldReturn(UITextField& tf) override {
        events.push_back("return");
        tf.resignFirstResponder();
        return true;
    }
};

class TextInputTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<UITextField> field = std::make_shared<UITextField>(CGRect(20, 100, 300, 40));
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    std::vector<std::string> notes;
    ObserverToken t1 = 0, t2 = 0, t3 = 0;

    void SetUp() override {
        field->delegate = rec;
        field->setBorderStyle(UITextBorderStyle::RoundedRect);
        root->view()->addSubview(field);
        driver.showRoot(root);
        auto& nc = NotificationCenter::defaultCenter();
        for (auto* name :
             {UITextFieldTextDidChangeNotification, UITextFieldTextDidBeginEditingNotification,
              UITextFieldTextDidEndEditingNotification}) {
            auto t = nc.addObserver(name, field.get(),
                                    [this](const Notification& n) { notes.push_back(n.name); });
            (t1 ? (t2 ? t3 : t2) : t1) = t;
        }
    }
    void TearDown() override {
        auto& nc = NotificationCenter::defaultCenter();
        nc.removeObserver(t1);
        nc.removeObserver(t2);
        nc.removeObserver(t3);
    }
};

TEST_F(TextInputTest, TypingAsksTheDelegateWithUtf16RangesAndPostsNotifications) {
    EXPECT_TRUE(driver.typeText("a😀中", field.get()));
    EXPECT_EQ(field->text(), "a😀中");
    using A = std::vector<std::tuple<size_t, size_t, std::string>>;
    // The emoji is two UTF-16 units, so the CJK character goes in at 3.
    EXPECT_EQ(rec->asked, (A{{0, 0, "a"}, {1, 0, "😀"}, {3, 0, "中"}}));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(notes.front(), UITextFieldTextDidBeginEditingNotification);
    EXPECT_EQ(
        std::count(notes.begin(), notes.end(), std::string(UITextFieldTextDidChangeNotification)),
        3);
    driver.deleteBackward();
    EXPECT_EQ(field->text(), "a😀");
    driver.deleteBackward();  // removes the whole surrogate pair
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(std::get<0>(rec->asked.back()), 1u);
    EXPECT_EQ(std::get<1>(rec->asked.back()), 2u);
    driver.pressReturn();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"begin", "return", "end"}));
    EXPECT_EQ(notes.back(), UITextFieldTextDidEndEditingNotification);
}

TEST_F(TextInputTest, ADelegateLimitRefusesTheChange) {
    rec->limit = 3;
    driver.typeText("ab😀c", field.get());
    EXPECT_EQ(field->text(), "abc");  // the pair would make four units
}

TEST_F(TextInputTest, CompositionShowsMarkedTextThenCommits) {
    int changed = 0;
    field->addAction(UIControlEventEditingChanged, [&](UIControl&) { ++changed; });
    driver.typeText("x", field.get());
    auto& app = UIApplication::sharedApplication();
    app.setInputLanguage("zh-Hans");
    app.setMarkedText("ni", 2);
    EXPECT_EQ(field->text(), "xni");
    ASSERT_TRUE(field->markedTextRange());
    EXPECT_EQ(*field->markedTextRange(), (NSRange{1, 2}));
    EXPECT_EQ(field->primaryLanguage(), "zh-Hans");
    app.setMarkedText("nih", 3);
    EXPECT_EQ(field->text(), "xnih");
    app.setMarkedText("你好", 2);
    app.unmarkText();
    EXPECT_EQ(field->text(), "x你好");
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(field->selectedRange(), (NSRange{3, 0}));
    EXPECT_EQ(changed, 5);
}

TEST_F(TextInputTest, SecureEntryShowsBulletsAndClearButtonEmpties) {
    field->setSecureTextEntry(true);
    field->clearButtonMode = UITextFieldViewMode::WhileEditing;
    driver.typeText("p4ss", field.get());
    EXPECT_EQ(field->text(), "p4ss");
    EXPECT_EQ(UITestDriver::textOf(field.get()), "••••");
    EXPECT_TRUE(field->clearButtonShown());
    CGRect c = field->convertRectToView(field->clearButtonRect(), nullptr);
    driver.tapAt({c.midX(), c.midY()});
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, KeyboardNotificationsCarryFramesAndACustomInputViewReplacesTheKeyboard) {
    std::vector<std::string> kb;
    CGRect endFrame;
    auto& nc = NotificationCenter::defaultCenter();
    auto tok =
        nc.addObserver("UIKeyboardWillShowNotification", nullptr, [&](const Notification& n) {
            kb.push_back(n.name);
            if (auto* r = n.info<CGRect>("UIKeyboardFrameEndUserInfoKey")) endFrame = *r;
        });
    auto tok2 = nc.addObserver("UIKeyboardDidHideNotification", nullptr,
                               [&](const Notification& n) { kb.push_back(n.name); });
    field->inputView = std::make_shared<UIView>(CGRect(0, 0, 375, 180));
    field->inputView->setTag(42);
    driver.tap(field.get());
    EXPECT_EQ(endFrame, CGRect(0, 667 - 180, 375, 180));
    auto* kbWindow = UIApplication::sharedApplication().keyboardWindow();
    ASSERT_NE(kbWindow, nullptr);
    EXPECT_TRUE(driver.isVisible(driver.findByTag(42)));
    field->resignFirstResponder();
    driver.advance(0.3);
    EXPECT_EQ(kb, (std::vector<std::string>{"UIKeyboardWillShowNotification",
                                            "UIKeyboardDidHideNotification"}));
    EXPECT_EQ(driver.findByTag(42), nullptr);
    nc.removeObserver(tok);
    nc.removeObserver(tok2);
}

// The desktop types on its own keyboard: no panel covers the screen, yet the screens still
// hear of the keyboard, and the app's own keypads still show.
TEST_F(TextInputTest, WithoutASystemKeyboardOnlyCustomInputViewsShow) {
    auto& app = UIApplication::sharedApplication();
    app.setShowsSystemKeyboard(false);
    std::vector<CGRect> ends;
    auto& nc = NotificationCenter::defaultCenter();
    auto tok =
        nc.addObserver("UIKeyboardWillShowNotification", nullptr, [&](const Notification& n) {
            if (auto* r = n.info<CGRect>("UIKeyboardFrameEndUserInfoKey")) ends.push_back(*r);
        });
    driver.tap(field.get());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(app.isKeyboardVisible());
    EXPECT_TRUE(!app.keyboardWindow() || app.keyboardWindow()->isHidden());
    EXPECT_EQ(app.keyboardFrame(), CGRect(0, 667, 375, 0));
    driver.typeText("钓");
    EXPECT_EQ(field->text(), "钓");
    field->resignFirstResponder();
    driver.advance(0.3);

    field->inputView = std::make_shared<UIView>(CGRect(0, 0, 375, 180));
    driver.tap(field.get());
    ASSERT_NE(app.keyboardWindow(), nullptr);
    EXPECT_FALSE(app.keyboardWindow()->isHidden());
    EXPECT_EQ(app.keyboardFrame(), CGRect(0, 667 - 180, 375, 180));
    EXPECT_EQ(ends, (std::vector<CGRect>{CGRect(0, 667, 375, 0), CGRect(0, 487, 375, 180)}));
    nc.removeObserver(tok);
}

class ViewRecorder : public UITextViewDelegate {
public:
    int changes = 0;
    bool shouldChangeTextInRange(UITextView&, NSRange, const std::string& t) override {
        return t != "\n";
    }
    void textViewDidChange(UITextView&) override { ++changes; }
};

TEST_F(TextInputTest, SecureTextViewShowsBulletsAndTakesNoComposition) {
    auto tv = std::make_shared<UITextView>(CGRect(20, 200, 200, 40));
    tv->setSecureTextEntry(true);
    root->view()->addSubview(tv);
    driver.typeText("1472", tv.get());
    EXPECT_EQ(tv->text(), "1472");
    EXPECT_EQ(UITestDriver::textOf(tv.get()), "••••");
    tv->setMarkedText("zhong", 5);
    EXPECT_EQ(tv->text(), "1472");
    EXPECT_FALSE(tv->markedTextRange());
}

TEST_F(TextInputTest, TextViewGrowsWithItsTextAndItsDelegateCanRefuseReturn) {
    auto tv = std::make_shared<UITextView>(CGRect(20, 200, 200, 40));
    auto d = std::make_shared<ViewRecorder>();
    tv->setTextViewDelegate(d);
    tv->setFont(UIFont::systemFontOfSize(15));
    root->view()->addSubview(tv);
    CGFloat one = tv->sizeThatFits({200, 0}).height;
    driver.typeText("一二三四五六七八九十一二三四五六七八九十", tv.get());
    driver.pressReturn();
    EXPECT_EQ(d->changes, 20);
    EXPECT_EQ(tv->text().find('\n'), std::string::npos);
    EXPECT_GT(tv->sizeThatFits({200, 0}).height, one * 1.5);
}

TEST_F(TextInputTest, TextViewAnswersLineAndCaretQueries) {
    auto tv = std::make_shared<UITextView>(CGRect(20, 200, 200, 100));
    tv->setFont(UIFont::systemFontOfSize(15));
    root->view()->addSubview(tv);
    // An empty view has one line, at the container inset, with the caret at its start.
    ASSERT_EQ(tv->numberOfLines(), 1u);
    CGRect empty = tv->caretRect();
    EXPECT_EQ(empty.origin, (CGPoint{5, 8}));
    EXPECT_GT(empty.size.height, 0);
    EXPECT_TRUE(tv->selectionRectsForRange({0, 3}).empty());

    tv->setText("一二三四五六七八九十一二三四五六七八九十\n钓鱼");
    auto lines = tv->lineRects();
    ASSERT_GE(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i].minY(), lines[i - 1].maxY() - 0.5);
    EXPECT_EQ(tv->numberOfLines(), lines.size());

    // The caret follows the text: after the last character it sits on the last line, to the
    // right of where the line starts.
    size_t end = utf16Length(tv->text());
    CGRect last = tv->caretRectForPosition(end);
    EXPECT_NEAR(last.midY(), lines.back().midY(), 1);
    EXPECT_GT(last.minX(), tv->caretRectForPosition(end - 2).minX());
    EXPECT_EQ(tv->caretRectForPosition(end + 50), last) << "clamped to the end";
    EXPECT_EQ(tv->caretRect(), last) << "the selection is at the end after setText";

    // A range over the line break covers two lines; its first rect is on the first of them.
    auto rects = tv->selectionRectsForRange({18, 5});
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(tv->firstRectForRange({18, 5}), rects.front());
    EXPECT_LT(rects.front().midY(), rects.back().midY());
    EXPECT_EQ(tv->closestPositionToPoint({last.midX() + 40, last.midY()}), end);
    EXPECT_EQ(tv->closestPositionToPoint({0, 0}), 0u);
}

TEST_F(TextInputTest, LabelMeasuresExactlyWhatItDraws) {
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(16));
    label->setText("钓鱼的人在湖边等了一整天，终于等到了一条大鱼 and some latin text 🎣");
    CGSize fit = label->sizeThatFits({200, 0});
    label->setFrame(CGRect(CGPoint{0, 0}, fit));
    TextLayoutOptions o;
    o.width = 200;
    TextLayout l(label->displayString(), o);
    EXPECT_LE(l.size().width, fit.width);
    EXPECT_EQ(std::ceil(l.size().height), fit.height);
    TextLayoutOptions atFit;
    atFit.width = fit.width;
    EXPECT_FALSE(TextLayout(label->displayString(), atFit).isTruncated());
    EXPECT_GT(l.lineCount(), 2);
}

TEST_F(TextInputTest, LabelShrinksToFitItsWidth) {
    auto label = std::make_shared<UILabel>(CGRect(0, 0, 60, 20));
    label->setFont(UIFont::systemFontOfSize(20));
    label->setText("一条很长的标题文字");
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.3);
    EXPECT_LT(label->effectiveFontSize(), 20);
    TextLayoutOptions o;
    o.maxLines = 1;
    EXPECT_LE(TextLayout(label->displayString(), o).size().width, 60);
}

}  // namespace
}  // namespace pf
