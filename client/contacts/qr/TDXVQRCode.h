// Pop-up QR views shown in the shared alert: a player's card (picture, name, ID or region and the
// player's code) and a customer's salted-fish code; and the visitor's QR view, which can be
// saved to the photo album.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/UIView.h"

class TDXDataPlayer;

class TDXVQRCode : public pf::UIView {
public:
    // The player card, sized by itself (270 wide). With `isShowGegon` the second line shows the
    // player's region instead of the ID.
    static std::shared_ptr<TDXVQRCode> showQRCodeWithPlayer(std::shared_ptr<TDXDataPlayer> player,
                                                            bool isShowGegon);
    // A 270 x 270 view of the logged-in customer's code at the merchant `saltCode` with the
    // server's token.
    static std::shared_ptr<TDXVQRCode> showSaltQRViewWith(uint64_t saltCode, uint32_t playerToken);

    std::shared_ptr<TDXDataPlayer> player;
    bool isShowGegon = false;

    // The second line of the card: region or ID.
    static std::string secondLine(TDXDataPlayer& player, bool isShowGegon);

private:
    void buildPlayerCard();
    void buildSalt(uint64_t saltCode, uint32_t playerToken);
};

class TDXVQRVister : public pf::UIView {
public:
    TDXVQRVister();
    // Builds the content; call once after construction.
    void setup();
    // Writes the picture of viewBg to the photo album and tells the user how it went.
    void saveImg();

    std::weak_ptr<pf::UIView> viewBg;
};
