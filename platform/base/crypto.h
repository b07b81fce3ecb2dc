// HMAC-SHA1, Base64, hexadecimal, random bytes and wiping over libcrypto.
// Inputs are byte spans; outputs are freshly owned byte strings. AES and MD5
// belong to the engine's cipher object (share/drive/drive_crypto.h); md5Hex is the client's
// name for media files.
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

std::array<uint8_t, 20> hmacSha1(ByteView key, ByteView data);

std::string base64Encode(ByteView data);
// Returns nullopt when the text is not valid Base64 (white space is ignored).
std::optional<Bytes> base64Decode(std::string_view text);

std::string hexEncode(ByteView data);

// MD5 (RFC 1321) as 32 lower-case hexadecimal digits; the client names media files by it.
std::string md5Hex(ByteView data);

// Fills `out` from the system's random source. Returns false on failure.
bool randomBytes(std::span<uint8_t> out);

// Overwrites memory in a way the optimiser cannot drop (for keys and secrets).
void secureZero(void* p, size_t n);

}  // namespace pf
