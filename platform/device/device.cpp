#include "platform/device/device.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/files.h"
#include "platform/dispatch/queue.h"

namespace pf {
namespace {

// The system the client's version checks are written against (home-screen shortcuts and the
// layout's line height from 9.0, the photo and step services from 8.0): every newer-system
// branch is taken, and the login's device description has always carried it.
constexpr const char* kSystemVersion = "9.0";

struct State {
    std::mutex lock;
    std::map<PermissionKind, AuthorizationStatus> status;
    std::map<PermissionKind, bool> answer;
    BluetoothState bluetooth = BluetoothState::PoweredOn;
    bool stepQueryFails = false;
    bool stepCounting = true;
    std::string systemVersion = kSystemVersion;
    uint32_t nextSound = 5000;
    std::map<uint32_t, std::string> sounds;
    std::vector<std::string> events;
    std::optional<std::string> name;
    std::vector<std::pair<std::string, std::optional<Device::WifiNetwork>>> wifi;
};

State& st() {
    static State s;
    return s;
}

}  // namespace

AuthorizationStatus Device::authorizationStatus(PermissionKind kind) {
    std::lock_guard g(st().lock);
    auto it = st().status.find(kind);
    return it == st().status.end() ? AuthorizationStatus::NotDetermined : it->second;
}

void Device::setAuthorizationStatus(PermissionKind kind, AuthorizationStatus status) {
    std::lock_guard g(st().lock);
    st().status[kind] = status;
}

void Device::setRequestAnswer(PermissionKind kind, bool allow) {
    std::lock_guard g(st().lock);
    st().answer[kind] = allow;
}

void Device::requestAccess(PermissionKind kind, std::function<void(bool)> done) {
    bool allow;
    {
        std::lock_guard g(st().lock);
        auto it = st().answer.find(kind);
        allow = it == st().answer.end() ? true : it->second;
        st().status[kind] = allow ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
    }
    globalQueue()->async([done = std::move(done), allow] {
        if (done) done(allow);
    });
}

BluetoothState Device::bluetoothState() {
    std::lock_guard g(st().lock);
    return st().bluetooth;
}

void Device::setBluetoothState(BluetoothState state) {
    std::lock_guard g(st().lock);
    st().bluetooth = state;
}

void Device::setStepQueryFails(bool fails) {
    std::lock_guard g(st().lock);
    st().stepQueryFails = fails;
}

void Device::queryStepCount(std::function<void(bool)> done) {
    bool fails;
    {
        std::lock_guard g(st().lock);
        fails = st().stepQueryFails;
    }
    globalQueue()->async([done = std::move(done), fails] {
        if (done) done(fails);
    });
}

bool Device::isStepCountingAvailable() {
    std::lock_guard g(st().lock);
    return st().stepCounting;
}

void Device::setStepCountingAvailable(bool available) {
    std::lock_guard g(st().lock);
    st().stepCounting = available;
}

std::string Device::systemVersion() {
    std::lock_guard g(st().lock);
    return st().systemVersion;
}

void Device::setSystemVersion(const std::string& version) {
    std::lock_guard g(st().lock);
    st().systemVersion = version;
}

std::string Device::name() {
    {
        std::lock_guard g(st().lock);
        if (st().name) return *st().name;
    }
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) return "";
    return host;
}

void Device::setName(const std::string& name) {
    std::lock_guard g(st().lock);
    st().name = name;
}

std::vector<std::string> Device::supportedInterfaces() {
    std::lock_guard g(st().lock);
    std::vector<std::string> names;
    for (const auto& [iface, net] : st().wifi) names.push_back(iface);
    return names;
}

std::optional<Device::WifiNetwork> Device::currentNetworkInfo(const std::string& interface) {
    std::lock_guard g(st().lock);
    for (const auto& [iface, net] : st().wifi)
        if (iface == interface) return net;
    return std::nullopt;
}

void Device::setWifiNetwork(const std::string& interface, std::optional<WifiNetwork> network) {
    std::lock_guard g(st().lock);
    auto& list = st().wifi;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == interface; });
    if (it == list.end())
        list.emplace_back(interface, std::move(network));
    else
        it->second = std::move(network);
}

uint32_t Device::createSystemSound(const std::string& path) {
    if (path.empty() || !fileExists(path)) return 0;
    std::lock_guard g(st().lock);
    uint32_t id = st().nextSound++;
    st().sounds[id] = path;
    return id;
}

void Device::disposeSystemSound(uint32_t id) {
    std::lock_guard g(st().lock);
    auto it = st().sounds.find(id);
    if (it == st().sounds.end()) return;
    st().events.push_back("dispose " + it->second);
    st().sounds.erase(it);
}

void Device::playSystemSound(uint32_t id) {
    std::lock_guard g(st().lock);
    if (id == kVibrate) {
        st().events.push_back("vibrate");
        return;
    }
    auto it = st().sounds.find(id);
    st().events.push_back(it == st().sounds.end() ? "system " + std::to_string(id)
                                                  : "play " + it->second);
}

std::vector<std::string> Device::recordedEvents() {
    std::lock_guard g(st().lock);
    return st().events;
}

void Device::clearRecordedEvents() {
    std::lock_guard g(st().lock);
    st().events.clear();
}

void Device::reset() {
    std::lock_guard g(st().lock);
    st().status.clear();
    st().answer.clear();
    st().bluetooth = BluetoothState::PoweredOn;
    st().stepQueryFails = false;
    st().stepCounting = true;
    st().systemVersion = kSystemVersion;
    st().sounds.clear();
    st().events.clear();
    st().name.reset();
    st().wifi.clear();
}

}  // namespace pf
