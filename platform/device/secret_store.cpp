#include "platform/device/secret_store.h"

#include <libsecret/secret.h>

#include <cstring>

namespace pf {

namespace {

const SecretSchema* schema() {
    static const SecretSchema s = [] {
        SecretSchema x;
        std::memset(&x, 0, sizeof x);
        x.name = "app.tidemar.Secret";
        x.flags = SECRET_SCHEMA_NONE;
        x.attributes[0] = {"scope", SECRET_SCHEMA_ATTRIBUTE_STRING};
        x.attributes[1] = {"item", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return x;
    }();
    return &s;
}

bool failed(GError* error) {
    if (!error) return false;
    g_error_free(error);
    return true;
}

}  // namespace

SecretStore::Lookup SecretStore::lookup(const std::string& scope, const std::string& name,
                                        std::string& secret) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "scope", scope.c_str(),
                                               "item", name.c_str(), nullptr);
    if (failed(error)) return Lookup::NoService;
    if (!found) return Lookup::Absent;
    secret.assign(found);
    secret_password_free(found);  // wipes the service's copy
    return Lookup::Found;
}

bool SecretStore::store(const std::string& scope, const std::string& name, std::string_view label,
                        const std::string& secret) {
    GError* error = nullptr;
    std::string text(label);
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, text.c_str(),
                                             secret.c_str(), nullptr, &error, "scope",
                                             scope.c_str(), "item", name.c_str(), nullptr);
    return !failed(error) && ok;
}

bool SecretStore::remove(const std::string& scope, const std::string& name) {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "scope", scope.c_str(), "item",
                               name.c_str(), nullptr);
    return !failed(error);
}

}  // namespace pf
