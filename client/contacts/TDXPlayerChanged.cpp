#include "client/contacts/TDXPlayerChanged.h"

#include <map>
#include <optional>

namespace {

// A whole number of any integral type the poster may have used.
std::optional<uint64_t> integer(const std::any& v) {
    if (auto p = std::any_cast<uint64_t>(&v)) return *p;
    if (auto p = std::any_cast<int64_t>(&v)) return static_cast<uint64_t>(*p);
    if (auto p = std::any_cast<uint32_t>(&v)) return *p;
    if (auto p = std::any_cast<int32_t>(&v)) return static_cast<uint64_t>(*p);
    if (auto p = std::any_cast<unsigned long long>(&v)) return *p;
    if (auto p = std::any_cast<long long>(&v)) return static_cast<uint64_t>(*p);
    return std::nullopt;
}

bool isTrue(const std::any& v) {
    if (auto b = std::any_cast<bool>(&v)) return *b;
    auto n = integer(v);
    return n && *n != 0;
}

}  // namespace

TDXPlayerChanged TDXPlayerChanged::read(const std::any& object) {
    TDXPlayerChanged out;
    auto dic = std::any_cast<std::map<std::string, std::any>>(&object);
    if (!dic) {
        out.code = integer(object).value_or(0);
        return out;
    }
    auto find = [&](const char* key) -> const std::any* {
        auto it = dic->find(key);
        return it == dic->end() ? nullptr : &it->second;
    };
    if (auto c = find("code")) out.code = integer(*c).value_or(0);
    if (auto d = find("delete"); d && isTrue(*d)) {
        out.action = kDelete;
    } else if (auto n = find("noteName")) {
        if (auto s = std::any_cast<std::string>(n)) {
            out.action = kNoteName;
            out.noteName = *s;
        }
    }
    // A change without a player to act on can only reload.
    if (out.code == 0) out.action = kReload;
    return out;
}

TDXPlayerChanged TDXPlayerChanged::read(const pf::Notification& n) {
    auto it = n.userInfo.find("object");
    return read(it == n.userInfo.end() ? std::any() : it->second);
}
