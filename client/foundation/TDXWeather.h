// The three-day forecast of a place from the public weather service: area lookup in the
// shipped area list, signed request addresses, parsing into daily records with Chinese texts
// and icon names, and today's answer kept per account.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/json.h"

struct TDXDataWeatherBase {
    static std::shared_ptr<TDXDataWeatherBase> parseWithDict(const pf::Json& dict);
    std::string areaid, areaNameEn, areaNameCn, cityEn, cityCn, provinceEn, provinceCn, countryEn,
        countryCn, areaLevel, areaCode, areaZipCode, longitude, latitude, elevation, radarNum;
};

struct TDXDataWeatherDaily {
    static std::shared_ptr<TDXDataWeatherDaily> parseWithDict(const pf::Json& dict);
    std::string imageName() const;
    pf::Json originalDict;
    std::optional<std::string> dayWeather, nightWeather;
    std::string dayTemperature, nightTemperature;
    std::optional<std::string> dayWindDirect, nightWindDirect, dayWindGrading, nightWindGrading;
    std::string sunrise, sunset;
};

struct TDXDataWeatherArchive;

struct TDXDataWeather {
    static std::shared_ptr<TDXDataWeather> parseWithDict(const pf::Json& dict);
    static std::shared_ptr<TDXDataWeather> weatherDataWith(const TDXDataWeatherArchive& archive);
    std::shared_ptr<TDXDataWeatherBase> weatherBase;
    std::shared_ptr<TDXDataWeatherDaily> dayOne, dayTwo, dayThree;
    std::string publishDate;
};

struct TDXDataWeatherArchive {
    static TDXDataWeatherArchive initWithWeather(const TDXDataWeather& weather);
    static std::string getArchivePath();
    static bool archive(const TDXDataWeatherArchive& a);
    static std::optional<TDXDataWeatherArchive> unArchive();
    std::string city, time, oneDayWeather, oneNightWeather, oneDayTemperature, oneNightTemperature,
        twoDayWeather, twoNightWeather, twoDayTemperature, twoNightTemperature, threeDayWeather,
        threeNightWeather, threeDayTemperature, threeNightTemperature;
};

class TDXWeatherParser {
public:
    static std::optional<std::string> getPhenomenonType(uint32_t code);
    static std::optional<std::string> getWindLevel(uint32_t code);
    static std::optional<std::string> getWindDirection(uint32_t code);
    static std::string getPhenomenonImageWithType(uint32_t code);
};

class TDXWeatherTool {
public:
    static std::string getCurrentDateWithFormatter();
    static std::string getPublicKeyWithAredID(const std::string& areaId, const std::string& type,
                                              const std::string& date, const std::string& appId);
    static std::string hash_hmacPublicKey(const std::string& text, const std::string& privateKey);
    static std::string stringWithUrlEncode(const std::string& text);
    static std::string getRequestUrlWithAreaID(const std::string& areaId, const std::string& type,
                                               const std::string& date);
    // Development tool: the bundle's "TidemarWeather.txt" as "TidemarWeather.plist" in the app
    // root.
    static bool convertAreaIDSourceFileToPlist();
};

struct TDXWeatherError {
    int status = 0;  // HTTP status, 0 when no answer came
    std::string message;
};

class TDXWeather {
public:
    // Fetches the forecast; callbacks run on the main queue. Only a 200 answer holding the
    // area and the forecast is stored and reported as success.
    static void getStandardWeatherWithAreaID(
        const std::string& areaId, std::function<void(std::shared_ptr<TDXDataWeather>)> success,
        std::function<void(const TDXWeatherError&)> failure);
    static std::optional<std::string> getAreaIDFromArea(const std::string& place);
    static std::string getArchivePath();
    static bool archiveData(const std::string& bytes);
    // Today's stored forecast, or nothing.
    static std::shared_ptr<TDXDataWeather> unArchiveWeatherData();
};
