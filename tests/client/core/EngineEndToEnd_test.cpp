// Commands posted through the real engine bridge, answered by engine modules.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "client/core/TDXEnginePort.h"
#include "client/core/TDXLAPIPublic.h"
#include "engine/bridge/TDEngineAPI.h"
#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "platform/dispatch/run_loop.h"
#include "share/drive/drive_file.h"
#include "tests/support/echo_cate.h"

namespace {

class EngineEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-client-e2e-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        TDXClientEnv::reset();
        TDXEngine::useBridge();
        TDXClientEnv::setOffline(false);
        Engine_Config_Reset();
        Engine_Register_Cate(1, [](uint32_t n, CEngLooper* l) { return new EchoCate(n, l); });
        TDEngineAPI::EngineRootDir(root_.c_str());
        Make_Dir("tidemar2.0/");
        std::ofstream(root_ + "/tidemar2.0/engine.conf") << "log_console = 0\n";
        TDXLAPI::engineStart({root_, 1, 7, "", 0});
    }
    void TearDown() override {
        TDEngineAPI::EngineShut();
        Engine_Register_Cate(1, nullptr);
        TDXClientEnv::reset();
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

TEST_F(EngineEndToEnd, AnswersComeBackOnTheMainQueueAsResults) {
    auto req = std::make_shared<TDXTLV>();
    req->setCmd(0x103);
    req->addTagWithString(_Tag_NickName, "鱼塘");
    req->setCode(0x77);
    std::vector<TDXDataErrorPtr> results;
    bool onMain = true;
    TDXLAPIPublic::cmdPost(req, TDXClientEnv::mainQueue(), [&](const TDXDataErrorPtr& e) {
        onMain = onMain && pf::mainQueue()->isCurrent();
        results.push_back(e);
    });
    bool unknownDone = false;
    auto other = std::make_shared<TDXTLV>();
    other->setCmd(0x1E01);  // no module 30
    other->setCode(0x77);
    TDXDataErrorPtr unknown;
    TDXLAPIPublic::cmdPost(other, TDXClientEnv::mainQueue(), [&](const TDXDataErrorPtr& e) {
        unknown = e;
        unknownDone = true;
    });
    bool done = false;
    pf::RunLoop::main().runUntil([&] { return (done = results.size() >= 2 && unknownDone); },
                                 std::chrono::seconds(10));
    ASSERT_TRUE(done);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(results[0]->errStatus, 0x10065);
    EXPECT_EQ(results[1]->errStatus, 0);
    EXPECT_EQ(results[1]->tlvResult->seekString(_Tag_NickName), "鱼塘");
    EXPECT_EQ(results[1]->apiClass->name, "TDXLAPIPublic");
    EXPECT_EQ(unknown->errStatus, 0x10067);
    EXPECT_EQ(unknown->errDesc(), "无此模块");
}

}  // namespace
