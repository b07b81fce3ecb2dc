// The form model of the older account screens: what the user typed for login, registration,
// password recovery and account-protection checks, and one check per field that answers the
// message to show, or nothing when the field is acceptable. Passwords live only in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/core/TDXData.h"

class TDXDataAccountHelp : public TDXDataKind<TDXDataAccountHelp> {
public:
    // What strPhoneNumber holds.
    enum : int8_t { kMobile = 0, kEmail = 1, kVelto = 2 };

    int8_t accountType = 0;
    bool agreeTerm = false;
    uint64_t accountCode = 0;
    std::optional<std::string> strLocation;
    std::optional<std::string> strInviteCode;
    std::optional<std::string> strPhoneNumber;
    std::optional<std::string> strVerifyCode;
    std::optional<std::string> strNiceName;
    std::optional<std::string> strPassword;
    std::optional<std::string> strPassword2;
    std::optional<std::string> strVisitorID;

    bool isAgreeTerm() const { return agreeTerm; }

    std::optional<std::string> errorPhoneNumber() const;
    std::optional<std::string> errorVerifyCode() const;
    std::optional<std::string> errorNickName() const;
    // Presence only.
    std::optional<std::string> errorPassword() const;
    // The whole password rule of the registration and new-password forms, then the repetition.
    std::optional<std::string> errorPassword2() const;
    std::optional<std::string> errorAgreeTerm() const;
    std::optional<std::string> errorLocation() const { return std::nullopt; }
    std::optional<std::string> errorInviteCode() const { return std::nullopt; }
};
