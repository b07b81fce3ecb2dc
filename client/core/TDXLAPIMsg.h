// The message command class, as far as the shell uses it: the message channel and the count of
// related circle messages. In the command layer because the shell holds the channel open; the
// message model builds the rest of it on top.
#pragma once

#include <cstdint>
#include <functional>

#include "client/core/TDXLAPI.h"

class TDXLAPIMsg : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIMsg"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIMsg>(), tlv, std::move(q), std::move(b));
    }

    // Registers (flag 0) or unregisters (flag 1) the message channel. The block hears every
    // answer: 0x10065 for each engine event while registered. A code other than 0 addresses
    // the command to that account instead of the logged-in one.
    static void msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code = 0);
    // The number of related circle messages of a zone type (action 2 asks for the count); the
    // block gets count and code, both 0 on failure.
    static void msgRecordCircleRelatedMsg(
        uint8_t zoneType, uint8_t action,
        std::function<void(uint32_t count, uint64_t code, const TDXDataErrorPtr&)> block);
};
