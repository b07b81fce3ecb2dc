// The entries of feature grids and menus (the branches), and the per-account branch list file
// "Branch_config.txt" with its built-in default list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/TDXLModeBase.h"

class TDXLModeBranch : public TDXLModeBase {
public:
    const char* className() const override { return "TDXLModeBranch"; }
    // "<account configuration folder>/Setting" and "Branch_config.txt" in it.
    std::string configPath_Full() const override;
    std::string fileNameConfig_Full() const override;
    void toJson(pf::Json& obj) const override;
    void fromJson(const pf::Json& obj) override;

    // Read localized; a value that is no key reads back unchanged. Setters store as given.
    std::string title() const;
    std::string branchDesc() const;
    std::string appDesc() const;
    std::string appName() const;

    std::string titleKey, branchDescKey, appDescKey, appNameKey;
    std::string imageName, vcClass, appIdentity, appIcon, appScheme;
    int32_t pictureType = 0;
};

class TDXLModeTovan : public TDXLModeBase {
public:
    // The logged-in account's list: from its file, or the built-in list written there the first
    // time. Nothing when an existing file cannot be read as a JSON array.
    static std::optional<std::vector<std::shared_ptr<TDXLModeBranch>>> getBranchList();
    // The built-in list with one entry per URL type of the Info.plist that names a branch.
    static std::vector<std::shared_ptr<TDXLModeBranch>> defaultBranchList();
    // Writes the list (its values as they read) as the account's branch file.
    static bool writeBranchList(const std::vector<std::shared_ptr<TDXLModeBranch>>& list);
};
