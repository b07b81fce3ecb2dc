// A scripted engine, a fresh app root and a logged-in account for the room tests, and builders
// of the packed room records as the engine hands them over.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "client/core/TDXTLV.h"

// Little-endian writes into a packed record.
template <class T>
void putLE(TDXBytes& b, size_t off, T v) {
    if (b.size() < off + sizeof(T)) b.resize(off + sizeof(T), 0);
    for (size_t k = 0; k < sizeof(T); ++k)
        b[off + k] = static_cast<uint8_t>(uint64_t(v) >> (8 * k));
}

// The tags of a TLV in order.
std::vector<uint16_t> tagsOf(const TDXBytes& bytes);
// The values of every element with a tag, in order.
std::vector<TDXBytes> valuesOf(const TDXBytes& bytes, uint16_t tag);

// A room code of a kind (type 5).
uint64_t roomCodeOf(uint32_t number, uint16_t kind = 1);

class RoomTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    TDXTLV lastPosted() const;

    static constexpr uint64_t kSelf = 0x1000000001;
    fake::World world;
    std::string root;
};
