#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/bridge/TDEngineAPI.h"
#include "engine/bridge/TDUUIDManager.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_keychain.h"
#include "engine/main/engine_main.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/run_loop.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_log.h"
#include "tests/support/echo_cate.h"

namespace {

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-bridge-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        Engine_Config_Reset();
        TDEngineAPI::EngineRootDir(root_.c_str());
        Make_Dir("tidemar2.0/");
        std::ofstream(root_ + "/tidemar2.0/engine.conf") << "log_console = 0\n";
    }
    void TearDown() override {
        TDEngineAPI::EngineShut();
        Engine_Register_Cate(1, nullptr);
        std::filesystem::remove_all(root_);
    }
    std::string root_;
};

struct Seen {
    int cmd;
    int64_t lp;
    int np;
    int status;
    std::string data;
    bool null;
    bool onQueue;
};

TEST_F(BridgeTest, AnswersReachTheCallerQueueInOrder) {
    Engine_Register_Cate(1, [](uint32_t n, CEngLooper* l) { return new EchoCate(n, l); });
    TDEngineAPI::EngineInit(1, 7);
    auto queue = pf::makeSerialQueue("caller");
    std::mutex m;
    std::condition_variable cv;
    std::vector<Seen> seen;
    auto block = [&](int cmd, int64_t lp, int np, int status, const char* d, int len) {
        std::lock_guard<std::mutex> g(m);
        seen.push_back(
            {cmd, lp, np, status, d ? std::string(d, len) : "", d == nullptr, queue->isCurrent()});
        cv.notify_all();
    };
    char request[3] = {9, 0, 0};  // tag 9, empty value: bytes only
    TDEngineAPI::EngineCmd(0x103, request, 3, 0, -5, 6, queue, block);
    request[0] = 1;  // the caller may reuse its buffer at once
    TDEngineAPI::EngineCmd(0x101, nullptr, 0, 0, 1, 2, queue, block);
    std::unique_lock<std::mutex> g(m);
    ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(5), [&] { return seen.size() >= 3; }));
    // The looper may run the newer command first; each command's own answers keep their order.
    std::vector<Seen> c103, c101;
    for (const auto& s : seen) (s.cmd == 0x103 ? c103 : c101).push_back(s);
    ASSERT_EQ(2u, c103.size());
    ASSERT_EQ(1u, c101.size());
    EXPECT_EQ(kStatusLocal, c103[0].status);
    EXPECT_EQ(std::string("\x09\x00\x00", 3), c103[0].data);
    EXPECT_EQ(0, c103[1].status);
    EXPECT_EQ(-5, c103[1].lp);
    EXPECT_EQ(6, c103[1].np);
    // An empty answer comes as null and 0.
    EXPECT_TRUE(c101[0].null);
    EXPECT_EQ(0, c101[0].status);
    for (const auto& s : seen) EXPECT_TRUE(s.onQueue);
}

TEST_F(BridgeTest, CommandBeforeInitIsDroppedAndNilBlockIsAllowed) {
    bool called = false;
    TDEngineAPI::EngineCmd(0x101, nullptr, 0, 0, 0, 0, pf::makeSerialQueue("q"),
                           [&](int, int64_t, int, int, const char*, int) { called = true; });
    TDEngineAPI::EngineInit(0, 1);
    TDEngineAPI::EngineCmd(0x101, nullptr, 0, 0, 0, 0, nullptr, nullptr);
    TDEngineAPI::EngineShut();
    EXPECT_FALSE(called);
    TDEngineAPI::EngineSetCenterAddr("h", 1);
    TDEngineAPI::EngineSetLocalAddr("h", 1, 2, 3);
    TDEngineAPI::EngineLog(nullptr);
}

TEST_F(BridgeTest, EngineLogWritesTheUiLine) {
    TDEngineAPI::EngineInit(1, 1);
    TDEngineAPI::EngineLog("hello");
    TDEngineAPI::EngineShut();
    std::ifstream in(root_ + "/tidemar2.0/data/log/engine/engine.log");
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(std::string::npos, all.find("引擎UI日志：hello"));
}

TEST_F(BridgeTest, DeviceIdIsStableVersion4AndSurvivesTheDataWipe) {
    std::string id = TDEngineAPI::EngineGetUUID();
    ASSERT_EQ(32u, id.size());
    EXPECT_EQ(std::string::npos, id.find('-'));
    EXPECT_EQ('4', id[12]);
    EXPECT_NE(std::string::npos, std::string("89AB").find(id[16]));
    EXPECT_EQ(id, TDUUIDManager::getUUID());
    std::string path = TDKeyChainManager::itemPath(TDUUIDManager::kItem);
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    EXPECT_EQ(std::string::npos, path.find("tidemar2.0/data/"));
    TDUUIDManager::saveUUID("");
    EXPECT_EQ(id, TDUUIDManager::getUUID());

    // A data-format change wipes tidemar2.0/data/ but not the identifier.
    TDEngineAPI::EngineInit(0, 1);
    TDEngineAPI::EngineShut();
    EXPECT_EQ(id, TDUUIDManager::getUUID());

    // A damaged item is replaced by a fresh identifier.
    std::ofstream(path) << "not-an-id";
    std::string fresh = TDUUIDManager::getUUID();
    EXPECT_NE(id, fresh);
    EXPECT_EQ(32u, fresh.size());
}

TEST_F(BridgeTest, DeviceKeyIsMadeOnceAndKept) {
    uint8_t a[16] = {}, b[16] = {};
    ASSERT_TRUE(TDKeyChainManager::deviceKey(a));
    ASSERT_TRUE(TDKeyChainManager::deviceKey(b));
    EXPECT_EQ(0, memcmp(a, b, 16));
    EXPECT_NE(std::string(16, '\0'), std::string(reinterpret_cast<char*>(a), 16));
    Engine_Set_RootDir("");
    EXPECT_FALSE(TDKeyChainManager::deviceKey(b));  // nowhere to keep it: no key
    Engine_Set_RootDir(root_.c_str());
}

TEST_F(BridgeTest, DeviceKeyFileIsPrivateWithoutASecretService) {
    uint8_t a[16];
    ASSERT_TRUE(TDKeyChainManager::deviceKey(a));
    struct stat st;
    ASSERT_EQ(0, stat(TDKeyChainManager::itemPath(TDKeyChainManager::kDeviceKeyItem).c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

// A secret service kept in memory, which can stop answering.
TEST_F(BridgeTest, DeviceKeyMovesToTheSecretServiceAndLeavesTheFile) {
    std::map<std::string, std::string> held;
    bool answering = true;
    TDSecretService service;
    service.lookup = [&](const std::string& name, std::optional<std::string>& out) {
        if (!answering) return false;
        if (held.count(name)) out = held[name];
        return true;
    };
    service.store = [&](const std::string& name, const std::string& secret) {
        if (answering) held[name] = secret;
        return answering;
    };
    struct Unset {
        ~Unset() { TDKeyChainManager::setSecretService(std::nullopt); }
    } unset;
    const std::string file = TDKeyChainManager::itemPath(TDKeyChainManager::kDeviceKeyItem);

    uint8_t before[16], a[16], b[16], c[16];
    ASSERT_TRUE(TDKeyChainManager::deviceKey(before));  // no service yet: the file
    ASSERT_TRUE(std::filesystem::exists(file));
    TDKeyChainManager::setSecretService(service);
    ASSERT_TRUE(TDKeyChainManager::deviceKey(a));
    EXPECT_EQ(0, memcmp(before, a, 16));  // what the old key protects stays readable
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(1u, held.size());
    EXPECT_EQ(32u, held.begin()->second.size());
    ASSERT_TRUE(TDKeyChainManager::deviceKey(b));
    EXPECT_EQ(0, memcmp(a, b, 16));
    EXPECT_FALSE(std::filesystem::exists(file));

    // A damaged item in the service is replaced; a service that stops answering
    // leaves the key to the file again.
    held.begin()->second = "not hex";
    ASSERT_TRUE(TDKeyChainManager::deviceKey(c));
    EXPECT_EQ(32u, held.begin()->second.size());
    answering = false;
    ASSERT_TRUE(TDKeyChainManager::deviceKey(c));
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(BridgeTest, FinalAnswerReleasesTheCompletionIntermediateKeepsIt) {
    struct Silent : CEngCate {
        using CEngCate::CEngCate;
        void On_Cmd() override {
            if ((mAsk.m_nCmd & 0xFF) == 1)
                mRsp.m_nStatus = kStatusLocal;  // stays open, like the message channel
        }
    };
    Engine_Register_Cate(1, [](uint32_t n, CEngLooper* l) { return new Silent(n, l); });
    TDEngineAPI::EngineInit(0, 1);
    auto queue = pf::makeSerialQueue("caller");
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> statuses;
    auto tokenOpen = std::make_shared<int>(1), tokenDone = std::make_shared<int>(2);
    std::weak_ptr<int> open = tokenOpen, done = tokenDone;
    auto block = [&](std::shared_ptr<int> token) {
        return [&, token](int, int64_t, int, int status, const char*, int) {
            std::lock_guard<std::mutex> g(m);
            statuses.push_back(status);
            cv.notify_all();
        };
    };
    TDEngineAPI::EngineCmd(0x101, nullptr, 0, 0, 0, 0, queue, block(std::move(tokenOpen)));
    TDEngineAPI::EngineCmd(0x102, nullptr, 0, 0, 0, 0, queue, block(std::move(tokenDone)));
    {
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(5), [&] { return statuses.size() >= 2; }));
    }
    queue->sync([] {});
    for (int i = 0; i < 200 && !done.expired(); ++i) queue->sync([] {});
    EXPECT_TRUE(done.expired());
    EXPECT_FALSE(open.expired());
    // The engine stop closes what is still open, once, and lets the completion go.
    TDEngineAPI::EngineShut();
    queue->sync([] {});
    EXPECT_TRUE(open.expired());
    std::lock_guard<std::mutex> g(m);
    EXPECT_EQ(kStatusNoLooper, statuses.back());
}

TEST_F(BridgeTest, KeychainRefusesOddNames) {
    EXPECT_FALSE(TDKeyChainManager::save("../x", "a"));
    EXPECT_FALSE(TDKeyChainManager::save("", "a"));
    EXPECT_TRUE(TDKeyChainManager::save("DeviceKey", std::string("\0\1", 2)));
    EXPECT_EQ(std::string("\0\1", 2), *TDKeyChainManager::getKey("DeviceKey"));
    EXPECT_TRUE(TDKeyChainManager::remove("DeviceKey"));
    EXPECT_FALSE(TDKeyChainManager::getKey("DeviceKey").has_value());
}

}  // namespace
