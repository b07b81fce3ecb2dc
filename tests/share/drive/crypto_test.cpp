#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "share/drive/drive_crypto.h"

namespace {

const unsigned char kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const unsigned char kOther[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

TEST(CTDCrypto, MatchesTheFips197Vector) {
    // FIPS-197 appendix C.1 with its 128-bit key.
    unsigned char key[16], in[16], out[16];
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<unsigned char>(i);
        in[i] = static_cast<unsigned char>(i * 0x11);
    }
    const unsigned char expect[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                      0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    CTDCrypto c;
    c.Encrypt(in, out, 16, key);
    EXPECT_EQ(std::memcmp(out, expect, 16), 0);
}

TEST(CTDCrypto, EcbRoundTripInPlaceAndBetweenBuffers) {
    CTDCrypto c;
    std::vector<unsigned char> data(32, 0x5A);
    std::vector<unsigned char> out(32);
    c.Encrypt(data.data(), out.data(), 32, kKey);
    EXPECT_EQ(std::memcmp(out.data(), out.data() + 16, 16), 0);  // equal blocks stay equal
    for (unsigned len : {16u, 48u, 4096u}) {
        std::vector<unsigned char> buf(len);
        for (unsigned i = 0; i < len; ++i) buf[i] = static_cast<unsigned char>(i * 7);
        auto orig = buf;
        c.Encrypt(buf.data(), buf.data(), len, kKey);
        EXPECT_NE(buf, orig);
        c.Decrypt(buf.data(), buf.data(), len, kKey);
        EXPECT_EQ(buf, orig);
    }
}

TEST(CTDCrypto, RefusesLengthsThatAreNotWholeBlocks) {
    CTDCrypto c;
    unsigned char in[20] = {1}, out[20];
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(c.Encrypt(in, out, 20, kKey));
    EXPECT_FALSE(c.Decrypt(in, out, 20, kKey));
    for (unsigned char b : out) EXPECT_EQ(b, 0xEE);
    EXPECT_TRUE(c.Encrypt(in, out, 16, kKey));
    EXPECT_TRUE(c.Encrypt(in, out, 0, kKey));
}

TEST(CTDCrypto, Md5KnownVectors) {
    // RFC 1321 appendix A.5.
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                 {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                 {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}};
    CTDCrypto c;
    for (const auto& k : cases) {
        unsigned char d[16];
        c.MD5(k.text, static_cast<unsigned>(std::strlen(k.text)), d);
        char hex[33];
        for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
        EXPECT_STREQ(hex, k.hex) << k.text;
    }
}

TEST(CTDCrypto, CheckDependsOnKeyAndEveryByte) {
    CTDCrypto c;
    unsigned char data[40];
    for (int i = 0; i < 40; ++i) data[i] = static_cast<unsigned char>(i);
    unsigned char a[8], b[8], d[8], e[8];
    c.Make_Check(data, 40, kKey, a);
    c.Make_Check(data, 40, kKey, b);
    c.Make_Check(data, 40, kOther, d);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
    EXPECT_NE(std::memcmp(a, d, 8), 0);
    data[39] ^= 1;
    c.Make_Check(data, 40, kKey, e);
    EXPECT_NE(std::memcmp(a, e, 8), 0);
    // The definition: MD5, one block of AES, then the halves folded together.
    data[39] ^= 1;
    unsigned char md[16], enc[16];
    c.MD5(data, 40, md);
    c.Encrypt(md, enc, 16, kKey);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], enc[i] ^ enc[i + 8]);
}

}  // namespace
