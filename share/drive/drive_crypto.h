// The engine's block cipher object: AES-128-ECB over whole 16-byte blocks,
// MD5, and the 8-byte packet check that protected requests carry. The one
// wrapper of AES and MD5 over libcrypto: packets, sessions and stored secrets
// all go through it.
#pragma once

#include <cstdint>

class CTDCrypto {
public:
    CTDCrypto();
    virtual ~CTDCrypto();
    CTDCrypto(const CTDCrypto&) = delete;
    CTDCrypto& operator=(const CTDCrypto&) = delete;

    // len must be a multiple of 16; otherwise nothing is written. in and out may be the same.
    // Returns whether all len bytes were written (false for a bad length or a failing cipher).
    bool Encrypt(const void* in, void* out, unsigned len, const unsigned char key[16]);
    bool Decrypt(const void* in, void* out, unsigned len, const unsigned char key[16]);
    void MD5(const void* data, unsigned len, unsigned char digest[16]);
    // The same digest over data given in pieces: begin, any number of updates, end.
    void MD5_Begin();
    void MD5_Update(const void* data, unsigned len);
    void MD5_End(unsigned char digest[16]);
    // check[i] = e[i] ^ e[i + 8] where e is the MD5 of the data encrypted as one block.
    void Make_Check(const void* data, unsigned len, const unsigned char key[16],
                    unsigned char check[8]);

private:
    // The key schedule is kept per direction for the last key used; results
    // are those of a fresh schedule for every call.
    struct Cipher;
    Cipher* Prepare(bool encrypt, const unsigned char key[16]);
    bool Run(bool encrypt, const void* in, void* out, unsigned len, const unsigned char key[16]);

    uint32_t m_nMode = 0;
    Cipher* m_pEnc = nullptr;
    Cipher* m_pDec = nullptr;
    void* m_pDigest = nullptr;
};
