// The friend screens over the scripted engine: answers of the friend commands built from a few
// friends and groups, parsed at once instead of on a background queue.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "client/contacts/TDXFriendTags.h"
#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

class FriendsTest : public ShellTest {
protected:
    static constexpr uint64_t kMe = (uint64_t{1} << 39) | 7;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kMe;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXClientEnv::setGlobalQueue([](std::function<void()> task) { task(); });
    }
    void TearDown() override {
        nav.reset();
        ShellTest::TearDown();
    }
    // Shows `vc` as the root of a navigation stack and lets it load.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> vc) {
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }

    static TDXBytes friendElement(uint64_t code, const std::string& name) {
        TDXTLV e;
        e.addTagWithLargeInt(friend_tags::kCode, code);
        e.addTagWithString(friend_tags::kName, name);
        return e.data();
    }
    // A friend-list answer; `fromServer` marks it as carrying the server's data.
    static TDXBytes friendList(std::initializer_list<std::pair<uint64_t, std::string>> friends,
                               bool fromServer = false) {
        TDXTLV t;
        for (auto& [c, n] : friends) t.addTagWithData(friend_tags::kFriend, friendElement(c, n));
        if (fromServer) t.addTagWithByte(35105, 1);
        return t.data();
    }
    struct Group {
        uint64_t code;
        std::string name;
        std::initializer_list<std::pair<uint64_t, std::string>> members;
    };
    static TDXBytes groupList(std::initializer_list<Group> groups, bool fromServer = false) {
        TDXTLV t;
        for (auto& g : groups) {
            TDXTLV e;
            e.addTagWithLargeInt(friend_tags::kCode, g.code);
            e.addTagWithString(friend_tags::kName, g.name);
            for (auto& [c, n] : g.members)
                e.addTagWithData(friend_tags::kGroupMember, friendElement(c, n));
            t.addTagWithData(friend_tags::kGroup, e.data());
        }
        if (fromServer) t.addTagWithByte(35105, 1);
        return t.data();
    }
};
