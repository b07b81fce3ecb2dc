#include "engine/gable/gable_wallet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class WalletTest : public CellRootTest {
protected:
    void SetUp() override {
        CellRootTest::SetUp();
        Gable_Set_Wallet_Key([](std::array<uint8_t, 16>& k) {
            k.fill(0x5A);
            return true;
        });
    }
    void TearDown() override {
        Gable_Set_Wallet_Key(nullptr);
        CellRootTest::TearDown();
    }
    std::string Files() {
        std::string all;
        for (const char* f : {"/cells/t_table.dat", "/cells/t_storage.dat"}) {
            std::ifstream in(root_ + f, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    static Cecord_Payment_BankCard Card(uint64_t owner, const char* number, const char* bank) {
        Cecord_Payment_BankCard c{};
        c.nOwner = owner;
        Gable_Copy_Str(c.sNumber, sizeof c.sNumber, number);
        Gable_Copy_Str(c.s49, sizeof c.s49, bank);
        return c;
    }
};

TEST_F(WalletTest, CardNumbersAreEncryptedAtRestAndReadBack) {
    Gable_Payment_BankCard t(cell_.get(), 36);
    Cecord_Payment_BankCard a = Card(7, "6222021234567890123", "BankA"),
                            b = Card(7, "6222029999999999999", "BankB");
    ASSERT_EQ(t.Insert_BankCard(7, 1, reinterpret_cast<uint8_t*>(&a)), 1);
    ASSERT_EQ(t.Insert_BankCard(7, 1, reinterpret_cast<uint8_t*>(&b)), 1);
    Cecord_Payment_BankCard a2 = Card(7, "6222021234567890123", "BankC");
    ASSERT_EQ(t.Insert_BankCard(7, 1, reinterpret_cast<uint8_t*>(&a2)),
              1);  // same number: replaces
    EXPECT_EQ(t.Get_Count(), 2u);
    t.Flush();
    std::string files = Files();
    EXPECT_EQ(files.find("6222021234567890123"), std::string::npos);
    EXPECT_EQ(files.find("BankC"), std::string::npos);

    CDriveTLV out;
    EXPECT_EQ(t.Select_BankCard(7, &out), 2u);
    std::string numbers;
    for (int r = out.SeekTLV(5152); r; r = out.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = out.GetData(&n);
        CDriveTLV card(v, static_cast<int>(n));
        numbers += std::string(card.SeekString(5153)) + "/" + card.SeekString(5161) + ";";
    }
    EXPECT_NE(numbers.find("6222021234567890123/BankC;"), std::string::npos);
    EXPECT_NE(numbers.find("6222029999999999999/BankB;"), std::string::npos);
    EXPECT_EQ(t.Delete_BankCard(7, "6222029999999999999"), 1);
    EXPECT_EQ(t.Delete_BankCard(7, "6222029999999999999"), 0);

    // Without the device key nothing is stored or read.
    Gable_Set_Wallet_Key(nullptr);
    EXPECT_EQ(t.Insert_BankCard(7, 1, reinterpret_cast<uint8_t*>(&b)), 0);
    EXPECT_EQ(t.Select_BankCard(7, &out), 0u);
    EXPECT_EQ(t.Get_Count(), 1u);
}

TEST_F(WalletTest, AccountPartsAndEncryptedStrings) {
    Gable_Payment_AccountInfo t(cell_.get(), 35);
    Cecord_Payment_AccountInfo in{};
    in.nFlag = 0xFFFFFFFE;
    in.n16 = 44;
    in.n20 = 55;
    Gable_Copy_Str(in.s24, sizeof in.s24, "Real Name");
    Gable_Copy_Str(in.s829, sizeof in.s829, "pay-secret-string");
    Gable_Copy_Str(in.s862, sizeof in.s862, "p862");
    ASSERT_EQ(t.Update_AccountInfo(3, reinterpret_cast<uint8_t*>(&in), 0), 1);
    t.Flush();
    EXPECT_EQ(Files().find("pay-secret-string"), std::string::npos);
    Cecord_Payment_AccountInfo out;
    ASSERT_EQ(t.Get_AccountInfo(3, reinterpret_cast<uint8_t*>(&out)), 1);
    EXPECT_STREQ(out.s829, "pay-secret-string");
    EXPECT_EQ(out.n16, 44u);
    EXPECT_EQ(out.n20, 0u);  // part 0 leaves the word at 20
    uint32_t part0 = (1u << 1) | (1u << 2) | (1u << 8) | (1u << 13) | (0x1Fu << 3);
    EXPECT_EQ(out.nFlag, part0 | 1u);
    // Part 1 changes only the string at 862.
    Gable_Copy_Str(in.s862, sizeof in.s862, "new862");
    in.n16 = 99;
    ASSERT_EQ(t.Update_AccountInfo(3, reinterpret_cast<uint8_t*>(&in), 1), 1);
    ASSERT_EQ(t.Get_AccountInfo(3, reinterpret_cast<uint8_t*>(&out)), 1);
    EXPECT_STREQ(out.s862, "new862");
    EXPECT_EQ(out.n16, 44u);
    EXPECT_EQ(out.nFlag, part0 | 1u);
    CDriveTLV tlv;
    ASSERT_EQ(t.Get_AccountInfo_TLV(3, &tlv), 1);
    EXPECT_EQ(tlv.CountTag(_Tag_Flag), 2u);
    EXPECT_STREQ(tlv.SeekString(5137), "pay-secret-string");
    // Mode 1 keeps the record and empties the secret.
    ASSERT_EQ(t.Delete_AccountInfo(3, 1), 1);
    ASSERT_EQ(t.Get_AccountInfo(3, reinterpret_cast<uint8_t*>(&out)), 1);
    EXPECT_STREQ(out.s829, "");
    EXPECT_EQ(out.nFlag & (1u << 8), 0u);
    EXPECT_EQ(t.Delete_AccountInfo(3, 0), 1);
    EXPECT_EQ(t.Get_Count(), 0u);
}

}  // namespace
