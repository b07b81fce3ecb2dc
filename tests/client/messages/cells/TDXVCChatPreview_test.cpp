// The full-screen preview of a text or sticker message.
#include "client/messages/chat/TDXVCChatPreview.h"

#include "CellsFixture.h"
#include "client/core/TDXRichText.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

class PreviewTest : public CellsTest {
protected:
    void TearDown() override {
        TDXAlertView::sharedView()->clean();
        TDXAlertView::sharedView()->removeFromSuperview();
        UIApplication::sharedApplication().setOpenURLHandler(nullptr);
        CellsTest::TearDown();
    }
    std::shared_ptr<TDXVCChatPreview> show(const TDXMsg& m) {
        kept.push_back(m);
        auto p = std::make_shared<TDXVCChatPreview>();
        p->setMsg(m);
        p->view()->setFrame({0, 0, 375, 667});
        TDXAlertView::autoCorner(false);
        TDXAlertView::alertWithView(p->view(), nullptr);
        driver->settle();
        return p;
    }
    TDXRun run(int32_t type, const std::string& text, int64_t code = 0) {
        auto r = std::make_shared<TDXRichTextBase>();
        r->textType = type;
        r->originalText = text;
        r->code = code;
        return r;
    }
    bool tapButton(const std::string& title) {
        auto* v = driver->find([&](UIView& v) {
            auto* b = dynamic_cast<UIButton*>(&v);
            return b && b->currentTitle() == title;
        });
        return v && driver->tap(v);
    }
};

}  // namespace

TEST_F(PreviewTest, ShortTextIsCentredAndTallTextScrolls) {
    auto shortPreview = show(textMsg(kOther, "晚上来吃鱼"));
    ASSERT_TRUE(shortPreview->txtView);
    const CGRect f = shortPreview->txtView->frame();
    EXPECT_NEAR(f.origin.y, (667 - f.size.height) / 2, 1e-6);
    EXPECT_NEAR(f.origin.x, (375 - f.size.width) / 2, 1e-6);
    EXPECT_FALSE(shortPreview->scrollView.lock());
    shortPreview->handleTap();
    driver->settle();

    auto tall = show(textMsg(kOther, std::string(4000, 'w')));
    auto scroll = tall->scrollView.lock();
    ASSERT_TRUE(scroll);
    EXPECT_DOUBLE_EQ(tall->txtView->frame().origin.y, 12);
    EXPECT_DOUBLE_EQ(scroll->contentSize().height, tall->txtView->frame().size.height + 24);
}

TEST_F(PreviewTest, StickerIsShownHalfAgainAsLargeInTheMiddle) {
    auto m = mediaMsg(kOther, TDXDataMedia::kSticker);
    m->contentWidth = 100;
    m->boardHeight = 80;
    m->mDicCache["animateKey"] = std::string("ic_animate001");
    auto p = show(m);
    auto image = p->imgVAnimate.lock();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frame(), CGRect((375 - 150) / 2.0, (667 - 120) / 2.0, 150, 120));
    EXPECT_FALSE(image->animationImages.empty());
}

TEST_F(PreviewTest, TappedRuns) {
    std::vector<std::string> opened;
    UIApplication::sharedApplication().setOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto p = show(textMsg(kOther, "电话 13800000000"));
    p->actionRichRun(run(TDXRichTextBase::kNumber, "13800000000"));
    driver->settle();
    EXPECT_TRUE(driver->findByTextContaining("13800000000\n可能是一个电话号码"));
    ASSERT_TRUE(tapButton("呼叫"));
    driver->settle();
    EXPECT_EQ(opened, std::vector<std::string>{"telprompt://13800000000"});

    std::vector<std::string> links;
    std::vector<uint64_t> players;
    p->onOpenUrl = [&](const std::string& url) { links.push_back(url); };
    p->onOpenPlayer = [&](uint64_t code) { players.push_back(code); };
    p->actionRichRun(run(TDXRichTextBase::kHtml, "tide.example/a"));
    p->actionRichRun(run(TDXRichTextBase::kHtml, "https://tide.example/b"));
    EXPECT_EQ(links, (std::vector<std::string>{"http://tide.example/a", "https://tide.example/b"}));
    p->actionRichRun(run(TDXRichTextBase::kURL, "@老王", 0));
    p->actionRichRun(run(TDXRichTextBase::kURL, "@渔场", 0x400000001));  // not a player
    p->actionRichRun(run(TDXRichTextBase::kURL, "@老王", static_cast<int64_t>(kOther)));
    EXPECT_EQ(players, std::vector<uint64_t>{kOther});
}

TEST_F(PreviewTest, OtherKindsShowNothingButStillClose) {
    auto p = show(mediaMsg(kOther, TDXDataMedia::kPicture));
    EXPECT_FALSE(p->txtView);
    EXPECT_FALSE(p->imgVAnimate.lock());
    EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
    p->handleTap();
    driver->settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
}
