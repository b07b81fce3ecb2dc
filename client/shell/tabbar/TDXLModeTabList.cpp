// The built-in tab lists and the account's tab configuration file.
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXLModeBase.h"
#include "client/foundation/TDXLModeBase.inl"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/tabbar/TDXLModeTab.h"
#include "platform/base/files.h"

namespace {

struct Row {
    const char* title;
    const char* nor;
    const char* sel;
    const char* colorNor;
    const char* colorSel;
    bool branch;
};

std::vector<std::shared_ptr<TDXLModeTab>> build(const std::vector<Row>& rows) {
    std::vector<std::shared_ptr<TDXLModeTab>> out;
    for (const auto& r : rows) {
        auto t = std::make_shared<TDXLModeTab>();
        t->titleKey = r.title;
        t->iconNameNor = r.nor;
        t->iconNameSel = r.sel;
        t->titleColorNor = r.colorNor;
        t->titleColorSel = r.colorSel;
        t->isBranch = r.branch;
        out.push_back(t);
    }
    return out;
}

}  // namespace

std::vector<std::shared_ptr<TDXLModeTab>> TDXLModeTab::getTabSimple() {
    return build({
        {"strYumsg", "ic_navb_msg_nor", "ic_navb_msg_sel", "#ffffff", "#16a8ef", false},
        {"strYuwork", "ic_navb_work_nor", "ic_navb_work_sel", "#ffffff", "#16a8ef", false},
        {"strYuluck", "ic_navb_center_nor", "ic_navb_center_sel", "#ffffff", "#ff9800", true},
        {"strYuocean", "ic_navb_ocean_nor", "ic_navb_ocean_sel", "#ffffff", "#16a8ef", false},
        {"strYuown", "ic_navb_own_nor", "ic_navb_own_sel", "#ffffff", "#16a8ef", false},
        {"", "", "", "#f8f8f8", "#e7e7e7", false},
    });
}

std::string TDXLModeTab::configPath_Full() const {
    std::string acc = TDXThemeConfig::path_AccountConfig();
    return acc.empty() ? acc : pf::pathJoin(acc, "Setting");
}

std::string TDXLModeTab::fileNameConfig_Full() const {
    std::string dir = configPath_Full();
    return dir.empty() ? dir : pf::pathJoin(dir, "Tab_config.txt");
}

std::vector<std::shared_ptr<TDXLModeTab>> TDXLModeTab::getTabConfig() {
    TDXLModeTab probe;
    std::string file = probe.fileNameConfig_Full();
    if (!file.empty() && FileHelper::isFileExist(file)) {
        if (auto list = readModeList<TDXLModeTab>(file)) return *list;
        return {};
    }
    auto list = build({
        {"strMirel", "ic_navb_msg_nor", "ic_navb_msg_sel", "#666666", "#16a8ef", false},
        {"strSelka", "ic_navb_circle_nor", "ic_navb_circle_sel", "#666666", "#16a8ef", false},
        {"strTovan", "ic_navb_branch_nor", "ic_navb_branch_sel", "", "", true},
        {"strPombi", "ic_navb_gift_nor", "ic_navb_gift_sel", "#666666", "#16a8ef", false},
        {"strYulong", "ic_navb_basket_nor", "ic_navb_basket_sel", "#666666", "#16a8ef", false},
        {"", "", "", "#f8f8f8", "#e7e7e7", false},
    });
    if (!file.empty()) {
        std::vector<std::shared_ptr<TDXLModeBase>> models(list.begin(), list.end());
        FileHelper::writeArrayToFile(models, probe);
    }
    return list;
}
