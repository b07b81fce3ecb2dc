#include "client/foundation/TDXViewBinding.h"

#include "client/core/TDXDataText.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/foundation/Fixture.h"

class BindingTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXClientEnv::setMainQueue(
            [](std::function<void()> f) { pf::mainQueue()->async(std::move(f)); });
        TDXDataText::cleanSelf();
        TDXDataText::sources() = {};
        TDXDataText::sources().playerDispName = [this](uint64_t code, uint8_t,
                                                       TDXNameSources::Found found) {
            pending.emplace_back(code, found);
        };
    }
    void TearDown() override {
        TDXDataText::cleanSelf();
        TDXDataText::sources() = {};
        FoundationTest::TearDown();
    }
    void answer(size_t i, const std::string& name) {
        auto found = pending[i].second;
        pf::mainQueue()->async([found, name] { found(nullptr, name); });
        clock.runUntilIdle();
    }
    pf::ManualClock clock;
    std::vector<std::pair<uint64_t, TDXNameSources::Found>> pending;
};

TEST_F(BindingTest, LabelShowsItsLatestTextOnly) {
    auto label = pf::UIView::make<pf::UILabel>();
    auto plain = TDXDataText::initWithText("鱼塘");
    plain->color = 0xFFF44336;
    setDataText(*label, plain);
    ASSERT_TRUE(label->attributedText());
    EXPECT_EQ(label->attributedText()->string(), "鱼塘") << "a complete text shows at once";

    auto a = TDXDataText::initWithCode(7, "");
    setDataText(*label, a);
    clock.runUntilIdle();
    EXPECT_EQ(label->attributedText()->string(), "鱼塘")
        << "the old text stays while the name is pulled";
    auto b = TDXDataText::initWithCode(8, "");
    setDataText(*label, b);
    clock.runUntilIdle();
    ASSERT_EQ(pending.size(), 2u);
    answer(1, "老李");
    EXPECT_EQ(label->attributedText()->string(), "老李");
    answer(0, "老张");
    EXPECT_EQ(label->attributedText()->string(), "老李")
        << "a late answer for an older text is ignored";
    EXPECT_EQ(dataText(*label), b);
}

TEST_F(BindingTest, AttributedStringsTakePartColoursAndFonts) {
    auto t = TDXDataText::init();
    t->addText("前");
    t->addText("后", 0xFF16A8EF);
    t->array[1]->fontSize = 14;
    t->font = TDXFontSpec{"", 20, false};
    t->color = 0xFF000000;
    auto s = attributedStringWithDataText(t);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->string(), "前后");
    EXPECT_FALSE(attributedStringWithDataText(TDXDataText::init())) << "no parts, no string";
    EXPECT_FALSE(attributedStringWithText(std::nullopt, std::nullopt, std::nullopt));
}

TEST_F(BindingTest, AsyncImagesAndCleanUp) {
    auto parent = pf::UIView::make();
    auto view = pf::UIView::make<pf::UIImageView>();
    parent->addSubview(view);
    setImageAsyncWithName(*view, "");
    clock.runUntilIdle();
    EXPECT_FALSE(view->image());
    setImageAsyncWithName(*view, "ic_animate001");
    clock.runUntilIdle();
    EXPECT_TRUE(view->image());
    auto tagged = pf::UIView::make();
    tagged->setTag(3);
    parent->addSubview(tagged);
    parent->addSubview(pf::UIView::make());
    removeSubViewWithTag(*parent, 0);
    ASSERT_EQ(parent->subviews().size(), 1u) << "every subview at the default tag 0 goes";
    removeSubViewWithClass<pf::UIView>(*parent);
    EXPECT_TRUE(parent->subviews().empty());
}

// A second view of an element whose icon an earlier pull cached shows that icon at once, with
// no stand-in and no new pull.
TEST_F(BindingTest, AnIconFromTheCacheIsShownWithoutAPull) {
    int pulls = 0;
    TDXDataText::sources().elementImage = [&](uint64_t, uint8_t, uint32_t, bool, uint8_t, auto) {
        ++pulls;
    };
    pf::UIGraphicsImageContext ctx(pf::CGSize{4, 4}, true, 1.0);
    ctx.context().setFillColor(pf::UIColor{0, 0, 1, 1});
    ctx.context().fillRect(pf::CGRect{0, 0, 4, 4});
    auto png = ctx.image()->pngData();
    TDXDataText::updateCacheData(77, 0, 1, TDXBytes(png), false);

    auto parent = pf::UIView::make();
    auto view = pf::UIView::make<pf::UIImageView>();
    parent->addSubview(view);
    setImageDataText(*view, TDXDataText::initWithCode(77, 1, 0, "渔夫"));
    clock.runUntilIdle();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixelColor(2, 2), (pf::UIColor{0, 0, 1, 1}));
    EXPECT_EQ(pulls, 0);
}
