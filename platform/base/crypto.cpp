#include "platform/base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>

namespace pf {

namespace {

bool aesEcb(const AesKey& key, ByteView data, uint8_t* out, bool encrypt) {
    if (data.size() % 16 != 0) return false;
    if (data.empty()) return true;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key.data(), nullptr,
                                encrypt ? 1 : 0) == 1;
    ok = ok && EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    int outLen = 0;
    // EVP handles in-place operation when out == data.data().
    ok = ok && EVP_CipherUpdate(ctx, out, &outLen, data.data(), static_cast<int>(data.size())) == 1;
    int tail = 0;
    ok = ok && EVP_CipherFinal_ex(ctx, out + outLen, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok && static_cast<size_t>(outLen + tail) == data.size();
}

}  // namespace

Md5::Md5() : ctx_(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_md5(), nullptr);
}

Md5::~Md5() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
}

void Md5::update(ByteView data) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data.data(), data.size());
}

Md5Digest Md5::finish() {
    Md5Digest d{};
    unsigned int n = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), d.data(), &n);
    return d;
}

Md5Digest md5(ByteView data) {
    Md5Digest d{};
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), d.data(), &n, EVP_md5(), nullptr);
    return d;
}

std::string md5Hex(ByteView data) {
    auto d = md5(data);
    return hexEncode(d);
}

bool aes128EcbEncrypt(const AesKey& key, ByteView data, uint8_t* out) {
    return aesEcb(key, data, out, true);
}

bool aes128EcbDecrypt(const AesKey& key, ByteView data, uint8_t* out) {
    return aesEcb(key, data, out, false);
}

std::array<uint8_t, 20> hmacSha1(ByteView key, ByteView data) {
    std::array<uint8_t, 20> out{};
    unsigned int n = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), out.data(),
         &n);
    return out;
}

std::string base64Encode(ByteView data) {
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    if (data.empty()) return out;
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                            static_cast<int>(data.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '+' || c == '/' || c == '=';
        if (!ok) return std::nullopt;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    while (pad < clean.size() && pad < 2 && clean[clean.size() - 1 - pad] == '=') ++pad;
    if (clean.find('=') < clean.size() - pad) return std::nullopt;
    Bytes out(3 * clean.size() / 4);
    if (clean.empty()) return out;
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                            static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string hexEncode(ByteView data) {
    static const char* kDigits = "0123456789abcdef";
    std::string out(data.size() * 2, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 15];
    }
    return out;
}

bool randomBytes(std::span<uint8_t> out) {
    return out.empty() || RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

void secureZero(void* p, size_t n) {
    OPENSSL_cleanse(p, n);
}

}  // namespace pf
