// The room brief page: entering a free-entry room (also as a member already) replaces the stack
// by its first screen and the chat; an application waits once the service says so.
#include "client/rooms/ui/TDXVCRoomBrief.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/widgets/TDXVCEditMultiLine.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/client/rooms/ui/RoomLists.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class RoomBriefTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXViewController> first, opener;
    std::shared_ptr<TDXVCRoomBrief> vc;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount acc;
        acc.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(acc);
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(bool freeEntry, uint32_t members) {
        auto room = TDXData::init<TDXDataRoom>();
        room->code = listRoomCode(5);
        room->setRoomName("潮汐钓友会");
        room->setMemberCount(members);
        room->freeEntry = freeEntry ? 1 : 0;
        first = std::make_shared<TDXViewController>();
        opener = std::make_shared<TDXViewController>();
        vc = std::make_shared<TDXVCRoomBrief>();
        vc->aData = room;
        nav = std::make_shared<pf::UINavigationController>(first);
        driver->showRoot(nav);
        nav->pushViewController(opener, false);
        nav->pushViewController(vc, false);
        settle();
    }
    std::string title() const {
        return vc->btn()->titleForState(pf::UIControlStateNormal).value_or("");
    }
};

TEST_F(RoomBriefTest, AFreeEntryRoomAlreadyJoinedOpensItsChatAboveTheFirstScreen) {
    engine->script(_Cmd_Enter_Room, {{1424, {}}});
    open(true, 0);
    EXPECT_EQ(vc->labMemberCount()->text(), "(共0人)");
    EXPECT_EQ(title(), "进入群组");
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_room_brief.png").string());
    driver->tap(vc->btn());
    settle();
    const auto& stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], first);
    auto chat = std::dynamic_pointer_cast<TDXVCChat>(stack[1]);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->receiverCode, listRoomCode(5));
}

TEST_F(RoomBriefTest, ARefusedEntryKeepsThePage) {
    engine->script(_Cmd_Enter_Room, {{1414, {}}});
    open(true, 3);
    driver->tap(vc->btn());
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_TRUE(vc->btn()->isEnabled());
}

TEST_F(RoomBriefTest, AnApplicationWaitingForApprovalDisablesTheButton) {
    engine->script(_Cmd_Enter_Room, {{1410, {}}});
    open(false, 12);
    EXPECT_EQ(vc->labMemberCount()->text(), "(共12人)");
    EXPECT_EQ(title(), "申请加群");
    driver->tap(vc->btn());
    settle();
    auto editor = std::dynamic_pointer_cast<TDXVCEditMultiLine>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxCharacter, TDXVCRoomBrief::kMaxApplication);
    editor->textView()->setText("我也钓鱼");
    editor->clickRightNavItem();
    settle();
    ASSERT_NE(engine->last(_Cmd_Enter_Room), nullptr);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_EQ(title(), "等待验证");
    EXPECT_FALSE(vc->btn()->isEnabled());
    EXPECT_DOUBLE_EQ(vc->btn()->alpha(), 0.5);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_room_brief_waiting.png").string());
}

}  // namespace
