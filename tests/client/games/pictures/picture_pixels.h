// Reading drawn pictures back: colours at points, the shipped pictures found by name, and a
// copy written to the temporary folder to look at.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>

#include "client/foundation/TDXBundle.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/ui/UIWindow.h"

namespace picturetest {

// The colour at a point given in points.
inline pf::UIColor colourAt(const TDXPictureImage& img, double x, double y) {
    return img->pixelColor(static_cast<int>(x * img->scale()), static_cast<int>(y * img->scale()));
}

// Within 3/255 per channel, alpha included.
inline bool near(const pf::UIColor& a, const pf::UIColor& b, double tolerance = 3.0 / 255) {
    return std::fabs(a.red - b.red) <= tolerance && std::fabs(a.green - b.green) <= tolerance &&
           std::fabs(a.blue - b.blue) <= tolerance && std::fabs(a.alpha - b.alpha) <= tolerance;
}

inline const pf::UIColor kClear{0, 0, 0, 0};

inline pf::UIColor hex(unsigned rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

inline std::filesystem::path savedCopy(const TDXPictureImage& img, const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("picture_" + name + ".png");
    img->writePNG(path.string());
    return path;
}

// Picks a screen profile for a test and the default one back after it.
struct ScreenProfile {
    explicit ScreenProfile(const char* name) { pf::UIScreen::selectProfile(name); }
    ~ScreenProfile() { pf::UIScreen::selectProfile("375x667@2"); }
};

// The app's resources as the picture assets' folder, or another folder for a test.
struct PictureAssets {
    PictureAssets() { use(TDXBundle::mainBundlePath()); }
    ~PictureAssets() { use(TDXBundle::mainBundlePath()); }
    static void use(const std::string& folder) {
        pf::UIImage::setResourceFolders({folder});
        pf::UIImage::clearNamedCache();
    }
};

}  // namespace picturetest
