#include "engine/grive/grive_public.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_table.h"
#include "engine/grive/grive_task.h"
#include "share/drive/drive_file.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

class PublicTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        pub_ = std::make_unique<GTDPublic>(nullptr);
    }
    void TearDown() override {
        pub_.reset();
        StoreTest::TearDown();
    }
    std::string Read_All(const std::string& rel) {
        std::ifstream f(root_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::unique_ptr<GTDPublic> pub_;
};

TEST_F(PublicTest, CellFilesArePrivate) {
    struct stat st;
    ASSERT_EQ(stat((root_ + "/tidemar2.0/data/public/public_table.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((root_ + "/tidemar2.0/data/public/public_storage.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((root_ + "/tidemar2.0/data/public").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(PublicTest, SessionRecordRoundTripsWithKeysEncryptedAtRest) {
    uint8_t rec[kCession_Size];
    for (uint32_t i = 0; i < kCession_Size; ++i) rec[i] = static_cast<uint8_t>(i * 7);
    uint64_t code = 0x1234;
    std::memcpy(rec, &code, 8);
    const char keyA[] = "packet-key-slotA";
    std::memcpy(rec + 8, keyA, 16);
    ASSERT_EQ(pub_->Set_Cession(rec), 1);
    pub_.reset();  // written through
    std::string storage = Read_All("tidemar2.0/data/public/public_storage.dat");
    EXPECT_EQ(storage.find(keyA), std::string::npos);
    pub_ = std::make_unique<GTDPublic>(nullptr);
    uint8_t out[kCession_Size] = {};
    std::memcpy(out, &code, 8);
    ASSERT_EQ(pub_->Get_Cession(out), 1);
    EXPECT_EQ(std::memcmp(out, rec, kCession_Size), 0);

    // Another code has none; the record is left alone.
    uint8_t other[kCession_Size] = {};
    other[0] = 9;
    other[100] = 5;
    EXPECT_EQ(pub_->Get_Cession(other), 0);
    EXPECT_EQ(other[100], 5);
    EXPECT_TRUE(Logged("选择cession失败"));

    // Without a device key nothing is stored in the clear.
    GTDPublic::Set_Device_Key_Provider(nullptr);
    EXPECT_EQ(pub_->Set_Cession(rec), 0);
}

TEST_F(PublicTest, DeleteCessionLeavesOtherBlobs) {
    uint8_t rec[kCession_Size] = {};
    uint64_t a = 1, b = 2;
    std::memcpy(rec, &a, 8);
    ASSERT_EQ(pub_->Set_Cession(rec), 1);
    std::memcpy(rec, &b, 8);
    ASSERT_EQ(pub_->Set_Cession(rec), 1);
    EXPECT_EQ(pub_->Delete_Cession(1), 1);
    uint8_t out[kCession_Size] = {};
    std::memcpy(out, &a, 8);
    EXPECT_EQ(pub_->Get_Cession(out), 0);
    std::memcpy(out, &b, 8);
    EXPECT_EQ(pub_->Get_Cession(out), 1);
}

TEST_F(PublicTest, SettingsByKind) {
    uint64_t v = 42;
    pub_->Set_Setting(1, 0, &v, 8);
    pub_->Set_Setting(2, 1, "text", 5);
    EXPECT_EQ(pub_->Select_Setting(1), 42u);
    EXPECT_EQ(pub_->Select_Setting_Str(2), "text");
    EXPECT_EQ(pub_->Select_Setting(2), 0u);
    EXPECT_EQ(pub_->Select_Setting_Str(1), "");
    EXPECT_EQ(pub_->Select_Setting(3), 0u);
    EXPECT_TRUE(Logged("没有这个key存在"));
}

TEST_F(PublicTest, FishNumMapsBySelector) {
    EXPECT_EQ(pub_->Insert_FishNum_Map(5, 77, 2), 0);
    EXPECT_EQ(pub_->Insert_FishNum_Map(5, 77, 1), 1);
    EXPECT_EQ(pub_->Get_FishNum_Map(5, 1), 77u);
    EXPECT_EQ(pub_->Get_FishNum_Map(5, 0), 0u);
}

TEST_F(PublicTest, GpsAddressCacheAgesAndMatches) {
    Drive_Clock_Set_Scale(1.0);
    // 31 days old: deleted at the next lookup.
    pub_->Set_LocalGps_Address("", 30000000, 120000000, "old", "", "", "");
    Drive_Clock_Advance_Ms(2ull * 86400 * 1000);
    // 29 days old at lookup, about 80 m away.
    pub_->Set_LocalGps_Address("net-a", 30100000, 120000000, "A1", "A2", "A3", "A4");
    Drive_Clock_Advance_Ms(29ull * 86400 * 1000);
    CDriveTLV tlv;
    EXPECT_EQ(pub_->Get_LocalGps_Address(nullptr, 30100720, 120000000, &tlv), 1);
    EXPECT_STREQ(tlv.SeekString(_Tag_Country), "A1");
    EXPECT_STREQ(tlv.SeekString(_Tag_Address), "A4");
    EXPECT_EQ(static_cast<int64_t>(tlv.SeekLargeInt(_Tag_Latitude)), 30100000);
    EXPECT_TRUE(Logged("地址已经超过1个月了"));
    CDriveTLV none;
    EXPECT_EQ(pub_->Get_LocalGps_Address("net-b", 30100720, 120000000, &none), 0);
    CDriveTLV byNet;
    EXPECT_EQ(pub_->Get_LocalGps_Address("net-a", 0, 0, &byNet), 1);
    EXPECT_NEAR(GTDPublic::Distance(30.1, 120.0, 30.10072, 120.0), 80.1, 0.2);
}

TEST_F(PublicTest, AccountsCountLoginsListAndStayWhileTheUserIsOpen) {
    EXPECT_EQ(pub_->Insert_Account(7, "seven", nullptr), 1u);
    EXPECT_EQ(pub_->Insert_Account(7, "seven", nullptr), 2u);
    Cecord_Account hidden{};
    hidden.nCode = 8;
    hidden.nHidden = 1;
    Gable_Copy_Str(hidden.aName, sizeof hidden.aName, "eight");
    Gable_Account* acc = pub_->Account();
    CTDAutoLock lock(pub_->Mutex(0));
    acc->Set_Working(&hidden);
    Cecord_Account* w = acc->Select_Working();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->nCode, 7u);
    CDriveTLV list;
    EXPECT_EQ(acc->Get_Account_List(&list), 1u);
    EXPECT_EQ(list.SeekInt(_Tag_Count), 1u);
    acc->Clear_Working();
    EXPECT_EQ(acc->Select_Working(), nullptr);

    {
        GTDTask open(nullptr, 7);  // the user's stores are open
        EXPECT_EQ(acc->Delete_Account("seven"), 0u);
        EXPECT_EQ(acc->Is_Account(7), 1);
    }
    struct stat st;
    ASSERT_EQ(stat((root_ + "/tidemar2.0/data/user0000000000000007/task_table.dat").c_str(), &st),
              0);
    EXPECT_EQ(acc->Delete_Account("seven"), 7u);
    EXPECT_NE(stat((root_ + "/tidemar2.0/data/user0000000000000007").c_str(), &st), 0);
}

TEST_F(PublicTest, BriefsSurnamesAndGeography) {
    Cecord_Data_Brief b{};
    b.nCode = (3ull << 34) | 99;
    ASSERT_EQ(pub_->Insert_Brief(&b), 1);
    EXPECT_EQ(pub_->Find_Brief(1, b.nCode, reinterpret_cast<uint8_t*>(&b)), 0);  // empty name
    EXPECT_EQ(pub_->Find_Brief(0, b.nCode, nullptr), 1);
    std::strcpy(reinterpret_cast<char*>(b.aData + 12), "name");
    ASSERT_EQ(pub_->Insert_Brief(&b), 1);
    EXPECT_EQ(pub_->Get_Brief_Name(b.nCode), "name");
    EXPECT_EQ(pub_->Select_Brief(3, nullptr), 1u);

    Cecord_Surname_Item s{12, "王"};
    ASSERT_EQ(pub_->Insert_Surname(&s), 1);
    Cecord_Surname_Item q{0, "王"};
    ASSERT_EQ(pub_->Get_Surname(&q), 1);
    EXPECT_EQ(q.nIndex, 12);
    Cecord_Surname_Item byIndex{12, ""};
    ASSERT_EQ(pub_->Get_Surname(&byIndex), 1);
    EXPECT_STREQ(byIndex.aName, "王");

    auto geo = [&](uint64_t l1, uint64_t l2, uint64_t l3) {
        Record_Geography g{};
        g.nCode = (l1 << 42) | (l2 << 34) | (l3 << 24) | 1;
        pub_->Insert_Geography(&g);
    };
    geo(1, 0, 0);
    geo(2, 0, 0);
    geo(1, 5, 0);
    geo(1, 6, 0);
    geo(1, 5, 9);
    EXPECT_EQ(pub_->Select_Geography(0, 0, nullptr), 2u);
    EXPECT_EQ(pub_->Select_Geography(1ull << 42, 0, nullptr), 2u);
    EXPECT_EQ(pub_->Select_Geography((1ull << 42) | (5ull << 34), 0, nullptr), 1u);
}

}  // namespace
