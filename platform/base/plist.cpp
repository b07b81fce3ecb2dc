#include "platform/base/plist.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/strings.h"
#include "platform/base/utf16.h"

namespace pf {

namespace {

// Property-list dates count from 2001-01-01, ours from 1970-01-01.
constexpr double kAppleEpochOffset = 978307200.0;

struct PlistFree {
    void operator()(void* p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

bool toJson(plist_t node, int depth, Json& out) {
    if (!node || depth >= kMaxPlistDepth) return false;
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
        case PLIST_STRING: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            std::string_view text(p ? p : "", p ? len : 0);
            if (text.find('\0') != std::string_view::npos || !isValidUtf8(text)) return false;
            out = std::string(text);
            return true;
        }
        case PLIST_KEY: {
            // Only XML gets here, and it has no NUL for the library to assert on.
            char* k = nullptr;
            plist_get_key_val(node, &k);
            bool ok = k && isValidUtf8(k);
            if (ok) out = std::string(k);
            std::free(k);
            return ok;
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
                ok = key && isValidUtf8(key) && toJson(val, depth + 1, item);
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

// The property-list library asserts on a text with a NUL inside and recurses once per
// level of nesting, so XML it would choke on never reaches it: no NUL byte, and no
// deeper nesting of arrays and dictionaries than the reader takes.
bool xmlFitsTheLibrary(std::string_view x) {
    if (x.find('\0') != std::string_view::npos) return false;
    auto skipPast = [&](size_t from, std::string_view end) {
        size_t at = x.find(end, from);
        return at == std::string_view::npos ? x.size() : at + end.size();
    };
    int depth = 0;
    for (size_t i = x.find('<'); i < x.size(); i = x.find('<', i)) {
        std::string_view rest = x.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
            continue;
        }
        size_t close = x.find('>', i);
        if (close == std::string_view::npos) break;
        std::string_view tag = x.substr(i + 1, close - i - 1);
        i = close + 1;
        bool closing = tag.starts_with('/');
        if (closing) tag.remove_prefix(1);
        size_t nameEnd = tag.find_first_of(" \t\r\n/");
        std::string_view name = tag.substr(0, nameEnd);
        if (name != "array" && name != "dict") continue;
        if (closing)
            --depth;
        else if (!tag.ends_with('/') && ++depth > kMaxPlistDepth)
            return false;
    }
    return true;
}

// The binary form is read here rather than by the library: its strings may hold NULs
// and its objects may nest or refer to each other without end, and the library
// asserts or recurses on both.
class BinaryPlistReader {
public:
    explicit BinaryPlistReader(std::string_view b) : b_(b) {}

    std::optional<Json> read() {
        if (b_.size() < 8 + 32 || b_.substr(0, 8) != "bplist00") return std::nullopt;
        const size_t t = b_.size() - 32;
        offsetSize_ = byte(t + 6);
        refSize_ = byte(t + 7);
        uint64_t count = be(t + 8, 8), top = be(t + 16, 8), table = be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return std::nullopt;
        if (count == 0 || top >= count || table < 8 || table > t ||
            count > (t - table) / offsetSize_)
            return std::nullopt;
        table_ = table;
        count_ = count;
        // Shared objects are walked once per reference; these bound the work and the
        // memory a small file can make us spend.
        budgetNodes_ = b_.size();
        budgetBytes_ = 2 * b_.size() + 4096;
        Json out;
        if (!object(top, 0, out)) return std::nullopt;
        return out;
    }

private:
    uint8_t byte(size_t at) const { return static_cast<uint8_t>(b_[at]); }
    // REQUIRES: at + n <= size, n <= 8.
    uint64_t be(size_t at, int n) const {
        uint64_t v = 0;
        for (int k = 0; k < n; ++k) v = v << 8 | byte(at + k);
        return v;
    }
    bool fits(uint64_t at, uint64_t n) const { return at <= table_ && n <= table_ - at; }

    // The count in a marker's low nibble, or in the integer object behind it.
    bool length(uint64_t& at, uint8_t low, uint64_t& n) const {
        if (low != 0xF) {
            n = low;
            return true;
        }
        if (!fits(at, 1) || (byte(at) & 0xF0) != 0x10) return false;
        int w = 1 << (byte(at) & 0xF);
        if (w > 8 || !fits(at + 1, w)) return false;
        n = be(at + 1, w);
        at += 1 + w;
        return true;
    }

    bool object(uint64_t index, int depth, Json& out) {
        if (index >= count_ || depth >= kMaxPlistDepth || budgetNodes_-- == 0) return false;
        uint64_t at = be(table_ + index * offsetSize_, offsetSize_);
        if (at < 8 || !fits(at, 1)) return false;
        uint8_t marker = byte(at++);
        uint8_t low = marker & 0xF;
        switch (marker >> 4) {
            case 0x0:
                if (low != 0x8 && low != 0x9) return false;
                out = low == 0x9;
                return true;
            case 0x1: {
                // Wider than 8 bytes only as 16, whose low half is the value.
                int w = 1 << low;
                if (w > 16 || !fits(at, w)) return false;
                out = static_cast<int64_t>(w == 16 ? be(at + 8, 8) : be(at, w));
                return true;
            }
            case 0x2:
            case 0x3: {
                if (marker >> 4 == 0x3 && low != 0x3) return false;
                if (low != 2 && low != 3) return false;
                int w = 1 << low;
                if (!fits(at, w)) return false;
                double d;
                if (w == 4) {
                    uint32_t bits = static_cast<uint32_t>(be(at, 4));
                    float f;
                    std::memcpy(&f, &bits, 4);
                    d = f;
                } else {
                    uint64_t bits = be(at, 8);
                    std::memcpy(&d, &bits, 8);
                }
                if (!std::isfinite(d)) d = 0.0;
                out = marker >> 4 == 0x3 ? kAppleEpochOffset + d : d;
                return true;
            }
            case 0x4: {
                uint64_t n;
                if (!length(at, low, n) || !fits(at, n) || !spend(n)) return false;
                const auto* p = reinterpret_cast<const uint8_t*>(b_.data() + at);
                out = Json::binary(Json::binary_t(std::vector<uint8_t>(p, p + n)));
                return true;
            }
            case 0x5:
            case 0x6: {
                std::string text;
                if (!string(at - 1, text)) return false;
                out = std::move(text);
                return true;
            }
            case 0x8:
                if (!fits(at, low + 1u) || low > 7) return false;
                out = static_cast<int64_t>(be(at, low + 1));
                return true;
            case 0xA: {
                uint64_t n;
                if (!length(at, low, n) || n > table_ / refSize_ || !fits(at, n * refSize_))
                    return false;
                out = Json::array();
                for (uint64_t k = 0; k < n; ++k) {
                    Json item;
                    if (!object(be(at + k * refSize_, refSize_), depth + 1, item)) return false;
                    out.push_back(std::move(item));
                }
                return true;
            }
            case 0xD: {
                uint64_t n;
                if (!length(at, low, n) || n > table_ / (2 * refSize_) ||
                    !fits(at, 2 * n * refSize_))
                    return false;
                out = Json::object();
                for (uint64_t k = 0; k < n; ++k) {
                    std::string key;
                    uint64_t keyIndex = be(at + k * refSize_, refSize_);
                    if (keyIndex >= count_ || budgetNodes_-- == 0) return false;
                    if (!string(be(table_ + keyIndex * offsetSize_, offsetSize_), key))
                        return false;
                    Json item;
                    if (!object(be(at + (n + k) * refSize_, refSize_), depth + 1, item))
                        return false;
                    out[key] = std::move(item);
                }
                return true;
            }
            default:
                return false;
        }
    }

    // A string object at `at`: ASCII, or UTF-16 made UTF-8. No NUL, no broken pair.
    bool string(uint64_t at, std::string& out) {
        if (at < 8 || !fits(at, 1)) return false;
        uint8_t marker = byte(at++);
        uint64_t n;
        if ((marker >> 4 != 0x5 && marker >> 4 != 0x6) || !length(at, marker & 0xF, n))
            return false;
        if (marker >> 4 == 0x5) {
            if (!fits(at, n) || !spend(n)) return false;
            out.assign(b_.data() + at, n);
            for (char c : out)
                if (c == 0 || static_cast<unsigned char>(c) > 0x7F) return false;
            return true;
        }
        if (n > table_ / 2 || !fits(at, 2 * n) || !spend(2 * n)) return false;
        std::u16string units(n, u'\0');
        for (uint64_t k = 0; k < n; ++k) units[k] = static_cast<char16_t>(be(at + 2 * k, 2));
        for (uint64_t k = 0; k < n; ++k) {
            char16_t u = units[k];
            if (u == 0) return false;
            bool high = u >= 0xD800 && u < 0xDC00, lowHalf = u >= 0xDC00 && u < 0xE000;
            if (lowHalf) return false;
            if (high) {
                if (k + 1 >= n || units[k + 1] < 0xDC00 || units[k + 1] >= 0xE000) return false;
                ++k;
            }
        }
        out = fromUtf16(units);
        return true;
    }

    bool spend(uint64_t n) {
        if (n > budgetBytes_) return false;
        budgetBytes_ -= n;
        return true;
    }

    std::string_view b_;
    int offsetSize_ = 0, refSize_ = 0;
    uint64_t table_ = 0, count_ = 0;
    uint64_t budgetNodes_ = 0, budgetBytes_ = 0;
};

std::optional<Json> readBinaryPlist(std::string_view bytes) {
    return BinaryPlistReader(bytes).read();
}

plist_t fromJson(const Json& v, int depth) {
    if (depth >= kMaxPlistDepth) return nullptr;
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
    if (bytes.substr(0, 6) == "bplist") return readBinaryPlist(bytes);
    if (!xmlFitsTheLibrary(bytes)) return std::nullopt;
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
