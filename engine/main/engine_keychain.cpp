#include "engine/main/engine_keychain.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <span>

#include "engine/main/engine_config.h"
#include "platform/base/crypto.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

std::string TDKeyChainManager::itemPath(const std::string& name) {
    if (name.empty() || name.size() > 64 || Drive_Get_Root().empty()) return {};
    for (char c : name)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return {};
    if (name[0] == '.') return {};
    return Drive_Full_Path(Engine_Config().keychainDir + "/" + name);
}

bool TDKeyChainManager::save(const std::string& name, const std::string& data) {
    std::string path = itemPath(name);
    if (path.empty()) return false;
    if (!Make_Dir(Engine_Config().keychainDir + "/")) return false;
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    fchmod(fd, 0600);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = write(fd, data.data() + done, data.size() - done);
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    bool ok = done == data.size() && fsync(fd) == 0;
    close(fd);
    // The old item stays until the new one is complete on disk.
    if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        TD_WARN("keychain item %s not saved", name.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> TDKeyChainManager::getKey(const std::string& name) {
    std::string path = itemPath(name);
    if (path.empty()) return std::nullopt;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[512];
    for (;;) {
        ssize_t r = read(fd, buf, sizeof buf);
        if (r < 0) {
            close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        out.append(buf, static_cast<size_t>(r));
        if (out.size() > 65536) {  // an item is small; anything bigger is not ours
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return out;
}

bool TDKeyChainManager::remove(const std::string& name) {
    std::string path = itemPath(name);
    return !path.empty() && unlink(path.c_str()) == 0;
}

namespace {

std::mutex g_deviceKeyLock;
std::optional<TDSecretService> g_service;

bool fromHex(const std::string& text, uint8_t out[16]) {
    if (text.size() != 32) return false;
    for (int i = 0; i < 16; ++i) {
        int v = 0;
        for (char c : {text[2 * i], text[2 * i + 1]}) {
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        out[i] = static_cast<uint8_t>(v);
    }
    return true;
}

std::string toHex(const uint8_t key[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        s += kHex[key[i] >> 4];
        s += kHex[key[i] & 15];
    }
    return s;
}

// The key in the item file, when a whole one is there.
bool fileKey(uint8_t out[16]) {
    auto stored = TDKeyChainManager::getKey(TDKeyChainManager::kDeviceKeyItem);
    bool ok = stored && stored->size() == 16;
    if (ok) std::memcpy(out, stored->data(), 16);
    if (stored) pf::secureZero(stored->data(), stored->size());
    return ok;
}

// 1 with the key held by the service, 0 when the service holds none and took
// none, -1 when no service answered.
int serviceKey(const TDSecretService& service, uint8_t out[16]) {
    std::optional<std::string> held;
    if (!service.lookup || !service.lookup(TDKeyChainManager::kDeviceKeyItem, held)) return -1;
    bool ok = held && fromHex(*held, out);
    if (held) pf::secureZero(held->data(), held->size());
    if (!ok) {
        // First use of the service: the key the file kept so far moves over, so what it
        // protects stays readable; else a new one.
        if (!fileKey(out) && !pf::randomBytes(std::span<uint8_t>(out, 16))) return 0;
        std::string text = toHex(out);
        ok = service.store && service.store(TDKeyChainManager::kDeviceKeyItem, text);
        pf::secureZero(text.data(), text.size());
        if (!ok) return 0;
    }
    // No copy stays beside the data it protects.
    TDKeyChainManager::remove(TDKeyChainManager::kDeviceKeyItem);
    return 1;
}

}  // namespace

void TDKeyChainManager::setSecretService(std::optional<TDSecretService> service) {
    std::lock_guard<std::mutex> g(g_deviceKeyLock);
    g_service = std::move(service);
}

bool TDKeyChainManager::deviceKey(uint8_t out[16]) {
    std::lock_guard<std::mutex> g(g_deviceKeyLock);
    if (itemPath(kDeviceKeyItem).empty()) return false;
    uint8_t key[16];
    if (g_service) {
        int got = serviceKey(*g_service, key);
        if (got == 1) {
            std::memcpy(out, key, 16);
            pf::secureZero(key, sizeof key);
            return true;
        }
        if (got == 0) TD_WARN("the secret service did not keep the device key");
    }
    static std::once_flag noted;
    std::call_once(noted, [] {
        TD_WARN("no secret service: the device key is kept in a 0600 file under the app root");
    });
    if (fileKey(out)) return true;
    if (!pf::randomBytes(key)) return false;
    std::string bytes(reinterpret_cast<const char*>(key), 16);
    bool ok = save(kDeviceKeyItem, bytes);
    if (ok) std::memcpy(out, key, 16);
    pf::secureZero(key, sizeof key);
    pf::secureZero(bytes.data(), bytes.size());
    return ok;
}
