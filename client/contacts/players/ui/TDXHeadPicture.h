// The two pictures a new head picture is uploaded as: a small circular thumbnail and a medium
// picture of bounded size, both made on the main queue from the picture the user chose.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {
class UIImage;
}

namespace TDXHeadPicture {

constexpr size_t kMediumMaxBytes = 512000;
constexpr double kThumbSide = 120;
constexpr size_t kThumbMaxBytes = 40 * 1024;

// How the medium picture is brought under its bound: quality first, then size.
struct ShrinkSteps {
    double firstQuality = 1.0;
    double qualityStep = 0.7;   // each pass multiplies the quality by this
    double qualityFloor = 0.3;  // below this the picture is scaled down instead
    double scaleStep = 0.75;    // each scaling pass multiplies both sides by this
    int maxPasses = 16;
};

// JPEG bytes of `img` within `maxBytes` when any pass reaches it. A picture that still does not
// fit after `maxPasses` passes gives the smallest encoding found; an undecodable or empty
// picture gives no bytes. Never loops without bound.
std::vector<uint8_t> mediumJpeg(const pf::UIImage& img, size_t maxBytes = kMediumMaxBytes,
                                const ShrinkSteps& steps = {});

// The 120 x 120 thumbnail bounded at 40 kB, cut to a circle with a faint border, as PNG.
std::vector<uint8_t> circleThumbPng(const pf::UIImage& img);
// The camera's thumbnail: the same 120 x 120 picture made round by its corner radius of 60.
std::vector<uint8_t> roundedThumbPng(const pf::UIImage& img);

}  // namespace TDXHeadPicture
