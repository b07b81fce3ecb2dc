// The resource import and the first synchronisation after a login.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

struct Seen {
    std::mutex m;
    std::vector<std::pair<uint32_t, std::string>> cmds;
    int Count(uint32_t cmd) {
        std::lock_guard<std::mutex> g(m);
        int n = 0;
        for (auto& c : cmds) n += c.first == cmd;
        return n;
    }
};
Seen* g_seen = nullptr;
constexpr uint32_t kCmdPayment = 0x3F1;

// Stands in for the modules the first synchronisation addresses; the friends
// module stores the time of its list as the real one does.
class StandIn : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        {
            std::lock_guard<std::mutex> g(g_seen->m);
            g_seen->cmds.emplace_back(
                mAsk.m_nCmd,
                std::string(reinterpret_cast<const char*>(mAsk.GetBuf()), mAsk.GetLen()));
        }
        GTDUser* user = Looper()->m_pUser;
        if (mAsk.m_nCmd == kCmdPayment && user) {
            // Tag 1 present: store that flags word; the answer is the stored one.
            Cecord_Payment_AccountInfo r{};
            if (mAsk.SeekTLV(1)) {
                r.nCode = Looper()->Code();
                r.nFlag = mAsk.SeekInt(1);
                user->Insert_Payment_AccountInfo(reinterpret_cast<const uint8_t*>(&r));
            }
            if (user->m_pAccountInfo->Get_AccountInfo(Looper()->Code(),
                                                      reinterpret_cast<uint8_t*>(&r)))
                mRsp.AddInt(1, r.nFlag);
        }
        if (mAsk.m_nCmd == 0xF01 && Looper()->m_pUser) {
            uint64_t now = Drive_Now_Sec();
            Looper()->m_pUser->Set_Setting(8195, 0, &now, 8);
        }
    }
};

class SyncTest : public AccountEngineTest {
protected:
    void SetUp() override {
        g_seen = &seen;
        for (uint32_t n : {3u, 15u})
            Engine_Register_Cate(n, [](uint32_t k, CEngLooper* l) { return new StandIn(k, l); });
        AccountEngineTest::SetUp();
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        for (uint32_t n : {3u, 15u}) Engine_Register_Cate(n, nullptr);
        g_seen = nullptr;
    }
    Seen seen;
};

TEST_F(SyncTest, TheFirstSynchronisationRunsOnTheAccountsLooperAndRespectsTheHour) {
    uint64_t code = accounts->Add_Account("jack", "pw");
    ASSERT_EQ(Login("jack", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] {
        return seen.Count(0x306) == 1 && seen.Count(0x307) == 1 && seen.Count(0xF01) == 1;
    }));
    {
        std::lock_guard<std::mutex> g(seen.m);
        for (auto& [cmd, args] : seen.cmds)
            if (cmd == 0xF01) {
                CDriveTLV t(reinterpret_cast<const unsigned char*>(args.data()),
                            static_cast<int>(args.size()));
                EXPECT_EQ(t.SeekInt(_Tag_Mode), 6u);
                EXPECT_EQ(t.SeekInt(_Tag_Type), 0u);
                EXPECT_EQ(t.SeekLargeInt(_Tag_Account), code);
            }
    }
    // Within the hour the friend list is not fetched again; the rest is.
    ASSERT_EQ(Login("jack", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return seen.Count(0x306) == 2 && seen.Count(0x307) == 2; }));
    EXPECT_EQ(seen.Count(0xF01), 1);
    // The first login of the account on this device also fetched every friend code.
    EXPECT_EQ(seen.Count(0xF17), 1);
}

TEST_F(SyncTest, TheFirstSynchronisationClearsOnlyThePaymentFlagItOwns) {
    uint64_t code = accounts->Add_Account("liam", "pw");
    ASSERT_EQ(Login("liam", "pw").status, 0u);
    CDriveTLV set;
    set.AddInt(1, 0x2002);
    ASSERT_EQ(Cmd(kCmdPayment, code, &set).Tlv().SeekInt(1) & 0x2002u, 0x2002u);
    ASSERT_EQ(Login("liam", "pw").status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return seen.Count(0x306) == 2; }));
    EXPECT_EQ(Cmd(kCmdPayment, code).Tlv().SeekInt(1) & 0x2002u, 0x0002u);
}

TEST_F(SyncTest, AnImportWithNothingToFetchAnswersOnceAndMarksTheVersion) {
    uint8_t one = 1;
    GTD_Public()->Set_Setting(11, 0, &one, 1);
    GTD_Public()->Set_Setting(5, 0, &one, 1);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Acct_Init, 0, nullptr, &partial);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Status), 0u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Level), 100u);
    EXPECT_FALSE(a.Tlv().SeekTLV(_Tag_Step_Cmd));
    EXPECT_EQ(GTD_Public()->Select_Setting(8215), kClientVersion);

    accounts->Add_Account("kate", "pw");
    EXPECT_EQ(Login("kate", "pw").Tlv().SeekChar(_Tag_P2), 1u);
}

}  // namespace
