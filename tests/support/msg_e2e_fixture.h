// The app with the message module against the loopback peer: velto and marlo are friends the
// peer relays messages between, and a test logs in through the screens and opens a chat.
//
//   class MyEndToEnd : public MsgEndToEnd {
//   protected:
//       MyEndToEnd() : MsgEndToEnd("tdx_mine") {}
//   };
//   TEST_F(MyEndToEnd, Talks) { logInAndOpen(marlo); ... }
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "engine/cate/msg/msg_main.h"
#include "tests/peer/peer_msg.h"
#include "tests/support/app_e2e_fixture.h"

class MsgEndToEnd : public AppEndToEnd {
protected:
    // `modules` are installed beside the message module (number 8).
    explicit MsgEndToEnd(std::string tag, std::vector<std::pair<uint32_t, void (*)()>> modules = {})
        : AppEndToEnd(std::move(tag), withMsg(std::move(modules))) {}

    std::unique_ptr<CPeerMsg> messages;
    uint64_t marlo = 0;
    std::shared_ptr<TDXVCChat> chat;
    std::shared_ptr<pf::UINavigationController> nav;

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
        nav.reset();
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        messages.reset();
        gnNotifySerial = 0;
    }

    // Launches the app and logs in through the login screen until the heartbeat is known.
    // Later calls, after logOut(), log in from the login screen the app returned to.
    void logInAs(const std::string& account, uint64_t accountCode) {
        if (!launched_) {
            launched_ = true;
            TDXMsgRouter::install();
            TDXVCChat::registerScreens();
            app->didFinishLaunching(pf::UIApplication::sharedApplication());
        }
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), account, "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
        ASSERT_TRUE(pumpUntil([&] { return messages->Heartbeat_Port(accountCode) != 0; }));
    }
    // Opens the chat with `receiver` from the registry on the selected tab and waits for its
    // first history page.
    void open(uint64_t receiver, const std::string& title) {
        auto main = app->vcMain.lock();
        ASSERT_TRUE(main);
        nav = std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
        ASSERT_TRUE(nav);
        chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
        ASSERT_TRUE(chat);
        chat->receiverCode = receiver;
        chat->navTitle = title;
        nav->pushViewController(chat, false);
        ASSERT_TRUE(pumpUntil([&] { return chat->isActived && !chat->isLoading; }));
    }
    // Velto logs in and opens the chat with `receiver` (marlo unless named).
    void logInAndOpen(uint64_t receiver = 0, const std::string& title = "marlo2026") {
        logInAs("velto2026", code);
        if (HasFatalFailure()) return;
        open(receiver ? receiver : marlo, title);
    }
    // Closes the open chat.
    void closeChat() {
        if (!chat) return;
        chat->cleanSelf();
        if (nav) nav->popViewController(false);
        chat.reset();
    }
    // Closes the chat and logs out the way the app does, back to the login screen.
    void logOut() {
        closeChat();
        bool done = false;
        AppDelegate::logoutThen([this, &done] {
            app->changeRootToVc(1);
            done = true;
        });
        ASSERT_TRUE(pumpUntil([&] { return done && loginScreen() != nullptr; }));
    }
    // The first shown message whose text is `text`.
    TDXMsg shown(const std::string& text) const {
        for (size_t i = 0; i < chat->msgCount(); ++i)
            if (chat->msgAt(i)->media()->text == text) return chat->msgAt(i);
        return nullptr;
    }
    // The shown messages of a media class, oldest first.
    std::vector<TDXMsg> shownOf(int8_t mediaClass) const {
        std::vector<TDXMsg> out;
        for (size_t i = 0; i < chat->msgCount(); ++i)
            if (chat->msgAt(i)->mediaClass() == mediaClass) out.push_back(chat->msgAt(i));
        return out;
    }

private:
    bool launched_ = false;

    static std::vector<std::pair<uint32_t, void (*)()>> withMsg(
        std::vector<std::pair<uint32_t, void (*)()>> modules) {
        modules.insert(modules.begin(), {8u, Msg_Install});
        return modules;
    }
};
