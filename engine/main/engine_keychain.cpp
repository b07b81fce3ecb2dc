#include "engine/main/engine_keychain.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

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

bool TDKeyChainManager::deviceKey(uint8_t out[16]) {
    static std::mutex m;
    std::lock_guard<std::mutex> g(m);
    auto stored = getKey(kDeviceKeyItem);
    if (stored && stored->size() == 16) {
        std::memcpy(out, stored->data(), 16);
        pf::secureZero(stored->data(), stored->size());
        return true;
    }
    uint8_t key[16];
    if (!pf::randomBytes(key)) return false;
    std::string bytes(reinterpret_cast<const char*>(key), 16);
    bool ok = save(kDeviceKeyItem, bytes);
    if (ok) std::memcpy(out, key, 16);
    pf::secureZero(key, sizeof key);
    pf::secureZero(bytes.data(), bytes.size());
    return ok;
}
