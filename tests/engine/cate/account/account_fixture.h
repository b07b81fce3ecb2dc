// The engine with the account module, its stores and the real transport,
// started against the loopback peer on a fast engine clock. Commands go in
// through Engine_Cmd; every answer and every message-channel event is kept.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_server.h"
#include "engine/grive/grive_engine.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/transmit/drive_addr.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_engine.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/main/engine_root.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/test_peer.h"

struct Answer {
    uint32_t status = 0;
    std::string body;
    CDriveTLV Tlv() const {
        return CDriveTLV(reinterpret_cast<const unsigned char*>(body.data()),
                         static_cast<int>(body.size()));
    }
};

struct Event {
    uint64_t code;
    uint32_t kind;
    std::string body;
};

class AccountEngineTest : public ::testing::Test {
protected:
    // Extra engine.conf lines a test class wants before the engine starts.
    virtual std::string Extra_Config() { return {}; }

    void SetUp() override {
        ASSERT_TRUE(peer.Start());
        Transmit_Set_Net_Down(false);
        Transmit_Clear_Cache();
        root = Make_Engine_Root("acct", Peer_Engine_Conf(peer.UdpPort()) + Extra_Config());
        ASSERT_FALSE(root.empty());
        GTD_Install_Engine_Hooks();
        Account_Install();
        Engine_Set_Notify_Hook([this](uint64_t code, uint32_t kind, CDriveTLV* tlv) {
            std::lock_guard<std::mutex> g(m);
            events.push_back(
                Event{code, kind,
                      tlv ? std::string(reinterpret_cast<const char*>(tlv->GetBuf()), tlv->GetLen())
                          : std::string()});
            cv.notify_all();
        });
        Transmit_Install();
        Drive_Clock_Set_Scale(50.0);
        Engine_Init(4, 1, kClientVersion);
        // The network check at start must not race the first request.
        ASSERT_TRUE(Wait([&] { return Has_Event(107); }));
        CPeerAccount::Secrets secrets;
        ASSERT_TRUE(Account_PreLogin_Key(secrets.preKey.data()));
        Account_Check_Block(secrets.checkBlock.data());
        accounts = std::make_unique<CPeerAccount>(peer, secrets, kServer);
    }

    void TearDown() override {
        Engine_Shut();
        accounts.reset();
        Engine_Set_Transport_Factory(nullptr);
        Engine_Set_Notify_Hook(nullptr);
        Engine_Register_Cate(1, nullptr);
        peer.Stop();
        Drive_Clock_Set_Scale(1.0);
        Transmit_Set_Net_Down(false);
        g_nMainAccountCode = 0;
        g_nActiveCode = 0;
        gnUserCode = 0;
        std::filesystem::remove_all(root);
    }

    // Sends a command and waits for its final answer; intermediate answers go to `partial`.
    Answer Cmd(uint32_t cmd, uint64_t user, const CDriveTLV* tlv = nullptr,
               std::vector<Answer>* partial = nullptr) {
        struct State {
            std::mutex m;
            std::condition_variable cv;
            std::vector<Answer> all;
            bool done = false;
        };
        auto st = std::make_shared<State>();
        Engine_Cmd(cmd, tlv ? tlv->GetBuf() : nullptr, tlv ? tlv->GetLen() : 0, user, 0, 0,
                   [st](uint32_t, int64_t, int32_t, uint64_t, uint32_t status,
                        const unsigned char* d, uint32_t n) {
                       std::lock_guard<std::mutex> g(st->m);
                       st->all.push_back(Answer{
                           status, d ? std::string(reinterpret_cast<const char*>(d), n) : ""});
                       if (status < kStatusMore || status > kStatusLocal) st->done = true;
                       st->cv.notify_all();
                   });
        std::unique_lock<std::mutex> g(st->m);
        EXPECT_TRUE(st->cv.wait_for(g, std::chrono::seconds(10), [&] { return st->done; }))
            << std::hex << cmd;
        if (partial)
            partial->assign(st->all.begin(), st->all.empty() ? st->all.end() : st->all.end() - 1);
        return st->all.empty() ? Answer{0xFFFFFFFF, {}} : st->all.back();
    }

    template <class P>
    bool Wait(P pred, int ms = 8000) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::milliseconds(ms), [&] { return pred(); });
    }
    // Caller holds no lock; used inside Wait only.
    bool Has_Event(uint32_t kind) {
        for (auto& e : events)
            if (e.kind == kind) return true;
        return false;
    }
    std::vector<Event> Events() {
        std::lock_guard<std::mutex> g(m);
        return events;
    }

    // The process ends and starts again over the same files.
    void Restart() {
        Engine_Shut();
        {
            std::lock_guard<std::mutex> g(m);
            events.clear();
        }
        g_nMainAccountCode = 0;
        g_nActiveCode = 0;
        gnUserCode = 0;
        Engine_Init(4, 1, kClientVersion);
        ASSERT_TRUE(Wait([&] { return Has_Event(107); }));
    }

    // A login with the usual arguments; `extra` elements follow them.
    Answer Login(const std::string& name, const std::string& password,
                 const CDriveTLV* extra = nullptr) {
        CDriveTLV t;
        t.AddString(_Tag_Account, name.c_str());
        t.AddString(_Tag_Password, password.c_str());
        t.AddString(_Tag_Device, kDevice);
        t.AddString(_Tag_DeviceName, "test phone");
        if (extra && extra->GetLen()) {
            std::string all(reinterpret_cast<const char*>(t.GetBuf()), t.GetLen());
            all.append(reinterpret_cast<const char*>(extra->GetBuf()), extra->GetLen());
            t.SetData(all.data(), static_cast<uint32_t>(all.size()));
        }
        return Cmd(_Cmd_Acct_Login, 0, &t);
    }
    bool Session(uint64_t code, uint8_t rec[192]) {
        std::memset(rec, 0, 192);
        std::memcpy(rec, &code, 8);
        return GTD_Public()->Get_Cession(rec) == 1;
    }

    static constexpr const char* kDevice = "0123456789ABCDEF-device-identifier";
    static constexpr uint32_t kServer = (5u << 7) | 1u;
    std::unique_ptr<CPeerAccount> accounts;
    static constexpr uint32_t kClientVersion = 100;
    std::string root;
    CTestPeer peer;
    std::mutex m;
    std::condition_variable cv;
    std::vector<Event> events;
};
