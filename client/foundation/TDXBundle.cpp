#include "client/foundation/TDXBundle.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/number.h"
#include "platform/base/plist.h"
#include "platform/ui/UIWindow.h"

#ifndef TIDEMAR_EDITION_DIR
#define TIDEMAR_EDITION_DIR "resources"
#endif

namespace {

struct State {
    std::mutex lock;
    std::string path;
    std::optional<pf::Json> info;
    std::map<std::string, pf::Json> tables;
    // Set by tests; otherwise the platform's screen profile answers.
    std::optional<double> scale;
    std::optional<TDXBundle::ScreenBounds> bounds;
};

State& state() {
    static State s;
    return s;
}

std::string defaultPath() {
    if (const char* env = std::getenv("TIDEMAR_BUNDLE"); env && *env) return env;
    return TIDEMAR_EDITION_DIR;
}

}  // namespace

namespace TDXBundle {

std::string mainBundlePath() {
    auto& s = state();
    std::lock_guard g(s.lock);
    if (s.path.empty()) s.path = defaultPath();
    return s.path;
}

void setMainBundlePath(const std::string& path) {
    auto& s = state();
    std::lock_guard g(s.lock);
    s.path = path;
    s.info.reset();
    s.tables.clear();
}

std::string pathForResource(const std::string& name, const std::string& type) {
    if (name.empty()) return {};
    std::string file = type.empty() ? name : name + "." + type;
    // Names come from callers and files; keep them inside the bundle.
    if (file.find("..") != std::string::npos || file.front() == '/') return {};
    std::string p = pf::pathJoin(mainBundlePath(), file);
    return pf::fileExists(p) ? p : std::string();
}

std::optional<pf::Json> plistDictionary(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto bytes = pf::readFile(path);
    if (!bytes) return std::nullopt;
    auto v = pf::readPlist(*bytes);
    if (!v || !v->is_object()) return std::nullopt;
    return v;
}

const pf::Json& infoDictionary() {
    std::string p = pf::pathJoin(mainBundlePath(), "Info.plist");
    auto& s = state();
    std::lock_guard g(s.lock);
    if (!s.info) {
        auto v = plistDictionary(p);
        s.info = v ? *v : pf::Json::object();
    }
    return *s.info;
}

std::string infoString(const std::string& key) {
    const pf::Json& d = infoDictionary();
    const pf::Json* v = pf::jsonMember(d, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
    if (v->is_boolean()) return v->get<bool>() ? "1" : "0";
    return {};
}

int64_t infoInteger(const std::string& key) {
    return pf::jsonInt(infoDictionary(), key, 0);
}

std::string localizedStringOrEmpty(const std::string& key, const std::string& table) {
    std::string name = table.empty() ? "Localizable" : table;
    std::string path = pf::pathJoin(mainBundlePath(), "zh-Hans.lproj/" + name + ".strings");
    auto& s = state();
    std::lock_guard g(s.lock);
    auto it = s.tables.find(name);
    if (it == s.tables.end()) {
        auto v = plistDictionary(path);
        it = s.tables.emplace(name, v ? *v : pf::Json::object()).first;
    }
    const pf::Json* v = pf::jsonMember(it->second, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

std::string localizedString(const std::string& key, const std::string& table) {
    std::string v = localizedStringOrEmpty(key, table);
    return v.empty() ? key : v;
}

double mainScreenScale() {
    auto& s = state();
    std::lock_guard g(s.lock);
    return s.scale ? *s.scale : pf::UIScreen::mainScreen().scale();
}

void setMainScreenScale(double scale) {
    auto& s = state();
    std::lock_guard g(s.lock);
    s.scale = scale;
}

ScreenBounds mainScreenBounds() {
    auto& s = state();
    std::lock_guard g(s.lock);
    if (s.bounds) return *s.bounds;
    pf::CGRect b = pf::UIScreen::mainScreen().bounds();
    return {b.size.width, b.size.height, false};
}

void setMainScreenBounds(ScreenBounds b) {
    auto& s = state();
    std::lock_guard g(s.lock);
    s.bounds = b;
}

void reset() {
    setMainBundlePath(defaultPath());
    auto& s = state();
    std::lock_guard g(s.lock);
    s.scale.reset();
    s.bounds.reset();
}

}  // namespace TDXBundle
