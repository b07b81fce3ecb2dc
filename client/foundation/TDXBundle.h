// The app's resources ("main bundle"): the Info.plist facts, plists and files by name,
// sub-bundles, localized string tables, and the facts of the main screen. The default edition
// ships in the source tree; the shell or a test may point the bundle elsewhere.
#pragma once

#include <optional>
#include <string>

#include "platform/base/json.h"

namespace TDXBundle {

// Folder of the main bundle; TIDEMAR_BUNDLE in the environment overrides the built-in one.
std::string mainBundlePath();
void setMainBundlePath(const std::string& path);

// "<name>.<type>" in the main bundle when it exists as a file or folder, else empty.
std::string pathForResource(const std::string& name, const std::string& type);
// A plist of the main bundle read as a dictionary; nullopt when missing or not a dictionary.
std::optional<pf::Json> plistDictionary(const std::string& path);

// The Info.plist dictionary (an empty object when missing); re-read after setMainBundlePath.
const pf::Json& infoDictionary();
// Info.plist value as text (a number turns into its decimal text); empty when absent.
std::string infoString(const std::string& key);
int64_t infoInteger(const std::string& key);

// A localized text of a strings table ("Localizable" when empty); the key itself when missing.
std::string localizedString(const std::string& key, const std::string& table = {});
// As above but empty when missing.
std::string localizedStringOrEmpty(const std::string& key, const std::string& table);

// Main screen: scale factor, bounds in points and whether it is a tablet. They follow the
// platform's screen profile unless a test sets them.
double mainScreenScale();
void setMainScreenScale(double scale);
struct ScreenBounds {
    double width = 375, height = 667;
    bool tablet = false;
};
ScreenBounds mainScreenBounds();
void setMainScreenBounds(ScreenBounds b);

// Resets every override (tests).
void reset();

}  // namespace TDXBundle
