// The application screen: how the friendship and membership checks set the action button,
// the reply's length rule, and what the button sends.
#include "client/messages/tab/TDXVCMsgApplication.h"

#include <gtest/gtest.h>

#include "platform/ui/UIControl.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

class Application : public TabTest {
protected:
    std::shared_ptr<TDXVCMsgApplication> screen;
    int stored = 0;
    void SetUp() override {
        TabTest::SetUp();
        TDXVCMsgApplication::sources() = {};
        TDXVCMsgApplication::sources().playerBasic = [](uint64_t code, auto done) {
            done(TDXApplicationSources::Player{code, "10086", "Marlo"}, true, "");
        };
        TDXVCMsgApplication::sources().storeHandled = [this](TDXDataMsg&) { ++stored; };
    }
    void TearDown() override {
        if (screen) screen->cleanSelf();
        screen.reset();
        TDXVCMsgApplication::sources() = {};
        TabTest::TearDown();
    }
    void open(uint8_t cls, uint8_t type, uint8_t handled = 0) {
        screen = std::make_shared<TDXVCMsgApplication>();
        screen->dataMsg = std::make_shared<TDXDataMsg>();
        screen->dataMsg->msgClass = cls;
        screen->dataMsg->msgType = type;
        screen->dataMsg->msgSender = 0x4440;
        screen->dataMsg->msgCode = 99;
        screen->dataMsg->flagOperated = handled;
        auto n = TDXNavigationController::withRoot(screen);
        driver->showRoot(n);
        nav = n;
        settle();
    }
    std::string title() const {
        return screen->btnComfirm()->titleForState(pf::UIControlStateNormal).value_or("");
    }
};

TEST_F(Application, FriendshipCheckSetsTheButton) {
    struct Case {
        uint8_t relation;
        bool ok;
        const char* title;
        bool enabled, reply;
        int stored;
    } cases[] = {
        {0, true, "已同意", false, false, 1},
        {1, true, "同意", true, true, 0},
        {2, true, "同意", true, false, 0},
        // A failed check decides nothing: the server's answer to "同意" does.
        {0, false, "同意", true, false, 0},
    };
    for (auto& c : cases) {
        stored = 0;
        TDXVCMsgApplication::sources().isMyFriend = [&](uint64_t, auto done) {
            done(c.relation, c.ok);
        };
        open(1, 32);
        ASSERT_TRUE(screen->btnComfirm());
        EXPECT_EQ(title(), c.title) << int(c.relation) << c.ok;
        EXPECT_EQ(screen->btnComfirm()->isEnabled(), c.enabled);
        EXPECT_EQ(screen->btnReply() != nullptr, c.reply);
        EXPECT_EQ(stored, c.stored);
        EXPECT_FALSE(screen->isLoading());
        screen->cleanSelf();
    }
}

TEST_F(Application, ConfirmSendsAndFailureKeepsTheButton) {
    TDXVCMsgApplication::sources().isMyFriend = [](uint64_t, auto done) { done(1, true); };
    bool ok = false;
    int sent = 0;
    TDXVCMsgApplication::sources().friendConfirm = [&](uint64_t player, uint64_t, uint64_t msg,
                                                       auto done) {
        ++sent;
        EXPECT_EQ(player, 0x4440u);
        EXPECT_EQ(msg, 99u);
        done(ok, "失败了");
    };
    open(1, 32);
    screen->buttonClicked(*screen->btnComfirm());
    EXPECT_EQ(title(), "同意");
    EXPECT_TRUE(screen->btnComfirm()->isEnabled());
    ok = true;
    screen->buttonClicked(*screen->btnComfirm());
    EXPECT_EQ(title(), "已同意");
    EXPECT_FALSE(screen->btnComfirm()->isEnabled());
    EXPECT_TRUE(screen->btnReply()->isHidden());
    EXPECT_EQ(sent, 2);
}

TEST_F(Application, ReplyIsLimitedAndNeverEmpty) {
    const std::string forty5(45, 'a'), fifty(50, 'b');
    struct Case {
        std::string current, inserted;
        bool allowed;
    } cases[] = {
        {std::string(49, 'x'), "y", true},
        {fifty, "z", false},
        {forty5, std::string(10, 'p'), false},  // the replaced range is not subtracted
        {fifty, "", true},                      // deleting
        {std::string(), std::string(50, 'c'), true},
        {"钓鱼", std::string(48, 'c'), true},
        {"🎣", std::string(49, 'c'), false},  // two UTF-16 units
    };
    for (auto& c : cases)
        EXPECT_EQ(TDXVCMsgApplication::allowsReplyEdit(c.current, c.inserted), c.allowed)
            << c.current.size() << "+" << c.inserted.size();
    std::string sentText;
    TDXVCMsgApplication::sources().isMyFriend = [](uint64_t, auto done) { done(1, true); };
    TDXVCMsgApplication::sources().friendChatTemp = [&](uint64_t, uint64_t, uint64_t, uint64_t,
                                                        const std::string& text, auto done) {
        sentText = text;
        done(true, "");
    };
    open(1, 32);
    EXPECT_FALSE(screen->sendReply(""));
    EXPECT_TRUE(sentText.empty());
    EXPECT_TRUE(screen->sendReply("好的"));
    EXPECT_EQ(sentText, "好的");
}

TEST_F(Application, MemberApplicantOpensAnsweredAndAnnouncesIt) {
    record("kNotification_Msg_Changed");
    TDXVCMsgApplication::sources().isMember = [](auto&, uint64_t, auto done) { done(true, true); };
    open(200, 51);
    EXPECT_EQ(title(), "已同意申请");
    EXPECT_FALSE(screen->btnComfirm()->isEnabled());
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(screen->dataMsg->flagOperated, 1);
}

TEST_F(Application, InvitationFollowsItsHandledMark) {
    open(200, 50, 1);
    EXPECT_EQ(title(), "已同意");
    EXPECT_FALSE(screen->btnComfirm()->isEnabled());
    screen->cleanSelf();
    open(200, 50, 0);
    EXPECT_EQ(title(), "同意");
    EXPECT_TRUE(screen->btnComfirm()->isEnabled());
}

TEST_F(Application, JoiningARoomFallsBackToTheRoomFlag) {
    TDXVCMsgApplication::sources().room = [](uint64_t code, auto done) {
        done(TDXApplicationSources::Room{code, 1, 0, true, 12, "钓友群"}, true, "");
    };
    TDXVCMsgApplication::sources().isMember = [](auto&, uint64_t, auto done) {
        done(false, false);
    };
    screen = std::make_shared<TDXVCMsgApplication>();
    screen->dataRoom = TDXApplicationSources::Room{};
    screen->dataRoom->code = 77;
    screen->dataRoom->flag = 1;
    nav = TDXNavigationController::withRoot(screen);
    driver->showRoot(nav);
    settle();
    EXPECT_EQ(title(), "已加入");
    EXPECT_FALSE(screen->btnComfirm()->isEnabled());
}

}  // namespace
