#include "tests/client/shell/ShellFixture.h"

#include <unistd.h>

#include <filesystem>

#include "client/account/TDXLAPILogin.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/base/defaults.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UIWindow.h"

namespace fs = std::filesystem;

void ScriptedEngine::EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t, uint64_t,
                               uint32_t, TDXQueue queue, TDXEngineAnswer answer) {
    posted.push_back({cmd, TDXBytes(tlv, tlv + (tlv ? length : 0))});
    open[cmd] = {queue, answer};
    std::vector<ScriptedAnswer> answers{{0x10067, {}, 0}};
    if (auto it = scripts.find(cmd); it != scripts.end()) answers = it->second;
    for (const auto& a : answers) {
        pf::mainQueue()->after(pf::fromSeconds(a.delay), [cmd, queue, answer, a] {
            queue([cmd, answer, a] {
                answer(cmd, 0, 0, a.status, a.tlv.data(), static_cast<int32_t>(a.tlv.size()));
            });
        });
    }
}

void ScriptedEngine::EngineSetPush(const std::vector<uint8_t>& token, uint8_t enabled,
                                   uint8_t device, uint8_t sound, uint8_t text,
                                   const std::string& appId) {
    calls.push_back("push " + std::to_string(token.size()) + " " + std::to_string(enabled) + " " +
                    std::to_string(device) + " " + std::to_string(sound) + " " +
                    std::to_string(text) + " " + appId);
}

void ScriptedEngine::push(int32_t cmd, int32_t status, const TDXBytes& tlv) {
    auto it = open.find(cmd);
    if (it == open.end()) return;
    auto [queue, answer] = it->second;
    queue([cmd, answer, status, tlv] {
        answer(cmd, 0, 0, status, tlv.data(), static_cast<int32_t>(tlv.size()));
    });
}

size_t ScriptedEngine::count(int32_t cmd) const {
    size_t n = 0;
    for (auto& p : posted) n += p.cmd == cmd;
    return n;
}

const PostedCommand* ScriptedEngine::last(int32_t cmd) const {
    for (auto it = posted.rbegin(); it != posted.rend(); ++it)
        if (it->cmd == cmd) return &*it;
    return nullptr;
}

void ShellTest::SetUp() {
    static int n = 0;
    root = (fs::temp_directory_path() /
            ("tdx_shell_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXFoundationSetup::installCommandSources();
    TDXClientEnv::setPathException(root + "/Exception");
    TDXBundle::reset();
    TDXThemeConfig::sharedInstance().initStatic();
    driver = std::make_unique<pf::UITestDriver>("375x667@2");
    engine = std::make_shared<ScriptedEngine>();
    TDXEngine::setPort(engine);
    // The start-up screens come from the account feature's login check.
    TDXLAPILogin::installForShell();
    TDXHUD::sharedView()->clean();
    TDXHUD::sharedView()->setAlpha(0);
    TDXAlertView::sharedView()->clean();
    TDXAlertView::sharedView()->removeFromSuperview();
}

void ShellTest::TearDown() {
    for (auto t : tokens_) pf::NotificationCenter::defaultCenter().removeObserver(t);
    TDXAlertView::sharedView()->clean();
    TDXAlertView::sharedView()->removeFromSuperview();
    TDXHUD::sharedView()->clean();
    TDXHUD::sharedView()->setAlpha(0);
    pf::UIApplication::sharedApplication().setDelegate(nullptr);
    driver.reset();
    TDXEngine::useBridge();
    TDXBundle::reset();
    TDXClientEnv::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

void ShellTest::advance(double seconds) {
    driver->advance(seconds);
}

void ShellTest::settle() {
    driver->settle();
}

void ShellTest::record(const std::string& name) {
    tokens_.push_back(pf::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [this](const pf::Notification& n) {
            posted.push_back(n.name);
            auto it = n.userInfo.find(kNotificationObject);
            objects.push_back(it == n.userInfo.end() ? std::any() : it->second);
        }));
}
