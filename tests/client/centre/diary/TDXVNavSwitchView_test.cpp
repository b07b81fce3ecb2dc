// The composer's text/voice title: the names slide with the pages, the dots follow the nearest
// page, and a scroll restyles the names once as it leaves a resting page.
#include "client/feeds/centre/TDXVNavSwitchView.h"

#include "client/foundation/TDXThemeConfig.h"
#include "tests/client/centre/diary/CentreFixture.h"

namespace {

class SwitchTest : public CentreTest {};

TEST_F(SwitchTest, TheNamesSlideAndRestyleOnceBetweenPages) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = TDXVNavSwitchView::initWithSize({130, 40});
    EXPECT_EQ(v->anchorFrame(), (pf::CGRect{130.0 / 3, 0, 130.0 / 3, 30}));
    EXPECT_EQ(v->labText()->text(), "文字");
    EXPECT_EQ(v->labVoice()->text(), "语音");

    v->setProgress(0);
    EXPECT_TRUE(v->reset());
    v->setProgress(0.5);
    EXPECT_EQ(v->pageControl()->currentPage(), 1);  // 0.5 rounds up
    EXPECT_FALSE(v->reset());
    EXPECT_EQ(v->labText()->font(), theme.font_15());
    EXPECT_EQ(v->labVoice()->font(), theme.font_15());
    // Mid-scroll again: no restyle, even when something else set a style meanwhile.
    v->labText()->setFont(theme.font_13());
    v->setProgress(0.6);
    EXPECT_EQ(v->labText()->font(), theme.font_13());

    v->setProgress(1);
    EXPECT_TRUE(v->reset());
    EXPECT_DOUBLE_EQ(v->labVoice()->frame().minX(), v->anchorFrame().minX());
    EXPECT_EQ(v->labVoice()->font(), theme.font_Title_Big());
    EXPECT_EQ(v->labText()->font(), theme.font_13());
    v->setProgress(1);
    EXPECT_TRUE(v->reset());
    EXPECT_EQ(v->pageControl()->currentPage(), 1);

    v->setProgress(0);
    EXPECT_DOUBLE_EQ(v->labText()->frame().minX(), v->anchorFrame().minX());
    EXPECT_EQ(v->labText()->font(), theme.font_Title_Big());
    EXPECT_EQ(v->pageControl()->currentPage(), 0);
}

}  // namespace
