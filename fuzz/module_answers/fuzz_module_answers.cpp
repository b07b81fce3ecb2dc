// The account, message and rooms modules' answer handlers. The engine runs over a transport
// that answers each request at once with the next answer of the input: a status and a
// fuzzed body under a header carrying the request's serial, unprotected so the handler
// reads the body as it stands. An input is a command of one of the modules with fuzzed
// arguments, for the logged-out looper or a user's, followed by the answers.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/room/room_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/eng_ack.h"
#include "engine/transmit/td_packet.h"
#include "fuzz/common/fuzz_input.h"
#include "share/drive/drive_log.h"

namespace {

// The message module's commands; the account module's are 0x101 to 0x1D6.
const uint32_t kMsgCommands[] = {_Cmd_Msg_RegisterCB, _Cmd_Msg_AckNotify, _Cmd_Msg_AckFire};
constexpr uint32_t kServerBit = 0x40000000;
constexpr uint64_t kUser = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;

struct Answer {
    uint16_t status;
    std::vector<uint8_t> body;
};

std::mutex g_lock;
std::deque<Answer> g_answers;

struct FuzzTransport : CEngTransport {
    void Transmit(std::unique_ptr<CEngTransmitAsk> ask) override {
        Answer a;
        {
            std::lock_guard<std::mutex> g(g_lock);
            if (g_answers.empty()) {
                Engine_Transmit_Done(std::move(ask), 0x10066, nullptr, 0);
                return;
            }
            a = std::move(g_answers.front());
            g_answers.pop_front();
        }
        CTDRet ret;
        ret.Set_Status(a.status);
        ret.Set_Serial(ask->nSerial);
        if (!a.body.empty()) ret.SetData(a.body.data(), static_cast<uint32_t>(a.body.size()));
        ask->nIns &= ~TD_INS_RET_ENCRYPTED;
        Engine_Transmit_Done(std::move(ask), a.status, ret.Get_Packet(), ret.Get_Packet_Len());
    }
    int Get_Center_Addr(std::string& host, uint32_t& port) override {
        host = "127.0.0.1";
        port = 9;
        return 1;
    }
    int Get_Addr(uint32_t, std::string hosts[2], uint32_t ports[2]) override {
        hosts[0] = hosts[1] = "127.0.0.1";
        ports[0] = ports[1] = 9;
        return 1;
    }
};

void Set_Up_Engine() {
    static bool started = [] {
        std::string root = Fuzz_Scratch_Dir("modules");
        Engine_Config_Reset();
        Engine_Set_RootDir(root.c_str());
        std::filesystem::create_directories(root + "/tidemar2.0");
        std::ofstream(root + "/tidemar2.0/engine.conf") << "log_console = 0\n";
        GTD_Install_Engine_Hooks();
        Account_Install();
        Msg_Install();
        Room_Install();
        Engine_Set_Transport_Factory([] { return std::make_unique<FuzzTransport>(); });
        Engine_Init(4, 0, 100);
        return true;
    }();
    (void)started;
}

void Stop_Engine() {
    static std::once_flag once;
    std::call_once(once, [] { Engine_Shut(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    Set_Up_Engine();
    FuzzInput in(data, size);
    uint8_t pick = in.u8();
    uint32_t cmd = pick < 0xF0 ? 0x101 + pick % 0xD6 : kMsgCommands[pick % 3];
    uint8_t how = in.u8();
    // The rooms module's commands are 0xA01 to 0xA1B.
    if (how & 4) cmd = 0xA01 + pick % 0x1B;
    if (how & 1) cmd |= kServerBit;
    uint64_t code = how & 2 ? kUser : 0;
    std::vector<uint8_t> args = in.run(1024);
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_answers.clear();
        while (!in.empty() && g_answers.size() < 8) {
            Answer a;
            a.status = in.u8() & 0x80 ? in.u16() : 0;
            a.body = in.run(4096);
            g_answers.push_back(std::move(a));
        }
    }
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    Engine_Cmd(cmd, args.empty() ? nullptr : args.data(), static_cast<uint32_t>(args.size()), code,
               0, 0, [done](TDEngineAnswer&& a) {
                   if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
                   std::lock_guard<std::mutex> g(done->m);
                   done->done = true;
                   done->cv.notify_all();
               });
    {
        std::unique_lock<std::mutex> g(done->m);
        done->cv.wait_for(g, std::chrono::milliseconds(500), [&] { return done->done; });
    }
    // The loopers must stop before the process tears down the statics they use, and
    // exit handlers run last registered first: so the engine's stop is registered
    // again behind whatever this input made.
    std::atexit(Stop_Engine);
    return 0;
}
