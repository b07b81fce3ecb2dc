#include "client/foundation/TDXLModeBase.h"

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/number.h"
#include "platform/base/strings.h"

namespace TDXModeJson {

void put(pf::Json& o, const char* key, const std::string& v) {
    if (!v.empty()) o[key] = v;
}
void get(const pf::Json& o, const char* key, std::string& v) {
    const pf::Json* m = pf::jsonMember(o, key);
    if (m && (m->is_string() || m->is_number())) v = pf::jsonString(o, key);
}
void get(const pf::Json& o, const char* key, bool& v) {
    if (pf::jsonMember(o, key)) v = pf::jsonBool(o, key, v);
}
void get(const pf::Json& o, const char* key, int64_t& v) {
    if (pf::jsonMember(o, key)) v = pf::jsonInt(o, key, v);
}
void get(const pf::Json& o, const char* key, uint64_t& v) {
    const pf::Json* m = pf::jsonMember(o, key);
    if (!m) return;
    if (m->is_number_unsigned())
        v = m->get<uint64_t>();
    else
        v = uint64_t(pf::jsonInt(o, key, int64_t(v)));
}
void get(const pf::Json& o, const char* key, int32_t& v) {
    if (pf::jsonMember(o, key)) v = int32_t(pf::jsonInt(o, key, v));
}
void get(const pf::Json& o, const char* key, uint32_t& v) {
    if (pf::jsonMember(o, key)) v = uint32_t(pf::jsonInt(o, key, v));
}
void get(const pf::Json& o, const char* key, int8_t& v) {
    if (pf::jsonMember(o, key)) v = int8_t(pf::jsonInt(o, key, v));
}
void get(const pf::Json& o, const char* key, uint8_t& v) {
    if (pf::jsonMember(o, key)) v = uint8_t(pf::jsonInt(o, key, v));
}
void get(const pf::Json& o, const char* key, double& v) {
    if (pf::jsonMember(o, key)) v = pf::jsonDouble(o, key, v);
}

}  // namespace TDXModeJson

std::string TDXLModeBase::configPath_Full() const {
    return pf::clientFolder();
}
std::string TDXLModeBase::iconPath_Full() const {
    return pf::clientFolder();
}

void TDXLModeBase::toJson(pf::Json& obj) const {
    obj["isHide"] = isHide;
}
void TDXLModeBase::fromJson(const pf::Json& obj) {
    TDXModeJson::get(obj, "isHide", isHide);
}

pf::Json TDXLModeBase::toJsonObject() const {
    pf::Json o = pf::Json::object();
    toJson(o);
    return o;
}

std::optional<pf::Json> readJsonArrayFile(const std::string& path) {
    if (!pf::fileExists(path)) return std::nullopt;
    auto text = pf::readFile(path);
    auto v = text ? pf::parseJson(*text) : std::nullopt;
    if (!v || !v->is_array()) {
        if (!text || !text->empty()) pf::setAsideDamaged(path, "the list");
        return std::nullopt;
    }
    return v;
}

std::string TDXLModeCache::configPath_Full() const {
    return TDXThemeConfig::path_Location();
}
std::string TDXLModeCache::fileNameConfig_Full() const {
    return pf::pathJoin(configPath_Full(), "config.txt");
}

void TDXLModeCache::toJson(pf::Json& obj) const {
    TDXLModeBase::toJson(obj);
    TDXModeJson::put(obj, "desc", desc);
    TDXModeJson::put(obj, "imgName", imgNameValue);
}

void TDXLModeCache::fromJson(const pf::Json& obj) {
    TDXLModeBase::fromJson(obj);
    TDXModeJson::get(obj, "desc", desc);
    TDXModeJson::get(obj, "imgName", imgNameValue);
}

bool TDXLModeCache::saveImage(const std::string& data) {
    if (data.empty()) return false;
    std::string dir = configPath_Full();
    std::string base = TDXDate::currentTimeString(6);
    // Two pictures within one millisecond must not share a file.
    std::string name = base;
    for (int n = 1; pf::fileExists(pf::pathJoin(dir, name + ".png")); ++n)
        name = base + "_" + std::to_string(n);
    if (!pf::writeFileAtomic(pf::pathJoin(dir, name + ".png"), data)) return false;
    imgNameValue = name;
    return true;
}

std::optional<std::string> TDXLModeCache::getImage() {
    std::string name = imgName();
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string path = pf::pathJoin(configPath_Full(), name + ".png");
    if (!pf::fileExists(path)) return std::nullopt;
    return pf::readFile(path);
}

std::string TDXLModeUrl::configPath_Full() const {
    return TDXThemeConfig::path_Url();
}

void TDXLModeUrl::toJson(pf::Json& obj) const {
    TDXLModeCache::toJson(obj);
    TDXModeJson::put(obj, "urlLink", urlLink);
    TDXModeJson::put(obj, "urlTitle", urlTitle);
    TDXModeJson::put(obj, "imgNameUrl", imgNameUrl);
}

void TDXLModeUrl::fromJson(const pf::Json& obj) {
    TDXLModeCache::fromJson(obj);
    TDXModeJson::get(obj, "urlLink", urlLink);
    TDXModeJson::get(obj, "urlTitle", urlTitle);
    TDXModeJson::get(obj, "imgNameUrl", imgNameUrl);
}

std::string TDXLModeUrl::imgName() {
    if (!imgNameUrl.empty()) return imgNameUrl;
    auto list = readModeList<TDXLModeUrl>(fileNameConfig_Full());
    if (!list) return {};
    for (const auto& e : *list) {
        if (pf::equalsCaseInsensitive(e->urlLink, urlLink)) {
            imgNameUrl = e->imgNameUrl;
            desc = e->desc;
            urlTitle = e->urlTitle;
            break;
        }
    }
    return imgNameUrl;
}

bool TDXLModeUrl::addPreview(const std::string& urlLink, const std::string& urlTitle,
                             const std::string& desc, const std::optional<std::string>& picture) {
    TDXLModeUrl rec;
    rec.urlLink = urlLink;
    rec.urlTitle = urlTitle;
    rec.desc = desc;
    if (!pf::makeDirectories(rec.configPath_Full())) return false;
    if (picture && rec.saveImage(*picture)) rec.imgNameUrl = rec.imgNameNew();
    pf::Json arr = readJsonArrayFile(rec.fileNameConfig_Full()).value_or(pf::Json::array());
    arr.push_back(rec.toJsonObject());
    return pf::writeFileAtomic(rec.fileNameConfig_Full(), pf::dumpJson(arr));
}
