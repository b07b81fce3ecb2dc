#include "client/shell/tabbar/TDXLModeTab.h"

#include "client/foundation/TDXBundle.h"

std::string TDXLModeTab::title() const {
    if (titleReplace) return *titleReplace;
    return TDXBundle::localizedString(titleKey);
}

void TDXLModeTab::toJson(pf::Json& obj) const {
    TDXLModeBase::toJson(obj);
    TDXModeJson::put(obj, "title", titleKey);
    TDXModeJson::put(obj, "iconNameNor", iconNameNor);
    TDXModeJson::put(obj, "iconNameSel", iconNameSel);
    TDXModeJson::put(obj, "titleColorNor", titleColorNor);
    TDXModeJson::put(obj, "titleColorSel", titleColorSel);
    obj["isBranch"] = isBranch;
}

void TDXLModeTab::fromJson(const pf::Json& obj) {
    TDXLModeBase::fromJson(obj);
    TDXModeJson::get(obj, "title", titleKey);
    TDXModeJson::get(obj, "iconNameNor", iconNameNor);
    TDXModeJson::get(obj, "iconNameSel", iconNameSel);
    TDXModeJson::get(obj, "titleColorNor", titleColorNor);
    TDXModeJson::get(obj, "titleColorSel", titleColorSel);
    TDXModeJson::get(obj, "isBranch", isBranch);
}
