#include "client/foundation/TDXWeather.h"

#include <chrono>

#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXLModeBase.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"
#include "platform/base/archive.h"
#include "platform/base/crypto.h"
#include "platform/base/date.h"
#include "platform/base/files.h"
#include "platform/base/http.h"
#include "platform/base/number.h"
#include "platform/base/plist.h"
#include "platform/base/strings.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/queue.h"

namespace {

constexpr size_t kMaxAnswerBytes = 256 * 1024;

std::string str(const pf::Json& d, const char* key) {
    const pf::Json* v = d.is_object() ? pf::jsonMember(d, key) : nullptr;
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    if (v->is_number()) return pf::dumpJson(*v);
    return {};
}

uint32_t code(const pf::Json& d, const char* key) {
    return uint32_t(pf::intValue(str(d, key)));
}

double nowSeconds() {
    return std::chrono::duration<double>(pf::wallNow().time_since_epoch()).count();
}

}  // namespace

std::shared_ptr<TDXDataWeatherBase> TDXDataWeatherBase::parseWithDict(const pf::Json& d) {
    auto r = std::make_shared<TDXDataWeatherBase>();
    std::string* fields[] = {&r->areaid,    &r->areaNameEn, &r->areaNameCn, &r->cityEn,
                             &r->cityCn,    &r->provinceEn, &r->provinceCn, &r->countryEn,
                             &r->countryCn, &r->areaLevel,  &r->areaCode,   &r->areaZipCode,
                             &r->longitude, &r->latitude,   &r->elevation,  &r->radarNum};
    for (int i = 0; i < 16; ++i) *fields[i] = str(d, ("c" + std::to_string(i + 1)).c_str());
    return r;
}

std::shared_ptr<TDXDataWeatherDaily> TDXDataWeatherDaily::parseWithDict(const pf::Json& d) {
    auto r = std::make_shared<TDXDataWeatherDaily>();
    r->originalDict = d.is_object() ? d : pf::Json::object();
    r->dayWeather = TDXWeatherParser::getPhenomenonType(code(d, "fa"));
    r->nightWeather = TDXWeatherParser::getPhenomenonType(code(d, "fb"));
    r->dayTemperature = str(d, "fc");
    r->nightTemperature = str(d, "fd");
    r->dayWindDirect = TDXWeatherParser::getWindDirection(code(d, "fe"));
    r->nightWindDirect = TDXWeatherParser::getWindDirection(code(d, "ff"));
    r->dayWindGrading = TDXWeatherParser::getWindLevel(code(d, "fg"));
    r->nightWindGrading = TDXWeatherParser::getWindLevel(code(d, "fh"));
    r->sunrise = str(d, "fi");
    r->sunset = str(d, "fi");
    return r;
}

std::string TDXDataWeatherDaily::imageName() const {
    return TDXWeatherParser::getPhenomenonImageWithType(code(originalDict, "fa"));
}

std::shared_ptr<TDXDataWeather> TDXDataWeather::parseWithDict(const pf::Json& d) {
    auto r = std::make_shared<TDXDataWeather>();
    const pf::Json* f = d.is_object() ? pf::jsonMember(d, "f") : nullptr;
    pf::Json days = pf::Json::array();
    if (f && f->is_object()) {
        if (const pf::Json* f1 = pf::jsonMember(*f, "f1"); f1 && f1->is_array()) days = *f1;
        r->publishDate = str(*f, "f0");
    }
    const pf::Json* c = d.is_object() ? pf::jsonMember(d, "c") : nullptr;
    r->weatherBase = TDXDataWeatherBase::parseWithDict(c ? *c : pf::Json::object());
    auto day = [&](size_t i) {
        return TDXDataWeatherDaily::parseWithDict(i < days.size() ? days[i] : pf::Json::object());
    };
    r->dayOne = day(0);
    r->dayTwo = day(1);
    r->dayThree = day(2);
    return r;
}

std::shared_ptr<TDXDataWeather> TDXDataWeather::weatherDataWith(const TDXDataWeatherArchive& a) {
    auto r = std::make_shared<TDXDataWeather>();
    r->weatherBase = std::make_shared<TDXDataWeatherBase>();
    r->weatherBase->areaNameCn = a.city;
    r->publishDate = a.time;
    auto day = [](const std::string& dw, const std::string& nw, const std::string& dt,
                  const std::string& nt) {
        auto d = std::make_shared<TDXDataWeatherDaily>();
        d->dayWeather = dw;
        d->nightWeather = nw;
        d->dayTemperature = dt;
        d->nightTemperature = nt;
        return d;
    };
    r->dayOne = day(a.oneDayWeather, a.oneNightWeather, a.oneDayTemperature, a.oneNightTemperature);
    r->dayTwo = day(a.twoDayWeather, a.twoNightWeather, a.twoDayTemperature, a.twoNightTemperature);
    r->dayThree =
        day(a.threeDayWeather, a.threeNightWeather, a.threeDayTemperature, a.threeNightTemperature);
    return r;
}

TDXDataWeatherArchive TDXDataWeatherArchive::initWithWeather(const TDXDataWeather& w) {
    TDXDataWeatherArchive a;
    a.city = w.weatherBase ? w.weatherBase->areaNameCn : "";
    a.time = w.publishDate;
    auto fill = [](const std::shared_ptr<TDXDataWeatherDaily>& d, std::string& dw, std::string& nw,
                   std::string& dt, std::string& nt) {
        if (!d) return;
        dw = d->dayWeather.value_or("");
        nw = d->nightWeather.value_or("");
        dt = d->dayTemperature;
        nt = d->nightTemperature;
    };
    fill(w.dayOne, a.oneDayWeather, a.oneNightWeather, a.oneDayTemperature, a.oneNightTemperature);
    fill(w.dayTwo, a.twoDayWeather, a.twoNightWeather, a.twoDayTemperature, a.twoNightTemperature);
    fill(w.dayThree, a.threeDayWeather, a.threeNightWeather, a.threeDayTemperature,
         a.threeNightTemperature);
    return a;
}

// clang-format off
#define TDX_ARCHIVE_FIELDS(X)                                                                  \
    X(city) X(time) X(oneDayWeather) X(oneNightWeather) X(oneDayTemperature)                   \
    X(oneNightTemperature) X(twoDayWeather) X(twoNightWeather) X(twoDayTemperature)            \
    X(twoNightTemperature) X(threeDayWeather) X(threeNightWeather) X(threeDayTemperature)      \
    X(threeNightTemperature)
// clang-format on

std::string TDXDataWeatherArchive::getArchivePath() {
    return pf::pathJoin(TDXLModeBase().configPath_Full(), "TDXDataWeatherArchive");
}

bool TDXDataWeatherArchive::archive(const TDXDataWeatherArchive& a) {
    pf::Json o = pf::Json::object();
#define X(f) o[#f] = a.f;
    TDX_ARCHIVE_FIELDS(X)
#undef X
    pf::makeDirectories(TDXLModeBase().configPath_Full());
    return pf::archiveToFile(getArchivePath(), o);
}

std::optional<TDXDataWeatherArchive> TDXDataWeatherArchive::unArchive() {
    auto o = pf::unarchiveFromFile(getArchivePath());
    if (!o || !o->is_object()) return std::nullopt;
    TDXDataWeatherArchive a;
#define X(f) a.f = str(*o, #f);
    TDX_ARCHIVE_FIELDS(X)
#undef X
    return a;
}

std::optional<std::string> TDXWeatherParser::getPhenomenonType(uint32_t c) {
    static const char* kTexts[] = {"晴",           "多云",
                                   "阴",           "阵雨",
                                   "雷阵雨",       "雷阵雨伴有冰雹",
                                   "雨夹雪",       "小雨",
                                   "中雨",         "大雨",
                                   "暴雨",         "大暴雨",
                                   "特大暴雨",     "阵雪",
                                   "小雪",         "中雪",
                                   "大雪",         "暴雪",
                                   "雾",           "冻雨",
                                   "沙尘暴",       "小到中雨",
                                   "中到大雨",     "大到暴雨",
                                   "暴雨到大暴雨", "大暴雨到特大暴雨",
                                   "小到中雪",     "中到大雪",
                                   "大到暴雪",     "浮尘",
                                   "扬沙",         "强沙尘暴"};
    if (c <= 31) return kTexts[c];
    if (c == 53) return "霾";
    if (c == 99) return "无";
    return std::nullopt;
}

std::optional<std::string> TDXWeatherParser::getWindLevel(uint32_t c) {
    static const char* k[] = {"微风",  "3-4级", "4-5级",  "5-6级",    "6-7级",
                              "7-8级", "8-9级", "9-10级", "10-11 级", "11-12 级"};
    if (c > 9) return std::nullopt;
    return k[c];
}

std::optional<std::string> TDXWeatherParser::getWindDirection(uint32_t c) {
    static const char* k[] = {"无持续风向", "东北风", "东风",   "东南风", "南风",
                              "西南风",     "西风",   "西北风", "北风",   "旋转风"};
    if (c > 9) return std::nullopt;
    return k[c];
}

std::string TDXWeatherParser::getPhenomenonImageWithType(uint32_t c) {
    switch (c) {
        case 0:
            return "ic_weather_sunny";
        case 1:
            return "ic_weather_cloudy";
        case 3:
            return "ic_weather_shower";
        case 4:
            return "ic_weather_thundershower";
        case 5:
            return "ic_weather_thundershower_hail";
        case 6:
            return "ic_weather_rain_sleet";
        case 7:
        case 21:
            return "ic_weather_rain_light";
        case 8:
        case 22:
            return "ic_weather_rain_moderate";
        case 9:
        case 10:
        case 11:
        case 12:
        case 23:
        case 24:
        case 25:
            return "ic_weather_rain_heavy";
        case 13:
            return "ic_weather_snow_flurry";
        case 14:
        case 15:
        case 26:
        case 27:
            return "ic_weather_snow_light";
        case 16:
        case 28:
            return "ic_weather_snow_heavy";
        case 17:
            return "ic_weather_snow_storm";
        case 18:
            return "ic_weather_foggy";
        case 19:
            return "ic_weather_rain_ice";
        case 20:
            return "ic_weather_duststorm";
        case 29:
            return "ic_weather_dust";
        case 30:
        case 31:
            return "ic_weather_sand";
        case 53:
            return "霾";
        default:
            return "ic_weather_overcast";
    }
}

std::string TDXWeatherTool::getCurrentDateWithFormatter() {
    return pf::formatDate(nowSeconds(), "yyyyMMddHHmmss").substr(0, 12);
}

std::string TDXWeatherTool::getPublicKeyWithAredID(const std::string& areaId,
                                                   const std::string& type, const std::string& date,
                                                   const std::string& appId) {
    return TDXBuildSettings::shared().weatherService + "areaid=" + areaId + "&type=" + type +
           "&date=" + date + "&appid=" + appId;
}

std::string TDXWeatherTool::hash_hmacPublicKey(const std::string& text, const std::string& key) {
    auto mac = pf::hmacSha1(pf::asBytes(key), pf::asBytes(text));
    return pf::base64Encode(mac);
}

std::string TDXWeatherTool::stringWithUrlEncode(const std::string& text) {
    return pf::percentEncode(text, "");
}

std::string TDXWeatherTool::getRequestUrlWithAreaID(const std::string& areaId,
                                                    const std::string& type,
                                                    const std::string& date) {
    const auto& bs = TDXBuildSettings::shared();
    std::string d = date.substr(0, 12);
    std::string sign = stringWithUrlEncode(hash_hmacPublicKey(
        getPublicKeyWithAredID(areaId, type, d, bs.weatherAppId), bs.weatherPrivateKey));
    return bs.weatherService + "areaid=" + areaId + "&type=" + type + "&date=" + d +
           "&appid=" + bs.weatherAppId.substr(0, 6) + "&key=" + sign;
}

bool TDXWeatherTool::convertAreaIDSourceFileToPlist() {
    static const char* kKeys[] = {"AreaID", "NameEN", "NameCN",   "DistrictEN", "DistrictCN",
                                  "ProvEN", "ProvCN", "NationEN", "NationCN"};
    auto text = pf::readFile(TDXBundle::pathForResource("TidemarWeather", "txt"));
    if (!text) return false;
    pf::Json out = pf::Json::array();
    size_t pos = 0;
    while (pos <= text->size()) {
        size_t end = text->find("\r\n", pos);
        std::string line =
            text->substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        std::vector<std::string> fields;
        size_t p = 0;
        for (;;) {
            size_t t = line.find('\t', p);
            fields.push_back(line.substr(p, t == std::string::npos ? std::string::npos : t - p));
            if (t == std::string::npos) break;
            p = t + 1;
        }
        if (fields.size() >= 9) {
            pf::Json e = pf::Json::object();
            for (int i = 0; i < 9; ++i) e[kKeys[i]] = fields[size_t(i)];
            out.push_back(e);
        }
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    auto xml = pf::writePlistXml(out);
    return xml && pf::writeFileAtomic(pf::pathJoin(pf::appRoot(), "TidemarWeather.plist"), *xml);
}

std::string TDXWeather::getArchivePath() {
    std::string dir = TDXThemeConfig::path_Weather();
    return dir.empty() ? dir : pf::pathJoin(dir, "TDXDataWeatherArchive");
}

bool TDXWeather::archiveData(const std::string& bytes) {
    std::string path = getArchivePath();
    if (path.empty() || !pf::makeDirectories(TDXThemeConfig::path_Weather())) return false;
    return pf::writeFileAtomic(path, bytes);
}

std::shared_ptr<TDXDataWeather> TDXWeather::unArchiveWeatherData() {
    std::string path = getArchivePath();
    if (path.empty()) return nullptr;
    if (!pf::fileExists(path)) return nullptr;
    auto bytes = pf::readFile(path, kMaxAnswerBytes);
    auto json = bytes ? pf::parseJson(*bytes) : std::nullopt;
    if (!json) {
        pf::setAsideDamaged(path, "the weather archive");
        return nullptr;
    }
    auto w = TDXDataWeather::parseWithDict(*json);
    std::string today = TDXWeatherTool::getCurrentDateWithFormatter().substr(0, 8);
    if (w->publishDate.size() < 8 || w->publishDate.substr(0, 8) != today) return nullptr;
    return w;
}

std::optional<std::string> TDXWeather::getAreaIDFromArea(const std::string& place) {
    auto bytes = pf::readFile(TDXBundle::pathForResource("TidemarWeather", "plist"));
    auto list = bytes ? pf::readPlist(*bytes) : std::nullopt;
    if (!list || !list->is_array()) return std::nullopt;
    for (const auto& e : *list) {
        std::string name = str(e, "NameCN");
        if (!name.empty() && place.find(name) != std::string::npos) return str(e, "AreaID");
    }
    return std::nullopt;
}

void TDXWeather::getStandardWeatherWithAreaID(
    const std::string& areaId, std::function<void(std::shared_ptr<TDXDataWeather>)> success,
    std::function<void(const TDXWeatherError&)> failure) {
    pf::HttpRequest req;
    req.url = TDXWeatherTool::getRequestUrlWithAreaID(
        areaId, "forecast_v", TDXWeatherTool::getCurrentDateWithFormatter());
    req.timeoutSeconds = 20;
    req.maxResponseBytes = kMaxAnswerBytes;
    // The answer is parsed and stored off the main queue; only the callbacks run there.
    pf::httpSend(std::move(req), {}, [success, failure](pf::HttpResponse res) {
        TDXWeatherError err;
        std::shared_ptr<TDXDataWeather> weather;
        if (!res.ok()) {
            err.message = res.error;
        } else if (res.status != 200) {
            err.status = res.status;
            err.message = "weather service answered " + std::to_string(res.status);
        } else {
            auto json = pf::parseJson(res.body);
            const pf::Json* c = json ? pf::jsonMember(*json, "c") : nullptr;
            const pf::Json* f = json ? pf::jsonMember(*json, "f") : nullptr;
            if (!c || !c->is_object() || !f || !f->is_object()) {
                err.status = res.status;
                err.message = "weather answer without area or forecast";
            } else {
                weather = TDXDataWeather::parseWithDict(*json);
                archiveData(res.body);
            }
        }
        pf::mainQueue()->async([weather, err, success, failure] {
            if (weather) {
                if (success) success(weather);
            } else if (failure) {
                failure(err);
            }
        });
    });
}
