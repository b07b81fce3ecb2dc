#include "engine/gable/gable_day.h"

#include <cstdlib>
#include <string>

#include "platform/base/date.h"

uint32_t Gable_Local_Day(uint32_t t) {
    std::string s = pf::formatDate(static_cast<double>(t), "yyyyMMdd");
    return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
}
