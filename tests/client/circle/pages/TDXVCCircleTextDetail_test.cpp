// The full text and all-pictures pages: reading copies the whole text, editing hands a finished
// edit to its delegate and asks before dropping one, and the grid sizes its thumbnails by the
// screen, opens the browser on the tapped picture and lets no late pull fill a reused cell.
#include "client/feeds/circle/TDXVCCircleTextDetail.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXVCirclePersonalCell.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIWindow.h"

namespace {

struct EditSink : TDXVCCircleTextDetailDelegate {
    void didTextChanged(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class TextPages : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        TDXCirclePages::registerScreens();
    }
    void TearDown() override {
        nav.reset();
        ZoneTest::TearDown();
    }
    // A root screen with the page pushed over it.
    template <class T>
    std::shared_ptr<T> push(std::map<std::string, std::any> params) {
        auto root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        auto vc = std::dynamic_pointer_cast<T>(TDXScreenRegistry::create(T::kClassName));
        if (!vc) return nullptr;
        vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        nav->pushViewController(vc, false);
        settle();
        return vc;
    }
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(TextPages, ReadingCopiesTheWholeText) {
    const std::string text = lines(30);
    auto page = push<TDXVCCircleTextDetail>({{"strContent", text}});
    ASSERT_TRUE(page);
    auto sv = page->scrollView.lock();
    ASSERT_TRUE(sv);
    EXPECT_GT(sv->contentSize().height, 400);
    render("text_detail");
    pf::UIPasteboard::generalPasteboard().setString("");
    ASSERT_TRUE(driver->longPress(sv.get()));
    auto items = pf::UIMenuController::sharedMenuController().visibleItems();
    ASSERT_EQ(items.size(), 1u) << "only the copy command";
    sv->performAction("copy:");
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), text);
}

TEST_F(TextPages, EditingHandsTheFinishedTextBackAndAsksBeforeDroppingOne) {
    auto sink = std::make_shared<EditSink>();
    auto page = push<TDXVCCircleTextDetail>(
        {{"strContent", std::string("原来的话")}, {"isFromCollection", true}});
    ASSERT_TRUE(page);
    page->delegate = sink;
    auto tv = page->textView.lock();
    ASSERT_TRUE(tv);
    EXPECT_FALSE(tv->editable);

    // Editing without typing leaves at once.
    page->startEditing();
    EXPECT_TRUE(tv->editable);
    page->pullBack();
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    page = push<TDXVCCircleTextDetail>(
        {{"strContent", std::string("原来的话")}, {"isFromCollection", true}});
    page->delegate = sink;
    tv = page->textView.lock();
    page->startEditing();
    driver->typeText("新的", tv.get());
    EXPECT_TRUE(page->isTextChaged);
    page->pullBack();
    settle();
    EXPECT_TRUE(driver->findByText("您编辑的内容还未保存，确认要放弃保存并退出编辑页面吗?"));
    driver->tap(driver->findByTag(TDXAlertView::kButtonTagBase + 1));  // 留在本页
    settle();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(tv->isFirstResponder()) << "the keyboard comes back";
    page->editDone();
    ASSERT_EQ(sink->texts.size(), 1u);
    EXPECT_NE(sink->texts[0].find("新的"), std::string::npos);
    EXPECT_FALSE(page->isTextChaged);
}

TEST_F(TextPages, ThumbnailGridFollowsTheScreenAndOpensTheBrowserOnThePicture) {
    struct Case {
        double width;
        int64_t columns;
        double side;
    } cases[] = {{320, 4, 70.25}, {375, 5, 66.2}, {414, 5, 74}};
    for (const auto& c : cases) {
        EXPECT_EQ(TDXVCCircleAlIThumb::columnsFor(c.width), c.columns);
        EXPECT_NEAR(TDXVCCircleAlIThumb::sideFor(c.width), c.side, 1e-9);
    }

    auto p = post(kOther, "三张图");
    addPictures(p, 3);
    engine->script(_Cmd_Msg_Get_Media, {{0, {}, 1.0}});
    auto page = push<TDXVCCircleAlIThumb>({{"msgCircle", p}});
    ASSERT_TRUE(page);
    auto cv = page->collectionView.lock();
    ASSERT_EQ(cv->numberOfItems(0), 3);
    render("all_thumbs");

    // A cell given another item before its pull answers is not filled by that answer.
    auto cell = std::dynamic_pointer_cast<TDXVCircleAlIThumbCell>(cv->cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    auto first = page->items[0];
    cell->updateWithMsg(page->items[2]);
    first->media()->mediaData = std::make_shared<const TDXBytes>(TDXBytes{1, 2, 3});
    advance(1.5);
    EXPECT_FALSE(cell->imgVThumb->image());

    page->didSelectItem(*cv, {0, 2});
    settle();
    auto shown = page->presentedViewController();
    if (!shown) shown = nav->presentedViewController();
    auto browser = std::dynamic_pointer_cast<TDXViewController>(shown);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->mArrData->size(), 3u);
    EXPECT_EQ(std::any_cast<int64_t>(browser->mDicParam->at("currentPhotoIndex")), 2);
}

}  // namespace
