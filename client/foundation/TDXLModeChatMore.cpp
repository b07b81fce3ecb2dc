#include "client/foundation/TDXLModeChatMore.h"

#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"
#include "platform/base/files.h"

std::string TDXLModeChatMore::accountExpressionFolder() {
    std::string acc = TDXThemeConfig::path_AccountConfig();
    return acc.empty() ? acc : pf::pathJoin(acc, "Expression");
}

std::string TDXLModeChatMore::globalExpressionFolder() {
    return pf::pathJoin(pf::clientFolder(), "Expression");
}

std::string TDXLModeChatMore::configPath_Full() const {
    return accountExpressionFolder();
}
std::string TDXLModeChatMore::iconPath_Full() const {
    return globalExpressionFolder();
}

std::string TDXLModeChatMore::fileNameConfig_Full() const {
    std::string dir = configPath_Full();
    if (dir.empty() || fileName.empty() || fileName.find('/') != std::string::npos) return {};
    return pf::pathJoin(dir, "exp_" + fileName + ".txt");
}

std::string TDXLModeChatMore::fileNameConfigGloble_Full() const {
    if (fileName.empty() || fileName.find('/') != std::string::npos) return {};
    return pf::pathJoin(iconPath_Full(), "exp_" + fileName + ".txt");
}

std::string TDXLModeChatMoreSub::configPath_Full() const {
    std::string dir = accountExpressionFolder();
    return dir.empty() || fileName.empty() ? std::string() : pf::pathJoin(dir, fileName);
}

std::string TDXLModeChatMoreSub::iconPath_Full() const {
    return fileName.empty() ? std::string() : pf::pathJoin(globalExpressionFolder(), fileName);
}

void TDXLModeChatMore::toJson(pf::Json& o) const {
    TDXLModeBase::toJson(o);
    using TDXModeJson::put;
    put(o, "fileName", fileName);
    o["eType"] = eType;
    put(o, "title", title);
    put(o, "imageName", imageName);
    put(o, "title_en", title_en);
    put(o, "modeDesc", modeDesc);
    put(o, "modeDesc_en", modeDesc_en);
}

void TDXLModeChatMore::fromJson(const pf::Json& o) {
    TDXLModeBase::fromJson(o);
    using TDXModeJson::get;
    get(o, "fileName", fileName);
    get(o, "eType", eType);
    get(o, "title", title);
    get(o, "imageName", imageName);
    get(o, "title_en", title_en);
    get(o, "modeDesc", modeDesc);
    get(o, "modeDesc_en", modeDesc_en);
}

void TDXLModeChatMoreAnimate::toJson(pf::Json& o) const {
    TDXLModeChatMore::toJson(o);
    o["indexDisp"] = indexDisp;
}

void TDXLModeChatMoreAnimate::fromJson(const pf::Json& o) {
    TDXLModeChatMore::fromJson(o);
    TDXModeJson::get(o, "indexDisp", indexDisp);
}

void TDXLModeChatMoreFish::toJson(pf::Json& o) const {
    TDXLModeChatMore::toJson(o);
    o["fishType"] = fishType;
    o["fishWeight"] = fishWeight;
    o["fishWeightMax"] = fishWeightMax;
    o["fishVersion"] = fishVersion;
}

void TDXLModeChatMoreFish::fromJson(const pf::Json& o) {
    TDXLModeChatMore::fromJson(o);
    using TDXModeJson::get;
    get(o, "fishType", fishType);
    get(o, "fishWeight", fishWeight);
    get(o, "fishWeightMax", fishWeightMax);
    get(o, "fishVersion", fishVersion);
}
