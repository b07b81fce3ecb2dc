#include "client/feeds/circle/TDXVCCircleMsgList.h"

#include "CircleFixture.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXRefresh.h"

namespace {

constexpr int32_t kCmdRelatedPage = 0x81E;
constexpr int32_t kCmdRelatedOperate = 0x825;

class MsgListTest : public CircleTest {
protected:
    std::shared_ptr<TDXVCCircleMsgList> open(int32_t firstStatus) {
        engine->script(kCmdRelatedPage, {{firstStatus, {}, 0}});
        auto vc = std::make_shared<TDXVCCircleMsgList>();
        vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"zoneType", uint8_t{0}}});
        show(vc);
        return vc;
    }
    TDXCircle record(uint32_t second, const std::string& text = "赞了你的动态") {
        auto r = TDXDataMsgCircle::init();
        r->msgCode = ++code_;
        r->msgSender = kOther;
        r->media()->timeSecond = second;
        r->setText(TDXDataText::initWithText(text));
        return r;
    }
    // Fills the list as a first page would.
    void firstPage(TDXVCCircleMsgList& vc, std::vector<TDXCircle> list) {
        vc.rows.clear();
        vc.isFirstLoad = true;
        vc.pageArrived(vc.serial(), list, true);
        driver->settle();
    }
    uint64_t code_ = 0x8800;
};

TEST_F(MsgListTest, AnEmptyFirstPageLeavesNothingToClearOrLoad) {
    auto vc = open(0);
    EXPECT_EQ(engine->count(kCmdRelatedPage), 1u);
    EXPECT_TRUE(vc->rows.empty());
    EXPECT_FALSE(vc->hasClearButton());
    EXPECT_TRUE(findText(vc->view().get(), "暂无相关数据"));
    render("msglist_empty");
    vc->loadOldMsg();
    EXPECT_EQ(engine->count(kCmdRelatedPage), 1u);
}

TEST_F(MsgListTest, AFailedLoadLeavesTheFooterReadyToRetry) {
    auto vc = open(0x100FF);
    EXPECT_EQ(vc->footer()->state(), TDXRefreshComponent::Failed);
    EXPECT_TRUE(vc->hasClearButton());
    EXPECT_FALSE(vc->isLoading);
    engine->script(kCmdRelatedPage, {{0, {}, 0}});
    vc->footer()->beginRefreshing();
    driver->settle();
    EXPECT_EQ(engine->count(kCmdRelatedPage), 2u);
}

TEST_F(MsgListTest, PagesGoBackFromTheOldestRowAndEndWithNoMore) {
    auto vc = open(0);
    firstPage(*vc, {record(300), record(100), record(200)});
    EXPECT_EQ(vc->rows.size(), 3u);
    EXPECT_EQ(vc->getTargetMsg(), vc->rows[1]);
    render("msglist_rows");
    // Two pulls while one page is away send one request.
    engine->script(kCmdRelatedPage, {{0, {}, 1.0}});
    const size_t before = engine->count(kCmdRelatedPage);
    vc->loadOldMsg();
    vc->loadOldMsg();
    EXPECT_EQ(engine->count(kCmdRelatedPage), before + 1);
    advance(1.5);
    EXPECT_EQ(vc->footer()->state(), TDXRefreshComponent::NoMoreData);
    EXPECT_EQ(vc->rows.size(), 3u);
}

TEST_F(MsgListTest, AReplyReadsReplyNameColonTextOnce) {
    auto vc = open(0);
    auto r = record(100, "好大的鱼");
    r->msgReceiver = kOther + 5;
    r->setReplyToName(TDXDataText::initWithText("渔夫"));
    vc->heightOf(r);
    EXPECT_EQ(r->text()->showText(), "回复渔夫:好大的鱼");
    r->contentHeight = 0;
    r->msgReceiver = 0;
    vc->heightOf(r);
    EXPECT_EQ(r->text()->showText(), "回复渔夫:好大的鱼");
}

TEST_F(MsgListTest, AGapRowIsHiddenAndFetchedOnce) {
    auto vc = open(0);
    auto gap = record(150);
    gap->timeStart = 5;
    gap->timeEnd = 9;
    firstPage(*vc, {record(300), gap});
    auto tv = vc->tableView.lock();
    EXPECT_DOUBLE_EQ(vc->heightForRow(*tv, {0, 1}), 0);
    EXPECT_FALSE(gap->hasNew());
}

TEST_F(MsgListTest, ClearingEmptiesTheListAndAnEarlierPageStaysOut) {
    auto vc = open(0);
    firstPage(*vc, {record(300), record(200)});
    const uint64_t before = vc->serial();
    engine->script(kCmdRelatedOperate, {{0, {}, 0}});
    vc->btnClicked();
    driver->settle();
    driver->tap(findText(TDXAlertView::sharedView().get(), "确定"));
    driver->settle();
    EXPECT_EQ(engine->count(kCmdRelatedOperate), 1u);
    EXPECT_TRUE(vc->rows.empty());
    EXPECT_FALSE(vc->hasClearButton());
    // A page asked for before the clear arrives late.
    vc->pageArrived(before, std::vector<TDXCircle>{record(50)}, true);
    EXPECT_TRUE(vc->rows.empty());
    const size_t pages = engine->count(kCmdRelatedPage);
    vc->loadOldMsg();
    EXPECT_EQ(engine->count(kCmdRelatedPage), pages);
}

TEST_F(MsgListTest, CancelSendsNothingAndAConfirmedDeleteRemovesTheRow) {
    auto vc = open(0);
    firstPage(*vc, {record(300), record(200)});
    vc->btnClicked();
    driver->settle();
    driver->tap(findText(TDXAlertView::sharedView().get(), "取消"));
    driver->settle();
    EXPECT_EQ(engine->count(kCmdRelatedOperate), 0u);
    engine->script(kCmdRelatedOperate, {{0, {}, 0}});
    auto keep = vc->rows[1];
    vc->deleteRecord(vc->rows[0]);
    driver->settle();
    ASSERT_EQ(vc->rows.size(), 1u);
    EXPECT_EQ(vc->rows[0], keep);
    engine->script(kCmdRelatedOperate, {{0x100FF, {}, 0}});
    vc->deleteRecord(keep);
    driver->settle();
    EXPECT_EQ(vc->rows.size(), 1u);
    EXPECT_EQ(hudText(), "未知错误");
}

}  // namespace
