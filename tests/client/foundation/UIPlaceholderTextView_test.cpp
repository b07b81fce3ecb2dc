#include "client/foundation/UIPlaceholderTextView.h"

#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/render.h"
#include "tests/client/foundation/Fixture.h"

namespace {

struct Errors : UIPlaceholderTextViewDelegate {
    std::vector<std::string> got;
    void pTextView(UIPlaceholderTextView&, const std::string& e) override { got.push_back(e); }
};

int inkedPixels(pf::UIView& v) {
    auto img = pf::renderViewToImage(v, 1);
    int n = 0;
    for (int y = 0; y < img->pixelHeight(); ++y)
        for (int x = 0; x < img->pixelWidth(); ++x)
            if (img->pixelColor(x, y).red < 0.9) ++n;
    return n;
}

}  // namespace

using PlaceholderTextViewTest = FoundationTest;

TEST_F(PlaceholderTextViewTest, InputLimitLineBreakAndReport) {
    pf::UITestDriver driver;
    auto vc = std::make_shared<pf::UIViewController>();
    driver.showRoot(vc);
    auto tv = pf::UIView::make<UIPlaceholderTextView>(pf::CGRect(10, 80, 300, 100));
    vc->view()->addSubview(tv);
    auto errors = std::make_shared<Errors>();
    tv->delegatePT = errors;
    tv->maxWordLimit = 5;
    tv->setText("四个字啊");
    EXPECT_FALSE(tv->shouldChangeTextInRange(*tv, {0, 4}, "ab"))
        << "the replaced range is not subtracted";
    EXPECT_EQ(errors->got, std::vector<std::string>{"最多输入5个字"});
    EXPECT_TRUE(tv->shouldChangeTextInRange(*tv, {4, 0}, "😀") == false) << "an emoji is two units";
    EXPECT_TRUE(tv->shouldChangeTextInRange(*tv, {4, 0}, "a"));
    EXPECT_TRUE(tv->shouldChangeTextInRange(*tv, {0, 1}, ""));

    tv->setText("");
    ASSERT_TRUE(driver.typeText("abcdefg", tv.get()));
    EXPECT_EQ(tv->text(), "abcde");
    EXPECT_EQ(errors->got.size(), 4u);
    driver.pressReturn();
    EXPECT_EQ(tv->text(), "abcde");
    EXPECT_FALSE(tv->isFirstResponder()) << "a line break ends editing";
}

TEST_F(PlaceholderTextViewTest, PlaceholderShowsOnlyWhileEmpty) {
    auto tv = pf::UIView::make<UIPlaceholderTextView>(pf::CGRect(0, 0, 200, 60));
    tv->setBackgroundColor(pf::UIColor::whiteColor());
    tv->setFont(pf::UIFont::systemFontOfSize(20));
    EXPECT_EQ(inkedPixels(*tv), 0);
    tv->setPlaceholder("说点什么");
    const int withPlaceholder = inkedPixels(*tv);
    EXPECT_GT(withPlaceholder, 0);
    tv->placeholderTextColor = pf::UIColor::whiteColor();
    EXPECT_EQ(inkedPixels(*tv), 0) << "drawn in its own colour";
    tv->placeholderTextColor = pf::UIColor::colorWithWhite(0.702);
    tv->setText("x");
    EXPECT_LT(inkedPixels(*tv), withPlaceholder) << "the typed text replaces it";
}
