#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"

namespace {

const unsigned char kKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

TEST(CTDAsk, NewPacketsCarryOnlyTheirMagic) {
    CTDAsk ask;
    ASSERT_EQ(ask.Get_Packet_Len(), 56u);
    EXPECT_EQ(ask.Get_Packet()[0], 0x56);
    EXPECT_EQ(ask.Get_Packet()[1], 0xAA);
    for (int i = 2; i < 56; ++i) EXPECT_EQ(ask.Get_Packet()[i], 0) << i;
    CTDRet ret;
    ASSERT_EQ(ret.Get_Packet_Len(), 24u);
    EXPECT_EQ(ret.Get_Packet()[0], 0xAB);
    EXPECT_EQ(ret.Get_Packet()[1], 0x55);
}

TEST(CTDAsk, BodyChangesKeepTheLengthWord) {
    CTDAsk ask;
    ASSERT_EQ(ask.AddInt(1, 0x01020304), 1);
    EXPECT_EQ(TD_Get32(ask.Get_Packet() + 24), 0x70u);
    EXPECT_EQ(ask.Get_Packet_Len(), 63u);
    ask.AddString(2, "abc");
    ask.AddInt(1, 5);
    EXPECT_EQ(ask.Get_Body_Len(), 7u + 7u + 7u);
    ask.DeleteTag(1);
    EXPECT_EQ(ask.Get_Body_Len(), 7u);
    EXPECT_STREQ(ask.SeekString(2), "abc");
    // Appending another container's bytes goes behind the body.
    CDriveTLV more;
    more.AddInt(3, 9);
    ASSERT_EQ(ask.Assign(more), 1);
    EXPECT_EQ(ask.Get_Body_Len(), 14u);
    EXPECT_EQ(ask.SeekInt(3), 9u);
    EXPECT_EQ(ask.AddTLV(0, "x", 1), 0);
    EXPECT_EQ(ask.AddTLV(4, nullptr, 1), 0);
}

TEST(CTDAsk, ClearZeroesTheHeaderButTheMagic) {
    CTDAsk ask;
    ask.Set_Ins(0x03010002);
    ask.Set_Serial(77);
    ask.Set_Code(123);
    ask.Set_From(456);
    ask.AddInt(1, 1);
    CTDCrypto crypto;
    ask.Make_Check(kKey, &crypto);
    ask.Clear();
    EXPECT_EQ(ask.Get_Packet_Len(), 56u);
    EXPECT_EQ(ask.Get_Serial(), 0u);
    EXPECT_EQ(ask.Get_Code(), 0u);
    EXPECT_EQ(TD_Get64(ask.Get_Packet() + 4), 0u);
    EXPECT_EQ(TD_Get16(ask.Get_Packet()), TD_ASK_MAGIC);
}

TEST(CTDAsk, ReserveLimitsAndAttachedBuffersNeverGrow) {
    CTDAsk ask;
    EXPECT_EQ(ask.Reserve(0x1000001), 0);
    EXPECT_EQ(ask.Reserve(40), 1);
    EXPECT_EQ(ask.Reserve(0x1000000), 1);

    std::vector<unsigned char> outside(
        72, 0);  // room for one element and the 8 spare bytes appends ask for
    TD_Put16(outside.data(), TD_ASK_MAGIC);
    CTDAsk attached(outside.data(), 72);
    EXPECT_EQ(attached.AddInt(1, 7), 1);
    auto before = outside;
    EXPECT_EQ(attached.AddInt(2, 8), 0);
    EXPECT_EQ(outside, before);
    EXPECT_EQ(attached.Get_Body_Len(), 7u);
}

TEST(CTDAsk, EncryptPadsToWholeBlocksAfterTheCheck) {
    CTDCrypto crypto;
    CTDAsk ask;
    ask.Set_Ins(0x04400001);  // class 4, body encrypted
    ask.AddInt(1, 0xABCD);
    ASSERT_EQ(ask.Get_Body_Len(), 7u);
    std::vector<unsigned char> plain(ask.Get_Packet(), ask.Get_Packet() + ask.Get_Packet_Len());
    ask.Make_Check(kKey, &crypto);
    ASSERT_EQ(ask.Encrypt_Body(kKey, &crypto), 1);
    EXPECT_EQ(ask.Get_Pad(), 9u);
    EXPECT_EQ(ask.Get_Packet_Len(), 72u);
    // The check covers the plain body with pad count 0.
    unsigned char check[8];
    crypto.Make_Check(plain.data() + 12, static_cast<unsigned>(plain.size() - 12), kKey, check);
    EXPECT_EQ(std::memcmp(check, ask.Get_Packet() + 4, 8), 0);
    unsigned char body[16];
    crypto.Decrypt(ask.Get_Packet() + 56, body, 16, kKey);
    EXPECT_EQ(std::memcmp(body, plain.data() + 56, 7), 0);

    CTDAsk whole;
    whole.AddTLV(1, "0123456789abc", 13);  // 16-byte body
    whole.Encrypt_Body(kKey, &crypto);
    EXPECT_EQ(whole.Get_Pad(), 0u);
    EXPECT_EQ(whole.Get_Packet_Len(), 72u);
}

TEST(CTDRet, DecryptNeedsWholeBlocksAndClearsThePad) {
    CTDCrypto crypto;
    CTDRet ret;
    ret.AddTLV(5, "0123456789abcdef0", 17);  // 20-byte body
    ASSERT_EQ(ret.Get_Body_Len(), 20u);
    std::vector<unsigned char> bytes(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
    EXPECT_EQ(ret.Decrypt_Body(kKey, &crypto), 0);  // 20 + 0 is not whole blocks
    EXPECT_EQ(std::vector<unsigned char>(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len()),
              bytes);

    ASSERT_EQ(ret.Encrypt_Body(kKey, &crypto), 1);
    EXPECT_EQ(ret.Get_Pad(), 12u);
    std::vector<unsigned char> wire(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
    CTDRet in;
    ASSERT_EQ(in.Set_Packet(wire.data(), wire.size()), 1);
    ASSERT_EQ(in.Decrypt_Body(kKey, &crypto), 1);
    EXPECT_EQ(TD_Get32(in.Get_Packet() + 20), 20u << 4);
    uint32_t len = 0;
    const unsigned char* v = in.SeekData(5, &len);
    ASSERT_EQ(len, 17u);
    EXPECT_EQ(std::memcmp(v, "0123456789abcdef0", 17), 0);
}

TEST(CTDRet, SetPacketTakesOnlyWholeAnswers) {
    CTDRet ret;
    ret.Set_Serial(5);
    ret.AddInt(1, 2);
    std::vector<unsigned char> wire(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool ok;
    };
    std::vector<unsigned char> bad = wire;
    bad[0] = 0;
    std::vector<unsigned char> longer = wire;
    longer.push_back(0);
    std::vector<unsigned char> head(wire.begin(), wire.begin() + 24);
    TD_Put32(head.data() + 20, 0);
    const Case cases[] = {
        {"whole", wire, true},
        {"bare header", head, true},
        {"23 bytes", std::vector<unsigned char>(wire.begin(), wire.begin() + 23), false},
        {"wrong magic", bad, false},
        {"one byte over", longer, false},
        {"cut short", std::vector<unsigned char>(wire.begin(), wire.end() - 1), false},
    };
    for (const Case& c : cases) {
        CTDRet in;
        EXPECT_EQ(in.Set_Packet(c.bytes.data(), c.bytes.size()) == 1, c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(in.Get_Packet_Len(), c.bytes.size()) << c.name;
        else
            EXPECT_EQ(in.Get_Packet_Len(), 24u) << c.name;
    }
}

TEST(CTDRet, LargeAnswerGrowsAndReadsBack) {
    std::vector<unsigned char> big(100000, 0x41);
    CTDRet ret;
    ASSERT_EQ(ret.AddTLV(7, big.data(), static_cast<unsigned>(big.size())), 1);
    std::vector<unsigned char> wire(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
    CTDRet in;
    ASSERT_EQ(in.Set_Packet(wire.data(), wire.size()), 1);
    uint32_t len = 0;
    ASSERT_NE(in.SeekData(7, &len), nullptr);
    EXPECT_EQ(len, big.size());
}

}  // namespace
