// The work module in front of the loopback peer's work side: two users who work in one
// seeded company (velto owns it), and readers of answers' list elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/cate/player/player_main.h"
#include "engine/cate/work/work_main.h"
#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_work.h"

class WorkTest : public AccountUserTest {
protected:
    void SetUp() override {
        Player_Install();
        Work_Install();
        AccountUserTest::SetUp();
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({velto, marlo});
        work = std::make_unique<CPeerWork>(peer, *players, kServer);
        company = work->Seed({velto, marlo});
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Engine_Register_Cate(19, nullptr);
        Engine_Register_Cate(3, nullptr);
        work.reset();
        players.reset();
    }

    // The values of every element of `tag`, in order.
    static std::vector<std::string> All(const Answer& a, uint16_t tag) {
        std::vector<std::string> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(tag); ok; ok = t.NextTLV())
            out.emplace_back(reinterpret_cast<const char*>(t.GetValue()), t.GetTagLen());
        return out;
    }
    static CDriveTLV Nested(const std::string& v) {
        return CDriveTLV(reinterpret_cast<const unsigned char*>(v.data()),
                         static_cast<int>(v.size()));
    }
    // The company codes of a company-list answer.
    static std::vector<uint64_t> Companies(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& e : All(a, kTagWork_Item))
            out.push_back(Nested(e).SeekLargeInt(kTagWork_Company));
        return out;
    }
    Answer Download(uint64_t user, uint32_t mode, uint32_t kind, uint32_t branch = 0,
                    std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, mode);
        t.AddInt(kTagWork_Mode, kind);
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Branch, branch);
        return Cmd(_Cmd_Entity_Work_PlayerDownload, user, &t, partial);
    }
    Answer Company_List(uint64_t user, uint32_t mode, uint8_t filter,
                        std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, mode);
        t.AddChar(kTagWork_Filter, filter);
        return Cmd(_Cmd_Work_HavedCompanies, user, &t, partial);
    }
    // Repeats a command (each a round trip through the looper, which takes the answers that
    // arrived meanwhile) until `done` holds.
    template <class P>
    Answer Until(uint32_t cmd, uint64_t user, const CDriveTLV& t, P done) {
        Answer a;
        for (int i = 0; i < 5000; ++i) {
            a = Cmd(cmd, user, &t);
            if (done(a)) break;
        }
        return a;
    }
    // Runs the download that follows a login and waits until the branches and employees it
    // started are stored.
    void Login_Download(uint64_t user) {
        ASSERT_EQ(Cmd(_Cmd_Work_DownLoad, user).status, 0u);
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, kWork_Local);
        t.AddInt(kTagWork_Mode, kDown_Employees | kDown_Branches);
        t.AddLargeInt(kTagWork_Company, company);
        Answer a = Until(_Cmd_Entity_Work_PlayerDownload, user, t,
                         [](const Answer& x) { return x.status == 0; });
        ASSERT_EQ(a.status, 0u);
    }
    static uint64_t Get64(const std::string& v, size_t at = 0) {
        return v.size() >= at + 8 ? TD_Get64(v.data() + at) : 0;
    }

    const uint64_t velto = User(1);
    const uint64_t marlo = User(2);
    uint64_t company = 0;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerWork> work;
};
