// The app's dates: "now" on the server's clock while an account is logged in, conversions
// between dates and seconds or microseconds since 1970, the numbered format types, the short
// message time of chat lists, and weekday names. A date is seconds since 1970 (double).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace TDXDate {

double dateTD();
uint64_t timeMicro();
uint32_t timeSecond();
uint64_t timeMicro(double date);
uint32_t timeSecond(double date);
// The device's clock, whatever the login state.
double dateLocal();
double dateLocal(double seconds);
double dateLocalEx(double date);

std::string formatString(int8_t type);
std::optional<double> string2Date(const std::string& text, int8_t type);
std::optional<double> string2Date(const std::string& text);
std::string currentTimeString(int8_t type);
std::optional<std::string> date2String(std::optional<double> date, int8_t formatType);
std::string date2StringWithInterval(int64_t seconds, int8_t formatType);
// The message time of chat lists and feeds.
std::string date2String(std::optional<double> date, bool isMessage = false);
std::string date2StringWithInterval(int64_t seconds, bool isMessage = false);

// 0 = Sunday ... 6 = Saturday; `desc` receives the weekday's name when given.
int8_t getWeekDay(double date, std::string* desc = nullptr);
int8_t getCurrentWeekDay(std::string* desc = nullptr);

bool isToday(double date);
bool isTodayServer(double date);

}  // namespace TDXDate
