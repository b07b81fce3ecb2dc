// The app fixture with the public, player, message and friend modules installed and their peer
// sides seeded for velto and marlo, who are friends: the set the settings and player tests log
// in against.
//
//   class MyEndToEnd : public SocialEndToEnd {
//   protected:
//       MyEndToEnd() : SocialEndToEnd("tdx_mine") {}
//   };
//   TEST_F(MyEndToEnd, Works) { logIn(); ... }
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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

class SocialEndToEnd : public AppEndToEnd {
protected:
    explicit SocialEndToEnd(std::string tag)
        : AppEndToEnd(std::move(tag), {{0u, Public_Install},
                                       {3u, Player_Install},
                                       {8u, Msg_Install},
                                       {15u, Friend_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        // The session is up once the message channel answers, which the message tab drives.
        TDXMsgRouter::install();
        TDXVCMessage::install();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
    }
};
