#include "client/feeds/brush/TDXBrushRecords.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "client/core/TDXCode.h"
#include "client/feeds/brush/TDXBrushBlock.h"
#include "client/foundation/TDXDate.h"
#include "client/messages/model/TDXDataMsg.h"

using brush_block::bitsOf;
using brush_block::fullBlock;

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kMicro = 1000000.0;

}  // namespace

int32_t brushCoordinateMicro(double degrees) {
    const double micro = std::trunc(degrees * kMicro);
    if (std::isnan(micro)) return 0;
    if (micro >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (micro <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(micro);
}

double brushDistanceMetres(int32_t lonA, int32_t latA, int32_t lonB, int32_t latB) {
    const double rad = M_PI / 180.0 / kMicro;
    const double la1 = latA * rad, la2 = latB * rad;
    const double dLat = la2 - la1;
    const double dLon = (static_cast<double>(lonB) - lonA) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(la1) * std::cos(la2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

int32_t brushParseFishGrams(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // One past the int32 range is enough to know the value saturates.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(kLimit, value * 10 + (text[i] - '0'));
    if (negative) return static_cast<int32_t>(std::max(-kLimit, -value));
    return static_cast<int32_t>(std::min(value, kLimit - 1));
}

std::optional<std::string> brushCheckFishGrams(std::string_view text, uint32_t minGrams,
                                               uint32_t maxGrams) {
    const int64_t grams = brushParseFishGrams(text);
    if (grams == 0) return std::string("请输入送鱼克数");
    if (grams < int64_t{minGrams} || grams > int64_t{maxGrams}) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "一次可送鱼%d~%d克", static_cast<int>(minGrams),
                      static_cast<int>(maxGrams));
        return std::string(buf);
    }
    return std::nullopt;
}

void TDXDataWaveWater::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const bool full = data->size() >= kSize;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    waterCode = p.u64(0);
    const uint64_t w = p.u64(8);
    waterMode = static_cast<uint32_t>(bitsOf(w, 1, 2));
    waterPoker = static_cast<uint32_t>(bitsOf(w, 3, 3));
    waterCount = static_cast<uint32_t>(bitsOf(w, 4, 27));
    waterSex = static_cast<uint32_t>(bitsOf(w, 28, 29));
    waterHasPhoto = bitsOf(w, 30, 30) != 0;
    waterRecv = static_cast<uint16_t>(bitsOf(w, 32, 47));
    waterSend = static_cast<uint16_t>(bitsOf(w, 48, 63));
    waterCreateTime = p.u32(16);
    waterUpdateTime = p.u32(20);
    waterLongitude = p.u32(24);
    waterLatitude = p.u32(28);
    waterLand = p.u64(32);
    if (!full) {
        // A cut-off block names nobody: the record stays at its defaults.
        waterCodeType = 0;
        waterType = 0;
        mArrWaterTopics.clear();
        imgFishOrCard.clear();
        return;
    }
    const int8_t codeType = TDXCode::dataWithCode(waterCode)->type();
    waterCodeType = codeType == 0 ? 0 : codeType == 2 ? 1 : 2;
    if (waterCodeType == 0) {
        mArrWaterTopics.clear();
        for (size_t k = 0; k < 3; ++k)
            if (const uint64_t code = p.u64(40 + 8 * k))
                mArrWaterTopics.push_back(TDXDataLandTopic::withCode(code));
        waterType = waterSex == 1 ? 1 : waterSex == 2 ? 2 : 0;
        imgFishOrCard = "ic_brush_fish";
    } else if (waterCodeType == 1) {
        if (const uint64_t paper = p.u64(40)) waterPaperCode = paper;
        waterType = 3;
        imgFishOrCard = "ic_brush_card";
    }
}

std::shared_ptr<TDXDataText> TDXDataWaveWater::dataTextName() {
    if (!name_) {
        name_ = TDXDataText::initWithCode(waterCode, "");
        if (waterCodeType == 0)
            name_->addText(waterSex == 1 ? "[男]" : waterSex == 2 ? "[女]" : "");
    }
    return name_;
}

std::shared_ptr<TDXDataText> TDXDataWaveWater::dataTxtSign() {
    if (!sign_) {
        sign_ = TDXDataText::init();
        sign_->addFishSeal(waterCode, "");
    }
    return sign_;
}

std::shared_ptr<TDXDataText> TDXDataWaveWater::dataTxtPaper() {
    if (!paper_) paper_ = TDXDataText::initWithCode(waterPaperCode, "");
    return paper_;
}

const std::string& TDXDataWaveWater::strWaterTime() {
    if (!time_) time_ = TDXDate::date2StringWithInterval(int64_t{waterCreateTime}, true);
    return *time_;
}

const std::string& TDXDataWaveWater::strWaterDistance() {
    if (!distance_) distance_ = distanceText(waterDistance);
    return *distance_;
}

std::string TDXDataWaveWater::distanceText(double metres) {
    char buf[32];
    if (metres < 1000) {
        std::snprintf(buf, sizeof buf, "%dm", static_cast<int>(std::trunc(metres)));
    } else {
        const double km = std::min(std::round(metres / 1000), 2.0e9);
        std::snprintf(buf, sizeof buf, "%dkm", static_cast<int>(km));
    }
    return buf;
}

uint8_t TDXDataWaveWater::waterStatus() const {
    auto msg = dataMsg.lock();
    return msg ? msg->flagOperated : 0;
}

bool TDXDataWaveWaterParam::shows(const TDXDataWaveWater& water) const {
    if (!noMale && !noFemale && !noEntity) return true;
    return (noMale && water.waterType == 1) || (noFemale && water.waterType == 2) ||
           (noEntity && water.waterType == 3);
}

std::string TDXDataBrushPhoto::imageName() const {
    switch (photoStatus) {
        case kStatusFailed:
            return "ic_brush_pic_failure";
        case kStatusLoading:
            return "ic_brush_pic_loading";
        case kStatusEmpty:
            return "ic_brush_pic_none";
        default:
            return "";
    }
}
