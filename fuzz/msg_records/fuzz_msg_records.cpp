// Received message records as the client's message model reads them: a header chosen by the
// input (class, type and conversation kind) over a fuzzed extension, or raw bytes as the whole
// record; the record, its final class and its display text are all built.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/core/TDXTLV.h"
#include "client/messages/model/TDXDataMsg.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/base/approot.h"

namespace {

// Conversation codes of a person, a room and a system session: the type field is bits 34-38.
uint64_t conversationOf(uint8_t kind) {
    static const uint64_t kTypes[] = {0, 5, 6, 31};
    return (kTypes[kind % 4] << 34) | 0x1234;
}

void parseAll(const TDXTLV& tlv) {
    auto msg = TDXDataMsg::initWithTlv(&tlv);
    TDXDataMsg::getTargetMsg(msg, [](TDXMsg typed, const std::string&) {
        if (typed && typed->hasText()) typed->text()->showText();
    });
    if (auto sys = TDXDataMsg::parseSystemMsg(msg); sys && sys->hasText()) sys->text()->showText();
}

}  // namespace

// Display texts are laid out with pango; fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Notices that store a mark or a list write under a scratch root and post to no engine.
    static const bool ready = [] {
        pf::setAppRoot(Fuzz_Scratch_Dir("msg_records"));
        TDXEngine::setPort(nullptr);
        TDXClientEnv::setMainQueue([](std::function<void()>) {});
        return true;
    }();
    (void)ready;
    if (size > 65536) return 0;
    FuzzInput in(data, size);
    const uint8_t mode = in.u8();
    TDXTLV tlv;
    if (mode & 0x80) {
        tlv.addTagWithData(0x28B, in.rest());
    } else {
        std::vector<uint8_t> rec(TDXDataMsg::kHeaderSize, 0);
        const uint64_t flags = (uint64_t{in.u8()} << 56) | (uint64_t{in.u8()} << 48);
        const uint64_t from = conversationOf(mode);
        for (int k = 0; k < 8; ++k) {
            rec[8 + k] = static_cast<uint8_t>(flags >> (8 * k));
            rec[40 + k] = static_cast<uint8_t>(from >> (8 * k));
        }
        std::vector<uint8_t> ext = in.rest();
        rec.insert(rec.end(), ext.begin(), ext.end());
        tlv.addTagWithData(0x28B, rec);
    }
    parseAll(tlv);
    return 0;
}
