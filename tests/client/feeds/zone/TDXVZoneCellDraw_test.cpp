#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichText.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXPageControl.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace fs = std::filesystem;

namespace {

template <class T>
std::vector<T*> subviewsOf(pf::UIView* v) {
    std::vector<T*> out;
    for (auto& s : v->subviews())
        if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
    return out;
}

class ZoneDraw : public ZoneTest {
protected:
    void useScreen(const char* profile, double w, double h) {
        TDXBundle::setMainScreenBounds({w, h, false});
        screen.reset();
        driver.reset();
        driver = std::make_unique<pf::UITestDriver>(profile);
        screen = std::make_shared<pf::UIViewController>();
        driver->showRoot(screen);
        settle();
    }
    std::shared_ptr<TDXVZoneCell> withPictures(int n, double y = 0) {
        auto p = post();
        addPictures(p, n);
        return showCell(p, y);
    }
    TDXRun run(int32_t type, const std::string& text, int64_t code = 0) {
        auto r = std::make_shared<TDXRichTextBase>();
        r->textType = type;
        r->originalText = text;
        r->code = code;
        return r;
    }
};

}  // namespace

TEST_F(ZoneDraw, PicturesFormAGridOfAtMostNine) {
    struct Case {
        int n;
        size_t drawn;
        size_t columns;
    } cases[] = {{2, 2, 3}, {3, 3, 3}, {4, 4, 2}, {5, 5, 3}, {9, 9, 3}, {12, 9, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        auto cell = withPictures(c.n);
        auto views = subviewsOf<pf::UIImageView>(cell->viewImage());
        ASSERT_EQ(views.size(), c.drawn);
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i]->frame(), (pf::CGRect{12 + double(i % c.columns) * 99,
                                                     5 + double(i / c.columns) * 99, 94, 94}));
        }
        auto badge = subviewsOf<pf::UIButton>(views.back());
        EXPECT_EQ(badge.size(), c.n > 9 ? 1u : 0u);
        if (c.n > 9) {
            EXPECT_EQ(badge[0]->currentTitle(), "12张");
        }
        cell->removeFromSuperview();
    }
}

TEST_F(ZoneDraw, APictureTapBrowsesFromItAndTheBadgeOpensThemAll) {
    auto cell = withPictures(12, 60);
    auto views = subviewsOf<pf::UIImageView>(cell->viewImage());
    driver->tap(views[4]);
    ASSERT_EQ(zone->calls.size(), 1u);
    EXPECT_EQ(zone->calls[0], "9 frame index=4");
    auto frame = std::any_cast<pf::CGRect>(zone->lastConfig.at("frame"));
    EXPECT_DOUBLE_EQ(frame.size.width, 94);
    driver->tap(subviewsOf<pf::UIButton>(views[8])[0]);
    EXPECT_EQ(zone->calls.back(), "10");
    driver->tapAt(pf::CGPoint{views[8]->convertPointToView({10, 10}, nullptr)});
    EXPECT_EQ(zone->calls.back(), "9 frame index=8");
}

TEST_F(ZoneDraw, OnlyScreensWiderThanPhonesUseTheLargeGrid) {
    useScreen("414x736@3", 414, 736);
    auto cell = withPictures(3);
    EXPECT_DOUBLE_EQ(subviewsOf<pf::UIImageView>(cell->viewImage())[1]->frame().origin.x, 111);
    useScreen("428x926@3", 428, 926);
    cell = withPictures(3);
    EXPECT_DOUBLE_EQ(subviewsOf<pf::UIImageView>(cell->viewImage())[1]->frame().origin.x, 158);
    EXPECT_DOUBLE_EQ(subviewsOf<pf::UIImageView>(cell->viewImage())[1]->frame().size.width, 141);
}

TEST_F(ZoneDraw, OnePictureKeepsItsSizeAndPartsWithoutPicturesDrawNothing) {
    auto one = post();
    addPictures(one, 1, 180, 120);
    auto cell = showCell(one);
    EXPECT_EQ(subviewsOf<pf::UIImageView>(cell->viewImage())[0]->frame(),
              (pf::CGRect{12, 5, 180, 120}));

    auto partsOnly = post();
    partsOnly->isURL = true;
    auto text = TDXDataMsgCircle::init();
    text->setMedia(TDXDataMedia::initWithMediaClass(TDXDataMedia::kText, 0));
    partsOnly->media()->mArrObj.push_back(text);
    auto empty = showCell(partsOnly, 300);
    EXPECT_TRUE(empty->viewImage()->subviews().empty()) << "no pictures and no link card";
}

TEST_F(ZoneDraw, PicturesComeFromTheFileThenThePullAndAFailedPullIsNotRepeated) {
    auto p = post();
    addPictures(p, 2);
    auto pictures = *p->getMediaArrayWithClass(TDXDataMedia::kPicture);
    // A malformed MD5 never names a file: the picture is found under its code.
    pictures[0]->media()->msgCode = 0x5151;
    pictures[0]->media()->mediaMD5 = "../../../../tmp/evil";
    auto file = pictures[0]->media()->fileName();
    ASSERT_TRUE(file);
    EXPECT_EQ(fs::path(*file).filename().string().rfind("20817.", 0), 0u);
    fs::create_directories(fs::path(*file).parent_path());
    pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), {4, 4})->writePNG(*file);
    pictures[1]->media()->receiveStatus = 5;
    engine->posted.clear();
    auto cell = showCell(p);
    auto views = subviewsOf<pf::UIImageView>(cell->viewImage());
    ASSERT_TRUE(views[0]->image());
    EXPECT_EQ(views[0]->contentMode(), pf::UIViewContentMode::ScaleAspectFill);
    EXPECT_EQ(views[1]->contentMode(), pf::UIViewContentMode::Center);
    EXPECT_TRUE(engine->posted.empty()) << "nothing to pull";

    auto missing = post();
    addPictures(missing, 1);
    showCell(missing, 300);
    EXPECT_EQ(engine->posted.size(), 1u) << "a missing picture is pulled";
}

TEST_F(ZoneDraw, LinkCardsShowTheAddressOrThePaperPlaceholder) {
    auto link = post();
    link->isURL = true;
    link->media()->urlLink = "https://tide.example/a";
    auto cell = showCell(link);
    ASSERT_TRUE(cell->imgVURL);
    auto labels = subviewsOf<pf::UILabel>(cell->imgVURL.get());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text(), "https://tide.example/a");

    useScreen("320x568@2", 320, 568);
    auto none = post();
    none->msgClass = 100;
    none->msgType = 34;
    cell = showCell(none);
    auto icon = subviewsOf<pf::UIImageView>(cell->imgVURL.get())[0];
    EXPECT_DOUBLE_EQ(icon->frame().origin.x, 47.5);
    labels = subviewsOf<pf::UILabel>(cell->imgVURL.get());
    EXPECT_DOUBLE_EQ(labels[0]->frame().origin.x, 100);
    EXPECT_NE(labels[0]->text().find("该商户还未设置"), std::string::npos);
    // The placeholder still opens the link on a tap.
    driver->tap(cell->viewImage());
    EXPECT_EQ(zone->calls.back(), "11");
}

TEST_F(ZoneDraw, CountsBarPacksTheShownPairsFromTheLeft) {
    auto labelsX = [&](TDXVZoneCell& cell) {
        std::vector<double> xs;
        for (auto* l : subviewsOf<pf::UILabel>(cell.viewExpand()))
            if (!l->isHidden()) xs.push_back(l->frame().origin.x);
        return xs;
    };
    auto likesOnly = post();
    addSub(likesOnly, TDXDataMsgCircle::kCircleLike, kSelf);
    auto cell = showCell(likesOnly);
    EXPECT_EQ(labelsX(*cell), std::vector<double>{32});

    auto all = post();
    addSub(all, TDXDataMsgCircle::kCircleLike, kSelf);
    addSub(all, TDXDataMsgCircle::kCircleFishGift, kOther);
    addSub(all, TDXDataMsgCircle::kCircleComment, kOther, "好");
    cell = showCell(all, 200);
    EXPECT_EQ(labelsX(*cell), (std::vector<double>{32, 107, 182}));
    EXPECT_EQ(subviewsOf<pf::UIImageView>(cell->viewExpand()).size(), 4u) << "with the arrow";

    // Work assists count as many as they say.
    auto work = post();
    work->msgClass = 18;
    work->msgType = 31;
    for (uint32_t n : {1u, 3u})
        addSub(work, TDXDataMsgCircle::kCircleClockIn, kOther)->workAssistCount = n;
    cell = showCell(work, 400);
    EXPECT_EQ(subviewsOf<pf::UILabel>(cell->viewExpand())[0]->text(), "4");
}

TEST_F(ZoneDraw, DetailLikesUnfoldIntoPagesOfAvatars) {
    auto p = post();
    p->isDetailPage = true;
    for (int i = 0; i < 40; ++i) addSub(p, TDXDataMsgCircle::kCircleLike, 0x300 + i);
    auto cell = showCell(p);
    auto faces = [&](pf::UIView* in) {
        size_t n = 0;
        for (auto* v : subviewsOf<pf::UIImageView>(in)) n += v->frame().size.width == 30;
        return n;
    };
    EXPECT_EQ(faces(cell->viewAction()), 9u) << "one folded line";
    auto unfold = subviewsOf<pf::UIButton>(cell->viewAction());
    ASSERT_EQ(unfold.size(), 1u);
    driver->tap(unfold[0]);
    EXPECT_EQ(zone->calls.back(), "2");
    p->prepareUpdate();
    p->isChangedAction = true;
    TDXVZoneCell::getCellHeight(p);
    cell->update();
    auto pages = subviewsOf<pf::UIScrollView>(cell->viewAction());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(faces(pages[0]), 40u);
    ASSERT_TRUE(cell->pageControl);
    EXPECT_EQ(cell->pageControl->numberOfPages(), 2);
    size_t second = 0;
    for (auto* v : subviewsOf<pf::UIImageView>(pages[0]))
        second += v->frame().origin.x >= pages[0]->frame().size.width;
    EXPECT_EQ(second, 4u);
    // An avatar stands for its like record.
    driver->tap(subviewsOf<pf::UIImageView>(pages[0])[0]);
    EXPECT_EQ(zone->calls.back(), "7 code=" + std::to_string(0x300));
    EXPECT_NE(zone->last, p);
}

TEST_F(ZoneDraw, FeedsCutNoticesAndCommentsWithTheMoreButton) {
    auto p = post();
    p->isExpand_Circle_AC = true;
    for (int i = 0; i < 15; ++i) addSub(p, TDXDataMsgCircle::kCircleFishGift, kOther);
    for (int i = 0; i < 25; ++i) addSub(p, TDXDataMsgCircle::kCircleComment, kOther, "好");
    auto cell = showCell(p);
    auto lines = [](pf::UIView* row) { return subviewsOf<TDXRichTextView>(row).size(); };
    EXPECT_EQ(lines(cell->viewNotify()), 15u);
    EXPECT_EQ(subviewsOf<pf::UIButton>(cell->viewNotify()).size(), 1u);
    EXPECT_EQ(lines(cell->viewComment()), 20u);
    auto more = subviewsOf<pf::UIButton>(cell->viewComment());
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0]->currentTitle(), "查看更多");
    more[0]->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(zone->calls.back(), "5");

    p->isDetailPage = true;
    p->prepareUpdate();
    auto detail = showCell(p, 0);
    EXPECT_EQ(lines(detail->viewComment()), 25u);
    EXPECT_EQ(subviewsOf<pf::UIImageView>(detail->viewComment()).size(), 1u + 25u) << "avatars";
    EXPECT_TRUE(subviewsOf<pf::UIButton>(detail->viewComment()).empty());
}

TEST_F(ZoneDraw, ACommentLineRepliesAndCopiesItsContent) {
    auto p = post();
    p->isExpand_Circle_AC = true;
    auto c = addSub(p, TDXDataMsgCircle::kCircleComment, kOther, "鱼很大");
    c->setMsgSenderName(TDXDataText::initWithText("渔友"));
    auto cell = showCell(p, 50);
    auto line = subviewsOf<TDXRichTextView>(cell->viewComment()).at(0);
    EXPECT_TRUE(cell->richTextViewReplyTo(*line, static_cast<int64_t>(kOther)));
    ASSERT_EQ(zone->calls.size(), 1u);
    EXPECT_EQ(zone->calls[0], "15 frame relatedMsgCode replyToCode replyToName=渔友");
    EXPECT_EQ(std::any_cast<int64_t>(zone->lastConfig.at("relatedMsgCode")),
              static_cast<int64_t>(c->msgCode));
    cell->richTextViewLongPressCopy(*line);
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "鱼很大");
}

TEST_F(ZoneDraw, RowTapsBecomeRequests) {
    auto tide = post();
    tide->isTide = true;
    tide->media()->setEntityCode(0x600000007);
    auto cell = showCell(tide);
    cell->handleSingleTap(*cell->viewHeader()->gestureRecognizers()[0]);
    EXPECT_EQ(zone->calls, std::vector<std::string>{"7 code=" + std::to_string(0x600000007)});
    zone->calls.clear();
    cell->handleSingleTap(*cell->viewAction()->gestureRecognizers()[0]);
    cell->handleSingleTap(*cell->viewExpand()->gestureRecognizers()[0]);
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"5", "16"}));

    auto plain = post(kOther, lines(21));
    auto c2 = showCell(plain, 300);
    zone->calls.clear();
    c2->handleSingleTap(*c2->viewAction()->gestureRecognizers()[0]);
    c2->handleSingleTap(*c2->viewText()->gestureRecognizers()[0]);
    EXPECT_EQ(zone->calls, std::vector<std::string>{"6"}) << "likes of a plain post: nothing";
    // Not once the text is shown without a limit.
    plain->mDicCache[TDXVZoneCell::kTextLinesKey] = int64_t{0};
    c2->handleSingleTap(*c2->viewText()->gestureRecognizers()[0]);
    EXPECT_EQ(zone->calls.size(), 1u);
}

TEST_F(ZoneDraw, RunsInTextsOpenOnlyWhatTheyShouldHow) {
    auto p = post(kOther, "打13800001111");
    auto cell = showCell(p);
    auto& app = pf::UIApplication::sharedApplication();
    size_t before = app.openedURLs().size();
    cell->richTextViewTouchEndRun(*subviewsOf<TDXRichTextView>(cell->viewText())[0],
                                  run(TDXRichTextBase::kNumber, "13800001111"));
    settle();
    auto* call = driver->findByAccessibilityLabel("呼叫");
    ASSERT_NE(call, nullptr);
    driver->tap(call);
    settle();
    ASSERT_EQ(app.openedURLs().size(), before + 1);
    EXPECT_EQ(app.openedURLs().back(), "telprompt://13800001111");

    // Something that is not a number is not handed to the dialler.
    cell->richTextViewTouchEndRun(*subviewsOf<TDXRichTextView>(cell->viewText())[0],
                                  run(TDXRichTextBase::kNumber, "1380?body=x"));
    settle();
    driver->tap(driver->findByAccessibilityLabel("发信息"));
    settle();
    EXPECT_EQ(app.openedURLs().size(), before + 1);

    auto& view = *subviewsOf<TDXRichTextView>(cell->viewText())[0];
    cell->richTextViewTouchEndRun(view, run(TDXRichTextBase::kHtml, "https://tide.example"));
    EXPECT_EQ(zone->calls.back(), "11 url=https://tide.example");
    EXPECT_EQ(zone->last, nullptr);
    zone->calls.clear();
    cell->richTextViewTouchEndRun(view, run(TDXRichTextBase::kURL, "", 0));
    EXPECT_TRUE(zone->calls.empty()) << "an element without a code";
    cell->richTextViewTouchEndRun(view, run(TDXRichTextBase::kURL, "", 0x200000005));
    EXPECT_EQ(zone->calls.back(), "7 code=" + std::to_string(0x200000005));
}
