// How wallet screens find and feed one another: a screen's class name (the stand-in's for a
// screen reached by name before it exists), the walk of the navigation stack by class names,
// and the values a screen opened by class name may take.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "client/wallet/TDXDataWallet.h"
#include "platform/ui/UIViewController.h"

class TDXViewController;

// What a wallet screen opened by class name may be handed; each screen takes what it needs.
class TDXWalletScreenInput {
public:
    virtual ~TDXWalletScreenInput() = default;
    // The payment password just checked (the add-card form).
    virtual void setPassWd(const std::string&) {}
    // A card was unbound (the card list).
    virtual void setIsUnbindCard(bool) {}
    // The result of a top-up (type 0) or withdrawal (type 1): the card, the amount in fen and
    // the trade's status (TDXDataWalletTrade: 4 or 5 done, 1 still in process).
    virtual void setChargeResult(long /*type*/, const TDXWalletCardPtr&, int32_t /*money*/,
                                 uint8_t /*tradeStatus*/) {}
    // The mode of a screen that has several (the gesture screen's type).
    virtual void setType(long) {}
    // The wallet state the opener holds (change balance, buying fish).
    virtual void setWalletInfo(const TDXWalletInfoPtr&) {}
    // Run once a drawn gesture was accepted (the gesture check over the wallet home).
    virtual void setGestureDone(std::function<void()>) {}
};

namespace TDXWalletScreens {

// The screen's class name as the wallet names screens ("TDXVCWallet", ...).
std::string className(const pf::UIViewController& vc);
// The first screen of the stack whose class name is one of `names`, from the top down or from
// the bottom up; null when there is none.
std::shared_ptr<pf::UIViewController> find(pf::UINavigationController* nav,
                                           std::initializer_list<const char*> names, bool fromTop);
// Pushes a screen made by class name (a stand-in until it exists), after `feed` when given.
std::shared_ptr<pf::UIViewController> push(
    pf::UINavigationController* nav, const std::string& name,
    const std::function<void(TDXWalletScreenInput&)>& feed = nullptr);
// Pushes the gesture screen in a mode (1 check, 2 set, 3 change).
std::shared_ptr<pf::UIViewController> pushGesture(pf::UINavigationController* nav, long type);
// The me tab's wallet row: refreshing the wallet state as the tab appears, and opening the
// wallet home (refused while the refresh runs), with the gesture check when it is on.
void refreshForMe();
// The issuer of the logged-in account (else of the edition) switches the wallet off.
bool hiddenForMe();
void openFromMe(TDXViewController& from);
// Registers the wallet's screens by class name, and the me tab's wallet row.
void registerScreens();

}  // namespace TDXWalletScreens
