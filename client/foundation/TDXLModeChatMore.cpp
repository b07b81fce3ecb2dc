#include "client/foundation/TDXLModeChatMore.h"

#include "client/core/TDXCode.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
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

std::string TDXLModeChatMore::fileNameConfig() const {
    return "exp_" + fileName + ".txt";
}

std::string TDXLModeChatMore::iconName_Full() const {
    // Panel items without a folder of their own keep their pictures in the Expression folder.
    std::string dir = iconPath_Full();
    if (dir.empty()) dir = globalExpressionFolder();
    return imageName.empty() ? std::string() : pf::pathJoin(dir, imageName);
}

std::shared_ptr<TDXLModeChatMoreAnimate> TDXLModeChatMoreAnimate::initWithName(
    const std::string& name) {
    auto m = std::make_shared<TDXLModeChatMoreAnimate>();
    m->fileName = name;
    return m;
}

std::string TDXLModeChatMoreAnimate::iconPath_Full() const {
    std::string dir = TDXLModeChatMoreSub::iconPath_Full();
    return eType == 101 && !dir.empty() ? pf::pathJoin(dir, "PNG") : dir;
}

std::string TDXLModeChatMoreAnimate::gifPath_Full() const {
    std::string dir = TDXLModeChatMoreSub::iconPath_Full();
    return eType == 101 && !dir.empty() ? pf::pathJoin(dir, "GIF") : dir;
}

std::string TDXLModeChatMoreAnimate::gifName_Full() const {
    std::string dir = gifPath_Full();
    return dir.empty() ? dir : pf::pathJoin(pf::pathJoin(dir, "GIF"), imageName);
}

uint64_t TDXLModeChatMoreFish::fishCode() const {
    return TDXCode::getFishCode(fishType);
}

std::shared_ptr<TDXDataText> TDXLModeChatMoreFish::nameText() {
    if (nameText_) return nameText_;
    nameText_ = std::make_shared<TDXDataText>();
    nameText_->addFish(fishCode(), title);
    if (fishWeight <= 9) {
        // The answer holds the entry until it has run.
        auto me = weak_from_this().lock();
        TDXLAPIPublic::getFishWeight(
            fishType, [me](std::shared_ptr<TDXDataFishMap> map, const TDXDataErrorPtr&) {
                if (!me || !map) return;
                me->fishWeight = map->fishWeight;
                me->fishWeightMax = map->fishWeightMax;
                me->fishVersion = map->version;
            });
    }
    return nameText_;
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
