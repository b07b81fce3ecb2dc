#include "client/games/pictures/map/TDXPictureMapElement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXStringExt.h"

namespace {

const std::string* attribute(const pf::XMLAttributes& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads one decimal number (sign, digits, fraction, exponent) at `p`; returns the first
// character after it, or `p` itself when no number starts there.
const char* scanFloat(const char* p, float& out) {
    const char* s = p;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    const char* mantissa = s;
    while (isDigit(*s)) ++s;
    bool digits = s > mantissa;
    if (*s == '.') {
        const char* frac = s + 1;
        const char* f = frac;
        while (isDigit(*f)) ++f;
        if (f > frac || digits) {
            digits = true;
            s = f;
        }
    }
    if (!digits) return p;
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isDigit(*e)) {
            while (isDigit(*e)) ++e;
            s = e;
        }
    }
    // Read wide, then narrowed: too large a value becomes infinity, too small zero.
    double wide = 0;
    auto [end, ec] = std::from_chars(mantissa, s, wide, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const char* exp = std::find_if(mantissa, s, [](char c) { return c == 'e' || c == 'E'; });
        wide = exp != s && exp[1] == '-' ? 0.0 : HUGE_VAL;
    } else if (ec != std::errc() || end != s) {
        return p;
    }
    float value = wide > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity()
                                                           : static_cast<float>(wide);
    out = negative ? -value : value;
    return s;
}

}  // namespace

std::vector<float> TDXPictureMapElement::parsePoints(const char* text) {
    std::vector<float> numbers;
    if (!text) return numbers;
    const char* p = text;
    for (;;) {
        while (isSeparator(*p)) ++p;
        float value = 0;
        const char* next = scanFloat(p, value);
        if (next == p) break;
        numbers.push_back(value);
        p = next;
    }
    return numbers;
}

TDXPictureMapElement::TDXPictureMapElement(const pf::XMLAttributes& attributes) {
    mArrPoints.emplace();
    subElements.emplace();
    canReciveTouch = true;
    if (auto* t = attribute(attributes, "title")) title = *t;
    if (auto* i = attribute(attributes, "id")) identifier = *i;
    auto* stroke = attribute(attributes, "stroke");
    strokeColor = colorWithARGBString(stroke ? *stroke : std::string());
    if (auto* w = attribute(attributes, "stroke-width")) {
        auto numbers = parsePoints(w->c_str());
        strokeWidth = numbers.empty() ? 0.0 : static_cast<double>(numbers.front());
    }
    auto* fill = attribute(attributes, "fill");
    fillColor = colorWithARGBString(fill ? *fill : std::string());
    pathOriginal.reset();
    auto* d = attribute(attributes, "d");
    parsePathData(d ? std::optional<std::string>(*d) : std::nullopt);
}

TDXPictureMapElementPtr TDXPictureMapElement::initWithAttributes(
    const pf::XMLAttributes& attributes) {
    return std::make_shared<TDXPictureMapElement>(attributes);
}

void TDXPictureMapElement::addSubElement(const TDXPictureMapElementPtr& element) {
    if (!subElements || !element) return;
    if (std::find(subElements->begin(), subElements->end(), element) != subElements->end()) return;
    subElements->push_back(element);
}

void TDXPictureMapElement::parsePathData(const std::optional<std::string>& data) {
    if (!data || isNilOrEmpty(*data)) return;
    pathOriginal.emplace();
    // One scratch buffer as long as the text: each command's numbers are gathered in it.
    std::vector<char> numbers(data->size() + 1, '\0');
    size_t length = 0;
    char command = 0;
    auto run = [&] {
        numbers[length] = '\0';
        executeCommand(command, numbers.data());
        length = 0;
    };
    for (char c : *data) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter && c != 'e') {
            run();
            command = c;
        } else {
            numbers[length++] = c;
        }
    }
    run();
}

void TDXPictureMapElement::executeCommand(char command, const char* value) {
    std::vector<float> numbers = parsePoints(value);
    if (numbers.empty() && command != 'Z' && command != 'z') return;
    switch (command) {
        case 'M':
        case 'm':
            executeMoveTo(numbers, command == 'M');
            break;
        case 'L':
        case 'l':
            executeLineTo(numbers, command == 'L');
            break;
        case 'H':
        case 'h':
            executeHorizontalLineTo(numbers, command == 'H');
            break;
        case 'V':
        case 'v':
            executeVerticalLineTo(numbers, command == 'V');
            break;
        case 'C':
        case 'c':
            executeCurveTo(numbers, command == 'C');
            break;
        case 'Z':
        case 'z':
            if (pathOriginal) pathOriginal->closePath();
            break;
        default:
            std::fprintf(stderr, "Warning: Unknown command %c\n", command);
            break;
    }
}

void TDXPictureMapElement::executeMoveTo(const std::vector<float>& numbers, bool absolute) {
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        pf::CGPoint p{numbers[i], numbers[i + 1]};
        if (!absolute) p = pf::CGPoint{lastPoint_.x + p.x, lastPoint_.y + p.y};
        if (pathOriginal) pathOriginal->moveToPoint(p);
        lastPoint_ = p;
    }
}

void TDXPictureMapElement::executeLineTo(const std::vector<float>& numbers, bool absolute) {
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        pf::CGPoint p{numbers[i], numbers[i + 1]};
        if (!absolute) p = pf::CGPoint{lastPoint_.x + p.x, lastPoint_.y + p.y};
        if (pathOriginal) pathOriginal->addLineToPoint(p);
        lastPoint_ = p;
    }
}

void TDXPictureMapElement::executeHorizontalLineTo(const std::vector<float>& numbers,
                                                   bool absolute) {
    for (float x : numbers) {
        pf::CGPoint p{absolute ? x : lastPoint_.x + x, lastPoint_.y};
        if (pathOriginal) pathOriginal->addLineToPoint(p);
        lastPoint_ = p;
    }
}

void TDXPictureMapElement::executeVerticalLineTo(const std::vector<float>& numbers, bool absolute) {
    for (float y : numbers) {
        pf::CGPoint p{lastPoint_.x, absolute ? y : lastPoint_.y + y};
        if (pathOriginal) pathOriginal->addLineToPoint(p);
        lastPoint_ = p;
    }
}

void TDXPictureMapElement::executeCurveTo(const std::vector<float>& numbers, bool absolute) {
    for (size_t i = 0; i + 5 < numbers.size(); i += 6) {
        double ox = absolute ? 0 : lastPoint_.x, oy = absolute ? 0 : lastPoint_.y;
        pf::CGPoint c1{ox + numbers[i], oy + numbers[i + 1]};
        pf::CGPoint c2{ox + numbers[i + 2], oy + numbers[i + 3]};
        pf::CGPoint end{ox + numbers[i + 4], oy + numbers[i + 5]};
        if (pathOriginal) pathOriginal->addCurveToPoint(end, c1, c2);
        lastPoint_ = end;
    }
}
