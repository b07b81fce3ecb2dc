// The shell's scripted engine and headless screen, with the app delegate installed and the
// account screens registered, plus readers for what the HUD and the alert show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/account/ui/TDXAccountScreens.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"

constexpr int32_t kLogin = 259, kList = 267, kDelete = 274, kIssuer = 1075, kChannel = 2150,
                  kCodeOfId = 305;

class AccountTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;

    void SetUp() override {
        ShellTest::SetUp();
        TDXAccountScreens::install();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
    }
    void TearDown() override {
        // The shared alert closes with an animation; let it end so the next test starts clean.
        TDXAlertView::dismiss();
        settle();
        app.reset();
        ShellTest::TearDown();
    }
    static std::string hudText() {
        auto hud = TDXHUD::sharedView();
        return TDXHUD::isVisible() ? hud->stringLabel()->text() : std::string();
    }
    static bool alertShowing() { return TDXAlertView::sharedView()->isShowing(); }
    // The saved-login list answer: (name, code) pairs.
    static TDXBytes savedList(const std::vector<std::pair<std::string, uint64_t>>& entries) {
        TDXTLV list;
        uint32_t stamp = 1000;
        for (auto& [name, code] : entries) {
            TDXTLV e;
            e.addTagWithString(_Tag_Name, name);
            e.addTagWithLargeInt(_Tag_Code, code);
            e.addTagWithInt(_Tag_Time, stamp--);
            auto bytes = e.data();
            list.addTagWithData(_Tag_Account, &bytes);
        }
        return list.data();
    }
    TDXTLV lastSent(int32_t cmd) const {
        auto* p = engine->last(cmd);
        return p ? TDXTLV(p->tlv) : TDXTLV();
    }
};
