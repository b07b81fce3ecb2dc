// Screens of the personal centre against a scripted engine: the shell fixture with a signed-in
// account, a phone screen, a pinned time zone, builders of the player command answers the
// centre reads, and a stand-in for screens it opens that records what they were given.
#pragma once

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXViewController.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "tests/client/shell/ShellFixture.h"

namespace centre_test {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kFriend = (uint64_t{1} << 39) | 5;
// 2025-12-16 00:00:30 in Shanghai.
constexpr uint32_t kDay = 1765814430;

template <class T>
void putLE(TDXBytes& b, size_t off, T v) {
    if (b.size() < off + sizeof(T)) b.resize(off + sizeof(T), 0);
    for (size_t k = 0; k < sizeof(T); ++k)
        b[off + k] = static_cast<uint8_t>(uint64_t(v) >> (8 * k));
}

// One ranking day of the ranking command's answer: the user's places, own entries (value,
// signed change, champion and champion's value) and the day number.
inline TDXBytes rankDay(uint64_t time, uint32_t day, uint32_t self = 1200, int32_t change = 3) {
    TDXTLV d;
    d.addTagWithLargeInt(656, time);
    d.addTagWithInt(662, day);
    TDXBytes places, own;
    for (uint32_t k = 0; k < 5; ++k) {
        putLE<uint32_t>(places, k * 4, k);
        TDXBytes e;
        putLE<uint64_t>(e, 0, kFriend);
        putLE<uint32_t>(e, 12, static_cast<uint32_t>(change));
        putLE<uint32_t>(e, 16, self + k);
        putLE<uint32_t>(e, 20, self * 2);
        e.resize(24);
        own.insert(own.end(), e.begin(), e.end());
    }
    d.addTagWithData(647, places);
    d.addTagWithData(696, own);
    return d.data();
}

// The ranking command's answer: days newest first.
inline TDXBytes rankAnswer(const std::vector<TDXBytes>& days) {
    TDXTLV t;
    for (const auto& d : days) t.addTagWithData(697, d);
    return t.data();
}

inline TDXBytes praise(uint64_t sender, uint32_t upTime, uint8_t rankType) {
    TDXTLV p;
    p.addTagWithLargeInt(777, kDay);
    p.addTagWithLargeInt(32778, sender);
    p.addTagWithLargeInt(124, kSelf);
    p.addTagWithInt(656, upTime);
    p.addTagWithByte(662, rankType);
    return p.data();
}

inline TDXBytes praiseAnswer(const std::vector<TDXBytes>& ups) {
    TDXTLV t;
    for (const auto& u : ups) t.addTagWithData(651, u);
    return t.data();
}

// A screen registered under a class name that keeps what its opener handed it.
class OpenedScreen : public TDXViewController {
public:
    std::string name;
};

class CentreTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        zone_ = pf::defaultTimeZone();
        ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
        TDXBundle::setMainScreenScale(2);
        TDXBundle::setMainScreenBounds({375, 667, false});
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        if (screen) cleanSelf(*screen);
        screen.reset();
        nav.reset();
        opened.clear();
        ShellTest::TearDown();
        pf::setDefaultTimeZone(zone_);
    }
    // Shows a screen in the app's navigation controller.
    void show(const std::shared_ptr<pf::UIViewController>& vc) {
        screen = vc;
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    // Screens of other features opened by name land here.
    void standIn(const std::string& name) {
        TDXScreenRegistry::registerClass(name, [this, name] {
            auto s = std::make_shared<OpenedScreen>();
            s->name = name;
            opened.push_back(s);
            return s;
        });
    }
    std::string render(const std::string& name) {
        settle();
        auto path =
            (std::filesystem::temp_directory_path() / ("centre40a_" + name + ".png")).string();
        driver->snapshot(path);
        return path;
    }
    // The command's operation word of a post, by tag.
    static uint32_t intOf(const PostedCommand* p, uint16_t tag) {
        if (!p) return 0xFFFFFFFF;
        TDXTLV t(p->tlv);
        return t.seekInt(tag);
    }

    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<pf::UINavigationController> nav;
    std::vector<std::shared_ptr<OpenedScreen>> opened;

private:
    std::string zone_;
};

}  // namespace centre_test
