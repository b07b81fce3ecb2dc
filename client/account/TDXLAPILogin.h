// Every login-type command: the start-up check, login and logout, guests, verification codes,
// registration, password recovery, saved logins, vice-account switching and desktop QR logins.
// Completions run on the main queue; a missing completion is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/foundation/TDXDataAccount.h"

// Why a login was refused, as the login screens tell it.
enum class TDXLoginRefusal {
    Abnormal,       // the account must be verified before it logs in; the code comes along
    WrongPassword,  // the text counts the tries left before the lock
    Locked,
    Suspended,
    Refused,
    TryLater,
    Other,  // any other failure, the text says which
};

class TDXLAPILogin : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPILogin"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPILogin>(), tlv, std::move(q), std::move(b));
    }

    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& text)>;
    using AccountSuccess = std::function<void(const std::shared_ptr<TDXDataAccount>&)>;
    using CheckSuccess = std::function<void(const std::shared_ptr<TDXDataAccount>&, bool flag)>;
    using LoginFailure =
        std::function<void(TDXLoginRefusal kind, uint64_t accountCode, const std::string& text)>;
    using ListSuccess = std::function<void(const std::vector<std::shared_ptr<TDXDataAccount>>&)>;
    using CodeSuccess = std::function<void(uint64_t accountCode)>;
    using GuestCheckSuccess = std::function<void(bool bound, uint64_t accountCode)>;

    // Minimum time before a refused login is reported, so the spinner does not flash.
    static constexpr double kMinFailureSeconds = 1.5;

    static void loginentry(CheckSuccess success, Failure failure);
    static void loginGetCurrentAccountCode(CheckSuccess success, Failure failure);
    static void loginWithAccount(const std::string& account, const std::string& password,
                                 const std::optional<std::string>& verifyCode,
                                 const std::optional<std::string>& ipAddress,
                                 AccountSuccess success, LoginFailure failure);
    static void loginGetExceptionCheckCode(uint64_t accountCode, Success success, Failure failure);
    static void loginTourismLoginWith(const std::optional<std::string>& uuid,
                                      AccountSuccess success, Failure failure);
    static void accountGetLoginLists(ListSuccess success, Failure failure);
    static void logout(Success success, Failure failure);
    static void loginFindPasswordGetVerifyCodeWithAccount(const std::string& account,
                                                          Success success, Failure failure);
    static void loginFindPasswordQueryVerifyCodeWithAccount(const std::string& account,
                                                            const std::string& verifyCode,
                                                            Success success, Failure failure);
    static void loginFindPasswordSetNewPasswordWithAccount(const std::string& account,
                                                           const std::string& verifyCode,
                                                           const std::string& newPassword,
                                                           Success success, Failure failure);
    static void loginGetCheckCodeWithAccount(const std::string& account, Success success,
                                             Failure failure);
    static void loginQueryVerifyCodeAccount(const std::string& account,
                                            const std::string& verifyCode, bool isRegister,
                                            Success success, Failure failure);
    static void loginTourismVerifyUUID(const std::optional<std::string>& uuid,
                                       GuestCheckSuccess success, Failure failure);
    static void loginRegisterWithAccount(const std::string& account, const std::string& password,
                                         const std::string& nickName, const std::string& checkCode,
                                         CodeSuccess success, Failure failure);
    static void accountTourismRegisterWith(const std::optional<std::string>& uuid,
                                           CodeSuccess success, Failure failure);
    static void accountDeleteWith(const std::optional<std::string>& account, Success success,
                                  Failure failure);
    static void accountSwitchWithCode(uint64_t accountCode, Success success, Failure failure);
    static void loginWithQRCode(int64_t code, TDXResultBlock block);
    static void loginOutWithQR(TDXResultBlock block);
    static std::optional<std::string> getDeviceUUID() { return getUUID(); }
    // Gives the shell the automatic login check (loginentry) and the logout it runs.
    static void installForShell();

    // Status texts of the login-type commands.
    static std::optional<std::string> parseMoreError(TDXDataError& e);
    static std::optional<std::string> parseNormal(TDXDataError& e);
    // The hotline named in the suspension text (an edition setting).
    static std::string hotline();
};
