// Residence-circle pushes: a fuzzed message header and extension goes through the push
// reader; what it takes runs as the internal command on a user's looper, over a transport
// that answers the refreshes it sends with fuzzed bodies, and acts on the user's store
// (residence list, members, branches, messages).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cate/account/account_main.h"
#include "engine/cate/home/home_main.h"
#include "fuzz/common/fuzz_engine.h"

namespace {

void Install() {
    Account_Install();
    Home_Install();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_engine::Start("home_push", Install);
    FuzzInput in(data, size);
    std::vector<uint8_t> push = in.run(1024);
    uint8_t pending[8] = {};
    CDriveTLV cmd;
    if (!Home_Read_Push(push.data(), static_cast<uint32_t>(push.size()), pending, cmd)) return 0;
    fuzz_engine::Queue_Answers(in, 4);
    fuzz_engine::Run(_Cmd_Home_Eg_DoMsg, cmd.GetBuf(), cmd.GetLen(), fuzz_engine::kUser);
    return 0;
}
