// One part of a display text: plain text, a reference to an element shown by its name, a place,
// a seal list, or an inline button, label, view or image. The part type says where the name and
// icon come from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXTLV.h"

// Colour as 0xAARRGGBB.
using TDXColor = uint32_t;

struct TDXFontSpec {
    std::string family;  // empty: the system font
    double pointSize = 15.0;
    bool bold = false;
    bool operator==(const TDXFontSpec&) const = default;
};

// A range of UTF-16 code units in a display string.
struct TDXRange {
    uint64_t location = 0;
    uint64_t length = 0;
    bool operator==(const TDXRange&) const = default;
};

struct TDXSize {
    double width = 0;
    double height = 0;
    bool operator==(const TDXSize&) const = default;
};

struct TDXPoint {
    double x = 0;
    double y = 0;
};

class TDXDataPartion {
public:
    // Part types the model gives meaning to.
    enum : uint32_t {
        kText = 0,
        kPlayer = 1,
        kEntity = 2,
        kLand = 3,
        kElement1 = 4,
        kProduct = 5,
        kCompany = 10,
        kWorkRole = 11,
        kElement6 = 12,
        kElement8 = 13,
        kRoom = 14,
        kPaper = 15,
        kResident = 17,
        kWalkLand = 20,
        kLocationDetail = 21,
        kLocation = 22,
        kFishSeal = 23,
        kEntitySeal = 24,
        kSealRecord = 25,
        kWalkTeam = 26,
        kDisplayName = 30,
        kPlayerPlain = 31,
        kRoomMember = 32,
        kWorkMember = 33,
        kSpecial = 34,
        kButton = 35,
        kLabel = 36,
        kView = 37,
        kImage = 38,
    };

    bool isReplaced = false;
    bool isChecked = false;
    uint8_t alignment = 0;
    uint32_t type = 0;
    int32_t fontSize = 0;
    uint64_t landCode = 0;
    uint64_t code = 0;
    uint64_t code2 = 0;
    uint64_t elementCode = 0;
    std::optional<std::string> textDecode;
    std::optional<std::string> textTag;
    std::map<std::string, std::string> textConfig;
    std::shared_ptr<const TDXBytes> dataIcon;
    std::optional<TDXColor> color;
    std::shared_ptr<void> view;
    std::optional<std::string> containTitle;
    std::optional<std::string> imgName;
    std::optional<TDXColor> colorBg;
    int64_t tag = 0;
    double corner = 0;
    std::optional<TDXColor> colorBorder;
    double borderWidth = 0;
    std::optional<TDXFontSpec> font;
    TDXRange range;
    TDXSize size;

    // The text shown while unresolved; the decimal code when never set.
    std::string textShow() const;
    bool hasTextShow() const { return textShow_.has_value(); }
    void setTextShow(std::optional<std::string> t) { textShow_ = std::move(t); }
    // Sets both texts: a resolved name.
    void setName(const std::string& name) {
        textShow_ = name;
        textDecode = name;
    }

    uint8_t afType() const;
    bool isFish() const;
    bool isCar() const;
    // The text the run analysers work on (seal parts become expression codes).
    std::string textAnalyze();

    // A copy of the data fields; control settings (title, colours, border, font, view, image,
    // size, alignment, tag) and the land code are not copied.
    std::shared_ptr<TDXDataPartion> copySelf() const;

private:
    std::optional<std::string> textShow_;
};

using TDXPartion = std::shared_ptr<TDXDataPartion>;
