#include "platform/base/plist.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/base/json.h"

namespace pf {

namespace {

// Property-list dates count from 2001-01-01, ours from 1970-01-01.
constexpr double kAppleEpochOffset = 978307200.0;

struct PlistFree {
    void operator()(void* p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

bool toJson(plist_t node, int depth, Json& out) {
    if (!node || depth > kMaxPlistDepth) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = b != 0;
            return true;
        }
        case PLIST_UINT:
        case PLIST_UID: {
            uint64_t u = 0;
            if (plist_get_node_type(node) == PLIST_UINT)
                plist_get_uint_val(node, &u);
            else
                plist_get_uid_val(node, &u);
            // Stored integers are signed 64-bit; the bits come back unsigned.
            out = static_cast<int64_t>(u);
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            out = std::isfinite(d) ? d : 0.0;
            return true;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            char* s = nullptr;
            if (plist_get_node_type(node) == PLIST_STRING)
                plist_get_string_val(node, &s);
            else
                plist_get_key_val(node, &s);
            out = s ? std::string(s) : std::string();
            std::free(s);
            return true;
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            Json::binary_t bin;
            if (p && len)
                bin.assign(reinterpret_cast<const uint8_t*>(p),
                           reinterpret_cast<const uint8_t*>(p) + len);
            out = Json::binary(std::move(bin));
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            out = kAppleEpochOffset + sec + usec / 1e6;
            return true;
        }
        case PLIST_ARRAY: {
            out = Json::array();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t i = 0; i < n; ++i) {
                Json item;
                if (!toJson(plist_array_get_item(node, i), depth + 1, item)) return false;
                out.push_back(std::move(item));
            }
            return true;
        }
        case PLIST_DICT: {
            out = Json::object();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) return false;
            bool ok = true;
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                plist_dict_next_item(node, it, &key, &val);
                if (!val) {
                    std::free(key);
                    break;
                }
                Json item;
                ok = key && toJson(val, depth + 1, item);
                if (ok) out[key] = std::move(item);
                std::free(key);
                if (!ok) break;
            }
            std::free(it);
            return ok;
        }
        default:
            return false;
    }
}

plist_t fromJson(const Json& v, int depth) {
    if (depth > kMaxPlistDepth) return nullptr;
    switch (v.type()) {
        case Json::value_t::boolean:
            return plist_new_bool(v.get<bool>() ? 1 : 0);
        case Json::value_t::number_integer:
            return plist_new_uint(static_cast<uint64_t>(v.get<int64_t>()));
        case Json::value_t::number_unsigned:
            return plist_new_uint(v.get<uint64_t>());
        case Json::value_t::number_float:
            return plist_new_real(v.get<double>());
        case Json::value_t::string:
            return plist_new_string(v.get_ref<const std::string&>().c_str());
        case Json::value_t::binary: {
            const auto& b = v.get_binary();
            return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
        }
        case Json::value_t::array: {
            PlistPtr arr(plist_new_array());
            for (const Json& item : v) {
                plist_t p = fromJson(item, depth + 1);
                if (!p) return nullptr;
                plist_array_append_item(arr.get(), p);
            }
            return arr.release();
        }
        case Json::value_t::object: {
            PlistPtr dict(plist_new_dict());
            for (auto it = v.begin(); it != v.end(); ++it) {
                plist_t p = fromJson(it.value(), depth + 1);
                if (!p) return nullptr;
                plist_dict_set_item(dict.get(), it.key().c_str(), p);
            }
            return dict.release();
        }
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<Json> readPlist(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > kMaxPlistBytes) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    PlistPtr holder(root);
    Json out;
    if (!root || !toJson(root, 0, out)) return std::nullopt;
    return out;
}

std::optional<std::string> writePlistXml(const Json& value) {
    PlistPtr root(fromJson(value, 0));
    if (!root) return std::nullopt;
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root.get(), &xml, &len);
    if (!xml) return std::nullopt;
    std::string out(xml, len);
    plist_to_xml_free(xml);
    return out;
}

std::optional<std::string> writePlistBinary(const Json& value) {
    PlistPtr root(fromJson(value, 0));
    if (!root) return std::nullopt;
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root.get(), &bin, &len);
    if (!bin) return std::nullopt;
    std::string out(bin, len);
    plist_to_bin_free(bin);
    return out;
}

}  // namespace pf
