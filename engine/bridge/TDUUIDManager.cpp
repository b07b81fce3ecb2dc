#include "engine/bridge/TDUUIDManager.h"

#include <mutex>

#include "engine/main/engine_keychain.h"
#include "platform/base/crypto.h"

namespace {
std::mutex g_uuidLock;

bool wellFormed(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}
}  // namespace

std::string TDUUIDManager::makeUUID() {
    uint8_t b[16];
    if (!pf::randomBytes(b)) return {};
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) {
        s += kHex[c >> 4];
        s += kHex[c & 15];
    }
    return s;
}

std::string TDUUIDManager::getUUID() {
    std::lock_guard<std::mutex> g(g_uuidLock);
    auto stored = TDKeyChainManager::getKey(kItem);
    // A damaged item counts as absent and is replaced.
    if (stored && wellFormed(*stored)) return *stored;
    std::string id = makeUUID();
    if (!id.empty()) TDKeyChainManager::save(kItem, id);
    return id;
}

void TDUUIDManager::saveUUID(const std::string& text) {
    if (text.empty()) return;
    TDKeyChainManager::save(kItem, text);
}
