// The model of one picture map: its elements in drawing order and the box around their
// outlines. A map comes from an SVG resource, from one element of another map (drill-down,
// sharing the element objects), or is the generated surname grid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/games/pictures/map/TDXPictureMapElement.h"
#include "platform/graphics/geometry.h"

class TDXSVG;
class TDXPictureMap;
using TDXPictureMapPtr = std::shared_ptr<TDXPictureMap>;

class TDXPictureMap {
public:
    TDXPictureMap() = default;

    // The maps of the resources "world-continents-low", "world-low" and "china-low".
    static TDXPictureMapPtr worldMap();
    static TDXPictureMapPtr detailWorldMap();
    static TDXPictureMapPtr chineseMap();
    // The reader's elements and bounds.
    static TDXPictureMapPtr initWithSvg(const TDXSVG& svg);
    // Each element followed by its sub-elements; elements without a sub-element list are
    // left out.
    static TDXPictureMapPtr initWithElements(const std::vector<TDXPictureMapElementPtr>& elements);
    // The surname grid (whatever the type) on a 375 x 667 canvas.
    static TDXPictureMapPtr initWithMapType(int32_t type);

    // The map of the first element with that identifier, or nullptr.
    TDXPictureMapPtr subMapInWorldMapWithIdentifier(const std::string& identifier) const;
    TDXPictureMapElementPtr elementWithIdentity(const std::string& identifier) const;

    void generateMap();
    void generateMapSurname();
    void computeBounds();

    // Appending here keeps the bounds; setMArrElements recomputes them.
    std::vector<TDXPictureMapElementPtr> mArrElements;
    void setMArrElements(std::vector<TDXPictureMapElementPtr> elements);
    int32_t mapType = 0;
    const pf::CGRect& bounds() const { return bounds_; }

private:
    pf::CGRect bounds_;
};
