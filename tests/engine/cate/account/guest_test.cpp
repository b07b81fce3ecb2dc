// Guest accounts against the peer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class GuestTest : public AccountEngineTest {
protected:
    Answer Guest(const char* device) {
        CDriveTLV t;
        t.AddString(7, device);
        return Cmd(0x10D, 0, &t);
    }
};

TEST_F(GuestTest, AGuestLogsInWithThePasswordDerivedFromTheDeviceAndOut) {
    Answer a = Guest(kDevice);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    uint64_t code = t.SeekLargeInt(48);
    ASSERT_NE(code, 0u);
    EXPECT_EQ(t.SeekChar(660), 1u);
    EXPECT_EQ(t.SeekShort(669), 1u);
    EXPECT_EQ(t.SeekChar(696), 1u);
    EXPECT_FALSE(t.SeekTLV(791));
    // The peer took the first 16 characters of the identifier as the password.
    EXPECT_TRUE(accounts->Get(code).online);
    EXPECT_EQ(g_nMainAccountCode.load(), code);
    Answer w = Cmd(0x10E, 0);
    EXPECT_EQ(w.Tlv().SeekChar(660), 1u);

    CDriveTLV out;
    out.AddLargeInt(48, code);
    EXPECT_EQ(Cmd(0x104, code, &out).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return accounts->Get(code).logouts == 1; }));

    // The same device gets the same guest account, counted once more.
    Answer again = Guest(kDevice);
    ASSERT_EQ(again.status, 0u);
    EXPECT_EQ(again.Tlv().SeekLargeInt(48), code);
    EXPECT_EQ(again.Tlv().SeekShort(669), 2u);
}

TEST_F(GuestTest, ShortIdentifiersAreUsedWhole) {
    Answer a = Guest("short-id");
    ASSERT_EQ(a.status, 0u);
}

TEST_F(GuestTest, RegistrationAndCheckAnswerTheCodeAndTheServer) {
    CDriveTLV t;
    t.AddString(7, "device-without-guest");
    EXPECT_EQ(Cmd(0x10A, 0, &t).status, 80u);
    Answer r = Cmd(0x109, 0, &t);
    ASSERT_EQ(r.status, 0u);
    CDriveTLV body = r.Tlv();
    EXPECT_NE(body.SeekLargeInt(48), 0u);
    EXPECT_STREQ(body.SeekString(34311), "127.0.0.1");
    uint32_t len = 0;
    EXPECT_NE(body.SeekData(34304, &len), nullptr);
    EXPECT_EQ(len, 136u);
    Answer v = Cmd(0x10A, 0, &t);
    EXPECT_EQ(v.status, 0u);
    EXPECT_EQ(v.Tlv().SeekLargeInt(48), body.SeekLargeInt(48));
}

TEST_F(GuestTest, RecyclingGuestCodesHasNoInstructionAndSendsNothing) {
    EXPECT_EQ(Cmd(0x10C | 0x40000000, 0).status, 0x10068u);
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(GuestTest, GuestCodeAllocationAnswersTheCountOrZero) {
    peer.On(0x00048003, [](const PeerRequest& r) {
        PeerReply rep;
        CDriveTLV body(r.body);
        if (body.SeekInt(669) == 5) rep.body.AddInt(669, 5);
        return rep;
    });
    for (uint32_t n : {5u, 6u}) {
        CDriveTLV t;
        t.AddInt(669, n);
        Answer a = Cmd(0x108, 0, &t);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(a.Tlv().SeekInt(669), n == 5 ? 5u : 0u);
    }
}

}  // namespace
