#include "client/foundation/FileHelper.h"

#include "client/foundation/TDXLModeBase.h"
#include "platform/base/files.h"
#include "platform/base/json.h"

bool FileHelper::isFileExist(const std::string& path) {
    return !path.empty() && pf::fileExists(path);
}

void FileHelper::deleteFileAtPath(const std::string& path) {
    deleteFileAtPath(path, false);
}

void FileHelper::deleteFileAtPath(const std::string& path, bool withDir) {
    if (!isFileExist(path)) return;
    bool wasDir = pf::isDirectory(path);
    pf::removeTree(path);
    if (wasDir && !withDir) pf::makeDirectories(path);
}

bool FileHelper::writeString(const std::string& text, const std::string& path) {
    if (path.empty()) return false;
    return pf::writeFileAtomic(path, text);
}

bool FileHelper::AppendString(const std::string& text, const std::string& path) {
    if (path.empty()) return false;
    if (isFileExist(path)) return pf::appendFile(path, text);
    return pf::writeFileAtomic(path, text);
}

bool FileHelper::writeModeToFile(const TDXLModeBase& model) {
    return writeStringToFile(pf::dumpJson(model.toJsonObject(), true), model, false);
}

bool FileHelper::writeArrayToFile(const std::vector<std::shared_ptr<TDXLModeBase>>& list,
                                  const TDXLModeBase& model, bool global) {
    pf::Json arr = pf::Json::array();
    for (const auto& m : list)
        if (m) arr.push_back(m->toJsonObject());
    return writeStringToFile(pf::dumpJson(arr), model, global);
}

bool FileHelper::writeStringToFile(const std::string& text, const TDXLModeBase& model,
                                   bool global) {
    std::string dir = global ? model.iconPath_Full() : model.configPath_Full();
    std::string file = global ? model.fileNameConfigGloble_Full() : model.fileNameConfig_Full();
    if (dir.empty() || file.empty()) return false;
    // The old file stays until the new one replaces it.
    if (!pf::makeDirectories(dir)) return false;
    auto slash = file.rfind('/');
    if (slash != std::string::npos && !pf::makeDirectories(file.substr(0, slash))) return false;
    return pf::writeFileAtomic(file, text);
}
