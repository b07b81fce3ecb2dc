// Small shares of the wallet's card and money screens: amounts in yuan without the sign, the
// bank cards of a screen's general list, and taking a screen of a class out of the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/wallet/TDXDataWallet.h"
#include "platform/ui/UIViewController.h"

// "%0.2f" of fen / 100.
std::string walletYuanPlain(int64_t fen);

// The bank cards of a screen's general list (openers may hand cards over either way).
TDXWalletCardList walletCardsOf(const std::vector<std::shared_ptr<TDXData>>& list);

// Takes the first screen of the named class from the root out of the stack, without animation.
void walletRemoveFromStack(pf::UINavigationController* nav, const char* className);

// Registers the card, top-up and withdrawal screens by class name.
void walletRegisterCardScreens();
