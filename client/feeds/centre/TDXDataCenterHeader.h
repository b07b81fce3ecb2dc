// One metric of the personal centre's ring: its kind (and so its title, unit and colours), the
// user's value, the day's average and maximum, the user's place, and the drawing objects the
// ring made for it last.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXData.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"

namespace pf {
class CAShapeLayer;
class CALayer;
class UIButton;
}  // namespace pf

class TDXDataCenterHeader : public TDXDataKind<TDXDataCenterHeader> {
public:
    // 0 stamina, 1 luck, 2 generosity, 3 blessing, 4 charm; another value keeps the texts.
    void setHeaderType(int32_t type);
    int32_t headerType() const { return headerType_; }
    int32_t type() const { return type_; }
    const std::string& title() const { return title_; }
    const std::string& unit() const { return unit_; }
    const pf::UIColor& colorHilight() const { return colorHilight_; }
    const pf::UIColor& colorNormal() const { return colorNormal_; }

    int64_t countSelf = 0, countAve = 0, countMax = 0, rank = 0;

    // Kept for the ring, which finds a metric's layers through its record.
    std::optional<pf::UIBezierPath> pathMax, pathAve, pathSelf, pathBackground;
    std::shared_ptr<pf::CAShapeLayer> layerMax, layerAve, layerSelf, layerBackGround;
    std::shared_ptr<pf::CALayer> layerStart, layerEnd;
    std::shared_ptr<pf::UIButton> btnTitle;

private:
    int32_t headerType_ = 0, type_ = 0;
    std::string title_, unit_;
    pf::UIColor colorHilight_ = pf::UIColor::whiteColor(), colorNormal_ = pf::UIColor::grayColor();
};
