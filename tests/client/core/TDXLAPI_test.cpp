#include "client/core/TDXLAPI.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "FakeEngine.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

class TDXLAPIMsg : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIMsg"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIMsg>(), tlv, std::move(q), std::move(b));
    }
};

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    t->addTagWithInt(_Tag_Code, 1);
    return t;
}

TDXLoginAccount account(uint64_t code, std::string desc = "acct") {
    TDXLoginAccount a;
    a.accountCode = code;
    a.description = std::move(desc);
    return a;
}

struct LAPI : ::testing::Test {
    fake::World world;
    std::vector<TDXDataErrorPtr> results;
    TDXResultBlock collect() {
        return [this](const TDXDataErrorPtr& e) { results.push_back(e); };
    }
};

TEST_F(LAPI, OfflineRefusalIsSynchronousAndSendsNothing) {
    TDXClientEnv::setOffline(true);
    TDXLAPIMsg::cmdPost(request(0x802), TDXClientEnv::mainQueue(), collect());
    ASSERT_EQ(results.size(), 1u);  // before any queue ran
    EXPECT_EQ(results[0]->errStatus, -101);
    EXPECT_EQ(results[0]->apiClass, nullptr);
    EXPECT_EQ(results[0]->errDesc(), "你的账号已下线");
    EXPECT_TRUE(world.posted.empty());

    TDXLAPIMsg::cmdPost(request(0x802), TDXClientEnv::mainQueue(), nullptr);
    EXPECT_TRUE(world.posted.empty());
    EXPECT_EQ(fake::readLog(world), "");
}

TEST_F(LAPI, OfflinePassList) {
    TDXClientEnv::setOffline(true);
    for (uint32_t cmd : {257u, 259u, 271u, 305u, 1075u, 2150u, 2314u})
        TDXLAPIMsg::cmdPost(request(cmd), TDXClientEnv::mainQueue(), collect());
    EXPECT_EQ(world.posted.size(), 7u);
    TDXLAPI::engineAckFire(collect());
    ASSERT_EQ(world.posted.size(), 8u);
    EXPECT_EQ(world.posted.back().cmd, 2154);
    world.runUntilIdle();
    EXPECT_EQ(results.size(), 8u);
}

TEST_F(LAPI, EveryAnswerReachesTheCompletionOnTheQueue) {
    TDXClientEnv::setOffline(false);
    TDXTLV local, server;
    local.addTagWithString(_Tag_NickName, "本地");
    server.addTagWithString(_Tag_NickName, "服务器");
    world.script(0x802, {{0x10065, local.data(), 1000}, {0, server.data(), 200000}});
    auto req = request(0x802);
    req->setCode(0xC0DE);
    req->setLParam(11);
    req->setNParam(12);
    TDXLAPIMsg::cmdPost(req, TDXClientEnv::mainQueue(), collect());
    ASSERT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(world.posted[0].code, 0xC0DEu);
    EXPECT_EQ(world.posted[0].lParam, 0u);  // caller parameters stay with the request
    EXPECT_EQ(world.posted[0].nParam, 0u);
    EXPECT_EQ(world.posted[0].tlv, req->data());
    EXPECT_EQ(req->timeSend(), static_cast<uint64_t>(world.now));
    EXPECT_TRUE(results.empty());

    world.advance(1000);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]->succeed());
    EXPECT_EQ(results[0]->tlvResult->seekString(_Tag_NickName), "本地");
    world.advance(200000);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[0], results[1]);
    EXPECT_EQ(results[1]->tlvResult->seekString(_Tag_NickName), "服务器");
    EXPECT_EQ(results[1]->apiClass->name, "TDXLAPIMsg");
    EXPECT_EQ(results[1]->errParamL(), 11);
    EXPECT_EQ(results[1]->errParamN(), 12);
}

TEST_F(LAPI, SlowAnswersAreLoggedByNetworkQuality) {
    TDXClientEnv::setOffline(false);
    TDXClientEnv::setLoginAccount(account(9));
    world.script(50, {{0, {}, 3500000}});
    TDXClientEnv::setNetworkStatus(1);
    TDXLAPIMsg::cmdPost(request(50), TDXClientEnv::mainQueue(), collect());
    world.advance(3500000);
    EXPECT_EQ(fake::readLog(world),
              "2025-12-16 00:00:03.500    指令操作时间太长，时长:3.50s，API:TDXLAPIMsg CMD:50 "
              "网络状态:1 \n");

    TDXClientEnv::setNetworkStatus(4);
    TDXLAPIMsg::cmdPost(request(50), TDXClientEnv::mainQueue(), collect());
    world.advance(3500000);
    world.script(50, {{0, {}, 6500000}});
    TDXLAPIMsg::cmdPost(request(50), TDXClientEnv::mainQueue(), collect());
    world.advance(6500000);
    std::string log = fake::readLog(world);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    EXPECT_NE(log.find("时长:6.50s，API:TDXLAPIMsg CMD:50 网络状态:4 \n"), std::string::npos);
    EXPECT_EQ(results.size(), 3u);
}

TEST_F(LAPI, ZeroCodeWhileLoggedInIsLoggedAndStillPosted) {
    TDXClientEnv::setOffline(false);
    TDXClientEnv::setLoginAccount(account(0, "<TDXDataAccount 0>"));
    TDXLAPIMsg::cmdPost(request(0x802), TDXClientEnv::mainQueue(), collect());
    EXPECT_EQ(world.posted.size(), 1u);
    EXPECT_EQ(
        fake::readLog(world),
        "2025-12-16 00:00:00.000    登陆账号异常 code=0，cmd=802，账号:<TDXDataAccount 0> \n");
}

TEST_F(LAPI, LostSessionIsAnnouncedOncePerResult) {
    TDXClientEnv::setOffline(false);
    TDXClientEnv::setLoginAccount(account(3));
    world.script(0x802, {{81, {}, 0}});
    world.script(0x803, {{82, {}, 0}});
    TDXLAPIMsg::cmdPost(request(0x802), TDXClientEnv::mainQueue(), collect());
    TDXLAPIMsg::cmdPost(request(0x803), TDXClientEnv::mainQueue(), collect());
    world.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    results[0]->errDesc();
    results[0]->succeed();
    EXPECT_EQ(world.notifications, std::vector<std::string>{"Notification_HadOffline"});
}

TEST_F(LAPI, WithoutAnEngineTheCommandIsNotDelivered) {
    TDXClientEnv::setOffline(false);
    TDXEngine::setPort(nullptr);
    TDXLAPIMsg::cmdPost(request(0x802), TDXClientEnv::mainQueue(), collect());
    world.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->errStatus, 0x10066);
}

TEST_F(LAPI, LogFileIsNamedByLocalDate) {
    world.now = 1765843200000000 - 1000;  // one millisecond before midnight UTC
    TDXLAPI::cmdMonitor("a");
    world.now += 1000;
    TDXLAPI::cmdMonitor("b");
    EXPECT_EQ(TDXLAPI::clientLogPath(world.now), world.logDir + "/UI_LOG_2025-12-16.log");
    EXPECT_EQ(fake::readLog(world), "2025-12-16 00:00:00.000    b \n");
    struct stat st;
    ASSERT_EQ(0, ::stat(TDXLAPI::clientLogPath(world.now).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);  // the log tells what the user did
}

TEST_F(LAPI, EngineStartFollowsTheRunningModel) {
    struct Recorder : TDXEnginePort {
        std::vector<std::string> calls;
        void EngineCmd(int32_t, const uint8_t*, int32_t, uint64_t, uint64_t, uint32_t, TDXQueue,
                       TDXEngineAnswer) override {}
        void EngineRootDir(const std::string& d) override { calls.push_back("root " + d); }
        void EngineInit(uint32_t log, uint32_t v) override {
            calls.push_back("init " + std::to_string(log) + " " + std::to_string(v));
        }
    };
    auto rec = std::make_shared<Recorder>();
    TDXEngine::setPort(rec);
    TDXLAPI::StartInfo info{"/docs", 1, 16, "10.0.0.1", 8000};
    TDXLAPI::engineStart(info);
    info.runningModel.reset();
    TDXLAPI::engineStart(info);
    info.runningModel = 2;
    TDXLAPI::engineStart(info);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"root /docs", "init 0 16", "root /docs",
                                                    "init 1 16", "root /docs", "init 1 16"}));
    EXPECT_EQ(TDXClientEnv::localIP(), "10.0.0.1");
    EXPECT_EQ(TDXClientEnv::localPort(), 8000u);
}

}  // namespace
