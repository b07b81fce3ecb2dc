#include "engine/main/engine_code.h"

#include <cstring>

#include "share/drive/drive_bytes.h"

uint64_t String_To_Code(const char* text, uint32_t* out31) {
    uint8_t sum[8] = {};
    uint8_t x[4] = {};
    for (size_t i = 0; text && text[i]; ++i) {
        auto c = static_cast<uint8_t>(text[i]);
        sum[i % 8] = static_cast<uint8_t>(sum[i % 8] + c);
        x[i % 4] ^= c;
    }
    uint64_t v = TD_Get64(sum);
    uint32_t w = TD_Get32(x);
    if (out31) *out31 = w & 0x7FFFFFFFu;
    return v & 0x7FFFFFFFFFFFFFFFull;
}

uint64_t Gps_To_Code(uint32_t longitude, uint32_t latitude) {
    CTDCode c;
    c.SetCode((longitude / 1000) % 4096);
    c.SetGate((latitude / 1000) % 64);
    c.SetServer(135);
    return c.GetData();
}

uint64_t Phone_To_Number(const char* text) {
    if (!text || !*text) return 0;
    const char* p = text;
    uint64_t v = 0;
    if (*p == '+') {
        ++p;
        if (!*p) return 0;
    } else {
        v = 86;
    }
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        uint64_t d = static_cast<uint64_t>(*p - '0');
        if (v > (UINT64_MAX - d) / 10) return 0;  // too long to be a phone number
        v = v * 10 + d;
    }
    return v;
}

std::string Code_To_String(uint64_t code) {
    CTDCode c(code);
    c.SetServer(0);
    c.SetType(c.GetType() | 30u);
    return std::to_string(c.GetData());
}
