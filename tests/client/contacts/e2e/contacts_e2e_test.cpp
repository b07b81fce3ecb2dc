// Friends against the loopback service: a request from a third account reaches the user's
// new friends through the engine.
#include <gtest/gtest.h>

#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class ContactsEndToEnd : public AppEndToEnd {
protected:
    ContactsEndToEnd()
        : AppEndToEnd("tdx_contacts", {{0u, Public_Install},
                                       {3u, Player_Install},
                                       {8u, Msg_Install},
                                       {15u, Friend_Install}}) {}

    uint64_t marlo = 0, sanmu = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo, sanmu});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}, {sanmu, "三木"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo, sanmu});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        friends->Set_Notice_Sink(
            [this](uint64_t p, uint64_t to, uint8_t type, const std::string& w) {
                if (messages) messages->Deliver_Friend_Notice(p, to, type, w);
            });
    }
    // The message tab is what pulls the conversations the heartbeat announces.
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
    }
    void logIn() {
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
};

TEST_F(ContactsEndToEnd, ARequestFromAThirdAccountIsStoredAmongNewFriends) {
    logIn();
    friends->Request(sanmu, code, "我是三木");
    std::shared_ptr<TDXDataMsgSysFriend> found;
    auto ask = [&] {
        bool done = false;
        TDXLAPIMsg::msgGetNewFriend([&](TDXLAPIMsg::FriendList list, const TDXDataErrorPtr&) {
            if (list)
                for (auto& m : *list)
                    if (m->msgSender == sanmu) found = m;
            done = true;
        });
        pumpUntil([&] { return done; });
        return found != nullptr;
    };
    ASSERT_TRUE(pumpUntil(ask, 20000));
    EXPECT_EQ(found->msgClass, 1);
    EXPECT_EQ(found->msgType, 32);
    EXPECT_EQ(found->text()->showText(), "我是三木");
}

}  // namespace
