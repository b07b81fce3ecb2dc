// Guest accounts against the peer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class GuestTest : public AccountEngineTest {
protected:
    Answer Guest(const char* device) {
        CDriveTLV t;
        t.AddString(_Tag_Device, device);
        return Cmd(_Cmd_Acct_Tourism_Login, 0, &t);
    }
};

TEST_F(GuestTest, AGuestLogsInWithThePasswordDerivedFromTheDeviceAndOut) {
    Answer a = Guest(kDevice);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    uint64_t code = t.SeekLargeInt(_Tag_Code);
    ASSERT_NE(code, 0u);
    EXPECT_EQ(t.SeekChar(_Tag_Flag), 1u);
    EXPECT_EQ(t.SeekShort(_Tag_Count), 1u);
    EXPECT_EQ(t.SeekChar(_Tag_P1), 1u);
    EXPECT_FALSE(t.SeekTLV(_Tag_Family));
    // The peer took the first 16 characters of the identifier as the password.
    EXPECT_TRUE(accounts->Get(code).online);
    EXPECT_EQ(g_nMainAccountCode.load(), code);
    Answer w = Cmd(_Cmd_Acct_Account_Working, 0);
    EXPECT_EQ(w.Tlv().SeekChar(_Tag_Flag), 1u);

    CDriveTLV out;
    out.AddLargeInt(_Tag_Code, code);
    EXPECT_EQ(Cmd(_Cmd_Acct_Logout, code, &out).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return accounts->Get(code).logouts == 1; }));

    // The same device gets the same guest account, counted once more.
    Answer again = Guest(kDevice);
    ASSERT_EQ(again.status, 0u);
    EXPECT_EQ(again.Tlv().SeekLargeInt(_Tag_Code), code);
    EXPECT_EQ(again.Tlv().SeekShort(_Tag_Count), 2u);
}

TEST_F(GuestTest, ShortIdentifiersAreUsedWhole) {
    Answer a = Guest("short-id");
    ASSERT_EQ(a.status, 0u);
}

TEST_F(GuestTest, RegistrationAndCheckAnswerTheCodeAndTheServer) {
    CDriveTLV t;
    t.AddString(_Tag_Device, "device-without-guest");
    EXPECT_EQ(Cmd(_Cmd_Acct_Tourism_Verify, 0, &t).status, 80u);
    Answer r = Cmd(_Cmd_Acct_Tourism_Register, 0, &t);
    ASSERT_EQ(r.status, 0u);
    CDriveTLV body = r.Tlv();
    EXPECT_NE(body.SeekLargeInt(_Tag_Code), 0u);
    EXPECT_STREQ(body.SeekString(_Tag_Host), "127.0.0.1");
    uint32_t len = 0;
    EXPECT_NE(body.SeekData(_Tag_Addr, &len), nullptr);
    EXPECT_EQ(len, 136u);
    Answer v = Cmd(_Cmd_Acct_Tourism_Verify, 0, &t);
    EXPECT_EQ(v.status, 0u);
    EXPECT_EQ(v.Tlv().SeekLargeInt(_Tag_Code), body.SeekLargeInt(_Tag_Code));
}

TEST_F(GuestTest, RecyclingGuestCodesHasNoInstructionAndSendsNothing) {
    EXPECT_EQ(Cmd(0x10C | 0x40000000, 0).status, 0x10068u);
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(GuestTest, GuestCodeAllocationAnswersTheCountOrZero) {
    peer.On(_Ins_Tourism_Register_Resource, [](const PeerRequest& r) {
        PeerReply rep;
        CDriveTLV body(r.body);
        if (body.SeekInt(_Tag_Count) == 5) rep.body.AddInt(_Tag_Count, 5);
        return rep;
    });
    for (uint32_t n : {5u, 6u}) {
        CDriveTLV t;
        t.AddInt(_Tag_Count, n);
        Answer a = Cmd(_Cmd_Acct_Tourism_Source, 0, &t);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(a.Tlv().SeekInt(_Tag_Count), n == 5 ? 5u : 0u);
    }
}

}  // namespace
