#include "share/drive/drive_crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

struct CTDCrypto::Cipher {
    EVP_CIPHER_CTX* ctx = nullptr;
    unsigned char key[16] = {};
    bool ready = false;
    ~Cipher() {
        EVP_CIPHER_CTX_free(ctx);
        OPENSSL_cleanse(key, sizeof key);
    }
};

namespace {

const EVP_MD* md5Method() {
    static const EVP_MD* md = EVP_md5();
    return md;
}

}  // namespace

CTDCrypto::CTDCrypto() = default;

CTDCrypto::~CTDCrypto() {
    delete m_pEnc;
    delete m_pDec;
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_pDigest));
}

CTDCrypto::Cipher* CTDCrypto::Prepare(bool encrypt, const unsigned char key[16]) {
    Cipher*& c = encrypt ? m_pEnc : m_pDec;
    if (!c) c = new Cipher;
    if (!c->ctx) c->ctx = EVP_CIPHER_CTX_new();
    if (!c->ctx) return nullptr;
    if (c->ready && CRYPTO_memcmp(c->key, key, 16) == 0) return c;
    c->ready =
        EVP_CipherInit_ex(c->ctx, EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) == 1 &&
        EVP_CIPHER_CTX_set_padding(c->ctx, 0) == 1;
    std::memcpy(c->key, key, 16);
    return c->ready ? c : nullptr;
}

bool CTDCrypto::Encrypt(const void* in, void* out, unsigned len, const unsigned char key[16]) {
    return Run(true, in, out, len, key);
}

bool CTDCrypto::Decrypt(const void* in, void* out, unsigned len, const unsigned char key[16]) {
    return Run(false, in, out, len, key);
}

// ECB keeps no state between blocks, so one initialised context serves call after call.
bool CTDCrypto::Run(bool encrypt, const void* in, void* out, unsigned len,
                    const unsigned char key[16]) {
    if (len % 16 != 0) return false;
    if (len == 0) return true;
    Cipher* c = Prepare(encrypt, key);
    int n = 0;
    return c &&
           EVP_CipherUpdate(c->ctx, static_cast<unsigned char*>(out), &n,
                            static_cast<const unsigned char*>(in), static_cast<int>(len)) == 1 &&
           n == static_cast<int>(len);
}

void CTDCrypto::MD5(const void* data, unsigned len, unsigned char digest[16]) {
    if (!m_pDigest) m_pDigest = EVP_MD_CTX_new();
    auto* ctx = static_cast<EVP_MD_CTX*>(m_pDigest);
    unsigned int n = 0;
    if (!ctx || EVP_DigestInit_ex(ctx, md5Method(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx, data, len) != 1 || EVP_DigestFinal_ex(ctx, digest, &n) != 1)
        std::memset(digest, 0, 16);
}

void CTDCrypto::MD5_Begin() {
    if (!m_pDigest) m_pDigest = EVP_MD_CTX_new();
    if (m_pDigest) EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_pDigest), md5Method(), nullptr);
}

void CTDCrypto::MD5_Update(const void* data, unsigned len) {
    if (m_pDigest) EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_pDigest), data, len);
}

void CTDCrypto::MD5_End(unsigned char digest[16]) {
    unsigned int n = 0;
    if (!m_pDigest || EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_pDigest), digest, &n) != 1)
        std::memset(digest, 0, 16);
}

void CTDCrypto::Make_Check(const void* data, unsigned len, const unsigned char key[16],
                           unsigned char check[8]) {
    unsigned char block[16];
    MD5(data, len, block);
    Encrypt(block, block, 16, key);
    for (int i = 0; i < 8; ++i) check[i] = block[i] ^ block[i + 8];
}
