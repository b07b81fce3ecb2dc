// An engine for fuzzing modules' answer handlers. Its transport answers each request at once
// with the next queued answer: a status and a fuzzed body under a header carrying the
// request's serial, unprotected so the handler reads the body as it stands. With no answer
// left a request is not sent.
#pragma once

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
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/td_packet.h"
#include "fuzz/common/fuzz_input.h"

namespace fuzz_engine {

constexpr uint32_t kServerBit = 0x40000000;
constexpr uint64_t kUser = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;

struct Answer {
    uint16_t status = 0;
    std::vector<uint8_t> body;
};

inline std::mutex& Answer_Lock() {
    static std::mutex m;
    return m;
}
inline std::deque<Answer>& Answers() {
    static std::deque<Answer> a;
    return a;
}

struct Transport : CEngTransport {
    void Transmit(std::unique_ptr<CEngTransmitAsk> ask) override {
        Answer a;
        {
            std::lock_guard<std::mutex> g(Answer_Lock());
            if (Answers().empty()) {
                Engine_Transmit_Done(std::move(ask), kStatusNotSent, nullptr, 0);
                return;
            }
            a = std::move(Answers().front());
            Answers().pop_front();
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

// Starts the engine once, under a scratch root called `name`, with the modules `install` puts
// in (the engine's hooks are installed first).
inline void Start(const char* name, void (*install)()) {
    static bool started = [&] {
        std::string root = Fuzz_Scratch_Dir(name);
        Engine_Config_Reset();
        Engine_Set_RootDir(root.c_str());
        std::filesystem::create_directories(root + "/tidemar2.0");
        std::ofstream(root + "/tidemar2.0/engine.conf") << "log_console = 0\n";
        GTD_Install_Engine_Hooks();
        install();
        Engine_Set_Transport_Factory([] { return std::make_unique<Transport>(); });
        Engine_Init(4, 0, 100);
        return true;
    }();
    (void)started;
}

// Queues up to `most` answers read from the rest of the input, in place of what was left.
inline void Queue_Answers(FuzzInput& in, size_t most) {
    std::lock_guard<std::mutex> g(Answer_Lock());
    Answers().clear();
    while (!in.empty() && Answers().size() < most) {
        Answer a;
        a.status = in.u8() & 0x80 ? in.u16() : 0;
        a.body = in.run(4096);
        Answers().push_back(std::move(a));
    }
}

inline void Stop() {
    static std::once_flag once;
    std::call_once(once, [] { Engine_Shut(); });
}

// Runs a command and waits up to half a second for its final answer.
inline void Run(uint32_t cmd, const uint8_t* args, uint32_t len, uint64_t code) {
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    Engine_Cmd(cmd, len ? args : nullptr, len, code, 0, 0, [done](TDEngineAnswer&& a) {
        if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
        std::lock_guard<std::mutex> g(done->m);
        done->done = true;
        done->cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> g(done->m);
        done->cv.wait_for(g, std::chrono::milliseconds(500), [&] { return done->done; });
    }
    // The loopers must stop before the process tears down the statics they use, and exit
    // handlers run last registered first: so the engine's stop is registered again behind
    // whatever this input made.
    std::atexit(Stop);
}

}  // namespace fuzz_engine
