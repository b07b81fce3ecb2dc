// What the login screens share: the attempt record they hand on and the account-name checker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One login, registration or recovery attempt as it passes through the login screens.
struct TDXDataAccountMode {
    uint64_t accountCode = 0;
    std::string strAct;
    std::string strCode;
    std::string strName;
    std::string strPwd;
};

class TDXAccountTool {
public:
    // The normalised account name, or nullopt after telling the user why it is refused.
    std::optional<std::string> isValidAccount(const std::optional<std::string>& name) const;
    // The same check without a message; the refusal text goes to `why`.
    static std::optional<std::string> normalise(const std::optional<std::string>& name,
                                                std::string* why);
    static bool isMainlandMobile(const std::string& text);
};
