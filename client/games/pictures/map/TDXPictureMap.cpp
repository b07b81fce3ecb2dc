#include "client/games/pictures/map/TDXPictureMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/map/TDXSVG.h"

namespace {

TDXPictureMapPtr fromFile(const char* name) {
    return TDXPictureMap::initWithSvg(*TDXSVG::svgWithFile(name));
}

}  // namespace

TDXPictureMapPtr TDXPictureMap::worldMap() {
    return fromFile("world-continents-low");
}

TDXPictureMapPtr TDXPictureMap::detailWorldMap() {
    return fromFile("world-low");
}

TDXPictureMapPtr TDXPictureMap::chineseMap() {
    return fromFile("china-low");
}

TDXPictureMapPtr TDXPictureMap::initWithSvg(const TDXSVG& svg) {
    auto map = std::make_shared<TDXPictureMap>();
    map->mArrElements = svg.paths;
    map->bounds_ = svg.bounds;
    return map;
}

TDXPictureMapPtr TDXPictureMap::initWithElements(
    const std::vector<TDXPictureMapElementPtr>& elements) {
    auto map = std::make_shared<TDXPictureMap>();
    for (const auto& element : elements) {
        if (!element || !element->subElements) continue;
        map->mArrElements.push_back(element);
        for (const auto& sub : *element->subElements) map->mArrElements.push_back(sub);
    }
    map->computeBounds();
    return map;
}

TDXPictureMapPtr TDXPictureMap::initWithMapType(int32_t type) {
    auto map = std::make_shared<TDXPictureMap>();
    map->mapType = type;
    map->generateMap();
    map->bounds_ = pf::CGRect(0, 0, 375, 667);
    return map;
}

TDXPictureMapPtr TDXPictureMap::subMapInWorldMapWithIdentifier(
    const std::string& identifier) const {
    if (mArrElements.empty()) return nullptr;
    auto element = elementWithIdentity(identifier);
    return element ? initWithElements({element}) : nullptr;
}

TDXPictureMapElementPtr TDXPictureMap::elementWithIdentity(const std::string& identifier) const {
    for (const auto& element : mArrElements) {
        if (element->identifier && *element->identifier == identifier) return element;
    }
    return nullptr;
}

void TDXPictureMap::generateMap() {
    generateMapSurname();
}

void TDXPictureMap::generateMapSurname() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto background = std::make_shared<TDXPictureMapElement>();
    background->pathOriginal = pf::UIBezierPath::bezierPathWithRect(pf::CGRect(40, 160, 295, 507));
    background->fillColor = theme.color_77c8f0();
    mArrElements.push_back(background);

    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            auto cell = std::make_shared<TDXPictureMapElement>();
            cell->pathOriginal = pf::UIBezierPath::bezierPathWithRect(
                pf::CGRect(52.5 + 34.375 * c, 167.5 + 30.4375 * r, 29.375, 22.9375));
            cell->fillColor = theme.color_59d7a9();
            cell->canReciveTouch = true;
            char name[32];
            std::snprintf(name, sizeof name, "(%d,%d)", r, c);
            cell->identifier = name;
            cell->title = name;
            mArrElements.push_back(cell);
        }
    }

    auto roof = std::make_shared<TDXPictureMapElement>();
    pf::UIBezierPath path;
    path.moveToPoint(pf::CGPoint{187, 100});
    path.addLineToPoint(pf::CGPoint{0, 155});
    path.addLineToPoint(pf::CGPoint{375, 155});
    path.closePath();
    path.appendPath(pf::UIBezierPath::bezierPathWithRect(pf::CGRect(40, 155, 12.5, 5)));
    path.appendPath(pf::UIBezierPath::bezierPathWithRect(pf::CGRect(322.5, 155, 12.5, 5)));
    roof->pathOriginal = std::move(path);
    roof->fillColor = theme.color_77c8f0();
    mArrElements.push_back(roof);
}

void TDXPictureMap::computeBounds() {
    // Kept in single precision, as the map's extremes always were.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -std::numeric_limits<float>::max(), maxY = maxX;
    for (const auto& element : mArrElements) {
        if (!element->pathOriginal) continue;
        pf::CGRect box = element->pathOriginal->pathBoundingBox();
        if (box.isNull()) continue;
        minX = std::min(minX, static_cast<float>(box.origin.x));
        minY = std::min(minY, static_cast<float>(box.origin.y));
        maxX = std::max(maxX, static_cast<float>(box.origin.x + box.size.width));
        maxY = std::max(maxY, static_cast<float>(box.origin.y + box.size.height));
    }
    bounds_ =
        pf::CGRect(minX, minY, static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY);
}

void TDXPictureMap::setMArrElements(std::vector<TDXPictureMapElementPtr> elements) {
    mArrElements = std::move(elements);
    computeBounds();
}
