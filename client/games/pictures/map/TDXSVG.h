// The SVG reader of the picture maps: turns one SVG resource of the app into its drawable
// "path" elements, with every "g" and path transform applied, and the box around them all.
// Only "path" and "g" are read; a "transform" counts its first matrix and first translate.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/games/pictures/map/TDXPictureMapElement.h"
#include "platform/base/xml_parser.h"
#include "platform/graphics/geometry.h"

class TDXSVG : public pf::NSXMLParserDelegate {
public:
    // Reads the resource "<fileName>.svg" of the main bundle. A missing or unreadable file
    // gives no elements, malformed XML the elements before the first error.
    explicit TDXSVG(const std::string& fileName);
    static std::shared_ptr<TDXSVG> svgWithFile(const std::string& fileName);
    // The same from bytes already in hand.
    static std::shared_ptr<TDXSVG> svgWithData(std::string_view bytes);

    std::vector<TDXPictureMapElementPtr> paths;
    // In the map's own units after every transform; with no elements its origin is the
    // largest single-precision value and its size negative.
    pf::CGRect bounds;

    void didStartElement(const std::string& name, const pf::XMLAttributes& attributes) override;
    void didEndElement(const std::string& name) override;
    void computeBounds();

private:
    TDXSVG() = default;
    void parse(std::string_view bytes);

    std::vector<pf::CGAffineTransform> transforms_;
    pf::CGAffineTransform currentTransform_;
};

// The parsers behind the reader's "transform" attributes.
namespace TDXSVGUtils {

// Numbers separated by commas, blanks and line feeds, up to the first other character.
// REQUIRES: `text` is NUL-terminated.
std::vector<float> parsePoints(const char* text);
// The first matrix function, then the first translate function (in that order whatever
// their order in the text); the identity for anything unusable.
pf::CGAffineTransform parseTransform(const std::string& text);
pf::CGAffineTransform parseMatrix(const std::string& text);
pf::CGAffineTransform parseTranslate(const std::string& text);

}  // namespace TDXSVGUtils
