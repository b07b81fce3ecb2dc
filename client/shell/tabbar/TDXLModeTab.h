// One tab's description: title key, the two icons and the two title colours the tab bars draw.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/TDXLModeBase.h"

class TDXLModeTab : public TDXLModeBase {
public:
    const char* className() const override { return "TDXLModeTab"; }
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;

    // The replacement title when one is set (even an empty one), else the localized text of
    // the stored key (a value that is no key reads back unchanged).
    std::string title() const;
    void setTitle(const std::string& key) { titleKey = key; }

    std::string titleKey;  // saved under "title"
    std::optional<std::string> titleReplace;
    std::string iconNameNor, iconNameSel;
    std::string titleColorNor, titleColorSel;  // "#rrggbb"
    bool isBranch = false;

    // The five tabs in display order, then an entry of two colours; built anew on every call.
    static std::vector<std::shared_ptr<TDXLModeTab>> getTabSimple();
    // The account's tab list from "Tab_config.txt", or the default list written there.
    static std::vector<std::shared_ptr<TDXLModeTab>> getTabConfig();
    // The account's "Setting" folder and its "Tab_config.txt"; empty while logged out.
    std::string configPath_Full() const override;
    std::string fileNameConfig_Full() const override;
};
