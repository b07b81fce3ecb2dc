// A conversation through the screens, the engine and the loopback peer: velto logs in, opens
// the chat with marlo from the registry, sends a text, receives marlo's reply, and works the
// long-press menu of its own message.
#include <gtest/gtest.h>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "engine/cate/msg/msg_main.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIMenuController.h"
#include "tests/peer/peer_msg.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class ChatEndToEnd : public AppEndToEnd {
protected:
    ChatEndToEnd() : AppEndToEnd("tdx_chat", {{8u, Msg_Install}}) {}

    std::unique_ptr<CPeerMsg> messages;
    uint64_t marlo = 0;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        messages = std::make_unique<CPeerMsg>(peer, keys);
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages->Seed({code, marlo});
    }
    void TearDown() override {
        if (chat) chat->cleanSelf();
        chat.reset();
        pf::UIMenuController::sharedMenuController().reset();
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        messages.reset();
        gnNotifySerial = 0;
    }

    std::shared_ptr<TDXVCChat> chat;

    void logInAndOpen() {
        TDXMsgRouter::install();
        TDXVCChat::registerScreens();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
        ASSERT_TRUE(pumpUntil([&] { return messages->Heartbeat_Port(code) != 0; }));
        auto main = app->vcMain.lock();
        ASSERT_TRUE(main);
        auto nav =
            std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
        ASSERT_TRUE(nav);
        chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
        ASSERT_TRUE(chat);
        chat->receiverCode = marlo;
        chat->navTitle = "marlo2026";
        nav->pushViewController(chat, false);
        ASSERT_TRUE(pumpUntil([&] { return chat->isActived && !chat->isLoading; }));
    }
    TDXMsg shown(const std::string& text) const {
        for (size_t i = 0; i < chat->msgCount(); ++i)
            if (chat->msgAt(i)->media()->text == text) return chat->msgAt(i);
        return nullptr;
    }
    TDXVChatRow* rowOf(const TDXMsg& msg) const {
        for (auto* v :
             driver->findAll([](pf::UIView& v) { return dynamic_cast<TDXVChatRow*>(&v); }))
            if (auto* r = static_cast<TDXVChatRow*>(v); r->msg() == msg) return r;
        return nullptr;
    }
};

TEST_F(ChatEndToEnd, SendsReceivesAndWorksTheMenuOfAConversation) {
    logInAndOpen();
    EXPECT_EQ(chat->dataPlayer->playerCode, marlo);

    // Sending: the echo shows at once, and the engine's copy marks it sent.
    chat->chatInput()->textField()->setText("hello marlo");
    driver->tap(chat->chatInput()->btnSend());
    ASSERT_TRUE(pumpUntil([&] { return shown("hello marlo") != nullptr; }));
    auto mine = shown("hello marlo");
    EXPECT_TRUE(mine->isSendBySelf());
    ASSERT_TRUE(pumpUntil([&] { return mine->isSendSuccess(); }));
    EXPECT_EQ(messages->Count(code, marlo), 1u);

    // A picture goes up with its variants and is stored for marlo too.
    chat->sendImages(
        {pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(40, 120, 200), {320, 240}, 1)},
        false);
    ASSERT_TRUE(pumpUntil([&] { return chat->msgCount() == 2; }));
    auto picture = chat->msgAt(1);
    EXPECT_EQ(picture->mediaClass(), TDXDataMedia::kPicture);
    ASSERT_TRUE(pumpUntil([&] { return picture->isSendSuccess(); }));
    EXPECT_EQ(messages->Count(code, marlo), 2u);

    // Receiving: marlo's reply comes through the heartbeat, the pull and the merge.
    messages->Deliver(marlo, code, "hi velto");
    ASSERT_TRUE(pumpUntil([&] { return shown("hi velto") != nullptr; }));
    EXPECT_FALSE(shown("hi velto")->isSendBySelf());
    EXPECT_LT(chat->tableView()->indexPathsForVisibleRows().size(), 10u);

    // The long-press menu of the own message offers delete and revoke.
    driver->settle();
    auto* row = rowOf(mine);
    ASSERT_TRUE(row);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_chat_e2e.png").string());

    ASSERT_TRUE(driver->longPress(row));
    auto& menu = pf::UIMenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> titles;
    for (auto& item : menu.visibleItems()) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"删除", "撤回"}));

    // Revoke: the row leaves at once; the engine's answer decides whether it comes back.
    const uint32_t posts = uint32_t(chat->msgCount());
    for (auto& item : menu.visibleItems())
        if (item.title == "撤回") menu.performItem(item);
    EXPECT_EQ(chat->msgCount(), posts - 1);
    // The engine's message module refuses the delete command so far: the refusal shows and
    // the row comes back.
    ASSERT_TRUE(pumpUntil([&] { return shown("hello marlo") != nullptr; }));
    EXPECT_TRUE(TDXHUD::isVisible());
}

}  // namespace
