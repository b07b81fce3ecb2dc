// The login over the real transport against the peer's account side.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class LoginTest : public AccountEngineTest {};

TEST_F(LoginTest, LoginMakesTheSessionAndTheNewKeySignsProtectedRequests) {
    uint64_t code = accounts->Add_Account("13800000001", "secret");
    Answer a = Login("13800000001", "secret");
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(t.SeekLargeInt(48), code);
    EXPECT_EQ(t.SeekShort(669), 1u);
    EXPECT_EQ(t.SeekChar(696), 1u);
    EXPECT_EQ(t.SeekChar(34304), 0u);
    EXPECT_EQ(t.SeekChar(697), 0u);

    // The whole exchange went over TCP.
    for (auto& r : peer.Requests()) EXPECT_TRUE(r.bTcp) << std::hex << r.nIns;

    std::array<uint8_t, 16> keyA{}, keyB{};
    ASSERT_TRUE(accounts->Keys(code, keyA, keyB));
    uint8_t rec[192];
    ASSERT_TRUE(Session(code, rec));
    EXPECT_EQ(std::memcmp(rec + 8, keyA.data(), 16), 0);
    EXPECT_EQ(std::memcmp(rec + 24, keyB.data(), 16), 0);
    EXPECT_EQ(rec[84], 1);
    CEngLooper* l = CEngLooper::Find_Looper(code);
    ASSERT_NE(l, nullptr);
    uint8_t key[16];
    l->Key_A(key);
    EXPECT_EQ(std::memcmp(key, keyA.data(), 16), 0);
    EXPECT_EQ(g_nMainAccountCode.load(), code);
    EXPECT_EQ(g_nActiveCode.load(), code);
}

}  // namespace
