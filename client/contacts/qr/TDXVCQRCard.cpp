#include "client/contacts/qr/TDXVCQRCard.h"

#include <any>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "client/contacts/qr/QRCodeGenerator.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/PHPhotoLibrary.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kCardWidth = 290;
constexpr uint16_t kCardTagTidemarID = 3;

bool largeScreen() {
    return TDXBundle::mainScreenScale() > 2;
}

std::shared_ptr<TDXDataEntityIssuer> cardIssuer() {
    return TDXThemeConfig::sharedInstance().issuer();
}

template <class T>
std::optional<T> param(const TDXViewController& vc, const char* key) {
    if (!vc.mDicParam) return std::nullopt;
    auto it = vc.mDicParam->find(key);
    if (it == vc.mDicParam->end()) return std::nullopt;
    if (auto* v = std::any_cast<T>(&it->second)) return *v;
    return std::nullopt;
}

// Fills each "%@" of a localized format in turn.
std::string fillFormat(std::string format, const std::vector<std::string>& args) {
    size_t at = 0;
    for (const auto& a : args) {
        const size_t p = format.find("%@", at);
        if (p == std::string::npos) break;
        format.replace(p, 2, a);
        at = p + a.size();
    }
    return format;
}

}  // namespace

void TDXVCQRCard::registerScreens() {
    TDXScreenRegistry::registerClass("TDXVCQRCard", [] { return std::make_shared<TDXVCQRCard>(); });
}

void TDXVCQRCard::takeOpenerData() {
    if (auto room = std::dynamic_pointer_cast<TDXDataRoom>(aData)) {
        dataRoom = room;
        navTitle = "群二维码";
    } else if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(aData)) {
        dataPlayer = player;
    }
    if (auto t = param<int64_t>(*this, "cardType")) {
        type = static_cast<uint8_t>(*t);
        if (type == TDXQRCode::kTypeCompany || type == TDXQRCode::kTypeCommunity)
            navTitle = "二维码";
    }
    if (auto c = param<uint64_t>(*this, "code")) code = *c;
}

void TDXVCQRCard::viewDidLoad() {
    TDXViewController::viewDidLoad();
    takeOpenerData();
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCQRCard> weak = std::static_pointer_cast<TDXVCQRCard>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto self = weak.lock()) self->navRightItemClicked();
        },
        std::nullopt, std::string("ic_navi_more"));
    setup();
    setupData();
}

void TDXVCQRCard::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const auto screen = TDXBundle::mainScreenBounds();
    const bool large = largeScreen();
    auto card = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 0}, CGSize{kCardWidth, 0}});
    card->setBackgroundColor(pf::UIColor::whiteColor());
    card->layer().cornerRadius = 5;
    card->setClipsToBounds(true);

    auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        pf::UITableViewCellStyle::Default, "topCell");
    cell->setWidthCell(kCardWidth);
    cell->setWidthLeftIcon(large ? 57 : 54);
    cell->setSeparateBottomX(1);
    cell->setFrame(CGRect{CGPoint{0, 0}, CGSize{kCardWidth, large ? 83.0 : 80.0}});
    card->addSubview(cell);
    topCell = cell;

    // The smaller background on 3.5-inch screens.
    const bool small = screen.height <= 480;
    const double bgSide = small ? 216 : kCardWidth - 24;
    const double bgX = small ? 37 : 12;
    const double bgTop = large ? 106 : 103;
    auto bg =
        std::make_shared<pf::UIImageView>(CGRect{CGPoint{bgX, bgTop}, CGSize{bgSide, bgSide}});
    bg->setImage(imageWithFileName("ic_vedudi_qrbg"));
    card->addSubview(bg);
    const double qrSide = std::floor(bgSide * std::sqrt(2.0) / 2);
    auto qr = std::make_shared<pf::UIImageView>(
        CGRect{CGPoint{(bgSide - qrSide) / 2, (bgSide - qrSide) / 2}, CGSize{qrSide, qrSide}});
    bg->addSubview(qr);
    qrImgV = qr;

    const double lineH = theme.font_Content().lineHeight();
    auto caption = std::make_shared<pf::UILabel>(
        CGRect{CGPoint{0, bgTop + bgSide + 12}, CGSize{kCardWidth, lineH}});
    caption->setFont(theme.font_Content());
    caption->setTextColor(theme.color_Content());
    caption->setTextAlignment(pf::NSTextAlignment::Center);
    caption->setText("这份二维码后面的世界，扫了才知道是什么");
    card->addSubview(caption);
    labDown = caption;

    const double height = bgTop + bgSide + 12 + lineH + 32;
    card->setFrame(
        CGRect{CGPoint{(screen.width - kCardWidth) / 2, (screen.height - height + 64) / 2},
               CGSize{kCardWidth, height}});
    view()->addSubview(card);
    viewContainer = card;
}

void TDXVCQRCard::setupData() {
    auto cell = topCell.lock();
    auto caption = labDown.lock();
    if (!cell) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    TDXQRCode qr;
    std::shared_ptr<TDXDataText> title;
    const uint64_t own = TDXClientEnv::loginAccountCode();
    if (type == TDXQRCode::kTypeCompany || type == TDXQRCode::kTypeCommunity) {
        qr.qrType = type;
        qr.qrCode = code;
        qr.playerCode = own;
        title = TDXDataText::init();
        if (type == TDXQRCode::kTypeCompany)
            title->addCodeCompany(code, std::string());
        else
            title->addCodeLive(code, std::string());
        cell->txtVTitle()->removeFromSuperview();
        cell->txtVSecond()->removeFromSuperview();
        const bool large = largeScreen();
        const double lineH = theme.font_Title().lineHeight();
        auto rich = TDXRichTextView::initWithTDXDataText(
            title, nullptr,
            CGRect{CGPoint{large ? 81.0 : 78.0, ((large ? 68 : 65) - lineH) / 2},
                   CGSize{200, lineH}});
        cell->addSubview(rich);
        if (caption)
            caption->setText("扫一扫，" + (type == TDXQRCode::kTypeCompany
                                               ? TDXThemeConfig::sharedInstance().issuerNameQRComp()
                                               : std::string("申请加入该社区")));
    } else if (dataPlayer) {
        // A personal card carries the shown player's code.
        qr.qrType = TDXQRCode::kTypeElement;
        qr.qrCode = dataPlayer->playerCode;
        title = dataPlayer->nickNameText();
        cell->txtVTitle()->redrawViewWithTDXDataText(title);
    } else if (dataRoom) {
        qr.qrType = TDXQRCode::kTypeElement;
        qr.qrCode = dataRoom->code;
        title = dataRoom->roomNameText();
        cell->txtVTitle()->redrawViewWithTDXDataText(title);
        // The owner is named by the ID only: the card never shows a phone number.
        auto owner = param<std::shared_ptr<TDXDataPlayer>>(*this, "roomOwn");
        std::string id;
        if (owner && *owner && (*owner)->tlvData)
            id = TDXTLV((*owner)->tlvData->data()).seekString(kCardTagTidemarID);
        if (!id.empty()) {
            auto is = cardIssuer();
            cell->txtVSecond()->redrawViewWithTDXDataText(
                TDXDataText::initWithText((is ? is->issuerNameTDID : std::string()) + "：" + id));
        }
    } else {
        return;
    }
    if (title) setImageDataText(*cell->imgVIcon(), title);
    qrText_ = TDXQRCode::getStrByQRCode(qr);
    if (auto iv = qrImgV.lock())
        iv->setImage(QRCodeGenerator::qrImageForString(qrText_, theme.color_16a8ef(),
                                                       iv->bounds().size.width));
}

void TDXVCQRCard::navRightItemClicked() {
    auto is = cardIssuer();
    auto items = TDXMenuDropItem::itemsWithTitles(
        {"保存", "发送给好友", "分享到" + (is ? is->issuerNameZoneFriend : std::string())},
        std::vector<std::string>{"ic_drop_save", "ic_drop_share", "ic_circle_shareCircle"});
    TDXHUD::menuDropWithItems(items, 2, std::static_pointer_cast<TDXVCQRCard>(sharedController()));
}

void TDXVCQRCard::menuDropDidSelectItem(TDXMenuDrop&, TDXMenuDropItem& item) {
    if (item.index == 0) {
        saveImg();
        return;
    }
    const char* screen = item.index == 1 ? "TDXVCSelectPlayer" : "TDXVCCircleShare";
    auto vc = TDXScreenRegistry::create(screen);
    if (item.index == 2)
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(sharePost());
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

std::map<std::string, std::any> TDXVCQRCard::sharePost() {
    constexpr int64_t kSharePicture = 1;
    constexpr int8_t kMediaComposite = 20;
    auto picture = cardPicture();
    auto post = TDXDataMsgCircle::init();
    post->setCircleType(TDXDataMsgCircle::kCircleMain);
    post->setZoneType(TDXDataMsgCircle::kZoneFriend);
    post->msgFrom = TDXClientEnv::loginAccountCode();
    auto media = TDXDataMedia::initWithMediaClass(kMediaComposite, 0);
    if (picture) media->mediaData = std::make_shared<const TDXBytes>(picture->jpegData(0.8));
    post->setMedia(media);
    return {{"shareType", kSharePicture},
            {"msgCircle", post},
            {"zoneType", uint8_t{TDXDataMsgCircle::kZoneFriend}},
            {"image", picture}};
}

std::shared_ptr<pf::UIImage> TDXVCQRCard::cardPicture() {
    auto card = viewContainer.lock();
    return card ? card->snapshotImage() : nullptr;
}

void TDXVCQRCard::saveImg() {
    auto picture = cardPicture();
    if (!picture || !pf::PHPhotoLibrary::sharedPhotoLibrary().saveImage(*picture)) {
        const std::string title = fillFormat(TDXBundle::localizedString("strFormat_PrivateVisit"),
                                             {"相册的访问权限", "权限设置", "相册"});
        TDXAlertView::alertWithTitle(TDXAlertView::Title(title), std::vector<std::string>{"确定"},
                                     nullptr);
        return;
    }
    TDXHUD::showWithText(std::string("保存成功"));
}
