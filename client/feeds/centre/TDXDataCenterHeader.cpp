#include "client/feeds/centre/TDXDataCenterHeader.h"

#include <array>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"

void TDXDataCenterHeader::setHeaderType(int32_t type) {
    headerType_ = type;
    struct Kind {
        const char *title, *unit, *hilight, *normal;
    };
    static constexpr std::array<Kind, 5> kKinds = {{
        {"体力", "步", "#fc5f62", "#6a3b40"},
        {"运气", "点", "#fd9727", "#6b4d27"},
        {"豪气", "克", "#fef26a", "#6c6741"},
        {"福气", "克", "#43e856", "#32643c"},
        {"魅力", "克", "#26a9ec", "#28516a"},
    }};
    if (type < 0 || type >= int32_t(kKinds.size())) return;
    const Kind& k = kKinds[size_t(type)];
    type_ = type;
    title_ = k.title;
    unit_ = k.unit;
    colorHilight_ = pf::UIColor::colorWithHex(k.hilight, colorHilight_);
    colorNormal_ = pf::UIColor::colorWithHex(k.normal, colorNormal_);
}
