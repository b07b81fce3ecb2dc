// A user's looper opened by its first command (its stores open, zero packet
// keys on both sides) in front of the loopback peer, whose account side serves
// the user's server, and small readers of what the peer saw.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

class AccountUserTest : public AccountEngineTest {
protected:
    static constexpr uint32_t kServerBit = 0x40000000;

    static uint64_t User(uint32_t n = 1) {
        CTDCode c;
        c.SetCode(n);
        c.SetServer(kServer);
        return c.GetData();
    }
    static uint64_t Code(uint32_t type, uint32_t code, uint32_t server = kServer) {
        CTDCode c;
        c.SetType(type);
        c.SetCode(code);
        c.SetServer(server);
        return c.GetData();
    }

    // Instruction as the peer files it (without the protection bits).
    static uint32_t Ins(uint32_t ins) { return ins & ~(7u << 21); }

    // Every request of an instruction, in order of arrival.
    std::vector<PeerRequest> Sent(uint32_t ins) {
        std::vector<PeerRequest> out;
        for (auto& r : peer.Requests())
            if (Ins(r.nIns) == Ins(ins)) out.push_back(r);
        return out;
    }
    // The one request of an instruction; fails the test when there is not exactly one.
    PeerRequest Only(uint32_t ins) {
        auto all = Sent(ins);
        EXPECT_EQ(all.size(), 1u) << std::hex << ins;
        return all.empty() ? PeerRequest{} : all.front();
    }
    // Answers an instruction with a status and body.
    void Reply(uint32_t ins, uint16_t status, const CDriveTLV& body = CDriveTLV()) {
        peer.On(Ins(ins), [status, body](const PeerRequest&) {
            PeerReply r;
            r.nStatus = status;
            r.body = body;
            return r;
        });
    }

    // The tags of a TLV in order.
    static std::vector<uint16_t> Tags(const CDriveTLV& t) {
        std::vector<uint16_t> out;
        const unsigned char* b = t.GetBuf();
        uint32_t o = 0;
        while (o + 3 <= t.GetLen()) {
            uint16_t tag = static_cast<uint16_t>(b[o] | (b[o + 1] << 8));
            uint32_t len = b[o + 2], head = 3;
            if (len & 0x80) {
                uint32_t n = len & 0x7F;
                len = 0;
                for (uint32_t i = 0; i < n; ++i) len |= uint32_t(b[o + 3 + i]) << (8 * i);
                head += n;
            }
            out.push_back(tag);
            o += head + len;
        }
        return out;
    }
    static std::string Value(CDriveTLV t, uint16_t tag) {
        uint32_t len = 0;
        const unsigned char* v = t.SeekData(tag, &len);
        return v ? std::string(reinterpret_cast<const char*>(v), len) : std::string();
    }
    static std::string Bytes(const void* p, size_t n) {
        return std::string(static_cast<const char*>(p), n);
    }
};
