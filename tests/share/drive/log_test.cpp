#include <gtest/gtest.h>
#include <time.h>

#include <fstream>
#include <sstream>

#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

uint64_t localUs(int y, int mo, int d, int h, int mi, int s, int us) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return static_cast<uint64_t>(mktime(&t)) * 1000000u + static_cast<uint64_t>(us);
}

TEST(DriveLog, LineFormatUsesUnpaddedNumbersAndFileName) {
    uint64_t us = localUs(2016, 7, 27, 9, 5, 3, 7999);
    EXPECT_EQ("2016-7-27 9:5:3.7 LOG_INFO_APPLE  hello Class:(engine_main.cpp)-- Line:42",
              CDrive_Log::Format_Line(2, "hello", "/src/engine/main/engine_main.cpp", 42, us));
    EXPECT_EQ("2016-7-27 9:5:3.7 LOG_ERROR_APPLE x Class:(b.cpp)-- Line:1",
              CDrive_Log::Format_Line(4, "x", "a\\b.cpp", 1, us));
    EXPECT_EQ("2016-7-27 9:5:3.7 LOG_WARN_APPLE  y",
              CDrive_Log::Format_Line(3, "y", nullptr, 0, us));
    EXPECT_STREQ("plain.cpp", CDrive_Log::File_Name("plain.cpp"));
}

class DriveLogFile : public DriveRootTest {
protected:
    void SetUp() override {
        DriveRootTest::SetUp();
        CDrive_Log::Set_Console(false);
        CDrive_Log::Set_File_Logging(true);
        g_nLogSwitch = 1;
    }
    void TearDown() override {
        g_nLogSwitch = 0;
        CDrive_Log::Set_File_Logging(false);
        CDrive_Log::Destroy();
        CDrive_Log::Set_Console(true);
        DriveRootTest::TearDown();
    }
    std::string content() {
        std::ifstream in(root_ + "/" + CDrive_Log::kPath, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(DriveLogFile, EachLineEndsWithOneCrlf) {
    TD_LOG("first %d", 1);
    CDrive_Log::Instance()->Write_Bytes("\x0b\xc3\x00", 3);
    std::string big(1025, 'x');
    CDrive_Log::Instance()->Write_Bytes(big.data(), 1025);
    std::string c = content();
    EXPECT_NE(std::string::npos, c.find("first 1 Class:(log_test.cpp)-- Line:"));
    EXPECT_NE(std::string::npos, c.find(" 0BC300\r\n"));
    EXPECT_NE(std::string::npos, c.find("超出二进制打印范围！\r\n"));
    EXPECT_EQ(std::string::npos, c.find("\r\n\r\n"));
    size_t lines = 0;
    for (size_t p = c.find("\r\n"); p != std::string::npos; p = c.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(3u, lines);
}

TEST_F(DriveLogFile, FileRestartsAtTenMebibytes) {
    TD_LOG("old");
    {
        CDriveFile f(CDrive_Log::kPath);
        ASSERT_EQ(1, f.Truncate(CDrive_Log::kMaxSize));
    }
    TD_LOG("new");
    std::string c = content();
    EXPECT_EQ(std::string::npos, c.find("old"));
    EXPECT_NE(std::string::npos, c.find("new"));
    EXPECT_LT(c.size(), 200u);
}

TEST_F(DriveLogFile, SwitchOffFormatsNothing) {
    g_nLogSwitch = 0;
    int evaluated = 0;
    TD_LOG("%d", ++evaluated);
    EXPECT_EQ(0, evaluated);
}

}  // namespace
