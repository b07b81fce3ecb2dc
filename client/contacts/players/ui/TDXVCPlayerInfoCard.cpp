#include "client/contacts/players/ui/TDXVCPlayerInfoCard.h"

#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/qr/QRCodeGenerator.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/media/photos/PHPhotoLibrary.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace Nav = TDXNavigationItem;

const TDXVCPlayerInfoCard::Style TDXVCPlayerInfoCard::kStyles[5] = {
    {"ic_scan_qrcode_one", {42, 37, 206, 206}, {61, 48, 103, 103}, "#1565c0"},
    {"ic_scan_qrcode_two", {25, 20, 240, 240}, {60, 60, 120, 120}, "#00a0e9"},
    {"ic_scan_qrcode_three", {37, 32, 216, 216}, {66, 74, 72, 72}, "#33446b"},
    {"ic_scan_qrcode_four", {29, 24, 231, 231}, {77, 77, 77, 77}, "#d70010"},
    {"ic_scan_qrcode_five", {25, 20, 240, 240}, {60, 60, 120, 120}, "#0077b9"},
};

void TDXVCPlayerInfoCard::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "我的名片";
    Nav::setNewTitle(navigationItem(), navTitle);
    if (!dataPlayer) dataPlayer = TDXPlayerScreens::paramPlayer(*this);
    if (!dataPlayer) {
        dataPlayer = TDXData::init<TDXDataPlayer>();
        dataPlayer->playerCode = TDXClientEnv::loginAccountCode();
    }
    std::weak_ptr<TDXVCPlayerInfoCard> weak =
        std::static_pointer_cast<TDXVCPlayerInfoCard>(sharedController());
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->navRightItemClicked();
        },
        std::nullopt, std::string("ic_navi_more"));
    setup();
    setupData();
}

void TDXVCPlayerInfoCard::setup() {
    auto& t = TDXThemeConfig::sharedInstance();
    const auto screen = pf::UIScreen::mainScreen().bounds().size;
    const bool big = pf::UIScreen::mainScreen().scale() > 2;
    const double headerHeight = big ? 83 : 80;
    const double cardHeight = big ? 399 : 396;
    viewContainer_ = std::make_shared<pf::UIView>(pf::CGRect{
        (screen.width - 290) / 2, (screen.height - 64 - cardHeight) / 2 + 64, 290, cardHeight});
    viewContainer_->setBackgroundColor(pf::UIColor::whiteColor());
    view()->addSubview(viewContainer_);

    viewCenter_ = std::make_shared<pf::UIView>(pf::CGRect{0, headerHeight, 290, 280});
    viewContainer_->addSubview(viewCenter_);
    imgBgQrCode_ = std::make_shared<pf::UIImageView>(kStyles[1].background);
    imgBgQrCode_->setImage(imageWithFileName(kStyles[1].image));
    viewCenter_->addSubview(imgBgQrCode_);
    qrIMGV_ = QrcodeImageWithSize(120, "#16a8ef");
    qrIMBG_ = std::make_shared<pf::UIImageView>(pf::CGRect{60, 60, 120, 120});
    qrIMBG_->setImage(qrIMGV_);
    imgBgQrCode_->addSubview(qrIMBG_);

    const double lineHeight = t.font_Content().lineHeight();
    auto caption =
        std::make_shared<pf::UILabel>(pf::CGRect{0, headerHeight + 280 + 12, 290, lineHeight});
    caption->setFont(t.font_Content());
    caption->setTextColor(t.color_Content());
    caption->setTextAlignment(pf::NSTextAlignment::Center);
    auto ed = issuer();
    caption->setText("扫描上面的二维码图案,我在" + (ed ? ed->nameApp : std::string()) + "等你");
    viewContainer_->addSubview(caption);

    threeCell_ = TDXTableViewCellBase::initWithStyle<TDXTableViewCellThree>(
        pf::UITableViewCellStyle::Default, "cellIdentifier");
    threeCell_->setFrame(pf::CGRect{0, 0, 290, headerHeight});
    threeCell_->setWidthCell(290);
    threeCell_->setHeightCell(headerHeight);
    viewContainer_->addSubview(threeCell_);
}

void TDXVCPlayerInfoCard::setupData() {
    auto nick = dataPlayer->nickNameText();
    setImageDataText(*threeCell_->imgVIcon(), nick);
    threeCell_->txtVTitle()->redrawViewWithTDXDataText(nick);
    auto ed = issuer();
    threeCell_->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText(
        (ed ? ed->issuerNameTDID : std::string()) + ":" + dataPlayer->tidemarID));
    threeCell_->txtVThird()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(dataPlayer->strRegin.empty() ? "地区" : dataPlayer->strRegin));
}

std::string TDXVCPlayerInfoCard::qrText() {
    TDXQRCode code;
    code.qrType = TDXQRCode::kTypeElement;
    code.qrCode = TDXClientEnv::loginAccountCode();
    return TDXQRCode::getStrByQRCode(code);
}

std::shared_ptr<pf::UIImage> TDXVCPlayerInfoCard::QrcodeImageWithSize(
    double side, const std::string& color) const {
    return QRCodeGenerator::qrImageForString(qrText(), colorWithARGBString(color), side);
}

void TDXVCPlayerInfoCard::applyStyle(int style) {
    const Style& s = kStyles[style];
    imgBgQrCode_->setFrame(s.background);
    imgBgQrCode_->setImage(imageWithFileName(s.image));
    qrIMBG_->setFrame(s.qr);
    qrIMBG_->setImage(QrcodeImageWithSize(s.qr.size.width, s.color));
}

void TDXVCPlayerInfoCard::navRightItemClicked() {
    TDXHUD::menuDropWithItems(
        TDXMenuDropItem::itemsWithTitles(
            {"保存", "换个样式"}, std::vector<std::string>{"ic_drop_save", "ic_drop_change"}),
        2,
        std::static_pointer_cast<TDXMenuDropDelegate>(
            std::static_pointer_cast<TDXVCPlayerInfoCard>(sharedController())));
}

void TDXVCPlayerInfoCard::menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) {
    menuSelected(row);
}

void TDXVCPlayerInfoCard::menuSelected(int64_t index) {
    if (index == 0) {
        std::weak_ptr<TDXVCPlayerInfoCard> weak =
            std::static_pointer_cast<TDXVCPlayerInfoCard>(sharedController());
        TDXAlertView::alertWithTitle(std::string("确定要保存该二维码吗？"),
                                     std::vector<std::string>{"取消", "确定"},
                                     [weak](int64_t i, bool) {
                                         if (i != 1) return;
                                         TDXAlertView::dismissWhileComfirm(true);
                                         auto s = weak.lock();
                                         if (!s) return;
                                         s->saveImageToPhotos(s->viewContainer_->snapshotImage());
                                     });
        return;
    }
    ++number_;
    // One, Two, Three, Four, Five, then One again.
    const int n = number_ % 5;
    applyStyle(n == 0 ? 4 : n - 1);
}

void TDXVCPlayerInfoCard::saveImageToPhotos(const std::shared_ptr<pf::UIImage>& image) {
    TDXAlertView::dismissWhileComfirm(true);
    auto& library = pf::PHPhotoLibrary::sharedPhotoLibrary();
    const bool saved = image && library.saveImage(*image).has_value();
    TDXHUD::showWithText(std::string(saved ? "保存图片成功" : "保存图片失败"));
}
