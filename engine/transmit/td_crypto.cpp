#include "engine/transmit/td_crypto.h"

#include <cstring>

#include "platform/base/crypto.h"

namespace {

pf::AesKey toKey(const unsigned char key[16]) {
    pf::AesKey k;
    std::memcpy(k.data(), key, 16);
    return k;
}

}  // namespace

void CTDCrypto::Encrypt(const void* in, void* out, unsigned len, const unsigned char key[16]) {
    if (len == 0 || len % 16 != 0) return;
    pf::AesKey k = toKey(key);
    pf::aes128EcbEncrypt(k, {static_cast<const uint8_t*>(in), len}, static_cast<uint8_t*>(out));
    pf::secureZero(k.data(), k.size());
}

void CTDCrypto::Decrypt(const void* in, void* out, unsigned len, const unsigned char key[16]) {
    if (len == 0 || len % 16 != 0) return;
    pf::AesKey k = toKey(key);
    pf::aes128EcbDecrypt(k, {static_cast<const uint8_t*>(in), len}, static_cast<uint8_t*>(out));
    pf::secureZero(k.data(), k.size());
}

void CTDCrypto::MD5(const void* data, unsigned len, unsigned char digest[16]) {
    auto d = pf::md5({static_cast<const uint8_t*>(data), len});
    std::memcpy(digest, d.data(), 16);
}

void CTDCrypto::Make_Check(const void* data, unsigned len, const unsigned char key[16],
                           unsigned char check[8]) {
    unsigned char block[16];
    MD5(data, len, block);
    Encrypt(block, block, 16, key);
    for (int i = 0; i < 8; ++i) check[i] = block[i] ^ block[i + 8];
}
