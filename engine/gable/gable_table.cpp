#include "engine/gable/gable_table.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_usersLock;
std::map<uint64_t, int>& usersRef() {
    static std::map<uint64_t, int> users;
    return users;
}

}  // namespace

void Gable_User_Open(uint64_t nCode) {
    std::lock_guard<std::mutex> g(g_usersLock);
    ++usersRef()[nCode];
}

void Gable_User_Close(uint64_t nCode) {
    std::lock_guard<std::mutex> g(g_usersLock);
    auto it = usersRef().find(nCode);
    if (it != usersRef().end() && --it->second <= 0) usersRef().erase(it);
}

bool Gable_User_In_Use(uint64_t nCode) {
    std::lock_guard<std::mutex> g(g_usersLock);
    return usersRef().count(nCode) != 0;
}

void Gable_Copy_Str(char* pField, size_t nField, const char* pText) {
    if (!pField || nField == 0) return;
    size_t n = pText ? std::strlen(pText) : 0;
    if (n >= nField) {
        n = nField - 1;
        // Never leave half a character at the end.
        while (n > 0 && (static_cast<unsigned char>(pText[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(pField, pText, n);
    std::memset(pField + n, 0, nField - n);
}

size_t Gable_Str_Len(const char* pField, size_t nField) {
    const void* z = std::memchr(pField, 0, nField);
    return z ? static_cast<size_t>(static_cast<const char*>(z) - pField) : nField;
}
