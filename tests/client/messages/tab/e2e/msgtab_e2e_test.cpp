// The message tab after a real login against the loopback service: messages from a second
// account arrive through the engine and show as a row with its unread dot and the tab's mark;
// the row is found by search, opens its chat, loses its mark when the chat is left, and is
// deleted by a swipe.
#include <gtest/gtest.h>

#include "client/core/TDXCode.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/messages/tab/TDXVCMessageSystem.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "engine/cate/msg/msg_main.h"
#include "tests/peer/peer_msg.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class MsgTabEndToEnd : public AppEndToEnd {
protected:
    MsgTabEndToEnd() : AppEndToEnd("tdx_msgtab", {{8u, Msg_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerMsg> messages;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        messages.reset();
    }
    std::shared_ptr<TDXVCMessage> tab() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        auto* nav = dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<TDXVCMessage>(nav->viewControllers()[0])
                   : nullptr;
    }
    std::shared_ptr<TDXDataSession> row(const TDXVCMessage& vc) const {
        for (auto& s : vc.rows())
            if (s->targetCode == marlo) return s;
        return nullptr;
    }
    bool tabMark() const {
        auto main = app->vcMain.lock();
        auto item = main ? std::dynamic_pointer_cast<TDXUITabBarItem>(
                               main->viewControllers()[0]->tabBarItem())
                         : nullptr;
        return item && item->hasNew;
    }
};

TEST_F(MsgTabEndToEnd, MessagesFromASecondAccountFillTheTab) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto vc = tab();
    ASSERT_TRUE(vc);
    EXPECT_TRUE(vc->rows().empty());
    EXPECT_FALSE(tabMark());

    messages->Deliver(marlo, code, "第一条 hello");
    ASSERT_TRUE(pumpUntil([&] {
        auto s = row(*vc);
        return s && s->unreadCount != 0;
    }));
    auto s = row(*vc);
    EXPECT_NE(s->txtDesc()->showText().find("第一条 hello"), std::string::npos);
    ASSERT_TRUE(pumpUntil([&] { return tabMark(); }));
    driver->settle(0.5);
    auto* cell = dynamic_cast<TDXVMessageCell*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->labBadge()->isHidden());

    // A second message updates the same row.
    messages->Deliver(marlo, code, "second fish");
    ASSERT_TRUE(pumpUntil([&] {
        auto r = row(*vc);
        return r && r->txtDesc()->showText().find("second fish") != std::string::npos;
    }));
    EXPECT_EQ(vc->rows().size(), 1u);

    // Search by the last message.
    bool searched = false;
    vc->searchTextDidChange(std::string("fish"),
                            [&](bool, const std::string&) { searched = true; });
    ASSERT_TRUE(pumpUntil([&] { return searched; }));
    ASSERT_EQ(vc->searchResults().groups.size(), 1u);
    EXPECT_EQ(vc->searchResults().groups[0][0].code, marlo);

    // A tap opens the chat; leaving it clears the unread mark through the engine.
    driver->settle(0.5);
    cell = dynamic_cast<TDXVMessageCell*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    driver->tap(cell);
    auto* nav = vc->navigationController();
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().size() == 2; }));
    driver->settle();
    nav->popViewController(false);
    driver->settle();
    postNotification("Notification_CleanUnread", marlo);
    ASSERT_TRUE(pumpUntil([&] { return row(*vc) && row(*vc)->unreadCount == 0 && !tabMark(); }));

    // Swipe the row open and delete it.
    driver->settle(0.5);
    cell = dynamic_cast<TDXVMessageCell*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    auto frame = driver->frameOnScreen(cell);
    const double y = frame.origin.y + frame.size.height / 2;
    driver->drag({frame.origin.x + frame.size.width - 20, y}, {frame.origin.x + 100, y + 2});
    driver->settle(0.5);
    cell = dynamic_cast<TDXVMessageCell*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->isSwipeOpen())
        << frame.origin.x << "," << frame.origin.y << " " << frame.size.width << "x"
        << frame.size.height << " hits " << driver->hits(cell) << " offset "
        << cell->contentView()->frame().origin.x;
    ASSERT_EQ(cell->rightButtons().size(), 2u);
    driver->tap(cell->rightButtons()[0].get());
    ASSERT_TRUE(pumpUntil([&] { return vc->rows().empty(); }));
}

TEST_F(MsgTabEndToEnd, ASystemNoticeShowsAsARowAndInItsList) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto vc = tab();
    ASSERT_TRUE(vc);

    // A wallet notice from the wallet's system sender.
    constexpr uint8_t kWallet = 28;
    const uint64_t wallet = TDXCode::getSessionTargetCode(kWallet);
    messages->Deliver_System(wallet, code, kWallet, 32, "到账 100g");
    auto walletRow = [&]() -> std::shared_ptr<TDXDataSession> {
        for (auto& s : vc->rows())
            if (s->targetCode == wallet) return s;
        return nullptr;
    };
    ASSERT_TRUE(pumpUntil([&] { return walletRow() && walletRow()->unreadCount != 0; }));
    ASSERT_TRUE(pumpUntil([&] { return tabMark(); }));

    // Its row opens the system-message list, which loads the notice from the history.
    vc->selectSession(walletRow());
    auto* nav = vc->navigationController();
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().size() == 2; }));
    auto list = std::dynamic_pointer_cast<TDXVCMessageSystem>(nav->topViewController());
    ASSERT_TRUE(list);
    ASSERT_TRUE(pumpUntil([&] { return list->msgCount() == 1; }));
    EXPECT_EQ(list->msgAt(0)->msgClass, kWallet);

    // One arriving while the list is open joins it on top.
    messages->Deliver_System(wallet, code, kWallet, 33, "退款 50g");
    ASSERT_TRUE(pumpUntil([&] { return list->msgCount() == 2; }));
    EXPECT_EQ(list->msgAt(0)->msgType, 33);

    // Leaving the list clears the row's unread mark.
    nav->popViewController(false);
    list->cleanSelf();
    driver->settle();
    ASSERT_TRUE(pumpUntil([&] { return walletRow() && walletRow()->unreadCount == 0; }));
}

}  // namespace
