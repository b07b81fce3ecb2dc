#include <memory>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/input/TDXFaceBoardBubble.h"
#include "client/messages/input/TDXFaceBoardController.h"
#include "client/messages/input/TDXFaceBoardPage.h"
#include "platform/base/files.h"
#include "platform/ui/UIWindow.h"

namespace {

class Picked : public TDXFaceBoardPageDelegate {
public:
    void pageItemClicked(const TDXChatMorePtr& mode) override { titles.push_back(mode->title); }
    std::vector<std::string> titles;
};

template <class T = TDXLModeChatMoreAnimate>
std::shared_ptr<T> entry(int8_t kind, const std::string& title, const std::string& image,
                         const std::string& file) {
    auto m = std::make_shared<T>();
    m->eType = kind;
    m->title = title;
    m->imageName = image;
    m->fileName = file;
    return m;
}

TDXChatMoreList emoji(int n) {
    TDXChatMoreList out;
    for (int i = 1; i <= n; ++i)
        out.push_back(
            entry(100, "[e" + std::to_string(i) + "]", "df" + std::to_string(i), "Tidemar"));
    return out;
}

class FaceBoardViewsTest : public BoardTest {
protected:
    std::shared_ptr<TDXFaceBoardPage> page(const TDXChatMoreList& items,
                                           const TDXChatMorePtr& mode = nullptr) {
        auto p = TDXFaceBoardPage::initWithFrame(pf::CGRect(0, 0, 375, 137.5), picked);
        show(p);
        p->updateWithArray(items, mode);
        settle();
        return p;
    }
    void touch(pf::UITouchPhase phase, pf::CGPoint p) {
        driver->window()->sendTouch(phase, p);
        driver->runUntilIdle();
    }
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

TEST_F(FaceBoardViewsTest, GridAndItemLookByKind) {
    struct Case {
        TDXChatMoreList items;
        int64_t rows, columns;
        double icon;
    } cases[] = {
        {emoji(21), 3, 7, 24},
        {{entry<TDXLModeChatMoreSub>(50, "图片", "ic_chat_more_pic", "")}, 2, 4, 32},
        {{entry<TDXLModeChatMoreFish>(102, "a", "", "Common"),
          entry<TDXLModeChatMoreFish>(102, "b", "", "Common"),
          entry<TDXLModeChatMoreFish>(102, "c", "", "Common")},
         2,
         5,
         40},
    };
    for (auto& c : cases) {
        auto p = page(c.items);
        EXPECT_EQ(p->rowCount(), c.rows);
        EXPECT_EQ(p->columnCount(), c.columns);
        ASSERT_EQ(p->mArrBtn().size(), c.items.size());
        auto& last = p->mArrBtn().back();
        size_t i = c.items.size() - 1;
        double w = 375.0 / double(c.columns), h = 137.5 / double(c.rows);
        EXPECT_DOUBLE_EQ(last->frame().origin.x, double(i % size_t(c.columns)) * w);
        EXPECT_DOUBLE_EQ(last->frame().origin.y, double(i / size_t(c.columns)) * h);
        EXPECT_EQ(last->frame_Image().size.width, c.icon);
        p->removeFromSuperview();
    }
    // An emoji shows its icon alone, centred; a panel item has its title 4 points below its icon.
    auto e = page(emoji(1))->mArrBtn()[0];
    EXPECT_DOUBLE_EQ(e->frame_Image().origin.y, (137.5 / 3 - 24) / 2);
    EXPECT_EQ(e->titleView(), nullptr);
    EXPECT_NE(e->iconView()->image(), nullptr);
    auto more =
        page({entry<TDXLModeChatMoreSub>(50, "图片", "ic_chat_more_pic", "")})->mArrBtn()[0];
    EXPECT_DOUBLE_EQ(more->frame_Label().origin.y,
                     more->frame_Image().origin.y + more->frame_Image().size.height + 4);
    EXPECT_NE(more->iconView()->image(), nullptr) << "panel pictures lie in the Expression folder";
}

TEST_F(FaceBoardViewsTest, EmptyPagesAndTheAddItem) {
    auto cate = entry<TDXLModeChatMoreFish>(54, "吃货鱼", "ic_chat_fish_cate", "Cate");
    cate->fishType = 1002;
    auto p = page({}, cate);
    ASSERT_EQ(p->subviews().size(), 1u);
    EXPECT_EQ(p->subviews()[0]->frame().size.width, 128);
    EXPECT_NE(dynamic_cast<pf::UIImageView*>(p->subviews()[0].get())->image(), nullptr);
    cate->fishType = 1001;
    EXPECT_TRUE(page({}, cate)->subviews().empty());

    auto add = entry<TDXLModeChatMoreFish>(102, "", "", "Common");
    add->fishType = TDXLModeChatMoreFish::kAddItem;
    auto b = page({add})->mArrBtn()[0];
    EXPECT_NE(b->iconView()->image(), nullptr);
}

TEST_F(FaceBoardViewsTest, EmojiTapFlashesAndLongPressPreviewsUnderTheFinger) {
    auto p = page(emoji(21));
    auto* first = p->mArrBtn()[0].get();
    touch(pf::UITouchPhase::Began, pointIn(first));
    touch(pf::UITouchPhase::Ended, pointIn(first));
    EXPECT_EQ(picked->titles, std::vector<std::string>{"[e1]"});
    EXPECT_TRUE(first->isHighlighted());
    driver->advance(0.25);
    EXPECT_FALSE(first->isHighlighted());

    // Hold on the first, slide over the next three, lift on the fourth.
    picked->titles.clear();
    touch(pf::UITouchPhase::Began, pointIn(first));
    driver->advance(0.6);
    ASSERT_NE(p->bubbleIfMade(), nullptr);
    EXPECT_FALSE(p->bubbleIfMade()->isHidden());
    for (int i = 1; i <= 3; ++i) {
        touch(pf::UITouchPhase::Moved, pointIn(p->mArrBtn()[size_t(i)].get()));
        EXPECT_EQ(p->btnSelected(), p->mArrBtn()[size_t(i)].get());
        EXPECT_EQ(p->bubbleIfMade()->labName().text(), "e" + std::to_string(i + 1));
    }
    snapshot("emoji_preview");
    touch(pf::UITouchPhase::Ended, pointIn(p->mArrBtn()[3].get()));
    EXPECT_EQ(picked->titles, std::vector<std::string>{"[e4]"});
    EXPECT_TRUE(p->bubbleIfMade()->isHidden());

    // Lifting outside every item enters nothing.
    touch(pf::UITouchPhase::Began, pointIn(first));
    driver->advance(0.6);
    pf::CGPoint above = pointIn(first);
    above.y -= 60;
    touch(pf::UITouchPhase::Moved, above);
    touch(pf::UITouchPhase::Ended, above);
    EXPECT_EQ(picked->titles.size(), 1u);
    EXPECT_TRUE(p->bubbleIfMade()->isHidden());
}

TEST_F(FaceBoardViewsTest, AnimatedStickerPreviewPlaysAndSendsNothing) {
    TDXChatMoreList stickers;
    for (int i = 1; i <= 3; ++i)
        stickers.push_back(entry(101, "[s]", "ic_animate00" + std::to_string(i), "Animate"));
    auto p = page(stickers);
    EXPECT_EQ(p->mArrBtn()[0]->titleView()->text(), "s");
    touch(pf::UITouchPhase::Began, pointIn(p->mArrBtn()[0].get()));
    driver->advance(0.6);
    auto* bubble = p->bubbleIfMade();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->forAnimation());
    EXPECT_EQ(bubble->bounds().size, (pf::CGSize{100, 110}));
    EXPECT_TRUE(bubble->imgV()->isAnimating());
    EXPECT_EQ(bubble->imgV()->animationImages.size(), 3u);
    snapshot("sticker_preview");
    touch(pf::UITouchPhase::Ended, pointIn(p->mArrBtn()[0].get()));
    EXPECT_TRUE(picked->titles.empty());

    // Redrawn for emoji, the recycled page previews in the small form.
    p->updateWithArray(emoji(3), nullptr);
    touch(pf::UITouchPhase::Began, pointIn(p->mArrBtn()[0].get()));
    driver->advance(0.6);
    ASSERT_NE(p->bubbleIfMade(), nullptr);
    EXPECT_FALSE(p->bubbleIfMade()->forAnimation());
    touch(pf::UITouchPhase::Ended, pointIn(p->mArrBtn()[0].get()));
}

TEST_F(FaceBoardViewsTest, BubbleStaysOnScreenWithItsArrowOnTheItem) {
    TDXBundle::setMainScreenBounds({320, 568, false});
    auto b = TDXFaceBoardBubble::initForAnimation(false);
    struct Case {
        double x, left, tip;
    } cases[] = {{20, 5, 20}, {300, 320 - 5 - 60, 300}, {160, 130, 160}};
    for (auto& c : cases) {
        b->layoutPosition({c.x, 100}, emoji(1)[0]);
        EXPECT_DOUBLE_EQ(b->frame().origin.x, c.left) << c.x;
        EXPECT_DOUBLE_EQ(b->frame().origin.y + b->frame().size.height, 100) << c.x;
        // The arrow's tip is the lowest point of the outline.
        auto pts = b->maskLayer().path->flattened();
        pf::CGPoint tip{0, -1};
        for (auto& line : pts)
            for (auto& q : line)
                if (q.y > tip.y) tip = q;
        EXPECT_DOUBLE_EQ(b->frame().origin.x + tip.x, c.tip) << c.x;
        EXPECT_DOUBLE_EQ(tip.y, 70);
    }
    EXPECT_EQ(b->borderLayer().lineWidth, 1);
    auto del = entry(100, "D", "chat_expression_delete_nor", "Tidemar");
    b->layoutPosition({160, 100}, del);
    EXPECT_EQ(b->labName().text(), "删除");
}

TEST_F(FaceBoardViewsTest, StickerFilesAreCheckedBeforeTheyPlay) {
    auto frames = animatedImageWithAnimatedGIFName("ic_animate002", 0.5);
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->images.size(), 3u);
    EXPECT_NEAR(frames->delays[0], 0.7, 1e-9);
    EXPECT_NEAR(frames->delays[1], 0.2, 1e-9);

    EXPECT_FALSE(animatedImageWithAnimatedGIFName("ic_missing", 0));
    EXPECT_FALSE(animatedImageWithAnimatedGIFName("../ic_animate002", 0));
    std::string dir = TDXLModeChatMoreAnimate::initWithName("Animate")->gifPath_Full() + "/GIF/";
    pf::writeFileAtomic(dir + "ic_broken@2x.gif", "GIF89a\x01\x00garbage");
    EXPECT_FALSE(animatedImageWithAnimatedGIFName("ic_broken", 0));
    pf::writeFileAtomic(dir + "ic_huge@2x.gif", std::string(5u << 20, 'G'));
    EXPECT_FALSE(animatedImageWithAnimatedGIFName("ic_huge", 0));

    // A sticker without its file previews with an empty picture.
    auto b = TDXFaceBoardBubble::initForAnimation(true);
    b->layoutPosition({160, 100}, entry(101, "[x]", "ic_broken", "Animate"));
    EXPECT_EQ(b->imgV()->image(), nullptr);
    EXPECT_FALSE(b->imgV()->isAnimating());
}

class StripOwner : public TDXFaceBoardControllerDelegate {
public:
    void fbcItemClicked(const TDXFaceBoardConfigPtr& c) override { clicked.push_back(c); }
    void fbcOprWithType(int8_t type) override { oprs.push_back(type); }
    std::vector<TDXFaceBoardConfigPtr> clicked;
    std::vector<int> oprs;
};

TEST_F(FaceBoardViewsTest, TabStripKeepsTheSelectedTabInView) {
    TDXBundle::setMainScreenBounds({320, 568, false});
    auto strip_owner = std::make_shared<StripOwner>();
    auto strip = TDXFaceBoardController::initWithOffsetY(0, strip_owner);
    show(strip);
    std::vector<TDXFaceBoardConfigPtr> configs;
    for (int i = 0; i < 7; ++i) {
        auto c = std::make_shared<TDXFaceBoardPageConfig>();
        c->mode = entry<TDXLModeChatMoreFish>(54, "T" + std::to_string(i),
                                              i == 0 ? "ic_chat_fish_favorite" : "", "Common");
        configs.push_back(c);
    }
    auto board = entry<TDXLModeChatMore>(54, "", "", "Fish");
    strip->updateWithMode(board, {configs.begin(), configs.begin() + 3});
    EXPECT_EQ(strip->scrollView()->contentSize().width, 205);
    EXPECT_EQ(strip->viewWithTag(TDXFaceBoardController::kTabTag + 2)->frame().origin.x, 100);
    strip->updateWithMode(board, configs);
    auto* first = dynamic_cast<pf::UIButton*>(strip->viewWithTag(TDXFaceBoardController::kTabTag));
    auto* second =
        dynamic_cast<pf::UIButton*>(strip->viewWithTag(TDXFaceBoardController::kTabTag + 1));
    ASSERT_FALSE(first->subviews().empty());
    auto* icon = dynamic_cast<pf::UIImageView*>(first->subviews().back().get());
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->image(), nullptr);
    EXPECT_EQ(icon->frame(), pf::CGRect(5, 5, 40, 23.5));
    EXPECT_EQ(second->currentTitle(), "T1");

    strip->jumpToSubMode(configs[5]);
    settle();
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, 35);
    strip->jumpToSubMode(configs[0]);
    settle();
    EXPECT_DOUBLE_EQ(strip->scrollView()->contentOffset().x, 0);

    // The tab already chosen reports nothing; the settings button reports 1.
    ASSERT_TRUE(driver->tap(first));
    EXPECT_TRUE(strip_owner->clicked.empty());
    ASSERT_TRUE(driver->tap(second));
    EXPECT_EQ(strip_owner->clicked, std::vector<TDXFaceBoardConfigPtr>{configs[1]});
    ASSERT_TRUE(driver->tap(strip->btnR()));
    EXPECT_EQ(strip_owner->oprs, std::vector<int>{1});
}

}  // namespace
