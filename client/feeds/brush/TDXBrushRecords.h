// The brush records: one party found by a brush (or a brush greeting received as a message), the
// parameters the screens hand to the brush commands, one slot of a brush photo wall, and the
// two conversions every brush screen shares: a coordinate in millionths of a degree and the
// grams typed into the send-fish box.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/brush/TDXBrushLandRecords.h"

class TDXDataMsg;

// A coordinate in degrees as millionths of a degree, through a signed integer so west and south
// stay negative; out-of-range and non-finite values saturate instead of overflowing.
int32_t brushCoordinateMicro(double degrees);
// The great-circle distance in metres between two points in millionths of a degree.
double brushDistanceMetres(int32_t lonA, int32_t latA, int32_t lonB, int32_t latB);

// The grams typed into the send-fish box, read like a number field: leading blanks, an optional
// sign and digits up to the first other character; anything beyond the int32 range saturates, so
// a long row of digits is an out-of-range amount, never a wrapped small one.
int32_t brushParseFishGrams(std::string_view text);
// The text to show for typed grams against the fish's bounds, or none when they may be sent.
std::optional<std::string> brushCheckFishGrams(std::string_view text, uint32_t minGrams,
                                               uint32_t maxGrams);

// One party found by a brush, from a 64-byte packed block, or a brush message's sender.
class TDXDataWaveWater : public TDXDataKind<TDXDataWaveWater> {
public:
    static constexpr size_t kSize = 64;
    void updateWithData(const TDXSharedBytes& data) override;

    // Built on first read and kept; assigning replaces the kept value.
    std::shared_ptr<TDXDataText> dataTextName();
    std::shared_ptr<TDXDataText> dataTxtSign();
    std::shared_ptr<TDXDataText> dataTxtPaper();
    const std::string& strWaterTime();
    const std::string& strWaterDistance();
    void setDataTextName(std::shared_ptr<TDXDataText> t) { name_ = std::move(t); }
    void setDataTxtSign(std::shared_ptr<TDXDataText> t) { sign_ = std::move(t); }
    void setDataTxtPaper(std::shared_ptr<TDXDataText> t) { paper_ = std::move(t); }
    void setStrWaterTime(std::string s) { time_ = std::move(s); }
    void setStrWaterDistance(std::string s) { distance_ = std::move(s); }

    // The operated flag of the attached message, read every time.
    uint8_t waterStatus() const;

    // "%dm" below a kilometre (truncated), else "%dkm" rounded half away from zero.
    static std::string distanceText(double metres);

    uint64_t waterCode = 0;
    uint32_t waterMode = 0;
    uint32_t waterPoker = 0;
    uint32_t waterCount = 0;
    uint32_t waterSex = 0;  // 1 male, 2 female
    bool waterHasPhoto = false;
    uint16_t waterRecv = 0;
    uint16_t waterSend = 0;
    uint32_t waterCreateTime = 0;
    uint32_t waterUpdateTime = 0;
    uint32_t waterLongitude = 0;  // millionths of a degree, signed on the wire
    uint32_t waterLatitude = 0;
    uint64_t waterLand = 0;

    uint8_t waterCodeType = 0;  // 0 person, 1 merchant card, 2 other
    uint8_t waterType = 0;      // 0 none, 1 male, 2 female, 3 merchant card
    std::vector<std::shared_ptr<TDXDataLandTopic>> mArrWaterTopics;
    uint64_t waterPaperCode = 0;
    std::string imgFishOrCard;  // image name

    double waterDistance = 0;  // metres; meaningful only with a position fix
    std::string strWaterDesc;
    bool waterHasSign = false;
    std::vector<std::shared_ptr<TDXDataLandTopic>> mArrTopics;
    std::vector<std::shared_ptr<class TDXDataBrushPhoto>> mArrBrushPhotos;
    bool isFromMessage = false;
    uint32_t waterToken = 0;
    uint64_t waterLink = 0;
    uint32_t waterFishSize = 0;
    std::weak_ptr<TDXDataMsg> dataMsg;

private:
    std::shared_ptr<TDXDataText> name_, sign_, paper_;
    std::optional<std::string> time_, distance_;
};

// The result filter: which kinds of party to show.
class TDXDataWaveWaterParam : public TDXDataKind<TDXDataWaveWaterParam> {
public:
    bool noMale = false, noFemale = false, noEntity = false;
    // With no flag set every water shows; otherwise only those of a set flag's kind.
    bool shows(const TDXDataWaveWater& water) const;
};

// Starting a brush at the user's position and land.
class TDXDataBrushStartParam : public TDXDataKind<TDXDataBrushStartParam> {
public:
    uint32_t paramLongitude = 0;
    uint32_t paramLatitude = 0;
    uint64_t paramLandCode = 0;
    uint8_t paramSex = 0;  // not sent
    bool noMale = false, noFemale = false;
    std::vector<std::shared_ptr<TDXDataLandTopic>> mArrTopic;
};

// Sending fish to a party found.
class TDXDataBrushFishParam : public TDXDataKind<TDXDataBrushFishParam> {
public:
    uint32_t paramFishNumber = 0;
    uint64_t paramReciverCode = 0;
    uint32_t paramFishWeight = 0;
    uint32_t paramDistance = 0;
    uint64_t paramSendID = 0;
    std::string paramStrDesc;
};

// Adding a topic to a land.
class TDXDataBrushTopicParam : public TDXDataKind<TDXDataBrushTopicParam> {
public:
    uint64_t paramLandCode = 0;
    uint32_t paramType = 0;
    std::string paramDesc;
    uint64_t paramCode = 0;  // 0 for a new topic
};

// One of the nine slots of a brush photo wall.
class TDXDataBrushPhoto : public TDXDataKind<TDXDataBrushPhoto> {
public:
    static constexpr int64_t kStatusKnown = 0;
    static constexpr int64_t kStatusLoaded = 1;
    static constexpr int64_t kStatusFailed = 2;
    static constexpr int64_t kStatusLoading = 3;
    static constexpr int64_t kStatusEmpty = 4;

    uint64_t photoCode() const { return photoCode_; }
    // An empty slot's cell is hidden.
    void setPhotoCode(uint64_t code) {
        photoCode_ = code;
        needHide = code == 0;
    }
    // The stand-in picture's name for a failed, loading or empty slot; empty otherwise.
    std::string imageName() const;

    int64_t photoStatus = kStatusKnown;
    std::shared_ptr<TDXDataPhoto> dataPhoto;
    uint32_t dlType = 0;
    uint32_t photoIndex = 0;
    uint64_t photoCreateTime = 0;
    bool needHide = false;

private:
    uint64_t photoCode_ = 0;
};
