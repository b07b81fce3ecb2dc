#include "client/foundation/TDXDate.h"

#include "client/foundation/TDXAppSettings.h"
#include "platform/base/date.h"
#include "platform/dispatch/clock.h"
#include "tests/client/foundation/Fixture.h"

namespace {

double at(const char* text) {
    return *pf::parseDate(text, "yyyy-MM-dd HH:mm");
}

pf::WallTime wall(const char* text) {
    return pf::WallTime(std::chrono::duration_cast<pf::WallTime::duration>(
        std::chrono::duration<double>(at(text))));
}

}  // namespace

class DateTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        zone = pf::defaultTimeZone();
        pf::setDefaultTimeZone("Asia/Shanghai");
    }
    void TearDown() override {
        pf::setDefaultTimeZone(zone);
        FoundationTest::TearDown();
    }
    std::string zone;
};

TEST_F(DateTest, FormatTypes) {
    double d = at("2026-03-05 07:08");
    EXPECT_EQ(*TDXDate::date2String(d, int8_t(19)), "2026.03.05");
    for (int8_t t : {int8_t(20), int8_t(127), int8_t(-1)})
        EXPECT_EQ(*TDXDate::date2String(d, t), "2026-03-05 07:08") << int(t);
    EXPECT_EQ(*TDXDate::date2String(d, int8_t(17)), "3月5日 07:08");
    EXPECT_FALSE(TDXDate::date2String(std::nullopt, int8_t(0)));
    EXPECT_EQ(TDXDate::date2String(std::nullopt), "时间格式错误");
    EXPECT_FALSE(TDXDate::string2Date("2026-03-05"));
    EXPECT_EQ(*TDXDate::string2Date("2026-03-05 07:08:00"), d);
}

TEST_F(DateTest, MessageTimes) {
    struct Case {
        const char* today;
        const char* date;
        const char* expect;
    } cases[] = {
        {"2026-03-05 14:00", "2026-03-05 09:07", "09:07"},
        {"2026-03-05 14:00", "2026-03-04 22:15", "昨天 22:15"},
        {"2026-03-05 14:00", "2026-03-03 08:00", "前天 08:00"},
        {"2026-03-05 14:00", "2026-03-01 08:00", "03-01 08:00"},
        {"2026-03-05 14:00", "2026-02-28 23:59", "02-28 23:59"},
        {"2026-03-01 10:00", "2026-02-28 21:30", "02-28 21:30"},
        {"2026-01-10 10:00", "2025-10-20 09:05", "10-20 09:05"},
        {"2026-01-10 10:00", "2025-09-20 09:05", "25-09-20"},
        {"2026-01-10 10:00", "2024-12-30 09:05", "24-12-30"},
        {"2026-01-10 10:00", "2027-01-10 06:30", "06:30"},
    };
    for (auto& c : cases) {
        pf::ManualClock clock(wall(c.today));
        EXPECT_EQ(TDXDate::date2String(at(c.date)), c.expect) << c.today << " / " << c.date;
    }
}

TEST_F(DateTest, WeekdaysAndToday) {
    pf::ManualClock clock(wall("2026-03-05 14:00"));  // a Thursday
    std::string name;
    EXPECT_EQ(TDXDate::getWeekDay(at("2026-03-01 12:00"), &name), 0);
    EXPECT_EQ(name, "星期日");
    EXPECT_EQ(TDXDate::getCurrentWeekDay(nullptr), 4);
    EXPECT_TRUE(TDXDate::isToday(at("2026-03-05 00:01")));
    EXPECT_FALSE(TDXDate::isToday(at("2026-03-04 23:59")));
    EXPECT_FALSE(TDXDate::isTodayServer(at("2026-03-05 00:01")))
        << "no settings: the server time is 0";
    login(5);
    ASSERT_TRUE(TDXAppSettings::sharedInstance());
    EXPECT_TRUE(TDXDate::isTodayServer(at("2026-03-05 00:01")));
}
