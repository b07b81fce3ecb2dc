// A fresh app root, theme and headless screen for every shell test, with a scripted engine that
// answers on the main queue after delays on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXEnginePort.h"
#include "client/core/TDXTLV.h"
#include "platform/base/notification.h"
#include "platform/ui/UITestDriver.h"

struct ScriptedAnswer {
    int32_t status = 0;
    TDXBytes tlv;
    double delay = 0;  // seconds after the post
};

struct PostedCommand {
    int32_t cmd;
    TDXBytes tlv;
};

class ScriptedEngine : public TDXEnginePort {
public:
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code, uint64_t lParam,
                   uint32_t nParam, TDXQueue queue, TDEngineBlock answer) override;
    void EngineEnterBackground() override { calls.push_back("background"); }
    void EngineEnterForeground() override { calls.push_back("foreground"); }
    void EngineSetNetType(int32_t type) override { calls.push_back("net " + std::to_string(type)); }
    void EngineSetPush(const std::vector<uint8_t>& token, uint8_t enabled, uint8_t device,
                       uint8_t sound, uint8_t text, const std::string& appId) override;
    void EngineShut() override { calls.push_back("shut"); }
    std::optional<std::string> EngineGetUUID() override { return "uuid-1"; }

    // Answers for a command, used for every post of it (default: 0x10067).
    void script(int32_t cmd, std::vector<ScriptedAnswer> answers) {
        scripts[cmd] = std::move(answers);
    }
    // Answers the latest post of `cmd` once more, now.
    void push(int32_t cmd, int32_t status, const TDXBytes& tlv);
    size_t count(int32_t cmd) const;
    const PostedCommand* last(int32_t cmd) const;

    std::map<int32_t, std::vector<ScriptedAnswer>> scripts;
    std::vector<PostedCommand> posted;
    std::vector<std::string> calls;
    std::map<int32_t, std::pair<TDXQueue, TDEngineBlock>> open;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void advance(double seconds);
    void settle();
    // Records every post of a notification name.
    void record(const std::string& name);
    std::vector<std::string> posted;
    // The object each recorded post carried (empty when none).
    std::vector<std::any> objects;

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<ScriptedEngine> engine;
    std::string root;

private:
    std::vector<pf::ObserverToken> tokens_;
};

// TLV bytes from (tag, value) pairs: integers by width, strings with their NUL.
struct TLVBuilder {
    TDXTLV t;
    TLVBuilder& u8(uint16_t tag, uint8_t v) {
        t.addTagWithByte(tag, v);
        return *this;
    }
    TLVBuilder& u32(uint16_t tag, uint32_t v) {
        t.addTagWithInt(tag, v);
        return *this;
    }
    TLVBuilder& u64(uint16_t tag, uint64_t v) {
        t.addTagWithLargeInt(tag, v);
        return *this;
    }
    TLVBuilder& str(uint16_t tag, const std::string& v) {
        t.addTagWithString(tag, v);
        return *this;
    }
    TLVBuilder& data(uint16_t tag, const TDXBytes& v) {
        t.addTagWithData(tag, &v);
        return *this;
    }
    TDXBytes bytes() const { return t.data(); }
};
