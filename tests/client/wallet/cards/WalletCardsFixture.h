// The card, top-up and withdrawal screens on a headless window over a scripted engine whose
// answers may depend on the request, with the wallet home at the root of the stack.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletCardShare.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

// Answers chosen by the request: `route` may answer a command from its TLV; otherwise the
// scripted answers apply.
class RoutedEngine : public ScriptedEngine {
public:
    std::function<std::optional<ScriptedAnswer>(int32_t cmd, const TDXBytes& tlv)> route;
    void EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t code, uint64_t lParam,
                   uint32_t nParam, TDXQueue queue, TDEngineBlock answer) override {
        TDXBytes bytes(tlv, tlv + (tlv ? length : 0));
        std::optional<ScriptedAnswer> a = route ? route(cmd, bytes) : std::nullopt;
        if (!a) {
            ScriptedEngine::EngineCmd(cmd, tlv, length, code, lParam, nParam, queue, answer);
            return;
        }
        posted.push_back({cmd, bytes});
        open[cmd] = {queue, answer};
        pf::mainQueue()->after(pf::fromSeconds(a->delay), [cmd, queue, answer, a] {
            queue([cmd, answer, a] {
                answer({uint32_t(cmd), 0, 0, 0, uint32_t(a->status), a->tlv});
            });
        });
    }
};

class WalletCardsTest : public ShellTest {
protected:
    std::shared_ptr<RoutedEngine> routed;
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXViewController> home;

    void SetUp() override {
        ShellTest::SetUp();
        routed = std::make_shared<RoutedEngine>();
        engine = routed;
        TDXEngine::setPort(routed);
        TDXLoginAccount a;
        a.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->authInfo = TDXData::init<TDXDataWalletRNAuthInfo>();
        helper->authInfo->status = TDXDataWalletRNAuthInfo::kApproved;
        helper->authInfo->name = "持卡人";
        helper->cards = TDXWalletCardList{card("中国银行", "104", "6217000010001234")};
        home = std::make_shared<TDXVCStandIn>("TDXVCWallet");
        nav = std::make_shared<pf::UINavigationController>(home);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        home.reset();
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo.reset();
        helper->authInfo.reset();
        helper->cards.reset();
        ShellTest::TearDown();
    }

    static TDXWalletCardPtr card(const std::string& bank, const std::string& bankNo,
                                 const std::string& number) {
        auto c = TDXData::init<TDXDataWalletBankCardInfo>();
        c->bankName = bank;
        c->bankNo = bankNo;
        c->cardNo = number;
        return c;
    }
    template <class T>
    std::shared_ptr<T> open(std::shared_ptr<T> vc) {
        nav->pushViewController(vc, false);
        settle();
        return vc;
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }
    std::string topClass() const { return TDXWalletScreens::className(*nav->topViewController()); }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    bool tapText(const std::string& text) {
        bool ok = driver->tap(driver->findByText(text));
        settle();
        return ok;
    }
    bool shows(const std::string& text) const { return driver->findByText(text) != nullptr; }
    void balance(int32_t fen) { TDXWalletHelper::shareManager()->walletInfo->balance = fen; }
};
