#include "client/shell/AppDelegate.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    for (auto t : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(t);
}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return std::dynamic_pointer_cast<AppDelegate>(
        pf::UIApplication::sharedApplication().delegate());
}

std::function<std::shared_ptr<pf::UIWindow>()>& AppDelegate::featureWindowFactory() {
    static std::function<std::shared_ptr<pf::UIWindow>()> f;
    return f;
}

bool AppDelegate::isOffline() const {
    return TDXClientEnv::isOffline();
}

void AppDelegate::setIsOffline(bool offline) {
    TDXClientEnv::setOffline(offline);
}

void AppDelegate::setLoginAccount(std::shared_ptr<TDXDataAccount> account) {
    loginAccount_ = std::move(account);
    if (!loginAccount_) {
        TDXClientEnv::setLoginAccount(std::nullopt);
        return;
    }
    TDXLoginAccount facts;
    facts.accountCode = loginAccount_->accountCode();
    facts.familyCode = loginAccount_->familyCode;
    facts.issuerCode = loginAccount_->issuerCode;
    facts.accountMode = loginAccount_->accountMode;
    facts.description = std::to_string(facts.accountCode);
    TDXClientEnv::setLoginAccount(facts);
}

uint8_t AppDelegate::networkStatus() const {
    uint8_t s = reachabilityStatus ? reachabilityStatus() : 1;
    return s > 5 ? 0 : s;
}

bool AppDelegate::isNetworkWell() const {
    uint8_t s = networkStatus();
    return s == 1 || s == 5;
}

std::string AppDelegate::localIP() const {
    return TDXClientEnv::localIP();
}

uint32_t AppDelegate::localPort() const {
    return TDXClientEnv::localPort();
}

std::function<int64_t()>& AppDelegate::stepTempSource() {
    static std::function<int64_t()> f;
    return f;
}

std::function<void(const std::vector<uint64_t>&)>& AppDelegate::startChatHandler() {
    static std::function<void(const std::vector<uint64_t>&)> f;
    return f;
}

std::function<std::optional<uint64_t>()>& AppDelegate::traceRoomSource() {
    static std::function<std::optional<uint64_t>()> f;
    return f;
}

AppDelegate::LoginCheck& AppDelegate::loginCheck() {
    static LoginCheck f;
    return f;
}

AppDelegate::Logout& AppDelegate::logoutCommand() {
    static Logout f;
    return f;
}

void AppDelegate::logoutThen(std::function<void()> done) {
    auto& logout = logoutCommand();
    if (!logout) {
        if (done) done();
        return;
    }
    logout(done, [done](const std::string&) {
        if (done) done();
    });
}
