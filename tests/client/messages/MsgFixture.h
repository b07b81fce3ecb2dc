// A scripted engine, a fresh app root and a logged-in account for the message model's tests,
// and a writer of received message records in the engine's layout.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "client/core/TDXTLV.h"
#include "client/messages/model/TDXDataMsg.h"

// The header fields of a received message record.
struct RecordFields {
    uint64_t code = 0;
    uint64_t flags = 0;
    uint64_t receiver = 0;
    uint64_t sender = 0;
    uint64_t related = 0;
    uint64_t from = 0;
    uint64_t sendID = 0;
};

// The flag word of a message of a class and type with further flag bits.
inline uint64_t flagsOf(uint8_t msgClass, uint8_t msgType, uint64_t bits = 0) {
    return (uint64_t{msgType} << 56) | (uint64_t{msgClass} << 48) | bits;
}

// A message TLV holding the record (header, then the extension's bytes) and optional outer tags.
TDXTLV messageTlv(const RecordFields& f, const TDXTLV& ext = TDXTLV());
// The 18-byte media record.
TDXBytes mediaRecord(uint64_t mediaCode, uint32_t mediaClass, uint32_t subType, uint32_t span,
                     uint32_t size, uint8_t heightTens, uint8_t widthTens, uint32_t states = 0);

// A generic message parsed from a message TLV.
// The tags of a request in order.
inline std::vector<uint16_t> tagOrder(const TDXBytes& bytes) {
    std::vector<uint16_t> out;
    TDXTLV t(bytes);
    for (size_t pos = 0; pos + 3 <= bytes.size();) {
        uint32_t len = 0;
        const uint32_t field = t.getLength(static_cast<uint32_t>(pos + 2), &len);
        if (field == 0) break;
        out.push_back(static_cast<uint16_t>(bytes[pos] | (bytes[pos + 1] << 8)));
        pos += 2 + field + len;
    }
    return out;
}

inline TDXMsg parseMsg(const TDXTLV& t) {
    return TDXDataMsg::initWithTlv(&t);
}

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The TLV of the last posted command.
    TDXTLV lastPosted() const;

    static constexpr uint64_t kSelf = 0x1000000001;
    static constexpr uint64_t kOther = 0x1000000002;
    fake::World world;
    std::string root;
};
