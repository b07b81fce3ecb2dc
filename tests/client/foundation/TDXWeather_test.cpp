#include "client/foundation/TDXWeather.h"

#include <mutex>

#include "platform/base/date.h"
#include "platform/base/files.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/run_loop.h"
#include "tests/client/foundation/Fixture.h"
#include "tests/support/loopback_http_server.h"

using WeatherTest = FoundationTest;

TEST_F(WeatherTest, TablesAndDailyRecords) {
    auto day = TDXDataWeatherDaily::parseWithDict(
        {{"fa", "01"}, {"fe", "4"}, {"fg", "0"}, {"fi", "06:10|18:00"}});
    EXPECT_EQ(day->dayWeather, std::optional<std::string>("多云"));
    EXPECT_EQ(day->dayWindDirect, std::optional<std::string>("南风"));
    EXPECT_EQ(day->dayWindGrading, std::optional<std::string>("微风"));
    EXPECT_EQ(day->imageName(), "ic_weather_cloudy");
    EXPECT_EQ(day->sunset, day->sunrise);
    struct Case {
        pf::Json fa;
        std::optional<std::string> text;
        const char* icon;
    } cases[] = {{"", "晴", "ic_weather_sunny"},
                 {53, "霾", "霾"},
                 {99, "无", "ic_weather_overcast"},
                 {40, std::nullopt, "ic_weather_overcast"},
                 {"abc", "晴", "ic_weather_sunny"}};
    for (auto& c : cases) {
        auto d = TDXDataWeatherDaily::parseWithDict({{"fa", c.fa}});
        EXPECT_EQ(d->dayWeather, c.text) << c.fa.dump();
        EXPECT_EQ(d->imageName(), c.icon) << c.fa.dump();
    }
    EXPECT_FALSE(TDXWeatherParser::getWindLevel(10));
    auto w = TDXDataWeather::parseWithDict(*pf::parseJson(
        R"({"c":{"c3":"宁波"},"f":{"f0":"201603050800","f1":[{"fa":"7"},{"fa":"8"}]}})"));
    EXPECT_EQ(w->weatherBase->areaNameCn, "宁波");
    EXPECT_EQ(w->dayTwo->dayWeather, std::optional<std::string>("中雨"));
    EXPECT_EQ(w->dayThree->dayWeather, std::optional<std::string>("晴"));
    EXPECT_EQ(w->dayThree->dayWindDirect, std::optional<std::string>("无持续风向"));
    auto back = TDXDataWeather::weatherDataWith(TDXDataWeatherArchive::initWithWeather(*w));
    EXPECT_EQ(back->dayOne->dayWeather, std::optional<std::string>("小雨"));
}

TEST_F(WeatherTest, SignedAddresses) {
    std::string zone = pf::defaultTimeZone();
    pf::setDefaultTimeZone("Asia/Shanghai");
    auto t = *pf::parseDate("2016-03-05 07:08:09", "yyyy-MM-dd HH:mm:ss");
    pf::ManualClock clock{pf::WallTime(std::chrono::seconds(int64_t(t)))};
    EXPECT_EQ(TDXWeatherTool::getCurrentDateWithFormatter(), "201603050708");
    pf::setDefaultTimeZone(zone);

    auto& bs = TDXBuildSettings::shared();
    std::string a =
        TDXWeatherTool::getRequestUrlWithAreaID("101210401", "forecast_v", "201603050708");
    EXPECT_EQ(a,
              TDXWeatherTool::getRequestUrlWithAreaID("101210401", "forecast_v", "201603050708"));
    EXPECT_NE(a.find("&appid=" + bs.weatherAppId.substr(0, 6) + "&key="), std::string::npos);
    EXPECT_EQ(a.find(bs.weatherAppId), std::string::npos) << "only six characters travel";
    EXPECT_EQ(a.find(bs.weatherPrivateKey), std::string::npos);
    std::string prefix = a.substr(0, a.find("&key="));
    bs.weatherPrivateKey = "another_private_key_0000000000";
    std::string b =
        TDXWeatherTool::getRequestUrlWithAreaID("101210401", "forecast_v", "201603050708");
    EXPECT_EQ(b.substr(0, b.find("&key=")), prefix);
    EXPECT_NE(a, b);
    // RFC 2202 test case 2 shows the signature is HMAC-SHA1 in Base64.
    EXPECT_EQ(TDXWeatherTool::hash_hmacPublicKey("what do ya want for nothing?", "Jefe"),
              "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    EXPECT_EQ(TDXWeatherTool::stringWithUrlEncode("a+/="), "a%2B%2F%3D");
}

TEST_F(WeatherTest, AreaLookupAndTheAreaListTool) {
    EXPECT_EQ(TDXWeather::getAreaIDFromArea("浙江省宁波市上海路"),
              std::optional<std::string>("101020100"))
        << "the first listed name found wins";
    EXPECT_FALSE(TDXWeather::getAreaIDFromArea("某地"));
    ASSERT_TRUE(TDXWeatherTool::convertAreaIDSourceFileToPlist());
    EXPECT_TRUE(pf::fileExists(pf::appRoot() + "/TidemarWeather.plist"));
}

TEST_F(WeatherTest, OnlyGoodAnswersAreStoredAndTodayIsServedFromThem) {
    login(77);
    std::mutex m;
    std::string next;
    std::string lastRequest;
    testing_http::LoopbackServer server([&](const std::string& req) {
        std::lock_guard g(m);
        lastRequest = req;
        return next;
    });
    TDXBuildSettings::shared().weatherService = server.url("/data/?");
    std::string today = TDXWeatherTool::getCurrentDateWithFormatter().substr(0, 8);
    std::string good = R"({"c":{"c3":"宁波"},"f":{"f0":")" + today + R"(0030","f1":[{"fa":"1"}]}})";

    auto fetch = [&](const std::string& answer) {
        {
            std::lock_guard g(m);
            next = answer;
        }
        bool done = false, ok = false;
        TDXWeatherError error;
        TDXWeather::getStandardWeatherWithAreaID(
            "101210401", [&](std::shared_ptr<TDXDataWeather> w) { done = ok = bool(w); },
            [&](const TDXWeatherError& e) {
                error = e;
                done = true;
            });
        EXPECT_TRUE(pf::RunLoop::main().runUntil(done, pf::fromSeconds(20)));
        return std::make_pair(ok, error);
    };

    EXPECT_TRUE(fetch(testing_http::answer("200 OK", good, "application/json")).first);
    EXPECT_EQ(lastRequest.find(TDXBuildSettings::shared().weatherPrivateKey), std::string::npos);
    auto stored = TDXWeather::unArchiveWeatherData();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->weatherBase->areaNameCn, "宁波");

    auto bad = fetch(testing_http::answer("500 Oops", R"({"c":{},"f":{}})", "application/json"));
    EXPECT_FALSE(bad.first);
    EXPECT_EQ(bad.second.status, 500);
    EXPECT_FALSE(fetch(testing_http::answer("200 OK", R"({"error":"quota"})")).first);
    EXPECT_FALSE(fetch(testing_http::answer("200 OK", "not json")).first);
    EXPECT_EQ(pf::readFile(TDXWeather::getArchivePath()).value_or(""), good)
        << "bad answers never replace it";

    ASSERT_TRUE(TDXWeather::archiveData(R"({"f":{"f0":"199901010000"}})"));
    EXPECT_FALSE(TDXWeather::unArchiveWeatherData()) << "yesterday's forecast is not today's";
}
