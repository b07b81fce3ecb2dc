#include "client/games/pictures/map/TDXSVG.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "client/foundation/TDXBundle.h"
#include "platform/base/files.h"
#include "platform/base/regex.h"
#include "platform/base/utf16.h"

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

// The numbers inside the first "<name>(...)" of `text`; the capture runs to the last ")"
// of its line, and reading stops where numbers stop.
std::optional<std::vector<float>> functionNumbers(const std::string& text, const char* pattern) {
    auto re = pf::Regex::compile(pattern, pf::Regex::kCaseInsensitive);
    if (!re) return std::nullopt;
    auto match = re->firstMatch(text);
    if (!match || match->groups.empty() || !match->groups[0].found()) return std::nullopt;
    std::string capture = pf::substringUtf16(text, match->groups[0]);
    return TDXSVGUtils::parsePoints(capture.c_str());
}

}  // namespace

namespace TDXSVGUtils {

std::vector<float> parsePoints(const char* text) {
    return TDXPictureMapElement::parsePoints(text);
}

pf::CGAffineTransform parseMatrix(const std::string& text) {
    auto n = functionNumbers(text, "matrix\\((.*)\\)");
    if (!n || n->size() != 6) return {};
    const auto& v = *n;
    return pf::CGAffineTransform{v[0], v[1], v[2], v[3], v[4], v[5]};
}

pf::CGAffineTransform parseTranslate(const std::string& text) {
    auto n = functionNumbers(text, "translate\\((.*)\\)");
    if (!n || n->size() != 2) return {};
    return pf::CGAffineTransform::makeTranslation((*n)[0], (*n)[1]);
}

pf::CGAffineTransform parseTransform(const std::string& text) {
    pf::CGAffineTransform t;
    if (text.empty()) return t;
    t = t.concat(parseMatrix(text));
    return t.concat(parseTranslate(text));
}

}  // namespace TDXSVGUtils

TDXSVG::TDXSVG(const std::string& fileName) {
    std::string path = TDXBundle::pathForResource(fileName, "svg");
    std::string bytes;
    if (!path.empty()) {
        if (auto data = pf::readFile(path)) bytes = std::move(*data);
    }
    parse(bytes);
}

std::shared_ptr<TDXSVG> TDXSVG::svgWithFile(const std::string& fileName) {
    return std::make_shared<TDXSVG>(fileName);
}

std::shared_ptr<TDXSVG> TDXSVG::svgWithData(std::string_view bytes) {
    std::shared_ptr<TDXSVG> svg(new TDXSVG());
    svg->parse(bytes);
    return svg;
}

void TDXSVG::parse(std::string_view bytes) {
    paths.clear();
    transforms_.clear();
    currentTransform_ = {};
    // Without input the parser reports nothing; on an error the elements before it stay.
    if (!bytes.empty()) pf::parseXML(bytes, *this);
    computeBounds();
}

void TDXSVG::didStartElement(const std::string& name, const pf::XMLAttributes& attributes) {
    auto transformOf = [&]() -> std::optional<pf::CGAffineTransform> {
        auto it = attributes.find("transform");
        if (it == attributes.end()) return std::nullopt;
        return TDXSVGUtils::parseTransform(it->second);
    };
    if (name == "path") {
        auto element = TDXPictureMapElement::initWithAttributes(attributes);
        if (!element->pathOriginal) return;
        paths.push_back(element);
        pf::CGAffineTransform t = currentTransform_;
        if (auto own = transformOf()) t = own->concat(t);
        element->pathOriginal->applyTransform(t);
    } else if (name == "g") {
        pf::CGAffineTransform g = transformOf().value_or(pf::CGAffineTransform{});
        currentTransform_ = g.concat(currentTransform_);
        transforms_.push_back(currentTransform_);
    }
}

void TDXSVG::didEndElement(const std::string& name) {
    if (name != "g") return;
    if (!transforms_.empty()) transforms_.pop_back();
    currentTransform_ = transforms_.empty() ? pf::CGAffineTransform{} : transforms_.back();
}

void TDXSVG::computeBounds() {
    double minX = kFloatMax, minY = kFloatMax, maxX = -kFloatMax, maxY = -kFloatMax;
    for (const auto& element : paths) {
        pf::CGRect box =
            element->pathOriginal ? element->pathOriginal->pathBoundingBox() : pf::CGRect::null();
        bool infinite = std::isinf(box.origin.x);
        if (box.origin.x < minX) minX = box.origin.x;
        if (box.origin.y < minY) minY = box.origin.y;
        if (!infinite && box.origin.x + box.size.width > maxX) maxX = box.origin.x + box.size.width;
        if (!infinite && box.origin.y + box.size.height > maxY)
            maxY = box.origin.y + box.size.height;
    }
    bounds = pf::CGRect(minX, minY, maxX - minX, maxY - minY);
}
