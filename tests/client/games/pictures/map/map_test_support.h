// Reading paths back as text, and a main bundle of SVG files written by the test.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/foundation/TDXBundle.h"
#include "platform/graphics/bezier_path.h"

namespace maptest {

// "M10,10 L20,10 C1,1 2,2 3,3 Z", numbers with up to four decimals.
inline std::string describe(const pf::UIBezierPath& path) {
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4g", v);
        return std::string(b);
    };
    auto pt = [&](pf::CGPoint p) { return num(p.x) + "," + num(p.y); };
    std::string out;
    for (const auto& e : path.elements()) {
        if (!out.empty()) out += " ";
        switch (e.type) {
            case pf::UIBezierPath::ElementType::MoveTo:
                out += "M" + pt(e.points[0]);
                break;
            case pf::UIBezierPath::ElementType::LineTo:
                out += "L" + pt(e.points[0]);
                break;
            case pf::UIBezierPath::ElementType::QuadCurveTo:
                out += "Q" + pt(e.points[0]) + " " + pt(e.points[1]);
                break;
            case pf::UIBezierPath::ElementType::CurveTo:
                out += "C" + pt(e.points[0]) + " " + pt(e.points[1]) + " " + pt(e.points[2]);
                break;
            case pf::UIBezierPath::ElementType::Close:
                out += "Z";
                break;
        }
    }
    return out;
}

// A main bundle in a fresh temporary folder; the default bundle comes back at the end.
class ScratchBundle {
public:
    ScratchBundle() {
        dir_ = std::filesystem::temp_directory_path() /
               ("pictures_map_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(dir_);
        TDXBundle::setMainBundlePath(dir_.string());
    }
    ~ScratchBundle() {
        TDXBundle::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& svg) const {
        std::ofstream(dir_ / (name + ".svg")) << svg;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path dir_;
};

}  // namespace maptest
