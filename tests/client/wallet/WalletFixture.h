// A scripted engine on the manual clock for the wallet tests: every command is recorded and
// answered once, after its own delay, with a scripted status and TLV (0x10067 when unscripted).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXEnginePort.h"
#include "client/core/TDXTLV.h"
#include "platform/dispatch/clock.h"

namespace wallet_test {

struct Answer {
    int32_t status = 0;
    TDXBytes tlv;
    double delay = 0;
};

class ScriptedEngine : public TDXEnginePort {
public:
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t, uint64_t, uint32_t,
                   TDXQueue queue, TDEngineBlock answer) override;
    std::map<int32_t, std::vector<Answer>> answers;  // consumed front first; the last repeats
    std::vector<std::pair<int32_t, TDXBytes>> posted;
};

// The tags of a TLV in order.
std::vector<uint16_t> tagsOf(const TDXBytes& bytes);

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void answer(int32_t cmd, int32_t status, const TDXTLV& t = {}, double delay = 0) {
        engine->answers[cmd] = {{status, t.data(), delay}};
    }
    void then(int32_t cmd, int32_t status, const TDXTLV& t = {}, double delay = 0) {
        engine->answers[cmd].push_back({status, t.data(), delay});
    }
    void advance(double s) { clock.advance(pf::fromSeconds(s)); }
    void idle() { clock.runUntilIdle(); }
    TDXTLV lastPosted() const { return TDXTLV(engine->posted.back().second); }
    int32_t lastCmd() const { return engine->posted.back().first; }
    size_t sent(int32_t cmd) const;

    pf::ManualClock clock;
    std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
    std::string root;
};

}  // namespace wallet_test
