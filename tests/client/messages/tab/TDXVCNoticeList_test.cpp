// The system-message and notice lists: which pushes they take and where a notice lands, the
// pulls for older pages and history gaps, clearing, the answers that mark a notice handled,
// and the unread request when the list goes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/messages/tab/TDXVCMessageNotice.h"
#include "client/messages/tab/TDXVCMessageSystem.h"
#include "client/messages/tab/TDXVMsgSpecialCell.h"
#include "client/widgets/TDXRefresh.h"
#include "platform/ui/UIControl.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

using tabtest::codeOf;

constexpr uint32_t kDay = 1765843200;

// A received notice record: its code carries its time (seconds, and a serial above the time
// bits so two notices may share a second).
std::shared_ptr<TDXDataMsg> noticeRecord(uint8_t msgClass, uint8_t msgType, uint32_t second,
                                         uint32_t serial = 0, const TDXTLV& ext = TDXTLV()) {
    const uint64_t code = uint64_t{second} | (uint64_t{serial} << 56);
    const uint64_t flags = (uint64_t{msgType} << 56) | (uint64_t{msgClass} << 48);
    TDXBytes rec;
    for (uint64_t v : {code, flags, uint64_t{0}, codeOf(0, 0, 7), uint64_t{0},
                       codeOf(tabtest::kSystem, msgClass, 1), uint64_t{0}})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    rec.insert(rec.end(), ext.data().begin(), ext.data().end());
    TDXTLV t;
    t.addTagWithData(TDXMsgTag::kRecord, rec);
    return TDXDataMsg::parseSystemMsg(TDXDataMsg::initWithTlv(&t));
}

std::shared_ptr<TDXDataMsg> placeholder(uint8_t msgClass, uint32_t second) {
    auto m = noticeRecord(msgClass, 32, second);
    m->setIsDummy(true);
    return m;
}

template <class List>
class NoticeListTest : public ShellTest {
protected:
    std::shared_ptr<List> vc;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXVCNoticeList::sources() = {};
        TDXClientEnv::setOffline(false);
        engine->script(_Cmd_Msg_Select_Target, {{0, {}, 0}});
        engine->script(_Cmd_Msg_Get_Dummy, {{0, {}, 0.2}});
        engine->script(_Cmd_Msg_Del_Target, {{0, {}, 0}});
        engine->script(_Cmd_Msg_Update, {{0, {}, 0}});
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        TDXVCNoticeList::sources() = {};
        ShellTest::TearDown();
    }
    void show(uint8_t kind) {
        vc = std::make_shared<List>();
        auto s = tabtest::session(codeOf(tabtest::kSystem, kind, 1), "通知", kDay);
        vc->aData = s;
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    void pushOne(const std::shared_ptr<TDXDataMsg>& m) {
        postNotification("Notification_MSG_System", m);
    }
    // A loaded batch: the first message, then a TLV of message records.
    void pushBatch(const std::vector<std::shared_ptr<TDXDataMsg>>& list) {
        auto batch = std::make_shared<TDXTLV>();
        for (auto& m : list)
            batch->addTagWithData(TDXMsgTag::kRecord, *m->tlvData->seekData(TDXMsgTag::kRecord));
        postNotification("Notification_MSG_System", std::vector<std::any>{list.front(), batch});
    }
    std::vector<uint32_t> times() const {
        std::vector<uint32_t> out;
        for (size_t i = 0; i < vc->msgCount(); ++i) out.push_back(vc->msgAt(i)->msgTime());
        return out;
    }
    bool tapAlertButton(int index) {
        settle();
        auto* b = driver->findByTag(TDXAlertView::kButtonTagBase + index);
        bool ok = b && driver->tap(b);
        settle();
        return ok;
    }
};

using SystemList = NoticeListTest<TDXVCMessageSystem>;
using NoticeList = NoticeListTest<TDXVCMessageNotice>;

TEST_F(SystemList, TakesItsOwnKindNewestFirstAndUpdatesInPlace) {
    show(28);
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 1u);
    pushOne(noticeRecord(28, 32, kDay + 1));
    pushOne(noticeRecord(12, 32, kDay + 9));  // another kind
    pushBatch(
        {noticeRecord(12, 32, kDay + 8), noticeRecord(28, 32, kDay + 7)});  // judged by its first
    pushBatch({noticeRecord(28, 32, kDay + 3), noticeRecord(28, 32, kDay + 5),
               noticeRecord(28, 32, kDay + 3)});
    EXPECT_EQ(times(), (std::vector<uint32_t>{kDay + 5, kDay + 3, kDay + 1}));
    // The same notice again stays where it is; a new one of the same second goes above.
    auto again = noticeRecord(28, 32, kDay + 3);
    pushOne(again);
    pushOne(noticeRecord(28, 32, kDay + 3, 1));
    EXPECT_EQ(vc->msgCount(), 4u);
    EXPECT_EQ(vc->msgAt(1)->msgCode, uint64_t{kDay + 3} | (uint64_t{1} << 56));
    EXPECT_EQ(vc->msgAt(2)->msgCode, uint64_t{kDay + 3});

    // A session change of the kind loads the first page again from an empty list.
    postNotification("Notification_MSG_Session",
                     tabtest::session(codeOf(tabtest::kSystem, 28, 1), "钱包", kDay));
    EXPECT_EQ(vc->msgCount(), 0u);
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 2u);
}

TEST_F(SystemList, PlaceholdersFillGapsOneAtATimeAndNeverBecomeRows) {
    show(28);
    pushOne(placeholder(28, kDay + 1));
    pushOne(placeholder(28, kDay + 2));
    EXPECT_EQ(vc->msgCount(), 0u);
    ASSERT_EQ(vc->placeholders().size(), 2u);
    auto& header = *vc->header();
    vc->loadNewData(header);
    vc->loadNewData(header);  // still loading: nothing
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 1u);
    advance(0.3);
    EXPECT_FALSE(vc->isLoading());
    vc->loadNewData(header);
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 2u);
    advance(0.3);
    // None left: the header stops at once and later pulls still work.
    vc->loadNewData(header);
    EXPECT_FALSE(vc->isLoading());
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Dummy), 2u);
}

TEST_F(SystemList, OlderPagesAnchorAtTheOldestAndTheFooterComesBack) {
    show(28);
    auto& footer = *vc->footer();
    vc->loadNewData(footer);  // an empty list asks for the first page again
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 2u);
    advance(1.1);
    EXPECT_FALSE(vc->isLoading());
    EXPECT_EQ(footer.state(), TDXRefreshComponent::Idle);
    pushBatch({noticeRecord(28, 32, kDay + 5), noticeRecord(28, 32, kDay + 2)});
    vc->loadNewData(footer);
    TDXTLV sent(engine->last(_Cmd_Msg_Select_Target)->tlv);
    EXPECT_NE(sent.data().size(), 0u);
    advance(1.1);
    EXPECT_EQ(footer.state(), TDXRefreshComponent::Idle);
}

TEST_F(NoticeList, OnePullUpLeavesTheFooterWithNoMoreData) {
    show(2);
    auto& footer = *vc->footer();
    vc->loadNewData(footer);
    advance(1.1);
    EXPECT_EQ(footer.state(), TDXRefreshComponent::NoMoreData);
    vc->loadNewData(footer);
    EXPECT_EQ(engine->count(_Cmd_Msg_Select_Target), 2u);
}

TEST_F(SystemList, ClearAllAsksEvenWhenEmptyAndDropsTheButtonOnSuccess) {
    show(28);
    vc->navBtnClicked();
    ASSERT_TRUE(tapAlertButton(0));  // cancel
    EXPECT_EQ(engine->count(_Cmd_Msg_Del_Target), 0u);
    pushOne(noticeRecord(28, 32, kDay + 1));
    vc->navBtnClicked();
    ASSERT_TRUE(tapAlertButton(1));
    EXPECT_EQ(engine->count(_Cmd_Msg_Del_Target), 1u);
    settle();
    EXPECT_EQ(vc->msgCount(), 0u);
    EXPECT_EQ(vc->navigationItem().rightBarButtonItem(), nullptr);
}

TEST_F(SystemList, RoomAnswersMarkHandledOnlyWhereTheyShould) {
    show(200);
    uint32_t answer = 1424;
    std::vector<uint8_t> oprs;
    TDXVCNoticeList::sources().roomOperator = [&](const TDXMsg&, uint8_t opr, uint64_t,
                                                  TDXNoticeSources::Answer done) {
        oprs.push_back(opr);
        done(answer, "群已解散");
    };
    auto invite = noticeRecord(200, 50, kDay + 2);
    auto apply = noticeRecord(200, 51, kDay + 1);
    pushOne(invite);
    pushOne(apply);
    settle();
    for (int row : {0, 1}) {
        auto* cell = dynamic_cast<TDXTableViewCell*>(
            vc->tableView()->cellForRow(pf::NSIndexPath{0, row}).get());
        ASSERT_NE(cell, nullptr);
        vc->cellItemOperation(*cell);
    }
    EXPECT_EQ(oprs, (std::vector<uint8_t>{131, 132}));
    // The invitation can no longer be accepted: handled, and stored so. The applicant is not.
    EXPECT_EQ(vc->msgAt(0)->flagOperated, 1);
    EXPECT_EQ(vc->msgAt(1)->flagOperated, 0);
    EXPECT_EQ(engine->count(_Cmd_Msg_Update), 1u);
    answer = 0;
    auto* cell = dynamic_cast<TDXVMsgUniverseCell*>(
        vc->tableView()->cellForRow(pf::NSIndexPath{0, 1}).get());
    vc->cellItemOperation(*cell);
    settle();
    EXPECT_EQ(vc->msgAt(1)->flagOperated, 1);
    cell = dynamic_cast<TDXVMsgUniverseCell*>(
        vc->tableView()->cellForRow(pf::NSIndexPath{0, 1}).get());
    EXPECT_EQ(cell->btnOpr()->currentTitle(), "已同意");
}

TEST_F(SystemList, SilverFishNoticesUseTheSpecialCardAndCleaningAsksToClearUnread) {
    show(12);
    record("Notification_CleanUnread");
    pushOne(noticeRecord(12, 50, kDay + 1));
    pushOne(noticeRecord(12, 32, kDay));
    settle();
    EXPECT_NE(
        dynamic_cast<TDXVMsgSpecialCell*>(vc->tableView()->cellForRow(pf::NSIndexPath{0, 0}).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<TDXVMsgUniverseCell*>(
                  vc->tableView()->cellForRow(pf::NSIndexPath{0, 1}).get()),
              nullptr);
    // A row beyond the list is an empty cell.
    EXPECT_NE(vc->cellForRow(*vc->tableView(), {0, 9}), nullptr);
    vc->cleanSelf();
    vc->cleanSelf();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), codeOf(tabtest::kSystem, 12, 1));
}

TEST_F(NoticeList, DropsDeletedFriendsAndTakesAnyNoticeRecord) {
    show(1);
    pushOne(noticeRecord(1, 34, kDay + 3));
    pushBatch({noticeRecord(1, 32, kDay + 2), noticeRecord(1, 34, kDay + 1)});
    ASSERT_EQ(vc->msgCount(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<TDXDataMsgSysFriend>(vc->msgAt(0)), nullptr);
}

TEST_F(NoticeList, FriendRequestAlreadyFriendsCountsAsHandled) {
    show(1);
    TDXVCNoticeList::sources().friendConfirm = [](uint64_t, uint64_t, uint64_t,
                                                  TDXNoticeSources::Answer done) {
        done(527, "该好友已存在");
    };
    pushOne(noticeRecord(1, 32, kDay));
    settle();
    auto* cell = dynamic_cast<TDXVMsgUniverseCell*>(
        vc->tableView()->cellForRow(pf::NSIndexPath{0, 0}).get());
    ASSERT_NE(cell, nullptr);
    vc->cellItemOperation(*cell);
    settle();
    EXPECT_EQ(vc->msgAt(0)->flagOperated, 1);
    cell = dynamic_cast<TDXVMsgUniverseCell*>(
        vc->tableView()->cellForRow(pf::NSIndexPath{0, 0}).get());
    EXPECT_EQ(cell->btnOpr()->currentTitle(), "已同意");
    EXPECT_FALSE(cell->btnOpr()->isEnabled());
}

TEST_F(NoticeList, AWorkNoticeAnsweredElsewhereUpdatesEveryMatch) {
    show(18);
    pushOne(noticeRecord(18, 100, kDay + 2, 1));
    pushOne(noticeRecord(18, 100, kDay + 1, 2));
    pushOne(noticeRecord(18, 111, kDay, 3));
    auto answered = std::dynamic_pointer_cast<TDXDataMsgSysWork>(noticeRecord(18, 100, kDay + 9));
    ASSERT_NE(answered, nullptr);
    answered->flagOperated = 1;
    postNotification("kNotification_Msg_Changed", TDXMsg(answered));
    EXPECT_EQ(vc->msgAt(0)->flagOperated, 1);
    EXPECT_EQ(vc->msgAt(1)->flagOperated, 1);
    EXPECT_EQ(vc->msgAt(2)->flagOperated, 0);
    EXPECT_EQ(engine->count(_Cmd_Msg_Update), 2u);
}

TEST_F(NoticeList, TapsOpenByKindAndNothingForASenderWithoutCode) {
    show(3);
    pushOne(noticeRecord(3, 32, kDay));
    settle();
    vc->didSelectRow(*vc->tableView(), {0, 0});
    settle();
    auto* top = dynamic_cast<TDXVCStandIn*>(nav->topViewController().get());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->className(), "TDXVCPTower");
    nav->popViewController(false);
    settle();
    // A game notice whose sender name holds no code opens nothing.
    auto game = noticeRecord(2, 40, kDay);
    game->msgSenderName()->array.clear();
    auto cell = TDXVMsgUniverseCell::initWithStyle(pf::UITableViewCellStyle::Default, "c");
    cell->data = game;
    vc->cellElementClicked(*cell);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace

namespace {

// Renders both lists with a card of each look when TIDEMAR_SNAPSHOT_DIR names a folder.
TEST_F(NoticeList, RendersItsCards) {
    const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR");
    if (!dir) GTEST_SKIP() << "TIDEMAR_SNAPSHOT_DIR not set";
    show(1);
    pushOne(noticeRecord(1, 32, kDay + 30, 1));
    pushOne(noticeRecord(1, 32, kDay + 20, 2));
    pushOne(noticeRecord(1, 33, kDay + 10, 3));
    const char* texts[] = {"请求添加你为好友：我是钓友老王，周末一起去水库吧", "请求添加你为好友",
                           "你们已经成为好友了，现在可以开始聊天"};
    for (size_t i = 0; i < vc->msgCount(); ++i) {
        auto f = std::dynamic_pointer_cast<TDXDataMsgSysFriend>(vc->msgAt(i));
        f->typeName = i < 2 ? "好友请求" : "好友确认";
        f->setText(TDXDataText::initWithText(texts[i]));
    }
    vc->msgAt(1)->flagOperated = 1;
    vc->tableView()->reloadData();
    settle();
    EXPECT_TRUE(driver->snapshot(std::string(dir) + "/notice_list.png"));
}

TEST_F(SystemList, RendersItsCards) {
    const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR");
    if (!dir) GTEST_SKIP() << "TIDEMAR_SNAPSHOT_DIR not set";
    show(12);
    pushOne(noticeRecord(12, 50, kDay + 30, 1));
    pushOne(noticeRecord(12, 41, kDay + 20, 2));
    pushOne(noticeRecord(12, 32, kDay + 10, 3));
    const char* texts[] = {"你送给好友的银鱼7天内未被领取，已退回：\n钓友老王 200g\n钓友小李 350g",
                           "系统将于今晚24点维护，请提前收竿", "恭喜你获得了新手礼包"};
    for (size_t i = 0; i < vc->msgCount(); ++i) {
        auto s = std::dynamic_pointer_cast<TDXDataMsgSystem>(vc->msgAt(i));
        s->setText(TDXDataText::initWithText(texts[i]));
        s->setTypeNameText(TDXDataText::initWithText(i == 0 ? "银鱼回退" : "系统消息"));
    }
    vc->tableView()->reloadData();
    settle();
    EXPECT_TRUE(driver->snapshot(std::string(dir) + "/system_list.png"));
}

}  // namespace
