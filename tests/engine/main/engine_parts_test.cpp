#include <gtest/gtest.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_data.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_name.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"

namespace {

TEST(EngineCode, FieldsAreCutToTheirWidthAndKeepTheRest) {
    CTDCode c(0x8000000000000000ull | 0x15);  // top bit and gate 0x15
    c.SetCode(0x1FFF);
    EXPECT_EQ(0xFFFu, c.GetCode());
    EXPECT_EQ(0x15u, c.GetGate());
    c.SetServer(0x1ABCDEF);
    EXPECT_EQ(0xABCDEFu, c.GetServer());
    EXPECT_TRUE(c.GetData() >> 63);
    CTDCode s;
    s.SetSub(3);
    s.SetNumber(5);
    EXPECT_EQ(83u, s.GetSerial());
    s.SetType(0x3F);
    EXPECT_EQ(0x1Fu, s.GetType());
    EXPECT_EQ(3u, s.GetSub());

    CTDRoomCode r(0);
    r.SetRoomType(0x1AB);
    r.SetNumber(0x7F);
    EXPECT_EQ(0xABu, r.GetRoomType());
    EXPECT_EQ(0x7Fu, r.GetNumber());
    CTDPhotoCode p(0);
    p.SetIndex(0x1FF);
    p.SetKind(0x1F);
    EXPECT_EQ(0xFFu, p.GetIndex());
    EXPECT_EQ(0xFu, p.GetKind());
    EXPECT_EQ(0u, p.GetSub());

    CTDServerCode sc(0xFF123456);
    sc.SetKind(0x71);
    EXPECT_EQ(0x123471u, sc.GetData());
}

TEST(EngineCode, BuildersFromTextPhoneAndGps) {
    uint32_t out = 0;
    EXPECT_EQ(6513249u, String_To_Code("abc", &out));
    EXPECT_EQ(6513249u, out);
    EXPECT_EQ(0u, String_To_Code("", &out));
    EXPECT_EQ(0u, out);
    EXPECT_EQ(86138u, Phone_To_Number("138"));
    EXPECT_EQ(44u, Phone_To_Number("+44"));
    EXPECT_EQ(0u, Phone_To_Number("13-8"));
    EXPECT_EQ(0u, Phone_To_Number("+"));
    EXPECT_EQ(0u, Phone_To_Number(""));
    EXPECT_EQ(0u, Phone_To_Number("99999999999999999999999"));
    CTDCode g(Gps_To_Code(5000, 70000));
    EXPECT_EQ(5u, g.GetCode());
    EXPECT_EQ(6u, g.GetGate());
    EXPECT_EQ(135u, g.GetServer());
    CTDCode c;
    c.SetCode(1);
    c.SetServer(9);
    c.SetType(1);
    CTDCode expect(c.GetData());
    expect.SetServer(0);
    expect.SetType(31);
    EXPECT_EQ(std::to_string(expect.GetData()), Code_To_String(c.GetData()));
}

TEST(EngineCatalogue, CountsAndLookups) {
    EXPECT_EQ(760u, Engine_Cmd_Count());
    EXPECT_EQ(1167u, Engine_Ins_Count());
    std::set<uint32_t> codes;
    for (uint32_t i = 0; i < Engine_Cmd_Count(); ++i) {
        EXPECT_TRUE(codes.insert(g_aCmdNames[i].code).second) << g_aCmdNames[i].name;
        EXPECT_LE(g_aCmdNames[i].code >> 8, 31u);
    }
    const char *n, *d;
    Engine_Cmd_Name(0x865, &n, &d);
    EXPECT_STREQ("_Cmd_Msg_AckNotify", n);
    EXPECT_STREQ("新消息通知(心跳包线程发起)", d);
    Engine_Cmd_Name(0x0C01, &n, &d);
    EXPECT_STREQ("_Cmd_Unkown", n);
    EXPECT_STREQ("未知引擎指令", d);
    Engine_Ins_Name(1, &n, &d);
    EXPECT_STREQ("_Ins_Ack_Pull", n);
    EXPECT_STREQ("查询通知", d);
    Engine_Ins_Name(0x7777777, &n, &d);
    EXPECT_STREQ("_Ins_Unkown", n);
    EXPECT_STREQ("未知指令", d);
    bool afterZero = false;
    for (uint32_t i = 0; i < Engine_Ins_Count(); ++i) {
        if (std::string(g_aInsNames[i].name) != "_Ins_Police_Ins_Set") continue;
        Engine_Ins_Name(g_aInsNames[i].code, &n, &d);
        afterZero = std::string(n) == "_Ins_Police_Ins_Set";
    }
    EXPECT_TRUE(afterZero);
}

TEST(EngineData, ResetGivesBackLargeBuffersOnly) {
    CEngRspData r;
    EXPECT_EQ(0u, r.m_nStatus);
    EXPECT_EQ(1, r.m_bPost);
    EXPECT_EQ(0u, r.GetLen());
    ASSERT_EQ(1, r.Reserve(300000));
    r.AddInt(1, 1);
    r.m_nStatus = 5;
    r.m_bPost = 0;
    r.Reset();
    EXPECT_EQ(nullptr, r.GetBuf());
    EXPECT_EQ(0u, r.GetCapacity());
    EXPECT_EQ(1, r.m_bPost);
    CEngAskData a;
    ASSERT_EQ(1, a.Reserve(100000));
    a.AddInt(1, 1);
    a.m_nCmd = 0x101;
    a.m_nSerial = 9;
    CEngAskData copy(a);
    EXPECT_EQ(0x101u, copy.m_nCmd);
    EXPECT_EQ(9u, copy.m_nSerial);
    EXPECT_EQ(1u, copy.SeekInt(1));
    a.Reset();
    EXPECT_EQ(100000u, a.GetCapacity());
    EXPECT_EQ(0u, a.GetLen());
    EXPECT_EQ(0u, a.m_nCmd);
}

TEST(EngineData, TdDataEqualsIsAPrefixTest) {
    TDData a("ab", 2), b("abc", 3), e(nullptr, 0), z(nullptr, 3);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(b.Equals(&a));
    EXPECT_TRUE(e.Equals(&a));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(std::vector<uint8_t>(3, 0), z.Bytes());
    std::unique_ptr<TDData> c(b.Clone());
    EXPECT_TRUE(b.Equals(c.get()));
    EXPECT_DEATH(TDData(nullptr, -1), "");
}

TEST(EngineUtil, HexParityAndDays) {
    unsigned char b[2] = {0x0B, 0xFF};
    EXPECT_EQ("0BFF", Bytes_To_Hex(b, 2));
    EXPECT_EQ("", Bytes_To_Hex(b, 0));
    EXPECT_EQ(4, Pick_By_Parity(3, 4));
    EXPECT_EQ(3, Pick_By_Parity(3, 5));
    uint32_t now = Drive_Now_Sec();
    time_t t = now;
    tm lt;
    localtime_r(&t, &lt);
    lt.tm_hour = 0;
    lt.tm_min = 0;
    lt.tm_sec = 1;
    lt.tm_isdst = -1;
    uint32_t earlyToday = static_cast<uint32_t>(mktime(&lt));
    EXPECT_EQ(0, Is_New_Day(earlyToday));
    EXPECT_EQ(1, Is_New_Day(earlyToday - 60));   // 23:59 yesterday
    EXPECT_EQ(0, Is_New_Day(now + 40 * 86400));  // a later date is not a new day
    EXPECT_EQ(1, Is_Same_Day(earlyToday, earlyToday + 3600));
    EXPECT_EQ(0, Is_Same_Day(earlyToday, earlyToday - 2));
}

class EngineRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-parts-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        Engine_Set_RootDir(root_.c_str());
        Engine_Config_Reset();
    }
    void TearDown() override {
        Engine_Config_Reset();
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

TEST_F(EngineRootTest, VideoPathMakesItsDirectory) {
    EXPECT_EQ(root_ + "/tidemar2.0/data/video", Engine_Get_VideoPath(0));
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/tidemar2.0/data/video"));
    EXPECT_EQ("tidemar2.0/data/video", Engine_Get_VideoPath(1));
    EXPECT_EQ("", Engine_Get_VideoPath(7));
}

TEST_F(EngineRootTest, SettingsFileOverridesDefaultsAndSkipsBadLines) {
    Make_Dir("tidemar2.0/");
    std::ofstream(root_ + "/tidemar2.0/engine.conf") << "# comment\n"
                                                        "keychain_dir = secrets/kc\n"
                                                        "log_console = maybe\n"
                                                        "no equals sign\n"
                                                        "transport_thing = 7\n";
    EXPECT_EQ(1, Engine_Config_Load());
    EXPECT_EQ("secrets/kc", Engine_Config().keychainDir);
    EXPECT_TRUE(Engine_Config().logConsole);  // malformed value keeps the default
    EXPECT_EQ("7", Engine_Config().extra["transport_thing"]);
    EXPECT_FALSE(Engine_Config_Set("keychain_dir", "../escape"));
    EXPECT_EQ(0, Engine_Config_Load("tidemar2.0/missing.conf"));
}

TEST_F(EngineRootTest, DamagedSettingsFileIsSetAsideAndTheDefaultsStay) {
    Make_Dir("tidemar2.0/");
    const std::string path = root_ + "/tidemar2.0/engine.conf";
    const std::string damaged[] = {std::string("register_port = 1\0\xff\xfe", 20),
                                   std::string(70000, '#')};
    for (const std::string& bytes : damaged) {
        Engine_Config_Reset();
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(0, Engine_Config_Load());
        EXPECT_EQ(EngineConfig{}.registerPort, Engine_Config().registerPort);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(bytes.size(), std::filesystem::file_size(path + ".bad"));
    }
}

}  // namespace
