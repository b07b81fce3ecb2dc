#include "client/core/TDXRichText.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"

namespace {

struct Runs : ::testing::Test {
    Runs() {
        TDXRichTextExpression::expPlistLoader() = [](const std::string& name) {
            std::map<std::string, std::string> d;
            if (name == "exp_tidemar") d["smile_img"] = "[smile]";
            if (name == "exp_extend") d["wave_img"] = "[wave]";
            return d;
        };
    }
    ~Runs() override { TDXRichTextExpression::expPlistLoader() = nullptr; }
    TDXRunList runs;
};

TEST_F(Runs, ExpressionCodesBecomeOneSpace) {
    EXPECT_EQ(TDXRichTextExpression::analyzeText("plain", runs), "plain");
    EXPECT_TRUE(runs.empty());

    EXPECT_EQ(TDXRichTextExpression::analyzeText("a[smile]b", runs), "a b");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->range, (pf::NSRange{1, 1}));
    EXPECT_EQ(runs[0]->originalText, "smile_img");
    runs.clear();
    TDXRichTextExpression::analyzeText("a[smile]b", runs, 10);
    EXPECT_EQ(runs[0]->range, (pf::NSRange{11, 1}));

    runs.clear();
    EXPECT_EQ(TDXRichTextExpression::analyzeText("[[smile]", runs), "[ ");
    EXPECT_EQ(runs[0]->range, (pf::NSRange{1, 1}));

    runs.clear();
    EXPECT_EQ(TDXRichTextExpression::analyzeText("鱼[nope]x[wave", runs), "鱼[nope]x[wave");
    EXPECT_TRUE(runs.empty());

    runs.clear();
    EXPECT_EQ(TDXRichTextExpression::analyzeText("😀[wave]", runs), "😀 ");
    EXPECT_EQ(runs[0]->range, (pf::NSRange{2, 1}));  // the emoji is two units
}

TEST_F(Runs, TintAndOrientationFields) {
    struct Case {
        const char* text;
        const char* tint;
        const char* orientation;
    } cases[] = {{"[smile,ff9800]", "ff9800", ""},
                 {"[smile,1]", "", "1"},
                 {"[smile,ff9800,2]", "ff9800", "2"}};
    for (const auto& c : cases) {
        runs.clear();
        TDXRichTextExpression::analyzeText(c.text, runs);
        ASSERT_EQ(runs.size(), 1u) << c.text;
        auto* e = static_cast<TDXRichTextExpression*>(runs[0].get());
        EXPECT_EQ(e->colorReplace, c.tint);
        EXPECT_EQ(e->orientation, c.orientation);
    }
}

TEST_F(Runs, AtMostOneHundredExpressions) {
    std::string s;
    for (int i = 0; i < 101; ++i) s += "[smile]";
    std::string out = TDXRichTextExpression::analyzeText(s, runs);
    EXPECT_EQ(runs.size(), 100u);
    EXPECT_EQ(out, std::string(100, ' ') + "[smile]");
}

TEST_F(Runs, PhoneNumbersAndLinks) {
    TDXRichTextNumber::analyzeText("13812345678 call", runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->range, (pf::NSRange{0, 11}));
    runs.clear();
    TDXRichTextNumber::analyzeText("call 13812345678", runs);
    EXPECT_TRUE(runs.empty());
    TDXRichTextNumber::analyzeText("010-62345678", runs);
    EXPECT_EQ(runs.size(), 1u);
    runs.clear();
    TDXRichTextNumber::analyzeText("x 010-62345678", runs);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(TDXRichTextNumber::isValidNumber("+86 13812345678"));
    EXPECT_FALSE(TDXRichTextNumber::isValidNumber("+86 13812345678x"));

    TDXRichTextHtml::analyzeText("看 http://fish.example.com/a?b=1 吧", runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->originalText, "http://fish.example.com/a?b=1");
    EXPECT_EQ(runs[0]->range.location, 2u);
    EXPECT_EQ(TDXRichTextHtml::appendHttp("www.example.com"), "http://www.example.com");
    EXPECT_EQ(TDXRichTextHtml::appendHttp("https://a.com"), "https://a.com");
    std::string out;
    EXPECT_TRUE(TDXRichTextHtml::isMediaUrl("www.example.com", &out));
    EXPECT_EQ(out, "http://www.example.com");
    EXPECT_FALSE(TDXRichTextHtml::isMediaUrl(""));
}

TEST_F(Runs, OnlyWebAddressesAreOpened) {
    EXPECT_EQ(*TDXRichTextHtml::openableUrl("www.example.com"), "http://www.example.com");
    EXPECT_EQ(*TDXRichTextHtml::openableUrl("HTTPS://a.example.org/x"), "HTTPS://a.example.org/x");
    EXPECT_FALSE(TDXRichTextHtml::openableUrl("ftp://files.example.com/a"));
    EXPECT_FALSE(TDXRichTextHtml::openableUrl("javascript://alert(1)"));
    EXPECT_FALSE(TDXRichTextHtml::openableUrl("file:///etc/passwd"));
}

TEST_F(Runs, PartAnalyserOrdersElementRunsBeforeExpressions) {
    auto t = TDXDataText::init();
    t->addText("你好[smile]");
    t->addCode(5, "老王");
    t->addText("红", 0xFFFF0000);
    t->addCode(6, "小李");
    TDXRunList list;
    TDXRichTextURL::analyzeTextObjEx(t.get(), list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->code, 5);
    EXPECT_TRUE(list[0]->isHandler);
    EXPECT_EQ(list[0]->range, (pf::NSRange{3, 2}));
    EXPECT_FALSE(list[1]->code);
    EXPECT_TRUE(list[1]->textColor);
    EXPECT_EQ(list[2]->code, 6);
    EXPECT_FALSE(list[2]->isHandler);
    EXPECT_EQ(list[3]->textType, TDXRichTextBase::kExpression);
    EXPECT_EQ(t->showText(), "你好 老王红小李");
}

TEST_F(Runs, MarkingTheAttributedString) {
    pf::NSMutableAttributedString a("abcdef");
    auto url = std::make_shared<TDXRichTextURL>();
    url->range = {2, 10};  // past the end: nothing
    url->replaceTextWithAttributedString(a);
    EXPECT_FALSE(a.attributesAtIndex(2).custom.count(TDXRichTextBase::kAttribute));
    url->range = {2, 2};
    url->textColor = pf::UIColor::redColor();
    url->replaceTextWithAttributedString(a);
    EXPECT_EQ(
        a.attributesAtIndex(3).customAttribute<TDXRichTextBase>(TDXRichTextBase::kAttribute).get(),
        url.get());
    EXPECT_EQ(*a.attributesAtIndex(3).foregroundColor, pf::UIColor::redColor());

    pf::NSMutableAttributedString b("ab");
    auto img = std::make_shared<TDXRichTextExpression>();
    img->range = {1, 1};
    img->originalFont = pf::UIFont::systemFontOfSize(10);
    img->replaceTextWithAttributedString(b);
    EXPECT_EQ(b.string(), "a ");
    ASSERT_TRUE(b.attributesAtIndex(1).placeholder);
    EXPECT_GT(b.attributesAtIndex(1).placeholder->width, 0);
}

}  // namespace
