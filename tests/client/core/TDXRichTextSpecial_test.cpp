#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

namespace {

const TDXFontSpec kFont{"", 18, false};

pf::UIFont font18() {
    return TDXRichTextLayout::fontOf(kFont);
}

struct Special : ::testing::Test {
    pf::UITestDriver driver;
    std::map<uint64_t, std::string> names;
    int pulls = 0;

    Special() {
        TDXDataText::cleanSelf();
        auto& src = TDXDataText::sources();
        src = {};
        src.playerDispName = [this](uint64_t code, uint8_t, TDXNameSources::Found found) {
            ++pulls;
            std::optional<std::string> name;
            if (auto it = names.find(code); it != names.end()) name = it->second;
            TDXClientEnv::mainQueue()([found, name] { found(nullptr, name); });
        };
        TDXRichTextExpression::expPlistLoader() = [](const std::string& file) {
            return file == "exp_tidemar" ? std::map<std::string, std::string>{{"smile", "[微笑]"}}
                                         : std::map<std::string, std::string>{};
        };
    }
    ~Special() override {
        TDXDataText::sources() = {};
        TDXRichTextExpression::expPlistLoader() = nullptr;
        TDXDataText::cleanSelf();
    }
};

TDXText withFont(TDXText t) {
    t->font = kFont;
    t->numberOfline = 0;
    return t;
}

TEST_F(Special, ButtonsLabelsViewsAndImagesBecomeAttachments) {
    auto t = withFont(TDXDataText::init());
    t->addText("钓到");
    t->addButton(5, "", std::nullopt, std::nullopt, 0xFF16a8ef, 4);
    t->addButton(0, "看看", std::nullopt, std::nullopt, std::nullopt, 0);
    t->addLabel(2, "", std::nullopt, std::nullopt, std::nullopt, 0);
    auto own = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 30, 12));
    own->setTag(9);
    t->addView(own);
    t->addImage("badge", {16, 16}, 1);

    auto label = TDXRichTextView::getAttLabel(*t, 300);
    const auto& att = label->attachments();
    ASSERT_EQ(att.size(), 5u);
    const pf::UIFont f = font18();

    auto* untitled = dynamic_cast<pf::UIButton*>(att[0].view.get());
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(untitled->frame().size, (pf::CGSize{10, f.ascender()}));
    EXPECT_EQ(untitled->tag(), 5);
    EXPECT_EQ(att[0].tag, 5);
    EXPECT_EQ(untitled->layer().cornerRadius, 4);

    auto* titled = dynamic_cast<pf::UIButton*>(att[1].view.get());
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(titled->tag(), 0);  // keeps its default tag
    EXPECT_EQ(titled->currentTitle(), "看看");
    EXPECT_NEAR(titled->frame().size.width, pf::sizeWithFont("看看", f).width + 10, 0.01);
    EXPECT_EQ(titled->titleFont().pointSize(), 15);

    auto* lab = dynamic_cast<pf::UILabel*>(att[2].view.get());
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->frame().size, (pf::CGSize{10, 0}));  // the smaller of ascender and title height

    EXPECT_EQ(att[3].view, own);
    EXPECT_EQ(att[3].tag, 9);  // the view's own tag
    EXPECT_EQ(att[4].imageName, "badge");
    EXPECT_EQ(att[4].size, (pf::CGSize{16, 16}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(att[i].margins, (pf::UIEdgeInsets{0, 1.5, 0, 1.5}));

    // The size is stored in the text, and so is the label.
    EXPECT_EQ(t->attLabel, label);
    EXPECT_TRUE(t->hasCheckSpecial);
    EXPECT_GT(t->widthUsed, 0);
    EXPECT_GT(t->heightUsed, 0);
    EXPECT_EQ(label->sizeThatFits({300, 0}), (pf::CGSize{t->widthUsed, t->heightUsed}));
    // Views sit inside the label where the layout put them.
    label->setFrame({0, 0, t->widthUsed, t->heightUsed});
    label->layoutSubviews();
    EXPECT_GT(own->frame().origin.x, untitled->frame().origin.x);
}

TEST_F(Special, TextPartsFollowParseExp) {
    auto t = withFont(TDXDataText::init());
    t->addText("ab[微笑]cd");
    t->addButton(1, "去", std::nullopt, std::nullopt, std::nullopt, 0);
    auto label = TDXRichTextView::getAttLabel(*t, 300);
    const std::string obj = "\xEF\xBF\xBC";
    EXPECT_EQ(label->text().string(), "ab" + obj + "cd" + obj);
    ASSERT_EQ(label->attachments().size(), 2u);
    const auto& e = label->attachments()[0];
    EXPECT_EQ(e.imageName, "smile");
    const pf::UIFont f = font18();
    EXPECT_NEAR(e.size.width, 1.5 * f.pointSize(), 1e-9);
    EXPECT_NEAR(e.size.height, 1.5 * f.ascender(), 1e-9);

    auto off = withFont(TDXDataText::init());
    off->parseExp = false;
    off->addText("不显示");
    off->addButton(1, "去", std::nullopt, std::nullopt, std::nullopt, 0);
    EXPECT_EQ(TDXRichTextView::getAttLabel(*off, 300)->text().string(), obj);
}

TEST_F(Special, ATextPartAfterTheRunsIsAppendedWhole) {
    auto t = withFont(TDXDataText::init());
    t->addText("[微笑]");
    t->addButton(1, "", std::nullopt, std::nullopt, std::nullopt, 0);
    t->addText("后面的字");
    auto label = TDXRichTextView::getAttLabel(*t, 300);
    const std::string obj = "\xEF\xBF\xBC";
    EXPECT_EQ(label->text().string(), obj + obj + "后面的字");
    auto& a = label->text().attributesAtIndex(3);
    ASSERT_TRUE(a.font);
    EXPECT_EQ(a.font->pointSize(), 18);

    // A coloured part after an expression keeps its own text.
    auto coloured = withFont(TDXDataText::init());
    coloured->addText("[微笑]");
    coloured->addButton(1, "", std::nullopt, std::nullopt, std::nullopt, 0);
    coloured->addText("红字", 0xFFf44336);
    auto cl = TDXRichTextView::getAttLabel(*coloured, 300);
    EXPECT_EQ(cl->text().string(), obj + obj + "红字");
    ASSERT_TRUE(cl->text().attributesAtIndex(2).foregroundColor);
    EXPECT_EQ(*cl->text().attributesAtIndex(2).foregroundColor,
              pf::UIColor::colorWithRGBValue(0xf44336));

    // A second build reuses the runs of the first.
    const size_t runs = t->mArrRichTextRuns.size();
    TDXRichTextView::getAttLabel(*t, 300);
    EXPECT_EQ(t->mArrRichTextRuns.size(), runs);
}

struct Shown : Special {
    std::shared_ptr<pf::UIViewController> vc = pf::UIViewController::make();
    Shown() { driver.showRoot(vc); }
    std::shared_ptr<TDXRichTextView> show(const TDXText& t) {
        auto v = TDXRichTextView::initWithTDXDataText(t, nullptr, {10, 80, 300, 40});
        vc->view()->addSubview(v);
        return v;
    }
};

TEST_F(Shown, TheViewShowsTheTextsLabelAsItsOnlySubview) {
    auto t = withFont(TDXDataText::init());
    t->addText("评价");
    t->addButton(3, "好", std::nullopt, std::nullopt, std::nullopt, 0);
    TDXRichTextView::sizeOfTDXDataText(*t, 300);  // measuring builds the label
    auto label = t->attLabel;
    ASSERT_NE(label, nullptr);

    auto a = show(t);
    ASSERT_EQ(a->subviews().size(), 1u);
    EXPECT_EQ(a->subviews()[0], label);
    EXPECT_EQ(a->tLabel(), label);
    EXPECT_EQ(label->frame().size, (pf::CGSize{t->widthUsed, t->heightUsed}));

    // Two views of one text share its label; the last redraw shows it.
    auto b = show(t);
    EXPECT_EQ(t->attLabel, label);
    EXPECT_EQ(label->superview(), b.get());
    EXPECT_TRUE(a->subviews().empty());
    driver.runUntilIdle();
    EXPECT_NE(driver.findByText("好"), nullptr);
}

TEST_F(Shown, ArrivingNamesRebuildTheLabelHalfASecondLater) {
    names[7] = "小明";
    auto t = withFont(TDXDataText::init());
    t->addCode(7, "");
    t->addText(" 邀请你");
    t->addButton(1, "加入", std::nullopt, std::nullopt, std::nullopt, 0);
    auto v = show(t);
    auto first = t->attLabel;
    ASSERT_NE(first, nullptr);
    driver.advance(0.3);
    EXPECT_EQ(t->attLabel, first);
    driver.advance(0.3);
    ASSERT_NE(t->attLabel, nullptr);
    EXPECT_NE(t->attLabel, first);
    EXPECT_NE(t->attLabel->text().string().find("小明"), std::string::npos);
    EXPECT_EQ(v->tLabel(), t->attLabel);
}

TEST_F(Shown, NamesArrivingAfterTheCellTookAnotherTextChangeNothing) {
    names[8] = "老李";
    auto t = withFont(TDXDataText::init());
    t->addCode(8, "");
    t->addButton(1, "加入", std::nullopt, std::nullopt, std::nullopt, 0);
    auto v = show(t);
    auto first = t->attLabel;
    auto other = withFont(TDXDataText::initWithText("别的"));
    other->addButton(2, "看", std::nullopt, std::nullopt, std::nullopt, 0);
    v->redrawViewWithTDXDataText(other);
    driver.advance(1.0);
    EXPECT_EQ(t->attLabel, first);
    EXPECT_EQ(v->tLabel(), other->attLabel);

    // A plain text afterwards takes the label away.
    v->redrawViewWithTDXDataText(TDXDataText::initWithText("普通"));
    EXPECT_TRUE(v->subviews().empty());
    EXPECT_EQ(v->tLabel(), nullptr);
}

}  // namespace
