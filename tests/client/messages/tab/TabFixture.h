// Sessions made by hand for the message tab's tests, and a headless tab screen in a navigation
// controller over the shell's scripted engine.
#pragma once

#include <memory>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXData.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

namespace tabtest {

constexpr uint8_t kPerson = 0, kRoom = 5, kSystem = 31;

inline uint64_t codeOf(uint8_t type, uint32_t number, uint32_t serial) {
    return (uint64_t{type} << 34) | (uint64_t{number & 0xFFF} << 22) | (uint64_t{serial} << 6);
}

// A session of a target, named, with its last activity at `second`.
inline std::shared_ptr<TDXDataSession> session(uint64_t code, const std::string& name,
                                               uint32_t second, uint32_t unread = 0,
                                               uint32_t top = 0) {
    auto s = TDXData::init<TDXDataSession>();
    s->targetCode = code;
    s->name = name;
    s->ackTime = uint64_t{second} * 1000000;
    s->unreadCount = unread;
    s->top = top;
    s->setSessionDesc(std::string());
    return s;
}

}  // namespace tabtest

class TabTest : public ShellTest {
protected:
    std::shared_ptr<TDXVCMessage> vc;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXVCMessage::sources() = {};
        engine->script(_Cmd_Msg_Operator_Dialog, {{0, {}, 0}});
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        TDXHUD::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        TDXVCMessage::sources() = {};
        ShellTest::TearDown();
    }
    // The tab's screen, shown and appeared.
    void show(int8_t type = TDXVCMessage::kTypeTab) {
        vc = std::make_shared<TDXVCMessage>();
        vc->vcType = type;
        nav = TDXNavigationController::withRoot(vc);
        driver->showRoot(nav);
        settle();
    }
    void push(const std::shared_ptr<TDXDataSession>& s) {
        postNotification("Notification_MSG_Session", s);
    }
    // Names of the rows, top to bottom.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& s : vc->rows()) out.push_back(s->isError ? "!" + s->name : s->name);
        return out;
    }
};
