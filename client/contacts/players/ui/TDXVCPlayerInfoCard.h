// "我的名片": the user's own card, a header with picture, name, ID and region above a QR code of
// the account, in five styles the user cycles through, and a menu to save the card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"

class TDXDataPlayer;
class TDXTableViewCellThree;

namespace pf {
class UIImage;
class UIImageView;
}  // namespace pf

class TDXVCPlayerInfoCard : public TDXViewController, public TDXMenuDropDelegate {
public:
    static constexpr const char* kClassName = "TDXVCPlayerInfoCard";

    struct Style {
        const char* image;
        pf::CGRect background;
        pf::CGRect qr;
        const char* color;
    };
    // Styles One to Five.
    static const Style kStyles[5];

    std::shared_ptr<TDXDataPlayer> dataPlayer;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void navRightItemClicked();
    void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) override;
    // Index 0 saves the card (after the user confirms); any other changes the style.
    void menuSelected(int64_t index);
    // Style 0..4 (One..Five).
    void applyStyle(int style);
    // The QR text of the logged-in account.
    static std::string qrText();
    std::shared_ptr<pf::UIImage> QrcodeImageWithSize(double side, const std::string& color) const;
    void saveImageToPhotos(const std::shared_ptr<pf::UIImage>& image);

    int32_t number() const { return number_; }
    pf::UIView* viewContainer() const { return viewContainer_.get(); }
    pf::UIImageView* imgBgQrCode() const { return imgBgQrCode_.get(); }
    pf::UIImageView* qrImageView() const { return qrIMBG_.get(); }
    TDXTableViewCellThree* threeCell() const { return threeCell_.get(); }

private:
    int32_t number_ = 0;
    std::shared_ptr<pf::UIView> viewContainer_, viewCenter_;
    std::shared_ptr<pf::UIImageView> imgBgQrCode_, qrIMBG_;
    std::shared_ptr<pf::UIImage> qrIMGV_;
    std::shared_ptr<TDXTableViewCellThree> threeCell_;
};
