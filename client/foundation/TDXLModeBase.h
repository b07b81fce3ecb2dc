// Small configuration models saved as JSON objects keyed by property name, the cache base with
// its PNG picture, and the link-preview cache record.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json.h"

class TDXLModeBase {
public:
    virtual ~TDXLModeBase() = default;
    virtual const char* className() const { return "TDXLModeBase"; }
    virtual std::string configPath_Full() const;
    virtual std::string iconPath_Full() const;
    virtual std::string fileNameConfig_Full() const { return {}; }
    virtual std::string fileNameConfigGloble_Full() const { return {}; }
    // Properties by name; a missing value is left out.
    virtual void toJson(pf::Json& obj) const;
    // Assigns every property the object names; other keys are ignored.
    virtual void fromJson(const pf::Json& obj);
    pf::Json toJsonObject() const;

    bool isHide = false;
};

// Reads a JSON array of records of class T; nullopt when missing, empty or not an array.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> readModeList(const std::string& path);
// A file that is there but holds no JSON array is set aside as `<path>.bad`.
std::optional<pf::Json> readJsonArrayFile(const std::string& path);

class TDXLModeCache : public TDXLModeBase {
public:
    const char* className() const override { return "TDXLModeCache"; }
    std::string configPath_Full() const override;
    std::string fileNameConfig_Full() const override;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;

    // Saves the bytes as "<name>.png" under a new name unique in the folder; false, with the
    // name unchanged, for empty data or a failed write.
    bool saveImage(const std::string& data);
    // The picture named by imgName(); nullopt when there is none.
    std::optional<std::string> getImage();
    const std::string& imgNameNew() const { return imgNameValue; }
    // The picture name, through the subclass's lookup.
    virtual std::string imgName() { return imgNameValue; }

    std::string desc;
    std::string imgNameValue;  // saved under "imgName"
};

class TDXLModeUrl : public TDXLModeCache {
public:
    const char* className() const override { return "TDXLModeUrl"; }
    std::string configPath_Full() const override;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;
    // imgNameUrl, else the first cached entry of the same link (case ignored), whose title,
    // description and picture name are copied in.
    std::string imgName() override;
    // Appends a preview to the cache file (written atomically); false when it could not be saved.
    static bool addPreview(const std::string& urlLink, const std::string& urlTitle,
                           const std::string& desc, const std::optional<std::string>& picture);

    std::string urlLink, urlTitle, imgNameUrl;
};

// JSON field helpers for model classes.
namespace TDXModeJson {
void put(pf::Json& o, const char* key, const std::string& v);  // left out when empty
void get(const pf::Json& o, const char* key, std::string& v);
void get(const pf::Json& o, const char* key, bool& v);
void get(const pf::Json& o, const char* key, int64_t& v);
void get(const pf::Json& o, const char* key, uint64_t& v);
void get(const pf::Json& o, const char* key, int32_t& v);
void get(const pf::Json& o, const char* key, uint32_t& v);
void get(const pf::Json& o, const char* key, int8_t& v);
void get(const pf::Json& o, const char* key, uint8_t& v);
void get(const pf::Json& o, const char* key, double& v);
}  // namespace TDXModeJson

#include "client/foundation/TDXLModeBase.inl"
