// The player module on a user's looper in front of the loopback peer, whose player side
// knows the user's profile, switches, roles and licences.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/cate/player/player_handover.h"
#include "engine/cate/player/player_main.h"
#include "engine/grive/grive_user.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_player.h"

class PlayerTest : public AccountUserTest {
protected:
    void SetUp() override {
        Player_Install();
        AccountUserTest::SetUp();
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({User()});
        Player_HandOver h;
        h.saveCompanies = [this](CEngLooper*, const std::vector<Player_Company>& c) {
            std::lock_guard<std::mutex> g(handLock);
            for (auto& e : c) companies.push_back(e.nCode);
        };
        h.saveResidents = [this](CEngLooper*, const std::map<uint64_t, Player_Company>& r,
                                 bool remove) {
            std::lock_guard<std::mutex> g(handLock);
            for (auto& [code, e] : r) residents.push_back({code, remove ? 0u : e.nFlag});
        };
        Player_Set_HandOver(h);
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Player_Set_HandOver(Player_HandOver{});
        Engine_Register_Cate(3, nullptr);
    }
    // The user's looper, opened by a first command.
    CEngLooper* Open_User() {
        CDriveTLV t;
        t.AddInt(_Tag_Access, 1);
        Cmd(_Cmd_Player_Vest_Info_Remind, User(), &t);
        return CEngLooper::Find_Looper(User());
    }
    // A push's save is posted from the push, so a command sent right after may run first:
    // the command is repeated (each time a round trip through the looper) until `done`.
    template <class P>
    Answer Cmd_Until(uint32_t cmd, const CDriveTLV& tlv, P done) {
        Answer a;
        for (int i = 0; i < 5000; ++i) {
            a = Cmd(cmd, User(), &tlv);
            if (done(a)) break;
        }
        return a;
    }
    static std::string Le(uint64_t v, size_t n) {
        std::string s(n, '\0');
        std::memcpy(s.data(), &v, n);
        return s;
    }
    // A wire role: player, role word, start, expiry, link.
    static std::string Role(uint64_t player, uint32_t word, uint32_t expiry, uint64_t link) {
        return Le(player, 8) + Le(word, 4) + std::string(4, '\0') + Le(1, 4) + Le(expiry, 4) +
               Le(link, 8);
    }
    std::vector<uint64_t> Companies() {
        std::lock_guard<std::mutex> g(handLock);
        return companies;
    }
    std::vector<std::pair<uint64_t, uint32_t>> Residents() {
        std::lock_guard<std::mutex> g(handLock);
        return residents;
    }

    std::unique_ptr<CPeerPlayer> players;
    std::mutex handLock;
    std::vector<uint64_t> companies;
    std::vector<std::pair<uint64_t, uint32_t>> residents;
};
