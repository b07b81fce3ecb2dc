#include "client/foundation/TDXDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "platform/base/date.h"
#include "platform/base/number.h"
#include "platform/dispatch/clock.h"

namespace {

double deviceNow() {
    return std::chrono::duration<double>(pf::wallNow().time_since_epoch()).count();
}

double serverNowIfLoggedIn() {
    if (TDXClientEnv::loginAccount()) return TDXAppSettings::timeServer();
    return deviceNow();
}

int num(const std::string& s, size_t off, size_t len) {
    return int(pf::intValue(s.size() >= off + len ? s.substr(off, len) : std::string()));
}

}  // namespace

namespace TDXDate {

double dateTD() {
    return serverNowIfLoggedIn();
}
uint64_t timeMicro() {
    return timeMicro(serverNowIfLoggedIn());
}
uint32_t timeSecond() {
    return timeSecond(serverNowIfLoggedIn());
}
uint64_t timeMicro(double date) {
    return uint64_t(std::trunc(date * 1000000.0));
}
uint32_t timeSecond(double date) {
    return uint32_t(std::trunc(date));
}
double dateLocal() {
    return deviceNow();
}
double dateLocal(double seconds) {
    return seconds;
}
double dateLocalEx(double date) {
    return date;
}

std::string formatString(int8_t type) {
    static const char* kPatterns[] = {"yyyy-MM-dd",
                                      "yyyy年MM月dd日",
                                      "yyyy.MM.dd",
                                      "yyyy-MM-dd HH:mm:ss",
                                      "yyyy-MM-dd HH:mm",
                                      "yyyy-MM-dd HH:mm:ss.SSS",
                                      "yyyyMMddHHmmssSSS",
                                      "HH:mm",
                                      "HH",
                                      "mm",
                                      "yyyy",
                                      "MM",
                                      "yyyy年MM月",
                                      "dd",
                                      "ss",
                                      "MM-dd",
                                      "MM-dd HH:mm",
                                      "M月d日 HH:mm",
                                      "M月d日",
                                      "yyyy.MM.dd"};
    if (type < 0 || type > 19) return kPatterns[4];
    return kPatterns[type];
}

std::optional<double> string2Date(const std::string& text, int8_t type) {
    return pf::parseDate(text, formatString(type));
}
std::optional<double> string2Date(const std::string& text) {
    return string2Date(text, 3);
}

std::string currentTimeString(int8_t type) {
    return pf::formatDate(deviceNow(), formatString(type));
}

std::optional<std::string> date2String(std::optional<double> date, int8_t formatType) {
    if (!date) return std::nullopt;
    return pf::formatDate(*date, formatString(formatType));
}

std::string date2StringWithInterval(int64_t seconds, int8_t formatType) {
    return *date2String(double(seconds), formatType);
}

std::string date2String(std::optional<double> date, bool) {
    std::string d = date ? pf::formatDate(*date, formatString(4)) : std::string();
    if (d.empty()) return "时间格式错误";
    std::string c = pf::formatDate(deviceNow(), formatString(4));
    // "yyyy-MM-dd HH:mm": two-digit year at 2, month at 5, day at 8, hour at 11, minute at 14.
    int cy = num(c, 2, 2), cm = num(c, 5, 2), cd = num(c, 8, 2);
    int y = num(d, 2, 2), m = num(d, 5, 2), dd = num(d, 8, 2), hh = num(d, 11, 2),
        mm = num(d, 14, 2);
    int fullC = num(c, 0, 4), fullD = num(d, 0, 4);
    char buf[64];
    if (fullD < fullC) {
        if (fullD == fullC - 1 && cm + 12 - m < 4)
            snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", m, dd, hh, mm);
        else
            snprintf(buf, sizeof buf, "%02d-%02d-%02d", y, m, dd);
        return buf;
    }
    (void)cy;
    if (m != cm) {
        snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", m, dd, hh, mm);
        return buf;
    }
    if (dd == cd - 2) {
        snprintf(buf, sizeof buf, " %02d:%02d", hh, mm);
        return TDXBundle::localizedString("strBefYesterday") + buf;
    }
    if (dd == cd - 1) {
        snprintf(buf, sizeof buf, " %02d:%02d", hh, mm);
        return TDXBundle::localizedString("strYesterday") + buf;
    }
    if (dd == cd)
        snprintf(buf, sizeof buf, "%02d:%02d", hh, mm);
    else
        snprintf(buf, sizeof buf, "%02d-%02d %02d:%02d", m, dd, hh, mm);
    return buf;
}

std::string date2StringWithInterval(int64_t seconds, bool isMessage) {
    return date2String(double(seconds), isMessage);
}

int8_t getWeekDay(double date, std::string* desc) {
    // "e" would depend on the locale's first weekday; "c" in en_US_POSIX is 1 = Sunday.
    int8_t idx = int8_t(pf::intValue(pf::formatDate(date, "c")) - 1);
    if (idx < 0 || idx > 6) idx = 0;
    if (desc) {
        static const char* kKeys[] = {"strSunday",   "strMonday", "strTuesday", "strWednesday",
                                      "strThursday", "strFriday", "strSaturday"};
        *desc = TDXBundle::localizedString(kKeys[idx]);
    }
    return idx;
}

int8_t getCurrentWeekDay(std::string* desc) {
    return getWeekDay(deviceNow(), desc);
}

bool isToday(double date) {
    return pf::formatDate(date, formatString(0)) == pf::formatDate(deviceNow(), formatString(0));
}

bool isTodayServer(double date) {
    double server = TDXAppSettings::sharedInstanceIfLoaded() ? TDXAppSettings::timeServer() : 0.0;
    return pf::formatDate(date, "yyyy-MM-dd") == pf::formatDate(server, "yyyy-MM-dd");
}

}  // namespace TDXDate
