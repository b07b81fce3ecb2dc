// What the engine benchmarks against the loopback peer share: the peer with its account side,
// one engine on a fresh root that knows it (the modules a benchmark names, with the account,
// timer and transport modules), a log-in, one command to its final answer, and percentiles.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/TDEngineAnswer.h"
#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_server.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/transmit/transmit_engine.h"
#include "share/drive/drive_tlv.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/test_peer.h"

namespace bench {

inline double microsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * p))];
}

class PeerEngine {
public:
    // `install` registers the benchmark's own modules before the engine starts; `cates` are
    // their numbers, unregistered again at the end.
    PeerEngine(const std::string& name, const std::function<void()>& install,
               std::vector<uint32_t> cates)
        : cates_(std::move(cates)) {
        peer_.Start();
        std::string tmpl = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        root_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        Engine_Config_Reset();
        Engine_Set_RootDir(root_.c_str());
        std::filesystem::create_directories(root_ + "/tidemar2.0");
        std::ofstream(root_ + "/tidemar2.0/engine.conf")
            << "log_console = 0\nregister_host = 127.0.0.1\nregister_port = " << peer_.UdpPort()
            << "\nnet_check_host = 127.0.0.1\n";
        GTD_Install_Engine_Hooks();
        Account_Install();
        Timer_Install();
        if (install) install();
        Transmit_Install();
        Engine_Init(4, 0, 100);
        CPeerAccount::Secrets s;
        Account_PreLogin_Key(s.preKey.data());
        Account_Check_Block(s.checkBlock.data());
        accounts_ = std::make_unique<CPeerAccount>(peer_, s, (5u << 7) | 1u);
        peer_.SetKeyLookup(keys());
    }
    ~PeerEngine() { shut(); }
    PeerEngine(const PeerEngine&) = delete;
    PeerEngine& operator=(const PeerEngine&) = delete;

    // Stops the engine and the peer; a benchmark's peer sides go after this, as the peer may
    // call them until it stops.
    void shut() {
        if (shut_) return;
        shut_ = true;
        Engine_Shut();
        peer_.SetKeyLookup(nullptr);
        peer_.Stop();
        for (uint32_t n : {1u, 14u}) Engine_Register_Cate(n, nullptr);
        for (uint32_t n : cates_) Engine_Register_Cate(n, nullptr);
        Engine_Set_Notify_Hook(nullptr);
        Engine_Set_Transport_Factory(nullptr);
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

    CTestPeer& peer() { return peer_; }
    CPeerAccount& accounts() { return *accounts_; }
    CTestPeer::KeyLookup keys() {
        return [this](uint64_t c, auto& a, auto& b) { return accounts_->Keys(c, a, b); };
    }

    bool login(const char* account, const char* password) {
        CDriveTLV t;
        t.AddString(_Tag_Account, account);
        t.AddString(_Tag_Password, password);
        t.AddString(_Tag_Device, "0123456789ABCDEF-bench-device");
        t.AddString(_Tag_DeviceName, "bench");
        return call(_Cmd_Acct_Login, 0, &t) == 0;
    }

    // One command to its final answer: the status (0xFFFFFFFF when none came in 30 s), and the
    // answer's bytes in `body` when asked.
    uint32_t call(uint32_t cmd, uint64_t user, const CDriveTLV* t,
                  std::vector<unsigned char>* body = nullptr) {
        struct State {
            std::mutex m;
            std::condition_variable cv;
            bool done = false;
            uint32_t status = 0xFFFFFFFFu;
            std::vector<unsigned char> data;
        };
        auto st = std::make_shared<State>();
        Engine_Cmd(cmd, t ? t->GetBuf() : nullptr, t ? t->GetLen() : 0, user, 0, 0,
                   [st](TDEngineAnswer&& a) {
                       if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
                       std::lock_guard<std::mutex> g(st->m);
                       st->status = a.status;
                       st->data = std::move(a.data);
                       st->done = true;
                       st->cv.notify_all();
                   });
        std::unique_lock<std::mutex> g(st->m);
        st->cv.wait_for(g, std::chrono::seconds(30), [&] { return st->done; });
        if (body) *body = std::move(st->data);
        return st->status;
    }

private:
    CTestPeer peer_;
    std::string root_;
    std::vector<uint32_t> cates_;
    std::unique_ptr<CPeerAccount> accounts_;
    bool shut_ = false;
};

}  // namespace bench
