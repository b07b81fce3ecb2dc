// The player module's answer handlers. The engine runs over a transport that answers each
// request at once with the next answer of the input: a status and a fuzzed body under a
// header carrying the request's serial, unprotected so the handler reads the body as it
// stands. An input is a player command (0x302 to 0x342, either path) with fuzzed arguments
// for a user's looper, followed by the answers: the profile, role, licence, switch, vest and
// list answers all pass through here.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/account/account_main.h"
#include "engine/cate/player/player_main.h"
#include "fuzz/common/fuzz_engine.h"

namespace {

void Install() {
    Account_Install();
    Player_Install();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_engine::Start("player", Install);
    FuzzInput in(data, size);
    uint32_t cmd = 0x302 + in.u8() % 0x41;
    if (in.u8() & 1) cmd |= fuzz_engine::kServerBit;
    std::vector<uint8_t> args = in.run(1024);
    fuzz_engine::Queue_Answers(in, 8);
    fuzz_engine::Run(cmd, args.data(), static_cast<uint32_t>(args.size()), fuzz_engine::kUser);
    return 0;
}
