// A portal started against the loopback peer on the manual clock, with every
// outcome collected for the test to inspect.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/main/engine_config.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/net_check.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_portal.h"
#include "share/drive/drive_clock.h"
#include "tests/peer/test_peer.h"
#include "tests/support/clock_steps.h"

struct Outcome {
    uint32_t nUISerial;
    uint32_t nStatus;
    std::vector<unsigned char> answer;
    uint32_t nIns;
    uint64_t nUserCode;
};

class TransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_unique<pf::ManualClock>();
        Transmit_Set_Net_Down(false);
        Transmit_Clear_Cache();
        Engine_Config_Reset();
        Transmit_Config c = Transmit_Config::From_Engine();
        c.strCheckHost = "127.0.0.1";
        Transmit_Set_Config(c);
        ASSERT_TRUE(peer.Start());
        CNetCheckTask::Set_Reporter([this](const CDriveTLV& tlv) {
            CDriveTLV copy(tlv);
            std::lock_guard<std::mutex> g(lock);
            netStates.push_back(static_cast<int>(copy.SeekInt(1281)));
            netTimes.push_back(Drive_Now_Ms());
        });
        portal = std::make_unique<CTransmitPortal>([this](const Transmit_Outcome& o) {
            std::lock_guard<std::mutex> g(lock);
            outcomes.push_back(
                Outcome{o.nUISerial, o.nStatus,
                        std::vector<unsigned char>(o.pAnswer, o.pAnswer + o.nAnswerLen), o.nIns,
                        o.nUserCode});
        });
        portal->Start();
        // The check at start must not race the test's own view of the network.
        ASSERT_TRUE(peer.Wait_For([&] { return NetReports() >= 1; }));
    }

    size_t NetReports() {
        std::lock_guard<std::mutex> g(lock);
        return netStates.size();
    }

    void TearDown() override {
        portal.reset();
        peer.Stop();
        CNetCheckTask::Set_Reporter(nullptr);
        Transmit_Set_Net_Down(false);
        clock.reset();
    }

    // Moves the clock on a second at a time until `done`, at most by `limit`.
    bool Advance_Until(const std::function<bool()>& done,
                       pf::Duration limit = std::chrono::minutes(2)) {
        return ::Advance_Until(*clock, done, std::chrono::seconds(1), limit);
    }
    // Moves the clock on by `d` a second at a time; true when `happens` held on the way.
    bool Happens_Within(pf::Duration d, const std::function<bool()>& happens) {
        return ::Advance_Until(*clock, happens, std::chrono::seconds(1), d);
    }

    // A request record for the peer; `bodyBytes` pads the body to reach a wire size.
    Transmit_Record* Make(uint32_t ins, uint32_t uiSerial, bool tcp = false,
                          uint32_t bodyBytes = 0) {
        CTDAsk ask;
        ask.Set_Ins(ins);
        ask.Set_Serial(++serial);
        ask.Set_Code(1);
        ask.Set_Flags(tcp ? uint32_t(TD_FLAG_TCP) : 0u);
        ask.AddInt(1, uiSerial);
        if (bodyBytes) {
            std::vector<unsigned char> fill(bodyBytes, 0x33);
            ask.AddTLV(2, fill.data(), bodyBytes);
        }
        Transmit_Record* rec = Transmit_Record_New(ask.Get_Packet(), ask.Get_Packet_Len());
        std::snprintf(rec->szHost, sizeof rec->szHost, "127.0.0.1");
        rec->nPort = peer.UdpPort();
        rec->nPostFlag = 1;
        rec->nUISerial = uiSerial;
        rec->nUserCode = 42;
        return rec;
    }

    size_t Count() {
        std::lock_guard<std::mutex> g(lock);
        return outcomes.size();
    }
    bool WaitOutcomes(size_t n, int realMs = 5000) {
        return peer.Wait_For([&] { return Count() >= n; }, realMs);
    }
    std::vector<Outcome> Outcomes() {
        std::lock_guard<std::mutex> g(lock);
        return outcomes;
    }

    std::unique_ptr<pf::ManualClock> clock;
    CTestPeer peer;
    std::unique_ptr<CTransmitPortal> portal;
    std::mutex lock;
    std::vector<Outcome> outcomes;
    std::vector<int> netStates;
    std::vector<uint64_t> netTimes;  // engine time of each report
    uint32_t serial = 1000;
};
