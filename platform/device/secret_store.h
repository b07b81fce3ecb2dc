// The desktop's secret service (its keyring) through libsecret: where the few secrets that
// must not lie in the app's own files are kept. Items are text, found by a scope (the app
// root, so that two installations never share one) and a name.
#pragma once

#include <string>
#include <string_view>

namespace pf {

class SecretStore {
public:
    enum class Lookup { Found, Absent, NoService };
    // NoService when no secret service answers on the session bus (or it refused).
    static Lookup lookup(const std::string& scope, const std::string& name, std::string& secret);
    // Adds or replaces the item. False when no service took it.
    static bool store(const std::string& scope, const std::string& name, std::string_view label,
                      const std::string& secret);
    // True when the item is gone afterwards (also when it was never there).
    static bool remove(const std::string& scope, const std::string& name);
};

}  // namespace pf
