#include "FakeEngine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/TDXLAPI.h"

namespace fake {

namespace {

class ScriptedPort : public TDXEnginePort {
public:
    explicit ScriptedPort(World* w) : w_(w) {}
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code, uint64_t lParam,
                   uint32_t nParam, TDXQueue queue, TDEngineBlock answer) override {
        w_->posted.push_back({cmd, TDXBytes(tlv, tlv + (tlv ? length : 0)), code, lParam, nParam});
        auto it = w_->scripts_.find(cmd);
        std::vector<ScriptedAnswer> answers;
        if (it != w_->scripts_.end())
            answers = it->second;
        else
            answers.push_back({0x10067, {}, 0});
        for (const auto& a : answers) {
            w_->due_.push_back(
                {w_->now + a.delayMicro, w_->seq_++, [=] {
                     queue([=] { answer({uint32_t(cmd), code, 0, 0, uint32_t(a.status), a.tlv}); });
                 }});
        }
    }
    std::optional<std::string> EngineGetUUID() override { return "uuid-1"; }

private:
    World* w_;
};

}  // namespace

World::World() {
    TDXClientEnv::reset();
    setenv("TZ", "UTC", 1);
    tzset();
    TDXClientEnv::setDeviceClock([this] { return now; });
    TDXClientEnv::setMainQueue(
        [this](std::function<void()> t) { mainQueue_.push_back(std::move(t)); });
    TDXClientEnv::setNotificationPoster(
        [this](const std::string& n) { notifications.push_back(n); });
    // Test cases run as parallel processes: each gets its own folder.
    logDir = std::filesystem::temp_directory_path() /
             ("tdx-client-" + std::to_string(getpid()) + "-" + std::to_string(seq_++)) /
             "Exception";
    std::filesystem::remove_all(logDir);
    std::filesystem::create_directories(logDir);
    TDXClientEnv::setPathException(logDir);
    port = std::make_shared<ScriptedPort>(this);
    TDXEngine::setPort(port);
}

World::~World() {
    TDXEngine::useBridge();
    TDXClientEnv::reset();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(logDir).parent_path(), ec);
}

void World::fireDue() {
    std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    while (!due_.empty() && due_.front().at <= now) {
        auto d = std::move(due_.front());
        due_.erase(due_.begin());
        d.deliver();
    }
}

void World::advance(int64_t micro) {
    int64_t target = now + micro;
    // Step through each due time so answers see the clock at their own moment.
    for (;;) {
        runUntilIdle();
        auto it = std::min_element(due_.begin(), due_.end(),
                                   [](const Due& a, const Due& b) { return a.at < b.at; });
        if (it == due_.end() || it->at > target) break;
        now = std::max(now, it->at);
        fireDue();
    }
    now = target;
    runUntilIdle();
}

void World::runUntilIdle() {
    fireDue();
    while (!mainQueue_.empty()) {
        auto t = std::move(mainQueue_.front());
        mainQueue_.pop_front();
        t();
        fireDue();
    }
}

std::string readLog(const World& w) {
    std::ifstream in(TDXLAPI::clientLogPath(w.now), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace fake
