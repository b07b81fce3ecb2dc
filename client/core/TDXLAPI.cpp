#include "client/core/TDXLAPI.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "client/core/TDXEnginePort.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/files.h"

namespace {

std::mutex& portLock() {
    static std::mutex m;
    return m;
}

struct PortSlot {
    bool chosen = false;  // until a port is set, the engine bridge serves
    std::shared_ptr<TDXEnginePort> port;
};

PortSlot& portSlot() {
    static PortSlot p;
    return p;
}

std::mutex& logLock() {
    static std::mutex m;
    return m;
}

// The guest commands (register, check, login) belong here too: they are only ever sent from
// the login screens, that is while nobody is logged in.
constexpr uint32_t kOfflinePass[] = {
    _Cmd_Acct_Verify,
    _Cmd_Acct_Register,
    _Cmd_Acct_Login,
    _Cmd_Acct_Logout,
    _Cmd_Acct_QueryVerifyCode,
    _Cmd_Acct_Tourism_Register,
    _Cmd_Acct_Tourism_Verify,
    _Cmd_Acct_Account_List,
    _Cmd_Acct_Tourism_Login,
    _Cmd_Acct_Account_Entry,
    _Cmd_Acct_Account_Delete,
    _Cmd_Acct_Request_Verify,
    _Cmd_Acct_Forget_Password,
    _Cmd_Acct_Select_Verify,
    _Cmd_Acct_CheckCode,
    _Cmd_Element_Ins_Home,
    _Cmd_Entity_Get_Issuer,
    _Cmd_Msg_RegisterCB,
    _Cmd_Acct_Player_Get_System,
};

std::tm localTime(int64_t micro) {
    std::time_t secs = static_cast<std::time_t>(micro / 1000000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return tm;
}

// Runs an answer callback as the engine would, for commands that cannot be delivered.
void answerUndelivered(int32_t cmd, uint64_t code, const TDXQueue& queue,
                       const TDXEngineAnswer& answer) {
    queue([=] { answer(cmd, code, 0, kStatusNotSent, nullptr, 0); });
}

}  // namespace

namespace TDXEngine {
std::shared_ptr<TDXEnginePort> port() {
    std::lock_guard g(portLock());
    return portSlot().chosen ? portSlot().port : bridgePort();
}
void setPort(std::shared_ptr<TDXEnginePort> p) {
    std::lock_guard g(portLock());
    portSlot() = {true, std::move(p)};
}
void useBridge() {
    std::lock_guard g(portLock());
    portSlot() = {};
}
}  // namespace TDXEngine

bool TDXLAPI::passesOffline(uint32_t cmd) {
    for (uint32_t c : kOfflinePass)
        if (c == cmd) return true;
    return false;
}

void TDXLAPI::cmdPostAs(const TDXAPIClass* api, const std::shared_ptr<TDXTLV>& tlv, TDXQueue queue,
                        TDXResultBlock block) {
    if (!tlv) return;
    if (TDXClientEnv::isOffline() && !passesOffline(tlv->cmd())) {
        if (block) block(TDXDataError::errWithStatus(TDXDataError::kStatusOffline, tlv));
        return;
    }
    const uint64_t code = tlv->code();
    if (code == 0) {
        if (auto account = TDXClientEnv::loginAccount()) {
            char line[256];
            std::snprintf(line, sizeof line, "登陆账号异常 code=0，cmd=%x，账号:%s", tlv->cmd(),
                          account->description.c_str());
            cmdMonitor(line);
        }
    }
    if (!queue) queue = TDXClientEnv::mainQueue();

    // The callback keeps the request, the class and the completion alive until the final answer.
    std::shared_ptr<TDXTLV> request = tlv;
    TDXEngineAnswer answer = [request, api, block](int32_t, uint64_t, int32_t, int32_t status,
                                                   const uint8_t* data, int32_t length) {
        if (request->isBadTask()) {
            double secs = static_cast<double>(TDXClientEnv::timeMicro() -
                                              static_cast<int64_t>(request->timeSend())) /
                          1000000.0;
            char line[256];
            std::snprintf(line, sizeof line,
                          "指令操作时间太长，时长:%.2fs，API:%s CMD:%d 网络状态:%d", secs,
                          api ? api->name.c_str() : "(null)", static_cast<int>(request->cmd()),
                          TDXClientEnv::networkStatus());
            cmdMonitor(line);
        }
        auto result = TDXDataError::errWithStatus(
            status, data, length > 0 ? static_cast<size_t>(length) : 0, request);
        result->apiClass = api;
        // A lost session is announced once for each answer that says so.
        if (result->isSessionLost()) TDXClientEnv::postNotification("Notification_HadOffline");
        if (block) block(result);
    };

    const int32_t cmd = static_cast<int32_t>(tlv->cmd());
    const uint8_t* bytes = tlv->dataChar();
    const int32_t length = static_cast<int32_t>(tlv->length());
    auto engine = TDXEngine::port();
    if (!engine) {
        answerUndelivered(cmd, code, queue, answer);
        return;
    }
    engine->EngineCmd(cmd, bytes, length, code, 0, 0, queue, std::move(answer));
}

std::string TDXLAPI::clientLogPath(int64_t timeMicro) {
    std::tm tm = localTime(timeMicro);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", &tm);
    return TDXClientEnv::pathException() + "/UI_LOG_" + date + ".log";
}

void TDXLAPI::cmdMonitor(const std::string& text) {
    const int64_t now = TDXClientEnv::deviceTimeMicro();
    std::tm tm = localTime(now);
    char stamp[64];
    size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03d", static_cast<int>((now / 1000) % 1000));
    std::string line = std::string(stamp) + "    " + text + " \n";
    const std::string path = clientLogPath(now);
    // Whole lines, in order, even when several threads log at once.
    std::lock_guard g(logLock());
    pf::appendFile(path, line);
}

void TDXLAPI::engineAckFire(TDXResultBlock block) {
    static const TDXAPIClass* api = apiClassOf<TDXLAPI>();
    TDXEngineAnswer answer = [block](int32_t, uint64_t, int32_t, int32_t status,
                                     const uint8_t* data, int32_t length) {
        auto result = TDXDataError::errWithStatus(
            status, data, length > 0 ? static_cast<size_t>(length) : 0, nullptr);
        result->apiClass = api;
        if (result->isSessionLost()) TDXClientEnv::postNotification("Notification_HadOffline");
        if (block) block(result);
    };
    auto queue = TDXClientEnv::mainQueue();
    auto engine = TDXEngine::port();
    if (!engine) {
        answerUndelivered(_Cmd_Msg_AckFire, 0, queue, answer);
        return;
    }
    engine->EngineCmd(_Cmd_Msg_AckFire, nullptr, 0, 0, 0, 0, queue, std::move(answer));
}

void TDXLAPI::engineStart(const StartInfo& info) {
    auto engine = TDXEngine::port();
    if (engine) {
        engine->EngineRootDir(info.documentsDir);
        engine->EngineInit(info.runningModel == 1 ? 0 : 1, info.issuerApp);
    }
    TDXClientEnv::setLocalAddress(info.userDefaultIP, info.userDefaultPort);
}

void TDXLAPI::engineSetServer(const std::string& ip, uint32_t port) {
    TDXClientEnv::setLocalAddress(ip, port);
}

namespace {
template <class F>
void onGlobal(F f) {
    auto engine = TDXEngine::port();
    if (!engine) return;
    TDXClientEnv::globalQueue()([engine, f] { f(*engine); });
}
}  // namespace

void TDXLAPI::EngineSetNetType(uint8_t type) {
    onGlobal([type](TDXEnginePort& e) { e.EngineSetNetType(type); });
}
void TDXLAPI::engineShutdown() {
    onGlobal([](TDXEnginePort& e) { e.EngineShut(); });
}
void TDXLAPI::engineEnterBackground() {
    onGlobal([](TDXEnginePort& e) { e.EngineEnterBackground(); });
}
void TDXLAPI::engineEnterForeground() {
    onGlobal([](TDXEnginePort& e) { e.EngineEnterForeground(); });
}
void TDXLAPI::engineSetPush(const std::vector<uint8_t>& token, uint8_t enabled, uint8_t device,
                            uint8_t sound, uint8_t text, const std::string& appId) {
    onGlobal(
        [=](TDXEnginePort& e) { e.EngineSetPush(token, enabled, device, sound, text, appId); });
}
std::optional<std::string> TDXLAPI::getUUID() {
    auto engine = TDXEngine::port();
    return engine ? engine->EngineGetUUID() : std::nullopt;
}
