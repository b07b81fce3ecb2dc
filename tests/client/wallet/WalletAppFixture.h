// The app against the loopback service for the wallet's end-to-end tests: velto (with a wallet
// of 1000 yuan, one card and the payment password the test names, none for an empty one) and
// his friend marlo (500 yuan, password "147258"), logged in through the real engine with the
// settings and wallet screens registered, so the me tab is the real one with its wallet row.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/settings/TDXSettingsScreens.h"
#include "client/settings/TDXVCOwn.h"
#include "client/shell/TDXVCMain.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/weel/weel_main.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_weel.h"
#include "tests/support/app_e2e_fixture.h"

class WalletAppEndToEnd : public AppEndToEnd {
protected:
    WalletAppEndToEnd(std::string tag, std::string veltoPassword)
        : AppEndToEnd(std::move(tag), {{8u, Msg_Install}, {16u, Weel_Install}}),
          veltoPassword(std::move(veltoPassword)) {}

    const std::string veltoPassword;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerWeel> wallets;
    uint64_t marlo = 0;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo});
        wallets = std::make_unique<CPeerWeel>(peer);
        wallets->Seed_Wallet(code, 100000, veltoPassword, "6217000010001234", "维尔托");
        wallets->Seed_Wallet(marlo, 50000, "147258", "6222020000000002", "马洛");
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        wallets.reset();
        messages.reset();
        gnNotifySerial = 0;
    }

    // Launches, logs velto in and shows the me tab once the wallet state is in.
    pf::UINavigationController* loginToMeTab() {
        TDXSettingsScreens::registerScreens();
        TDXWalletScreens::registerScreens();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        if (!pumpUntil([&] { return loginScreen() != nullptr; })) return nullptr;
        login(loginScreen(), "velto2026", "tide2026");
        if (!pumpUntil([&] { return onMain(); })) return nullptr;
        auto* nav = meTab();
        if (!nav) return nullptr;
        driver->settle();
        if (!pumpUntil([&] { return TDXWalletHelper::shareManager()->walletInfo != nullptr; }))
            return nullptr;
        return nav;
    }
    // Taps the me tab's "钱包" row and waits for the wallet home to have its state.
    std::shared_ptr<TDXVCWallet> openWallet(pf::UINavigationController* nav) {
        if (!top<TDXVCOwn>(nav)) return nullptr;
        auto* row = settingsRow(*driver, "钱包");
        if (!row || !driver->tap(row)) return nullptr;
        if (!pumpUntil([&] {
                auto home = top<TDXVCWallet>(nav);
                return home && home->isDone;
            }))
            return nullptr;
        driver->settle();
        return top<TDXVCWallet>(nav);
    }
    pf::UINavigationController* meTab() {
        auto main = app->vcMain.lock();
        if (!main) return nullptr;
        main->setSelectedIndex(4);
        return dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    }
    template <class T>
    std::shared_ptr<T> top(pf::UINavigationController* nav) {
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    void snap(const char* name) {
        driver->settle();
        driver->snapshot((std::filesystem::temp_directory_path() / name).string());
    }
    // Waits for the payment password screen and types six digits into it.
    void typePassword(pf::UINavigationController* nav, const std::string& digits) {
        ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSetPasswd>(nav) != nullptr; }));
        driver->settle();
        driver->typeText(digits, top<TDXVCWalletSetPasswd>(nav)->passView().get());
    }
};
