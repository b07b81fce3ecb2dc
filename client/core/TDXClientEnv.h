// What the command layer asks of the application shell and the platform: offline flag, the
// logged-in account, network quality, the device clock, the main queue, notifications and the
// client's exception folder. The shell installs the real services; tests install fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Runs a task on some queue, in order with the queue's other tasks.
using TDXQueue = std::function<void(std::function<void()>)>;

// The facts of the logged-in account the command layer reads.
struct TDXLoginAccount {
    uint64_t accountCode = 0;
    uint64_t familyCode = 0;
    uint64_t issuerCode = 0;
    uint8_t accountMode = 0;
    std::string description;  // what the account prints as in log lines
};

namespace TDXClientEnv {

// Shell state read from any thread; every accessor is thread-safe.
bool isOffline();
void setOffline(bool offline);
std::optional<TDXLoginAccount> loginAccount();
void setLoginAccount(std::optional<TDXLoginAccount> account);
// Account code of the logged-in account, 0 while nobody is logged in.
uint64_t loginAccountCode();
// 0 no network, 1 Wi-Fi, 2 mobile of unknown kind, 3 2G, 4 3G, 5 LTE.
int networkStatus();
void setNetworkStatus(int status);
bool isNetworkWell();
std::string localIP();
uint32_t localPort();
void setLocalAddress(const std::string& ip, uint32_t port);

// Device clock in microseconds since 1970: the platform's wall clock unless replaced.
int64_t deviceTimeMicro();
void setDeviceClock(std::function<int64_t()> clock);
// Server-time offset in microseconds (server minus device), applied while logged in.
int64_t timeServerSpan();
void setTimeServerSpan(int64_t span);
// The server's clock while an account is logged in, the device clock otherwise.
int64_t timeMicro();

// The queue screens receive their answers on (the platform's main queue unless replaced).
TDXQueue mainQueue();
void setMainQueue(TDXQueue queue);
// A background queue for work that must not hold the caller (the platform's global pool).
TDXQueue globalQueue();
void setGlobalQueue(TDXQueue queue);

// Posts a notification by name, without object (to the platform's default centre).
void postNotification(const std::string& name);
void setNotificationPoster(std::function<void(const std::string&)> poster);

// Folder of the client log and crash files.
std::string pathException();
void setPathException(const std::string& path);

// Puts everything back to the defaults (tests).
void reset();

}  // namespace TDXClientEnv
