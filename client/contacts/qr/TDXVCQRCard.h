// A card with an app QR code for a room, a player, a company or a residential community, which
// can be saved to the photo album. Openers set aData (a room or a player) or, for an element,
// mDicParam "cardType" (2 company, 8 community) and "code"; a room card may get the owner's
// record under "roomOwn".
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"

class TDXDataPlayer;
class TDXDataRoom;
class TDXTableViewCellTwo;

namespace pf {
class UIImageView;
class UILabel;
class UIImage;
}  // namespace pf

class TDXVCQRCard : public TDXViewController, public TDXMenuDropDelegate {
public:
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void navRightItemClicked();
    void menuDropDidSelectItem(TDXMenuDrop& menu, TDXMenuDropItem& item) override;
    void saveImg();
    // The card as currently drawn.
    std::shared_ptr<pf::UIImage> cardPicture();
    // What the share-to-circle screen is opened with: a picture post of the card in the
    // friends zone, and the card's picture for its footer.
    std::map<std::string, std::any> sharePost();
    // The text the card's QR carries.
    const std::string& qrText() const { return qrText_; }

    std::shared_ptr<TDXDataPlayer> dataPlayer;
    std::shared_ptr<TDXDataRoom> dataRoom;
    uint8_t type = 0;
    uint64_t code = 0;
    std::weak_ptr<pf::UIImageView> qrImgV;
    std::weak_ptr<pf::UIView> viewContainer;
    std::weak_ptr<TDXTableViewCellTwo> topCell;
    std::weak_ptr<pf::UILabel> labDown;

private:
    void takeOpenerData();
    std::string qrText_;
};
