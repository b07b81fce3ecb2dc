// One drawable region of a picture map (a continent, a country, a grid cell): its title and
// identifier, its outline as read from SVG path data and as scaled into a view, its colours,
// and the elements that lie on top of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/xml_parser.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

class TDXPictureMapElement;
using TDXPictureMapElementPtr = std::shared_ptr<TDXPictureMapElement>;

class TDXPictureMapElement {
public:
    // The plain element: nothing set, no sub-element list and no points list at all.
    TDXPictureMapElement() = default;
    // From the attributes of one SVG "path" element: "title", "id", "stroke", "fill",
    // "stroke-width" and the path data "d". Such an element accepts touches.
    explicit TDXPictureMapElement(const pf::XMLAttributes& attributes);
    static TDXPictureMapElementPtr initWithAttributes(const pf::XMLAttributes& attributes);

    std::optional<std::string> title;
    std::optional<std::string> identifier;
    std::shared_ptr<pf::UIImage> icon;
    // In the SVG file's coordinates (the reader applies the file's transforms to it); absent
    // when the element has no path data.
    std::optional<pf::UIBezierPath> pathOriginal;
    // In the map view's coordinates, set by the view when it loads a map holding the element.
    std::optional<pf::UIBezierPath> pathScaled;
    std::optional<pf::UIColor> fillColor;
    std::optional<pf::UIColor> strokeColor;
    double strokeWidth = 0;
    bool canReciveTouch = false;
    // Absent (not empty) on a plain element: a map built from elements leaves such ones out.
    std::optional<std::vector<TDXPictureMapElementPtr>> subElements;
    std::optional<std::vector<pf::CGPoint>> mArrPoints;

    // Appends `element` unless the list already holds that very object (or there is no list).
    void addSubElement(const TDXPictureMapElementPtr& element);

    // SVG path data: move, line, horizontal and vertical line, cubic curve and close, in
    // absolute and relative form. Other commands are reported on the console and skipped.
    void parsePathData(const std::optional<std::string>& data);
    void executeCommand(char command, const char* value);
    void executeMoveTo(const std::vector<float>& numbers, bool absolute);
    void executeLineTo(const std::vector<float>& numbers, bool absolute);
    void executeHorizontalLineTo(const std::vector<float>& numbers, bool absolute);
    void executeVerticalLineTo(const std::vector<float>& numbers, bool absolute);
    void executeCurveTo(const std::vector<float>& numbers, bool absolute);
    // Numbers separated by commas, blanks and line feeds, up to the first other character.
    // REQUIRES: `text` is NUL-terminated.
    static std::vector<float> parsePoints(const char* text);

    pf::CGPoint lastPoint() const { return lastPoint_; }

private:
    pf::CGPoint lastPoint_{0, 0};
};
