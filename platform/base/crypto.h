// Digests, AES-128-ECB without padding, HMAC-SHA1 and Base64 over libcrypto.
// Inputs are byte spans; outputs are freshly owned byte strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView asBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest md5(ByteView data);
// Lower-case hexadecimal MD5, 32 characters.
std::string md5Hex(ByteView data);

// Incremental MD5 for data that arrives in pieces.
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;
    void update(ByteView data);
    Md5Digest finish();

private:
    void* ctx_;
};

using AesKey = std::array<uint8_t, 16>;

// AES-128 in ECB mode, no padding. REQUIRES: data.size() is a multiple of 16;
// otherwise returns false and leaves `out` untouched. `out` may alias `data`.
bool aes128EcbEncrypt(const AesKey& key, ByteView data, uint8_t* out);
bool aes128EcbDecrypt(const AesKey& key, ByteView data, uint8_t* out);

std::array<uint8_t, 20> hmacSha1(ByteView key, ByteView data);

std::string base64Encode(ByteView data);
// Returns nullopt when the text is not valid Base64 (white space is ignored).
std::optional<Bytes> base64Decode(std::string_view text);

std::string hexEncode(ByteView data);

// Fills `out` from the system's random source. Returns false on failure.
bool randomBytes(std::span<uint8_t> out);

// Overwrites memory in a way the optimiser cannot drop (for keys and secrets).
void secureZero(void* p, size_t n);

}  // namespace pf
