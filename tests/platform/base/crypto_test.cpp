#include "platform/base/crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Crypto, HmacSha1Rfc2202) {
    auto mac = pf::hmacSha1(pf::asBytes("Jefe"), pf::asBytes("what do ya want for nothing?"));
    EXPECT_EQ(pf::hexEncode(mac), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Crypto, Base64) {
    struct Case {
        std::string plain, coded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pf::base64Encode(pf::asBytes(c.plain)), c.coded);
        auto back = pf::base64Decode(c.coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(back->begin(), back->end()), c.plain);
    }
    EXPECT_FALSE(pf::base64Decode("Zm9"));
    EXPECT_FALSE(pf::base64Decode("Zm=v"));
    EXPECT_FALSE(pf::base64Decode("Zm9v!"));
}

}  // namespace

TEST(Crypto, Md5HexMatchesRfc1321) {
    EXPECT_EQ(pf::md5Hex(pf::asBytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(pf::md5Hex(pf::asBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
}
