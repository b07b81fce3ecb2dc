// Which account is logged in: start-up entry, working account, switching,
// logout, deleting accounts, re-sync and red points.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

// Writes a user setting on the user's own looper (tag 1 key, tag 2 value).
constexpr uint32_t kCmdSetting = 0x3F0;
class SettingCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.m_nCmd != kCmdSetting || !Looper()->m_pUser) return Not_Support_Cmd();
        uint64_t v = mAsk.SeekLargeInt(2);
        Looper()->m_pUser->Set_Setting(mAsk.SeekInt(1), 0, &v, 8);
    }
};

class StateTest : public AccountEngineTest {
protected:
    void SetUp() override {
        Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new SettingCate(n, l); });
        AccountEngineTest::SetUp();
    }
    void TearDown() override {
        AccountEngineTest::TearDown();
        Engine_Register_Cate(3, nullptr);
    }
    void Setting(uint64_t code, uint32_t key, uint64_t value) {
        CDriveTLV t;
        t.AddInt(1, key);
        t.AddLargeInt(2, value);
        EXPECT_EQ(Cmd(kCmdSetting, code, &t).status, 0u);
    }
    uint64_t LoggedIn(const std::string& name = "alice") {
        uint64_t code = accounts->Add_Account(name, "pw");
        EXPECT_EQ(Login(name, "pw").status, 0u);
        return code;
    }
    bool Compare(uint64_t code, const char* password) {
        CDriveTLV t;
        t.AddString(_Tag_Password, password);
        return Cmd(_Cmd_Operator_Ins_ComparePassword, code, &t).status == 0;
    }
};

TEST_F(StateTest, LogoutTellsTheServerZeroesTheKeysAndClosesTheUserLoopers) {
    uint64_t code = LoggedIn();
    CDriveTLV t;
    t.AddLargeInt(_Tag_Code, code);
    EXPECT_EQ(Cmd(_Cmd_Acct_Logout, code, &t).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return accounts->Get(code).logouts == 1; }));
    ASSERT_TRUE(peer.Wait_For([&] { return CEngLooper::Find_Looper(code) == nullptr; }));
    EXPECT_EQ(CEngLooper::Open_Count(), 1);
    EXPECT_EQ(g_nMainAccountCode.load(), 0u);
    EXPECT_EQ(g_nActiveCode.load(), 0u);
    EXPECT_TRUE(Cmd(_Cmd_Acct_Account_Working, 0).body.empty());
    uint8_t rec[192], zero[32] = {};
    ASSERT_TRUE(Session(code, rec));
    EXPECT_EQ(std::memcmp(rec + 8, zero, 32), 0);
    EXPECT_EQ(rec[84], 1);  // the rest of the record stays
}

TEST_F(StateTest, ALocalLogoutSendsNothing) {
    uint64_t code = LoggedIn();
    CDriveTLV t;
    t.AddChar(_Tag_Flag, 1);
    EXPECT_EQ(Cmd(_Cmd_Acct_Logout, code, &t).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return CEngLooper::Find_Looper(code) == nullptr; }));
    EXPECT_EQ(peer.Count_Ins(_Ins_Operator_Ins_Logout), 0);
    EXPECT_EQ(g_nMainAccountCode.load(), 0u);
}

TEST_F(StateTest, EntryAfterARestartReopensTheSessionWithoutTheServer) {
    uint64_t code = LoggedIn();
    accounts->Set_Family(code, 0, 0);
    Restart();
    int before = peer.Count_Ins(_Ins_Operator_Ins_Login);
    CDriveTLV t;
    t.AddChar(_Tag_Flag, 0);
    Answer a = Cmd(_Cmd_Acct_Account_Entry, 0, &t);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV r = a.Tlv();
    EXPECT_EQ(r.SeekLargeInt(_Tag_Code), code);
    EXPECT_EQ(r.SeekLargeInt(_Tag_FriendCode), code);
    EXPECT_EQ(r.SeekShort(_Tag_Count), 1u);
    EXPECT_TRUE(r.SeekTLV(_Tag_Family));
    EXPECT_TRUE(r.SeekTLV(_Tag_P2));
    EXPECT_EQ(g_nMainAccountCode.load(), code);
    // The stored key A signs requests again.
    EXPECT_TRUE(Compare(code, "pw"));
    EXPECT_EQ(peer.Count_Ins(_Ins_Operator_Ins_Login), before);
}

TEST_F(StateTest, EntryWithLoopersSaidOpenLoadsNoStoredSession) {
    uint64_t code = LoggedIn();
    Restart();
    CDriveTLV t;
    t.AddChar(_Tag_Flag, 1);
    Answer a = Cmd(_Cmd_Acct_Account_Entry, 0, &t);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV r = a.Tlv();
    EXPECT_EQ(r.SeekLargeInt(_Tag_Code), code);
    EXPECT_TRUE(r.SeekTLV(_Tag_Family));
    EXPECT_TRUE(r.SeekTLV(_Tag_Issuer));
    // The looper runs without the stored keys, so the server refuses its check.
    EXPECT_FALSE(Compare(code, "pw"));
}

TEST_F(StateTest, EntryWithoutAWorkingAccountListsTheAccounts) {
    uint64_t code = LoggedIn();
    CDriveTLV t;
    t.AddChar(_Tag_Flag, 1);
    ASSERT_EQ(Cmd(_Cmd_Acct_Logout, code, &t).status, 0u);
    Answer a = Cmd(_Cmd_Acct_Account_Entry, 0);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV r = a.Tlv();
    EXPECT_EQ(r.SeekInt(_Tag_Count), 1u);
    EXPECT_FALSE(r.SeekTLV(_Tag_Code));
}

TEST_F(StateTest, SwitchingTakesOnlyTheMainOrAViceAccount) {
    uint64_t code = accounts->Add_Account("frank", "pw");
    accounts->Add_Vice(code);
    uint64_t v2 = accounts->Add_Vice(code);
    ASSERT_EQ(Login("frank", "pw").status, 0u);
    CDriveTLV to;
    to.AddLargeInt(_Tag_Code, v2);
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Switch, code, &to).status, 0u);
    EXPECT_EQ(GTD_Public()->Select_Setting(10), 2u);
    EXPECT_EQ(g_nActiveCode.load(), v2);
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Working, 0).Tlv().SeekLargeInt(_Tag_FriendCode), v2);

    CDriveTLV stranger;
    stranger.AddLargeInt(_Tag_Code, 0x777);
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Switch, code, &stranger).status, 0x100FFu);
    EXPECT_EQ(GTD_Public()->Select_Setting(10), 2u);
    EXPECT_EQ(g_nActiveCode.load(), v2);
    EXPECT_EQ(CEngLooper::Find_Looper(0x777), nullptr);
}

TEST_F(StateTest, DeletingEveryAccountDeletesEverySessionRecord) {
    uint64_t a = LoggedIn("gina");
    uint64_t b = LoggedIn("hank");
    // From the login screen of the next start, when no account's stores are open.
    Restart();

    CDriveTLV one;
    one.AddString(_Tag_Account, "gina");
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Delete, 0, &one).status, 0u);
    uint8_t rec[192];
    EXPECT_FALSE(Session(a, rec));
    EXPECT_TRUE(Session(b, rec));
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_List, 0).Tlv().SeekInt(_Tag_Count), 1u);

    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Delete, 0).status, 0u);
    EXPECT_FALSE(Session(b, rec));
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Entry, 0).Tlv().SeekInt(_Tag_Count), 0u);
}

TEST_F(StateTest, ReSyncReportsAnExpiredOrDisplacedLogin) {
    uint64_t code = LoggedIn();
    struct Case {
        uint16_t status;
        uint32_t kind;
    };
    for (Case c : {Case{81, 1}, Case{85, 0}}) {
        accounts->Set_SyncAck_Status(c.status);
        size_t before = Events().size();
        EXPECT_EQ(Cmd(_Cmd_Acct_SyncAck, code).status, c.status);
        ASSERT_TRUE(Wait([&] { return events.size() > before; }));
        Event e = Events().back();
        EXPECT_EQ(e.kind, 103u);
        CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                    static_cast<int>(e.body.size()));
        EXPECT_EQ(t.SeekInt(_Tag_Status), c.kind);
        if (c.status == 85) {
            EXPECT_STREQ(t.SeekString(_Tag_DeviceName), "other phone");
        }
    }
    // The displaced session may send no class-4 request any more.
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_ComparePassword, code).status, 0x10066u);
    accounts->Set_SyncAck_Status(0);
    Answer ok = Cmd(_Cmd_Acct_SyncAck, code);
    EXPECT_EQ(ok.status, 0u);
}

TEST_F(StateTest, RedPointsReplayOnlyCountersThatAreSet) {
    uint64_t code = LoggedIn();
    Setting(code, 8216, 5);
    Setting(code, 8217, 0);
    Setting(code, 8300, 5);
    EXPECT_EQ(Cmd(_Cmd_Acct_RedPoidCheck, code).status, 0u);
    std::vector<Event> dots;
    for (auto& e : Events())
        if (e.kind == 104) dots.push_back(e);
    ASSERT_EQ(dots.size(), 1u);
    CDriveTLV t(reinterpret_cast<const unsigned char*>(dots[0].body.data()),
                static_cast<int>(dots[0].body.size()));
    EXPECT_EQ(t.SeekInt(_Tag_Eg_Key), 8216u);
    EXPECT_EQ(t.SeekLargeInt(_Tag_Eg_Value), 5u);
}

}  // namespace
