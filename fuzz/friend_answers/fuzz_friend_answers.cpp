// The friend and phone-book modules' answer handlers: friend lists and notes, groups, fish
// charms and seals, the batch match and the list answers. The engine runs over a transport
// that answers each request at once with the next answer of the input (a status and a fuzzed
// body under a header carrying the request's serial, unprotected). An input is a command of
// either module with fuzzed arguments for a user's looper, followed by the answers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/friend/friend_main.h"
#include "engine/cate/phone/phone_main.h"
#include "fuzz/common/fuzz_engine.h"

namespace {

// The friend module's commands are 0xF01 to 0xF26, the phone-book module's 0x1501 to 0x150C.
constexpr uint32_t kFriendCommands = 0x26;
constexpr uint32_t kPhoneCommands = 0x0C;

void Install() {
    Friend_Install();
    Phone_Install();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_engine::Start("friend_answers", Install);
    FuzzInput in(data, size);
    uint8_t pick = in.u8();
    uint32_t cmd = pick < 0xC0 ? 0xF01 + pick % kFriendCommands : 0x1501 + pick % kPhoneCommands;
    if (in.u8() & 1) cmd |= fuzz_engine::kServerBit;
    std::vector<uint8_t> args = in.run(1024);
    fuzz_engine::Queue_Answers(in, 8);
    fuzz_engine::Run(cmd, args.data(), static_cast<uint32_t>(args.size()), fuzz_engine::kUser);
    return 0;
}
