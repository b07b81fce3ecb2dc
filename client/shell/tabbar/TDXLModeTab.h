// One tab's description: title key, the two icons and the two title colours the tab bars draw.
#pragma once

#include <optional>
#include <string>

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
};
