#include "client/contacts/friends/TDXGroupTriangle.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/context.h"

std::shared_ptr<pf::UIImage> imageWithGroupStatus(bool open) {
    constexpr double kSide = 15;
    pf::UIGraphicsImageContext c({kSide, kSide}, false, TDXBundle::mainScreenScale());
    auto& g = c.context();
    g.setFillColor(TDXThemeConfig::sharedInstance().color_666666());
    g.beginPath();
    g.moveToPoint({0, 0});
    g.addLineToPoint(open ? pf::CGPoint{kSide / 2, kSide} : pf::CGPoint{kSide, kSide / 2});
    g.addLineToPoint(open ? pf::CGPoint{kSide, 0} : pf::CGPoint{0, kSide});
    g.closePath();
    g.fillPath();
    return c.image();
}
