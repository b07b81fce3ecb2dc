#include "platform/base/crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Crypto, Md5KnownVectors) {
    EXPECT_EQ(pf::md5Hex(pf::asBytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(pf::md5Hex(pf::asBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    pf::Md5 inc;
    inc.update(pf::asBytes("a"));
    inc.update(pf::asBytes("bc"));
    EXPECT_EQ(inc.finish(), pf::md5(pf::asBytes("abc")));
}

TEST(Crypto, AesEcbRoundTripAndFips197Vector) {
    // FIPS-197 appendix C.1.
    pf::AesKey key{};
    for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(i);
    pf::Bytes plain(16);
    for (int i = 0; i < 16; ++i) plain[i] = static_cast<uint8_t>(i * 0x11);
    pf::Bytes buf = plain;
    ASSERT_TRUE(pf::aes128EcbEncrypt(key, buf, buf.data()));
    EXPECT_EQ(pf::hexEncode(buf), "69c4e0d86a7b0430d8cdb78070b4c55a");
    ASSERT_TRUE(pf::aes128EcbDecrypt(key, buf, buf.data()));
    EXPECT_EQ(buf, plain);
}

TEST(Crypto, AesRefusesPartialBlocks) {
    pf::AesKey key{};
    pf::Bytes odd(17, 1), out(17, 0);
    EXPECT_FALSE(pf::aes128EcbEncrypt(key, odd, out.data()));
    EXPECT_EQ(out, pf::Bytes(17, 0));
}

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
