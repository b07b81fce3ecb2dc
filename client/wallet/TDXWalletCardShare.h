// Small shares of the wallet's card and money screens: amounts in yuan without the sign, the
// bank cards of a screen's general list, the card row of the top-up and withdrawal screens, and
// taking a screen of a class out of the stack.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/wallet/TDXDataWallet.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

// "%0.2f" of fen / 100.
std::string walletYuanPlain(int64_t fen);

// The bank cards of a screen's general list (openers may hand cards over either way).
TDXWalletCardList walletCardsOf(const std::vector<std::shared_ptr<TDXData>>& list);

// How a money screen titles its card row and shows the chosen card in it.
struct TDXWalletCardRowStyle {
    std::string title;
    double titleWidth = 75;
    pf::UIColor titleColor;
    pf::CGRect bankFrame;
    pf::UIFont bankFont;
};

// Adds the white card row of the top-up and withdrawal screens to `parent`, 50 pt tall at y 15:
// its title and, in the label it returns, the name of `card` (nothing without one); a tap on the
// row runs `tapped`.
std::shared_ptr<pf::UILabel> walletAddCardRow(pf::UIView& parent, double width,
                                              const TDXWalletCardRowStyle& style,
                                              const TDXWalletCardPtr& card,
                                              std::function<void()> tapped);

// Offers the wallet's cards in a sheet; `chosen` gets the card the user picks.
void walletChooseCard(std::function<void(const TDXWalletCardPtr&)> chosen);

// The same for a money screen: the picked card becomes its `cardInfo` and its name the text of
// its card row, while the screen lives.
template <class Screen>
void walletChooseCard(const std::shared_ptr<Screen>& screen) {
    std::weak_ptr<Screen> weak = screen;
    walletChooseCard([weak](const TDXWalletCardPtr& card) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !card) return;
        s->cardInfo = card;
        if (auto* l = s->lblBank()) l->setText(card->showName());
    });
}

// Takes the first screen of the named class from the root out of the stack, without animation.
void walletRemoveFromStack(pf::UINavigationController* nav, const char* className);

// Registers the card, top-up and withdrawal screens by class name.
void walletRegisterCardScreens();
