// The account, message, rooms, basket, work and route modules' answer handlers. The engine runs
// over a transport that answers each request at once with the next answer of the input: a status
// and a fuzzed body under a header carrying the request's serial, unprotected so the handler reads
// the body as it stands. An input is a command of one of the modules with fuzzed arguments, for the
// logged-out looper or a user's, followed by the answers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/account/account_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/room/room_main.h"
#include "engine/cate/tower/tower_main.h"
#include "engine/cate/weel/weel_main.h"
#include "engine/cate/work/work_main.h"
#include "fuzz/common/fuzz_engine.h"

namespace {

// The message module's commands; the account module's are 0x101 to 0x1D6.
const uint32_t kMsgCommands[] = {_Cmd_Msg_RegisterCB, _Cmd_Msg_AckNotify, _Cmd_Msg_AckFire};

void Install() {
    Account_Install();
    Msg_Install();
    Room_Install();
    Weel_Install();
    Work_Install();
    Tower_Install();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_engine::Start("modules", Install);
    FuzzInput in(data, size);
    uint8_t pick = in.u8();
    uint32_t cmd = pick < 0xF0 ? 0x101 + pick % 0xD6 : kMsgCommands[pick % 3];
    uint8_t how = in.u8();
    // The rooms module's commands are 0xA01 to 0xA1B.
    if (how & 4) cmd = 0xA01 + pick % 0x1B;
    // The basket module's commands are 0x1001 to 0x1046.
    if (how & 8) cmd = 0x1001 + pick % 0x46;
    // The work module's commands are 0x1301 to 0x136D, the route module's 0x1617 to 0x1628.
    if (how & 16) cmd = 0x1301 + pick % 0x6D;
    if (how & 32) cmd = 0x1617 + pick % 0x12;
    if (how & 1) cmd |= fuzz_engine::kServerBit;
    uint64_t code = how & 2 ? fuzz_engine::kUser : 0;
    std::vector<uint8_t> args = in.run(1024);
    fuzz_engine::Queue_Answers(in, 8);
    fuzz_engine::Run(cmd, args.data(), static_cast<uint32_t>(args.size()), code);
    return 0;
}
