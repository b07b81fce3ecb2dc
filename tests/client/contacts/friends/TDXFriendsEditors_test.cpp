// The small friend screens: the note-name and request editors, the circle switches and the
// new-friends rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "FriendsFixture.h"
#include "client/contacts/friends/TDXVCFriendsEditors.h"
#include "client/contacts/friends/TDXVCFriendsHideCircle.h"
#include "client/contacts/friends/TDXVCFriendsNew.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UILabel.h"

namespace {

class FriendEditorsTest : public FriendsTest {
protected:
    std::shared_ptr<AppDelegate> app;

    void SetUp() override {
        FriendsTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        auto account = std::make_shared<TDXDataAccount>();
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->issuerNameZoneFriend = "鱼圈";
        app->setLoginAccount(account);
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        FriendsTest::TearDown();
        app.reset();
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    // A new-friends notice of a class and type from a sender.
    static TDXBytes notice(uint8_t cls, uint8_t type, uint64_t sender, uint64_t code) {
        TDXBytes rec(56, 0);
        const uint64_t flags = (uint64_t{type} << 56) | (uint64_t{cls} << 48);
        for (int k = 0; k < 8; ++k) {
            rec[k] = static_cast<uint8_t>(code >> (8 * k));
            rec[8 + k] = static_cast<uint8_t>(flags >> (8 * k));
            rec[24 + k] = static_cast<uint8_t>(sender >> (8 * k));
        }
        TDXTLV one;
        one.addTagWithData(0x28B, rec);
        return one.data();
    }
};

TEST_F(FriendEditorsTest, TheNoteEditorHandsItsTextOverAndAsksBeforeLeaving) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = 11;
    f->setNoteName("老张");
    auto vc = std::make_shared<TDXVCFriendsRemark>();
    vc->myFriend = f;
    std::vector<std::pair<bool, std::string>> got;
    vc->handleConfirm([&](bool cancelled, const std::string& t) { got.push_back({cancelled, t}); });
    show(std::make_shared<TDXViewController>());
    nav->pushViewController(vc, false);
    settle();
    EXPECT_EQ(vc->textLimit()->maxLength(), 8);
    vc->ensure();
    vc->textLimit()->setText("大鱼");
    vc->ensure();
    EXPECT_EQ(got, (std::vector<std::pair<bool, std::string>>{{false, ""}, {false, "大鱼"}}));
    EXPECT_EQ(nav->topViewController(), vc);
    // Back asks; cancel stays, confirm leaves without another hand-over.
    vc->askToLeave();
    ASSERT_TRUE(TDXAlertView::sharedView()->superview());
    TDXAlertView::dismiss();
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(got.size(), 2u);
    vc->cleanSelf();
}

TEST_F(FriendEditorsTest, OnlyTheInitialPromptIsClearedAndALineBreakStays) {
    auto msg = TDXData::init<TDXDataMsgSysFriend>();
    msg->msgSender = 0x1000000002;
    auto vc = std::make_shared<TDXVCFriendsRequest>();
    vc->msgFriend = msg;
    show(std::make_shared<TDXViewController>());
    nav->pushViewController(vc, false);
    settle();
    auto* tv = vc->textView();
    ASSERT_TRUE(tv);
    // Sending while only the prompt shows sends no text at all.
    vc->textView()->setText(TDXVCFriendsRequest::kPrompt);
    TDXVCFriendsRequest fresh;
    EXPECT_TRUE(fresh.textViewShouldBeginEditing(*tv));
    EXPECT_EQ(tv->text(), "");
    tv->setText("我是老张");
    EXPECT_TRUE(vc->textViewShouldBeginEditing(*tv));
    EXPECT_EQ(tv->text(), "我是老张");
    tv->setText(TDXVCFriendsRequest::kPrompt);
    EXPECT_TRUE(vc->textViewShouldBeginEditing(*tv));
    EXPECT_EQ(tv->text(), TDXVCFriendsRequest::kPrompt);  // typed by the user this time
    EXPECT_TRUE(vc->shouldChangeTextInRange(*tv, {0, 0}, "\n"));

    engine->script(_Cmd_Friend_Ask, {{1537, {}, 0}});
    tv->setText("一起钓鱼");
    vc->navRightItemClicked();
    settle();
    const auto* p = engine->last(_Cmd_Friend_Ask);
    ASSERT_TRUE(p);
    EXPECT_EQ(TDXTLV(p->tlv).seekString(friend_tags::kText), "一起钓鱼");
    EXPECT_EQ(TDXTLV(p->tlv).seekLargeInt(friend_tags::kFriend), 0x1000000002u);
    EXPECT_FALSE(hudText().empty());
    EXPECT_EQ(tv->text(), "一起钓鱼");  // kept for another try
    vc->cleanSelf();
}

TEST_F(FriendEditorsTest, CircleSwitchesSendTheirFlagAtOnceAndKeepIt) {
    auto vc = std::make_shared<TDXVCFriendsHideCircle>();
    vc->friendCode = 11;
    engine->script(_Cmd_Friend_Set, {{0, {}, 0}, {}});
    show(std::make_shared<TDXViewController>());
    nav->pushViewController(vc, false);
    settle();
    EXPECT_EQ(vc->rowTitle(0), "隐藏我的鱼圈动态");
    EXPECT_EQ(vc->footerText(0), "开启后，对方将无法看到您再鱼圈发布的消息");
    const auto* info = engine->last(_Cmd_Friend_Get_Friend);
    ASSERT_TRUE(info);
    EXPECT_EQ(TDXTLV(info->tlv).seekLargeInt(friend_tags::kFriend), 11u);

    for (int64_t section : {0, 1}) {
        auto* cell =
            dynamic_cast<TDXTableViewCellOne*>(vc->tableView()->cellForRow({section, 0}).get());
        ASSERT_TRUE(cell);
        cell->switchView()->setOn(true);
        vc->cellItemOperation(*cell);
        const auto* p = engine->last(_Cmd_Friend_Set);
        ASSERT_TRUE(p);
        TDXTLV t(p->tlv);
        EXPECT_EQ(t.seekInt(friend_tags::kPart), section == 0 ? 3u : 7u);
        EXPECT_EQ(t.seekByte(section == 0 ? friend_tags::kScoreSend : friend_tags::kScoreRecv), 1);
    }
    engine->script(_Cmd_Friend_Set, {{1537, {}, 0}});
    auto* cell = dynamic_cast<TDXTableViewCellOne*>(vc->tableView()->cellForRow({1, 0}).get());
    cell->switchView()->setOn(false);
    vc->cellItemOperation(*cell);
    settle();
    EXPECT_EQ(hudText(), "设置失败");
    EXPECT_EQ(vc->dataFriend()->settings->hideRecvCycle, 0);
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_hide_circle.png").string()));
    vc->cleanSelf();
}

TEST_F(FriendEditorsTest, NewFriendRowsOfferTheirOperationAndSwipeAway) {
    TDXTLV answer;
    answer.addTagWithData(0x28B, notice(1, 32, 21, 1));
    answer.addTagWithData(0x28B, notice(1, 33, 22, 2));
    answer.addTagWithData(0x28B, notice(4, 32, 23, 3));
    engine->script(_Cmd_Msg_Load_NewFriend, {{0, answer.data(), 0}});
    engine->script(_Cmd_Friend_Ack, {{0, {}, 0}});
    auto vc = show(std::make_shared<TDXVCFriendsNew>());
    ASSERT_EQ(vc->rows().size(), 3u);
    auto row = [&](int64_t r) {
        return dynamic_cast<TDXTableViewCellTwo*>(vc->tableView()->cellForRow({0, r}).get());
    };
    EXPECT_EQ(row(0)->btnRightOpr()->titleForState(pf::UIControlStateNormal), "同意");
    EXPECT_TRUE(row(1)->btnRightOpr()->isHidden());
    EXPECT_EQ(row(1)->labRightDesc()->text(), "已同意");
    EXPECT_EQ(row(2)->btnRightOpr()->titleForState(pf::UIControlStateNormal), "添加");

    vc->cellItemOperation(*row(0));
    settle();
    const auto* p = engine->last(_Cmd_Friend_Ack);
    ASSERT_TRUE(p);
    EXPECT_EQ(TDXTLV(p->tlv).seekLargeInt(friend_tags::kFriend), 21u);
    EXPECT_EQ(hudText(), "确认添加");
    EXPECT_EQ(vc->rows().size(), 3u);
    // A phone-book row goes through the request editor.
    vc->cellItemOperation(*row(2));
    settle();
    ASSERT_TRUE(dynamic_cast<TDXVCFriendsRequest*>(nav->topViewController().get()));
    nav->popViewController(false);
    settle();
    for (int i = 0; i < 3; ++i) vc->removeRow(0);
    EXPECT_TRUE(vc->rows().empty());
    vc->cleanSelf();
}

}  // namespace
