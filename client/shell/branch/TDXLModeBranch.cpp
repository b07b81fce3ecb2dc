#include "client/shell/branch/TDXLModeBranch.h"

#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/files.h"
#include "platform/base/json.h"

namespace {

std::string textValue(const pf::Json& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    if (it->is_number()) return it->dump();
    return {};
}

}  // namespace

std::string TDXLModeBranch::configPath_Full() const {
    std::string account = TDXThemeConfig::path_AccountConfig();
    return account.empty() ? std::string() : account + "/Setting";
}

std::string TDXLModeBranch::fileNameConfig_Full() const {
    std::string dir = configPath_Full();
    return dir.empty() ? std::string() : dir + "/Branch_config.txt";
}

std::string TDXLModeBranch::title() const {
    return TDXBundle::localizedString(titleKey);
}
std::string TDXLModeBranch::branchDesc() const {
    return TDXBundle::localizedString(branchDescKey);
}
std::string TDXLModeBranch::appDesc() const {
    return TDXBundle::localizedString(appDescKey);
}
std::string TDXLModeBranch::appName() const {
    return TDXBundle::localizedString(appNameKey);
}

void TDXLModeBranch::toJson(pf::Json& obj) const {
    TDXLModeBase::toJson(obj);
    // Stored as the values read, so the localized texts go into the file.
    TDXModeJson::put(obj, "title", title());
    TDXModeJson::put(obj, "imageName", imageName);
    TDXModeJson::put(obj, "branchDesc", branchDesc());
    TDXModeJson::put(obj, "vcClass", vcClass);
    TDXModeJson::put(obj, "appIdentity", appIdentity);
    TDXModeJson::put(obj, "appIcon", appIcon);
    TDXModeJson::put(obj, "appScheme", appScheme);
    TDXModeJson::put(obj, "appDesc", appDesc());
    TDXModeJson::put(obj, "appName", appName());
    obj["pictureType"] = pictureType;
    obj["isHide"] = isHide;
}

void TDXLModeBranch::fromJson(const pf::Json& obj) {
    TDXLModeBase::fromJson(obj);
    TDXModeJson::get(obj, "title", titleKey);
    TDXModeJson::get(obj, "imageName", imageName);
    TDXModeJson::get(obj, "branchDesc", branchDescKey);
    TDXModeJson::get(obj, "vcClass", vcClass);
    TDXModeJson::get(obj, "appIdentity", appIdentity);
    TDXModeJson::get(obj, "appIcon", appIcon);
    TDXModeJson::get(obj, "appScheme", appScheme);
    TDXModeJson::get(obj, "appDesc", appDescKey);
    TDXModeJson::get(obj, "appName", appNameKey);
    TDXModeJson::get(obj, "pictureType", pictureType);
    TDXModeJson::get(obj, "isHide", isHide);
}

std::vector<std::shared_ptr<TDXLModeBranch>> TDXLModeTovan::defaultBranchList() {
    struct Row {
        const char *title, *image, *desc, *vc;
        bool hide;
    };
    auto entry = [](const Row& r) {
        auto b = std::make_shared<TDXLModeBranch>();
        b->titleKey = r.title;
        b->imageName = r.image;
        b->branchDescKey = r.desc;
        b->vcClass = r.vc;
        b->isHide = r.hide;
        return b;
    };
    static const Row head[] = {
        {"strYuquan", "ic_branch_yuquan", "", "TDXVCTicket", false},
        {"strTank", "ic_branch_yugang", "", "TDXVCTank", false},
        {"strYubao", "ic_branch_yubao", "strYubaoDesc", "TDXVCPacket", false},
        {"strYuzhuang", "ic_branch_yuzhuang", "strYuzhuangDesc", "TDXVCBusiness", false},
        {"strYuge", "ic_branch_yuge", "strYugeDesc", "TDXVCMall", false},
        {"strPaper", "ic_branch_paper", "", "TDXVCWeb", false},
        {"strYuji", "ic_branch_yuji", "", "TDXVCTrace", false},
        {"strYupiao", "ic_branch_yupiao", "", "TDXVCBill", false},
        {"strYutang", "ic_branch_yutang", "", "TDXVCPond", false},
        {"strYuwang", "ic_branch_yuwang", "strYuwangDesc", "TDXVCNet", false},
        {"strYusi", "ic_branch_yusi", "", "TDXVCTemple", true},
        {"strYuta", "ic_branch_yuta", "", "TDXVCTower", false},
    };
    static const Row tail[] = {
        {"strYubing", "ic_branch_yubing", "", "TDXVCCake", false},
        {"strWalk", "ic_branch_walk", "", "TDXVCSport", false},
        {"strYugong", "ic_branch_yugong", "", "TDXVCWeb", false},
        {"strJudge", "ic_branch_judge", "", "TDXVCJudge", false},
    };
    std::vector<std::shared_ptr<TDXLModeBranch>> list;
    for (const auto& r : head) list.push_back(entry(r));
    auto types = TDXBundle::infoDictionary().find("CFBundleURLTypes");
    if (types != TDXBundle::infoDictionary().end() && types->is_array()) {
        for (const auto& t : *types) {
            if (!t.is_object()) continue;
            auto name = t.find("AppBranchName");
            if (name == t.end() || !name->is_string() || name->get<std::string>().empty()) continue;
            auto b = std::make_shared<TDXLModeBranch>();
            b->titleKey = textValue(t, "AppBranchName");
            b->imageName = textValue(t, "AppBranchIcon");
            b->branchDescKey = textValue(t, "AppBranchDesc");
            b->vcClass = textValue(t, "VCClass");
            b->appDescKey = textValue(t, "AppDesc");
            b->appIcon = textValue(t, "CFBundleURLIconFile");
            b->appIdentity = textValue(t, "CFBundleURLName");
            b->appNameKey = textValue(t, "AppName");
            b->appScheme = textValue(t, "CFBundleURLSchemes");
            list.push_back(b);
        }
    }
    for (const auto& r : tail) list.push_back(entry(r));
    return list;
}

bool TDXLModeTovan::writeBranchList(const std::vector<std::shared_ptr<TDXLModeBranch>>& list) {
    std::vector<std::shared_ptr<TDXLModeBase>> base(list.begin(), list.end());
    return FileHelper::writeArrayToFile(base, TDXLModeBranch());
}

std::optional<std::vector<std::shared_ptr<TDXLModeBranch>>> TDXLModeTovan::getBranchList() {
    std::string path = TDXLModeBranch().fileNameConfig_Full();
    if (path.empty()) return std::nullopt;  // nobody logged in: no account folder to use
    if (pf::fileExists(path)) return readModeList<TDXLModeBranch>(path);
    auto list = defaultBranchList();
    writeBranchList(list);
    return list;
}
