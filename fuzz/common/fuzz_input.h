// What the fuzz targets share: a scratch folder of their own, and a reader of the
// fuzzer's bytes as the parts of a structured input.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A new folder for a target's files: under TMPDIR when set, else in memory (/dev/shm)
// where there is one, since targets rewrite their files on every input.
inline std::string Fuzz_Scratch_Dir(const char* name) {
    struct stat st;
    const char* base = getenv("TMPDIR");
    if (!base || !*base)
        base = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/tidemar-fuzz-" + name + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) __builtin_trap();
    return tmpl;
}

// Small integers and byte runs taken from the front of the input, zeros once the
// bytes run out.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : p_(data), n_(size) {}

    bool empty() const { return n_ == 0; }
    size_t left() const { return n_; }

    uint8_t u8() {
        if (!n_) return 0;
        --n_;
        return *p_++;
    }
    uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }

    // At most `max` bytes, as many as a length byte in front of them says.
    std::vector<uint8_t> run(size_t max = 255) {
        size_t want = u8();
        return bytes(want < max ? want : max);
    }
    std::vector<uint8_t> bytes(size_t want) {
        size_t k = want < n_ ? want : n_;
        std::vector<uint8_t> out(p_, p_ + k);
        p_ += k;
        n_ -= k;
        return out;
    }
    std::vector<uint8_t> rest() { return bytes(n_); }
    // A record of plain fields from the next sizeof(T) bytes (zeros past the end).
    template <class T>
    T record() {
        T out{};
        size_t k = sizeof out < n_ ? sizeof out : n_;
        if (k) std::memcpy(&out, p_, k);
        p_ += k;
        n_ -= k;
        return out;
    }
    std::string text(size_t want) {
        auto b = bytes(want);
        return std::string(b.begin(), b.end());
    }

private:
    const uint8_t* p_;
    size_t n_;
};
