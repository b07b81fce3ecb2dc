#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_gata.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_tide.h"
#include "share/drive/drive_clock.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class SettingTest : public CellRootTest {};

Cecord_Setting Text_Setting(uint64_t key, const std::string& text) {
    Cecord_Setting s{};
    s.nKey = key;
    s.nFlag = 1u << 1;
    Gable_Copy_Str(reinterpret_cast<char*>(s.aValue), 64, text.c_str());
    return s;
}

TEST_F(SettingTest, TextAndIntegerSettingsRoundTrip) {
    Gable_Setting t(cell_.get(), 5);
    std::string text63(63, 'a');
    Cecord_Setting s63 = Text_Setting(7, text63), sShort = Text_Setting(7, "short");
    ASSERT_EQ(t.Insert_Setting(&s63), 0);
    Cecord_Setting n{};
    n.nKey = 8;
    uint64_t v = 0x1122334455667788ull;
    std::memcpy(n.aValue, &v, 8);
    ASSERT_EQ(t.Insert_Setting(&n), 0);
    ASSERT_EQ(t.Insert_Setting(&sShort), 0);  // replaces, keeps one record
    EXPECT_EQ(t.Get_Count(), 2u);
    EXPECT_EQ(t.Insert_Setting(nullptr), -1);

    CDriveTLV a;
    ASSERT_EQ(t.Get_Setting(7, &a), 1);
    EXPECT_EQ(a.SeekLargeInt(_Tag_Eg_Key), 7u);
    EXPECT_STREQ(a.SeekString(_Tag_Eg_Value), "short");
    EXPECT_EQ(a.SeekInt(_Tag_Mode), 1u);
    ASSERT_EQ(t.Insert_Setting(&s63), 0);
    CDriveTLV b;
    ASSERT_EQ(t.Get_Setting(7, &b), 1);
    EXPECT_EQ(std::string(b.SeekString(_Tag_Eg_Value)), text63);
    CDriveTLV c;
    ASSERT_EQ(t.Get_Setting(8, &c), 1);
    EXPECT_EQ(c.SeekLargeInt(_Tag_Eg_Value), v);
    EXPECT_EQ(c.SeekInt(_Tag_Mode), 0u);
    EXPECT_EQ(t.Get_Setting(9, &c), 0);

    int visits = 0;
    EXPECT_EQ(t.Select_Setting(0, [&](const Cecord_Setting*) { return ++visits; }), 0);
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(t.Select_Setting(8, std::function<int(const Cecord_Setting*)>()), 1);
}

TEST_F(SettingTest, DownloadMarksByKindCodeAndAge) {
    Gable_DownLoadSetting t(cell_.get(), 9);
    Cecord_DownLoadSetting a{3, 100, 11, 0, 0, 0}, b{3, 200, 12, 0, 0, 0}, c{4, 50, 11, 0, 0, 0};
    ASSERT_EQ(t.Insert_DownLoadSetting(&a), 1);
    ASSERT_EQ(t.Insert_DownLoadSetting(&b), 1);
    ASSERT_EQ(t.Insert_DownLoadSetting(&c), 1);
    Cecord_DownLoadSetting out{};
    ASSERT_EQ(t.Get_DownLoadSetting(3, 0, &out, 0), 1);
    EXPECT_EQ(out.nCode, 11u);  // first stored of the kind
    ASSERT_EQ(t.Get_DownLoadSetting(3, 12, &out, 0), 1);
    EXPECT_EQ(out.nSecond, 200u);
    Cecord_DownLoadSetting k1{6, 1, 1, 0, 0, 0}, k2{6, 1, 2, 0, 0, 0};
    t.Insert_DownLoadSetting_Kind(&k1);
    t.Insert_DownLoadSetting_Kind(&k2);
    EXPECT_EQ(t.Get_Count(), 4u);  // one record per kind
    // A mark stamped ahead of now (a server clock ahead of the device's) is never expired.
    Cecord_DownLoadSetting future{3, 5000, 13, 0, 0, 0};
    t.Insert_DownLoadSetting(&future);
    EXPECT_EQ(t.Delete_DownLoadSetting_OverTime(3, 1000, 850), 1);
    EXPECT_EQ(t.Get_DownLoadSetting(3, 11, nullptr, 0), 0);  // age 900
    EXPECT_EQ(t.Get_DownLoadSetting(3, 12, nullptr, 0), 1);  // age 800
    EXPECT_EQ(t.Get_DownLoadSetting(3, 13, nullptr, 0), 1);
    EXPECT_EQ(t.Delete_DownLoadSetting_OverTime(3, 1000, 0), 1);
    EXPECT_EQ(t.Get_DownLoadSetting(3, 12, nullptr, 0), 0);
    EXPECT_EQ(t.Get_DownLoadSetting(3, 13, nullptr, 0), 1);
    EXPECT_EQ(t.Get_DownLoadSetting(4, 0, nullptr, 0), 1);
}

// A saved value is never written over, even by one of the same size in pool units: the new
// one goes to a new chunk and the old chunk is given back.
TEST_F(SettingTest, VariableSettingNeverWritesOverItsSavedChunk) {
    Gable_VariableSetting t(cell_.get(), 19);
    Cecord_Setting_Variable s{};
    s.nKey = 77;
    s.nWord = 5;
    std::vector<uint8_t> data(40, 1);
    s.nLen = 40;
    ASSERT_EQ(t.Set_VariableSetting(&s, data.data()), 1);
    uint32_t addr = t.Get(77)->nAddr;
    uint32_t inUse = cell_->Pool()->Units_In_Use();
    s.nLen = 50;  // still two units with the header
    data.resize(50, 2);
    ASSERT_EQ(t.Set_VariableSetting(&s, data.data()), 1);
    EXPECT_NE(t.Get(77)->nAddr, addr);
    EXPECT_EQ(cell_->Pool()->Units_In_Use(), inUse);
    std::vector<uint8_t> big(300, 9);
    s.nLen = 300;
    ASSERT_EQ(t.Set_VariableSetting(&s, big.data()), 1);
    EXPECT_NE(t.Get(77)->nAddr, addr);
    std::vector<uint8_t> got;
    EXPECT_EQ(t.Get_VariableSetting(77,
                                    [&](Cecord_Setting_Variable* r, void* d, int n) {
                                        EXPECT_EQ(r->nWord, 5u);
                                        got.assign(static_cast<uint8_t*>(d),
                                                   static_cast<uint8_t*>(d) + n);
                                    }),
              1);
    EXPECT_EQ(got, big);
    s.nLen = 0;
    EXPECT_EQ(t.Set_VariableSetting(&s, big.data()), 0);
    EXPECT_EQ(t.Get_VariableSetting(0, [](Cecord_Setting_Variable*, void*, int) {}), 0);
}

TEST_F(SettingTest, WavesAreStoredOnceAndDeletedByTide) {
    Gable_Wave t(cell_.get());
    auto wave = [](uint64_t code, uint8_t b) {
        Cecord_Wave w{};
        w.nCode = code;
        w.aData[0] = b;
        return w;
    };
    EXPECT_EQ(t.Insert(nullptr), 0xFFFFFFFFu);
    Cecord_Wave zero{};
    EXPECT_EQ(t.Insert(&zero), 0xFFFFFFFEu);
    for (uint8_t b : {1, 1, 2, 3}) {
        Cecord_Wave w = wave(10, b);
        t.Insert(&w);
    }
    Cecord_Wave other = wave(11, 1);
    t.Insert(&other);
    EXPECT_EQ(t.Get_Count(), 4u);
    Cecord_Wave k = wave(10, 2), none = wave(10, 9);
    EXPECT_EQ(t.Select(&k, nullptr), 1u);
    int calls = 0;
    EXPECT_EQ(t.Select(&none, [&](const Cecord_Wave*) { return ++calls; }), 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t.Select(nullptr, [&](const Cecord_Wave*) { return ++calls; }), 4u);
    EXPECT_EQ(t.Delete(10), 3u);
    EXPECT_EQ(t.Get_Count(), 1u);
}

TEST_F(SettingTest, BlobsByCodeClassAndSlot) {
    uint32_t expired = 0;
    Gable_Gata t(cell_.get(), 4, &expired);
    uint8_t a[10] = {1, 2, 3}, b[20] = {4};
    EXPECT_EQ(t.Set_Data(9, 1, 1, a, sizeof a), 10u);
    EXPECT_EQ(t.Set_Data(9, 2, 1, b, sizeof b), 20u);
    EXPECT_EQ(t.Set_Data(8, 1, 1, b, 0), 0u);
    uint8_t out[20];
    EXPECT_EQ(t.Get_Data(9, 1, 1, out, 20), 0u);  // stored length differs
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(t.Get_Data(9, 1, 1, out, 10), 10u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(t.Delete_Data(9, 1, 1), 1);
    EXPECT_EQ(t.Get_Data(9, 2, 1, out, 20), 20u);
    EXPECT_EQ(t.Find(9, 1, 1), 0);
    ASSERT_EQ(t.Touch(9, 3, 0), 1);
    EXPECT_EQ(t.Load_Blob(), 0u);
    EXPECT_EQ(expired, 1u);
}

TEST_F(SettingTest, NameCardsKeepTagRules) {
    Gable_Pame t(cell_.get(), 1);
    ASSERT_EQ(t.Set_Pame(0x40, 100, 200, "名字", "text", nullptr), 1);
    uint8_t out[kPame_Out_Size];
    ASSERT_EQ(t.Get_Pame(0x40, 100, 200, out), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(out), "名字");
    EXPECT_STREQ(reinterpret_cast<char*>(out + 52), "text");
    EXPECT_EQ(out[158], '#');
    ASSERT_EQ(t.Set_Pame(0x40, 100, 200, "", "new text", "TAG"), 1);
    ASSERT_EQ(t.Get_Pame(0x40, 100, 200, out), 1);
    EXPECT_EQ(out[158], '#');  // no name given: tag left alone
    EXPECT_STREQ(reinterpret_cast<char*>(out + 52), "new text");
    ASSERT_EQ(t.Set_Pame(0x40, 300, 300, "self", nullptr, "S1"), 1);
    CDriveTLV list;
    EXPECT_EQ(t.Select_Pame_List(0x40, &list), 1u);
    uint32_t len = 0;
    const unsigned char* v = list.SeekData(_Tag_Player, &len);
    ASSERT_EQ(len, 48u);
    EXPECT_STREQ(reinterpret_cast<const char*>(v + 40), "S1");
    EXPECT_EQ(t.Get_Pame(0x80, 100, 200, out), 0);  // other page
    EXPECT_EQ(t.Delete_Pame(0x40, 100, 200), 1);
    EXPECT_EQ(t.Get_Pame(0x40, 100, 200, nullptr), 0);
}

}  // namespace
