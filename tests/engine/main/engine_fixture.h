// A running engine over a fresh root, a scriptable test module and a test
// transport that keeps or finishes requests as a test asks.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_transport.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"

// Answers of one command as the caller sees them.
struct Answers {
    std::mutex m;
    std::condition_variable cv;
    std::vector<uint32_t> status;
    std::vector<std::string> body;

    CEngCallback callback() {
        return [this](uint32_t, int64_t, int32_t, uint64_t, uint32_t st, const unsigned char* d,
                      uint32_t n) {
            std::lock_guard<std::mutex> g(m);
            status.push_back(st);
            body.emplace_back(d ? std::string(reinterpret_cast<const char*>(d), n) : std::string());
            cv.notify_all();
        };
    }
    // Waits (real time, bounded) until `n` answers arrived.
    bool wait(size_t n, int ms = 5000) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return status.size() >= n; });
    }
    std::vector<uint32_t> got() {
        std::lock_guard<std::mutex> g(m);
        return status;
    }
};

// A transport that holds requests until the test finishes them.
struct TestTransport : CEngTransport {
    static inline std::mutex m;
    static inline std::vector<std::unique_ptr<CEngTransmitAsk>> held;
    static inline std::atomic<int> transmitted{0};
    static inline uint32_t autoStatus = 0;  // nonzero: finish at once with it
    static inline std::atomic<int> pauses{0}, resumes{0}, checks{0};
    void Pause_Udp() override { ++pauses; }
    void Resume_Udp() override { ++resumes; }
    void Check_Net() override { ++checks; }

    void Transmit(std::unique_ptr<CEngTransmitAsk> ask) override {
        std::lock_guard<std::mutex> g(m);
        ++transmitted;
        if (autoStatus) {
            Engine_Transmit_Done(std::move(ask), autoStatus, nullptr, 0);
            return;
        }
        held.push_back(std::move(ask));
    }
    void Stop() override {
        std::lock_guard<std::mutex> g(m);
        for (auto& a : held) Engine_Transmit_Done(std::move(a), kStatusNotSent, nullptr, 0);
        held.clear();
    }
    int Get_Addr(uint32_t, std::string hosts[2], uint32_t ports[2]) override {
        hosts[0] = "127.0.0.1";
        ports[0] = 9;
        hosts[1] = "127.0.0.2";
        ports[1] = 10;
        return 1;
    }
    static void reset() {
        std::lock_guard<std::mutex> g(m);
        held.clear();
        transmitted = 0;
        autoStatus = 0;
        pauses = resumes = checks = 0;
    }
    static size_t heldCount() {
        std::lock_guard<std::mutex> g(m);
        return held.size();
    }
    static std::unique_ptr<CEngTransmitAsk> take() {
        std::lock_guard<std::mutex> g(m);
        if (held.empty()) return nullptr;
        auto a = std::move(held.front());
        held.erase(held.begin());
        return a;
    }
};

// Command index -> behaviour of the test module (any module number it serves).
enum : uint32_t {
    kEcho = 0x01,     // answers its arguments
    kUnknown = 0x02,  // not handled
    kTwice = 0x03,    // kStatusLocal then 0
    kRequest = 0x04,  // Send_Ask: tags 1 ins, 2 target, 3 body bytes, 4 allow UDP
    kBlock = 0x05,    // waits for the gate
    kOrder = 0x06,    // records its tag-1 value
    kTimer = 0x07,    // adds a timer: tag 1 delay ms, tag 2 command
    kSilent = 0x08,   // answers nothing (intermediate kStatusLocal only)
};

struct TestGate {
    static inline std::mutex m;
    static inline std::condition_variable cv;
    static inline bool open = false;
    static inline bool entered = false;
    static inline std::vector<uint32_t> order;
    static inline std::vector<std::string> pushes;
    static void reset() {
        std::lock_guard<std::mutex> g(m);
        open = entered = false;
        order.clear();
        pushes.clear();
    }
    static void release() {
        std::lock_guard<std::mutex> g(m);
        open = true;
        cv.notify_all();
    }
    static bool waitEntered() {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::seconds(5), [] { return entered; });
    }
};

class TestCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        switch (mAsk.m_nCmd & 0xFF) {
            case kEcho:
                mRsp.SetData(mAsk.GetBuf(), mAsk.GetLen());
                break;
            case kUnknown:
                Not_Support_Cmd();
                break;
            case kTwice:
                mRsp.AddString(1, "local");
                mRsp.m_nStatus = kStatusLocal;
                Post_Rsp();
                mRsp.Clear();
                mRsp.AddString(1, "server");
                break;
            case kRequest: {
                m_pAsk->Set_Ins(mAsk.SeekInt(1));
                m_pAsk->Set_Code(mAsk.SeekLargeInt(2));
                std::string body(mAsk.SeekInt(3), 'x');
                if (!body.empty())
                    m_pAsk->AddTLV(9, body.data(), static_cast<uint32_t>(body.size()));
                bool udp = mAsk.SeekInt(4) != 0;
                uint32_t serial =
                    Send_Ask(udp, nullptr, [this](uint32_t st, CEngRetPacket*, void*) {
                        CEngRspData r;
                        r.m_nStatus = st;
                        mRsp.m_nStatus = st;  // what an immediate failure answers with
                        return r;
                    });
                lastSerial = serial;
                break;
            }
            case kBlock: {
                std::unique_lock<std::mutex> g(TestGate::m);
                TestGate::entered = true;
                TestGate::cv.notify_all();
                TestGate::cv.wait(g, [] { return TestGate::open; });
                break;
            }
            case kOrder: {
                std::lock_guard<std::mutex> g(TestGate::m);
                TestGate::order.push_back(mAsk.SeekInt(1));
                break;
            }
            case kTimer: {
                CDriveTLV t;
                t.AddInt(1, 77);
                Looper()->Timers()->Add_Timer(mAsk.SeekInt(1), mAsk.SeekInt(2), &t);
                break;
            }
            case kSilent:
                mRsp.m_nStatus = kStatusLocal;
                break;
            default:
                Not_Support_Cmd();
        }
    }
    void On_Push(const void* rec, uint32_t len) override {
        std::lock_guard<std::mutex> g(TestGate::m);
        TestGate::pushes.push_back("push" + std::to_string(Number()));
    }
    void On_Action(const void*, uint32_t) override {
        std::lock_guard<std::mutex> g(TestGate::m);
        TestGate::pushes.push_back("action" + std::to_string(Number()));
    }
    static inline std::atomic<uint32_t> lastSerial{0};
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-engine-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        Engine_Config_Reset();
        Engine_Config().logConsole = false;
        Engine_Set_RootDir(root_.c_str());
        TestTransport::reset();
        TestGate::reset();
        for (uint32_t n : {1u, 3u, 8u, 9u, 14u, 19u})
            Engine_Register_Cate(n,
                                 [](uint32_t num, CEngLooper* l) { return new TestCate(num, l); });
        Engine_Set_Transport_Factory([] { return std::make_unique<TestTransport>(); });
        // The settings file keeps the console quiet before Engine_Init reads it.
        Make_Dir("tidemar2.0/");
        FILE* f = fopen((root_ + "/tidemar2.0/engine.conf").c_str(), "w");
        fputs("log_console = 0\n", f);
        fclose(f);
    }
    void TearDown() override {
        TestGate::release();
        Engine_Shut();
        Engine_Set_Transport_Factory(nullptr);
        for (uint32_t n : {1u, 3u, 8u, 9u, 14u, 19u}) Engine_Register_Cate(n, nullptr);
        Drive_Clock_Set_Scale(1.0);
        std::filesystem::remove_all(root_);
    }
    void start() { Engine_Init(4, 1, 100); }
    uint32_t cmd(Answers& a, uint32_t command, uint64_t code, const CDriveTLV* tlv = nullptr) {
        return Engine_Cmd(command, tlv ? tlv->GetBuf() : nullptr, tlv ? tlv->GetLen() : 0, code, 0,
                          0, a.callback());
    }
    // A user code with a server field, so requests find an address.
    static uint64_t user(uint32_t n) {
        CTDCode c;
        c.SetCode(n);
        c.SetServer((5u << 7) | 1u);
        return c.GetData();
    }
    std::string root_;
};
