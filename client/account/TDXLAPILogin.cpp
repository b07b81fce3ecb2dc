#include "client/account/TDXLAPILogin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/core/TDXAnswerRead.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/shell/AppDelegate.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"

namespace {

using TDXAnswerRead::answerOf;

std::shared_ptr<TDXTLV> command(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

// The guest commands name the device by its identifier when the caller has one.
std::shared_ptr<TDXTLV> guestCommand(uint32_t cmd, const std::optional<std::string>& uuid) {
    auto t = command(cmd);
    if (uuid) t->addTagWithString(_Tag_Device, *uuid);
    return t;
}

void post(const std::shared_ptr<TDXTLV>& tlv, TDXResultBlock block) {
    TDXLAPILogin::cmdPost(tlv, TDXClientEnv::mainQueue(), std::move(block));
}

// Posts and reports plain success or the failure text.
void postPlain(const std::shared_ptr<TDXTLV>& tlv, TDXLAPILogin::Success success,
               TDXLAPILogin::Failure failure) {
    post(tlv, [success, failure](const TDXDataErrorPtr& e) {
        if (e->succeed()) {
            if (success) success();
        } else if (failure) {
            failure(e->errDesc());
        }
    });
}

std::shared_ptr<TDXDataAccount> newAccount(uint64_t code) {
    auto a = TDXData::init<TDXDataAccount>();
    a->account = std::make_shared<TDXLModeAccount>();
    a->account->accountCode = code;
    return a;
}

std::vector<uint64_t> vestCodes(TDXTLV& t) {
    std::vector<uint64_t> out;
    if (t.seekTag(_Tag_Vice)) {
        do out.push_back(t.getAsLargeInt());
        while (t.nextTLV());
    }
    return out;
}

// The check answers (271, 270): account with its flag, or no account.
void answerCheck(const TDXDataErrorPtr& e, bool entry, const TDXLAPILogin::CheckSuccess& success,
                 const TDXLAPILogin::Failure& failure) {
    if (!e->succeed()) {
        if (failure) failure(e->errDesc());
        return;
    }
    TDXTLV t = answerOf(e);
    uint64_t code = t.seekLargeInt(_Tag_Code);
    if (entry && code == 0) {
        if (success) success(nullptr, true);
        return;
    }
    auto a = newAccount(code);
    a->playerCode = code;
    a->hostAccountCode = code;
    a->isVisitor = t.seekByte(_Tag_Flag) != 0;
    a->familyCode = t.seekLargeInt(_Tag_Family);
    if (entry) {
        a->accountMode = t.seekByte(_Tag_Addr);
        a->issuerCode = t.seekLargeInt(_Tag_Issuer);
        a->isInitialized = t.seekByte(_Tag_P2) != 0;
    }
    a->mArrVestAccountCode = vestCodes(t);
    bool flag = t.seekTag(_Tag_P1) && t.getAsByte() != 0;
    if (success) success(a, flag);
}

double nowSeconds() {
    return static_cast<double>(TDXClientEnv::deviceTimeMicro()) / 1e6;
}

// Runs `fn` no earlier than `minSeconds` after `start`.
void notBefore(double start, double minSeconds, std::function<void()> fn) {
    double elapsed = nowSeconds() - start;
    if (elapsed >= minSeconds) {
        fn();
        return;
    }
    UIHelper::delayDoingWithAsyc(minSeconds - elapsed, nullptr,
                                 [fn](std::shared_ptr<void>) { fn(); });
}

std::string deviceDescription() {
    return TDXLAPIPublic::deviceVersion() + "(" + pf::UIDevice::currentDevice().systemVersion() +
           ")";
}

}  // namespace

void TDXLAPILogin::loginentry(CheckSuccess success, Failure failure) {
    std::printf("开始检测登陆：%s\n", TDXDate::currentTimeString(5).c_str());
    post(command(_Cmd_Acct_Account_Entry), [success, failure](const TDXDataErrorPtr& e) {
        std::printf("检测登陆完成：%s\n", TDXDate::currentTimeString(5).c_str());
        answerCheck(e, true, success, failure);
    });
}

void TDXLAPILogin::loginGetCurrentAccountCode(CheckSuccess success, Failure failure) {
    post(command(_Cmd_Acct_Account_Working),
         [success, failure](const TDXDataErrorPtr& e) { answerCheck(e, false, success, failure); });
}

void TDXLAPILogin::loginWithAccount(const std::string& account, const std::string& password,
                                    const std::optional<std::string>& verifyCode,
                                    const std::optional<std::string>& ipAddress,
                                    AccountSuccess success, LoginFailure failure) {
    double start = nowSeconds();
    auto t = command(_Cmd_Acct_Login);
    t->addTagWithString(_Tag_Account, account);
    t->addTagWithString(_Tag_Password, password);
    t->addTagWithString(_Tag_Device, getDeviceUUID().value_or(""));
    t->addTagWithString(_Tag_DeviceName, deviceDescription());
    if (ipAddress && !ipAddress->empty()) t->addTagWithString(_Tag_Host, *ipAddress);
    if (verifyCode && !verifyCode->empty()) t->addTagWithString(_Tag_VerifyCode, *verifyCode);
    cmdMonitor("尝试登陆");
    post(t, [account, start, success, failure](const TDXDataErrorPtr& e) {
        cmdMonitor("登陆接口返回了");
        TDXTLV a = answerOf(e);
        if (e->succeed()) {
            uint64_t code = a.seekLargeInt(_Tag_Code);
            if (code == 0) {
                if (failure)
                    failure(TDXLoginRefusal::Other, 0, "引擎抛送数据异常，返回了账号code为0的情况");
                return;
            }
            auto acc = newAccount(code);
            acc->playerCode = code;
            acc->hostAccountCode = code;
            acc->isVisitor = a.seekByte(_Tag_Flag) != 0;
            acc->isFirstTime = a.seekByte(_Tag_P1) != 0;
            acc->accountMode = a.seekByte(_Tag_Addr);
            acc->familyCode = a.seekLargeInt(_Tag_Family);
            acc->issuerCode = a.seekLargeInt(_Tag_Issuer);
            acc->isInitialized = a.seekByte(_Tag_P2) != 0;
            acc->mArrVestAccountCode = vestCodes(a);
            acc->loginTimeStap = static_cast<uint32_t>(nowSeconds());
            acc->strAccount = account;
            std::printf("登陆成功：%s %llu\n", account.c_str(),
                        static_cast<unsigned long long>(code));
            if (success) success(acc);
            return;
        }
        TDXLoginRefusal kind = TDXLoginRefusal::Other;
        uint64_t code = 0;
        std::string text;
        switch (e->errStatus) {
            case kStatusAbnormal:
                kind = TDXLoginRefusal::Abnormal;
                code = a.seekLargeInt(_Tag_Code);
                break;
            case kStatusWrongPassword: {
                kind = TDXLoginRefusal::WrongPassword;
                int n = static_cast<int>(a.seekInt(_Tag_Status_Value));
                char buf[256];
                std::snprintf(buf, sizeof buf,
                              "您已连续%d次输入错误密码，若再输错%d次，今日账号将被锁定！", n,
                              std::max(0, 6 - n));
                text = buf;
                break;
            }
            case kStatusLocked:
                kind = TDXLoginRefusal::Locked;
                break;
            case kStatusSuspended:
                kind = TDXLoginRefusal::Suspended;
                break;
            case kStatusLoginRefused:
                kind = TDXLoginRefusal::Refused;
                break;
            case kStatusTryLater:
                kind = TDXLoginRefusal::TryLater;
                break;
            default:
                break;
        }
        if (kind != TDXLoginRefusal::WrongPassword) text = e->errDesc();
        if (!failure) return;
        notBefore(start, kMinFailureSeconds,
                  [failure, kind, code, text] { failure(kind, code, text); });
    });
}

void TDXLAPILogin::loginGetExceptionCheckCode(uint64_t accountCode, Success success,
                                              Failure failure) {
    auto t = command(_Cmd_Acct_CheckCode);
    t->addTagWithLargeInt(_Tag_Code, accountCode);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginTourismLoginWith(const std::optional<std::string>& uuid,
                                         AccountSuccess success, Failure failure) {
    auto t = guestCommand(_Cmd_Acct_Tourism_Login, uuid);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            if (failure) failure(e->errDesc());
            return;
        }
        TDXTLV a = answerOf(e);
        uint64_t code = a.seekLargeInt(_Tag_Code);
        // A guest with no account code could not be used for anything after.
        if (code == 0) {
            if (failure) failure("引擎抛送数据异常，返回了账号code为0的情况");
            return;
        }
        auto acc = newAccount(code);
        acc->playerCode = code;
        acc->hostAccountCode = code;
        acc->isVisitor = a.seekByte(_Tag_Flag) != 0;
        acc->isFirstTime = a.seekByte(_Tag_P1) != 0;
        acc->loginTimeStap = static_cast<uint32_t>(nowSeconds());
        if (success) success(acc);
    });
}

void TDXLAPILogin::accountGetLoginLists(ListSuccess success, Failure failure) {
    post(command(_Cmd_Acct_Account_List), [success, failure](const TDXDataErrorPtr& e) {
        if (!e->succeed()) {
            if (failure) failure(e->errDesc());
            return;
        }
        std::vector<std::shared_ptr<TDXDataAccount>> list;
        TDXTLV a = answerOf(e);
        if (a.seekTag(_Tag_Account)) {
            do {
                TDXTLV entry(a.currentValue());
                std::string name = entry.seekString(_Tag_Name);
                if (name.empty()) continue;
                auto acc = newAccount(entry.seekLargeInt(_Tag_Code));
                acc->strAccount = name;
                acc->loginTimeStap = entry.seekInt(_Tag_Time);
                acc->playerCode = static_cast<uint64_t>(std::strtoll(name.c_str(), nullptr, 10));
                list.push_back(acc);
            } while (a.nextTLV());
        }
        std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
            return x->loginTimeStap > y->loginTimeStap;
        });
        if (success) success(list);
    });
}

void TDXLAPILogin::logout(Success success, Failure failure) {
    TDXClientEnv::setOffline(true);
    auto t = command(_Cmd_Acct_Logout);
    t->addTagWithLargeInt(_Tag_Code, TDXClientEnv::loginAccountCode());
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (e->succeed() || e->errStatus == kStatusSessionExpired ||
            e->errStatus == kStatusSessionTaken) {
            if (success) success();
        } else if (failure) {
            failure(e->errDesc());
        }
    });
}

void TDXLAPILogin::loginFindPasswordGetVerifyCodeWithAccount(const std::string& account,
                                                             Success success, Failure failure) {
    auto t = command(_Cmd_Acct_Request_Verify);
    t->addTagWithString(_Tag_Account, account);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginFindPasswordQueryVerifyCodeWithAccount(const std::string& account,
                                                               const std::string& verifyCode,
                                                               Success success, Failure failure) {
    auto t = command(_Cmd_Acct_Select_Verify);
    t->addTagWithString(_Tag_Phone, account);
    t->addTagWithString(_Tag_VerifyProof, verifyCode);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginFindPasswordSetNewPasswordWithAccount(const std::string& account,
                                                              const std::string& verifyCode,
                                                              const std::string& newPassword,
                                                              Success success, Failure failure) {
    auto t = command(_Cmd_Acct_Forget_Password);
    t->addTagWithString(_Tag_Phone, account);
    t->addTagWithString(_Tag_VerifyProof, verifyCode);
    t->addTagWithString(_Tag_Password, newPassword);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginGetCheckCodeWithAccount(const std::string& account, Success success,
                                                Failure failure) {
    auto t = command(_Cmd_Acct_Verify);
    t->addTagWithString(_Tag_Account, account);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginQueryVerifyCodeAccount(const std::string& account,
                                               const std::string& verifyCode, bool isRegister,
                                               Success success, Failure failure) {
    auto t = command(_Cmd_Acct_QueryVerifyCode);
    t->addTagWithString(_Tag_Phone, account);
    t->addTagWithString(_Tag_VerifyCode, verifyCode);
    t->addTagWithInt(_Tag_Mode, isRegister ? 1 : 2);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginTourismVerifyUUID(const std::optional<std::string>& uuid,
                                          GuestCheckSuccess success, Failure failure) {
    auto t = guestCommand(_Cmd_Acct_Tourism_Verify, uuid);
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (e->succeed()) {
            TDXTLV a = answerOf(e);
            if (success) success(false, a.seekTag(_Tag_Code) ? a.getAsLargeInt() : 0);
        } else if (e->errStatus == kStatusRegistered) {
            if (success) success(true, 0);
        } else if (failure) {
            failure(e->errDesc());
        }
    });
}

namespace {
void postCode(const std::shared_ptr<TDXTLV>& t, TDXLAPILogin::CodeSuccess success,
              TDXLAPILogin::Failure failure) {
    post(t, [success, failure](const TDXDataErrorPtr& e) {
        if (e->succeed()) {
            if (success) success(answerOf(e).seekLargeInt(_Tag_Code));
        } else if (failure) {
            failure(e->errDesc());
        }
    });
}
}  // namespace

void TDXLAPILogin::loginRegisterWithAccount(const std::string& account, const std::string& password,
                                            const std::string& nickName,
                                            const std::string& checkCode, CodeSuccess success,
                                            Failure failure) {
    auto t = command(_Cmd_Acct_Register);
    t->addTagWithString(_Tag_VerifyCode, checkCode);
    t->addTagWithString(_Tag_NickName, nickName);
    t->addTagWithString(_Tag_Password, password);
    t->addTagWithString(_Tag_Phone, account);
    t->addTagWithString(_Tag_Device, getDeviceUUID().value_or(""));
    t->addTagWithLargeInt(_Tag_Issuer, TDXThemeConfig::sharedInstance().issuerApp());
    postCode(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::accountTourismRegisterWith(const std::optional<std::string>& uuid,
                                              CodeSuccess success, Failure failure) {
    auto t = guestCommand(_Cmd_Acct_Tourism_Register, uuid);
    postCode(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::accountDeleteWith(const std::optional<std::string>& account, Success success,
                                     Failure failure) {
    auto t = command(_Cmd_Acct_Account_Delete);
    if (account) t->addTagWithString(_Tag_Account, *account);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::accountSwitchWithCode(uint64_t accountCode, Success success, Failure failure) {
    auto t = command(_Cmd_Acct_Account_Switch);
    t->addTagWithLargeInt(_Tag_Code, accountCode);
    postPlain(t, std::move(success), std::move(failure));
}

void TDXLAPILogin::loginWithQRCode(int64_t code, TDXResultBlock block) {
    auto t = command(_Cmd_Operator_Ins_Scan);
    t->addTagWithLargeInt(_Tag_Code, static_cast<uint64_t>(code));
    double start = nowSeconds();
    post(t, [start, block](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (e->succeed())
            notBefore(start, kMinFailureSeconds, [block, e] { block(e); });
        else
            block(e);
    });
}

void TDXLAPILogin::loginOutWithQR(TDXResultBlock block) {
    post(command(_Cmd_Operator_Ins_OtherLogout), [block](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void TDXLAPILogin::installForShell() {
    AppDelegate::loginCheck() = &TDXLAPILogin::loginentry;
    AppDelegate::logoutCommand() = &TDXLAPILogin::logout;
}
