#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/transmit/td_crypto.h"

namespace {

const unsigned char kCryptoKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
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
    c.Encrypt(data.data(), out.data(), 32, kCryptoKey);
    EXPECT_EQ(std::memcmp(out.data(), out.data() + 16, 16), 0);  // equal blocks stay equal
    for (unsigned len : {16u, 48u, 4096u}) {
        std::vector<unsigned char> buf(len);
        for (unsigned i = 0; i < len; ++i) buf[i] = static_cast<unsigned char>(i * 7);
        auto orig = buf;
        c.Encrypt(buf.data(), buf.data(), len, kCryptoKey);
        EXPECT_NE(buf, orig);
        c.Decrypt(buf.data(), buf.data(), len, kCryptoKey);
        EXPECT_EQ(buf, orig);
    }
}

TEST(CTDCrypto, RefusesLengthsThatAreNotWholeBlocks) {
    CTDCrypto c;
    unsigned char in[20] = {1}, out[20];
    std::memset(out, 0xEE, sizeof out);
    c.Encrypt(in, out, 20, kCryptoKey);
    c.Decrypt(in, out, 20, kCryptoKey);
    for (unsigned char b : out) EXPECT_EQ(b, 0xEE);
}

TEST(CTDCrypto, CheckDependsOnKeyAndEveryByte) {
    CTDCrypto c;
    unsigned char data[40];
    for (int i = 0; i < 40; ++i) data[i] = static_cast<unsigned char>(i);
    unsigned char a[8], b[8], d[8], e[8];
    c.Make_Check(data, 40, kCryptoKey, a);
    c.Make_Check(data, 40, kCryptoKey, b);
    c.Make_Check(data, 40, kOther, d);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
    EXPECT_NE(std::memcmp(a, d, 8), 0);
    data[39] ^= 1;
    c.Make_Check(data, 40, kCryptoKey, e);
    EXPECT_NE(std::memcmp(a, e, 8), 0);
    // The definition: MD5, one block of AES, then the halves folded together.
    data[39] ^= 1;
    unsigned char md[16], enc[16];
    c.MD5(data, 40, md);
    c.Encrypt(md, enc, 16, kCryptoKey);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], enc[i] ^ enc[i + 8]);
}

}  // namespace
