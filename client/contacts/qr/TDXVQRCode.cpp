#include "client/contacts/qr/TDXVQRCode.h"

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
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/PHPhotoLibrary.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

pf::CGRect rect(double x, double y, double w, double h) {
    return pf::CGRect{pf::CGPoint{x, y}, pf::CGSize{w, h}};
}

// Fills each "%@" of a localized format in turn.
std::string formatPrivateVisit(std::string format, const std::vector<std::string>& args) {
    size_t at = 0;
    for (const auto& a : args) {
        const size_t p = format.find("%@", at);
        if (p == std::string::npos) break;
        format.replace(p, 2, a);
        at = p + a.size();
    }
    return format;
}

std::string appName() {
    auto is = TDXThemeConfig::sharedInstance().issuer();
    return is ? is->nameApp : std::string();
}

std::shared_ptr<pf::UIImageView> qrView(const TDXQRCode& code, std::optional<pf::UIColor> color,
                                        const pf::CGRect& frame) {
    auto v = std::make_shared<pf::UIImageView>(frame);
    v->setImage(QRCodeGenerator::qrImageForString(TDXQRCode::getStrByQRCode(code), color,
                                                  frame.size.width));
    return v;
}

}  // namespace

std::string TDXVQRCode::secondLine(TDXDataPlayer& player, bool isShowGegon) {
    return isShowGegon ? player.city()->reginName : player.tidemarID;
}

std::shared_ptr<TDXVQRCode> TDXVQRCode::showQRCodeWithPlayer(std::shared_ptr<TDXDataPlayer> player,
                                                             bool isShowGegon) {
    auto v = std::make_shared<TDXVQRCode>();
    v->player = std::move(player);
    v->isShowGegon = isShowGegon;
    v->buildPlayerCard(v->player ? v->player->playerCode : 0,
                       v->player ? secondLine(*v->player, isShowGegon) : std::string());
    return v;
}

std::shared_ptr<TDXVQRCode> TDXVQRCode::showQRCodeWithCode(uint64_t code,
                                                           const std::string& secondLine) {
    auto v = std::make_shared<TDXVQRCode>();
    v->buildPlayerCard(code, secondLine);
    return v;
}

std::shared_ptr<TDXVQRCode> TDXVQRCode::showSaltQRViewWith(uint64_t saltCode,
                                                           uint32_t playerToken) {
    auto v = std::make_shared<TDXVQRCode>();
    v->buildSalt(saltCode, playerToken);
    return v;
}

void TDXVQRCode::buildPlayerCard(uint64_t code, const std::string& secondText) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const bool large = pf::UIImage::screenScale() > 2;
    const double side = large ? 57 : 54;
    auto container = std::make_shared<pf::UIView>(rect(0, 0, 270, 0));
    container->setBackgroundColor(pf::UIColor::whiteColor());
    auto text = TDXDataText::initWithCode(code, std::string());

    auto avatar = std::make_shared<pf::UIImageView>(rect(12, 12, side, side));
    avatar->layer().cornerRadius = side / 2;
    avatar->setClipsToBounds(true);
    setImageDataText(*avatar, text);
    container->addSubview(avatar);

    const double x = 12 + side + 12;
    auto name = TDXRichTextView::initWithTDXDataText(
        text, nullptr, rect(x, 17, 270 - x - 12, theme.fontSize_15()));
    container->addSubview(name);

    auto second = std::make_shared<pf::UILabel>(
        rect(x, 17 + theme.fontSize_15() + 5, 270 - x - 12, theme.fontSize_13()));
    second->setFont(theme.font_Content());
    second->setTextColor(theme.color_Content());
    second->setText(secondText);
    container->addSubview(second);

    const double bgTop = 12 + side + 12;
    auto bg = std::make_shared<pf::UIImageView>(rect(40, bgTop, 190, 190));
    bg->setImage(imageWithFileName("ic_vedudi_qrbg"));
    TDXQRCode qr;
    qr.qrType = TDXQRCode::kTypeElement;
    qr.qrCode = code;
    bg->addSubview(qrView(qr, pf::UIColor::colorWithHex("#16a8ef"), rect(30, 30, 130, 130)));
    container->addSubview(bg);

    auto caption = std::make_shared<pf::UILabel>(rect(0, bgTop + 202, 270, 55));
    caption->setTextAlignment(pf::NSTextAlignment::Center);
    caption->setNumberOfLines(0);
    caption->setFont(pf::UIFont::systemFontOfSize(15));
    caption->setTextColor(pf::UIColor::colorWithHex("#666666", pf::UIColor::grayColor()));
    caption->setText("扫描上面的二维码，我在" + appName() + "等你");
    container->addSubview(caption);

    const double height = bgTop + 202 + 55;
    container->setFrame(rect(0, 0, 270, height));
    container->layer().cornerRadius = 3;
    container->setClipsToBounds(true);
    addSubview(container);
    setFrame(container->frame());
}

void TDXVQRCode::buildSalt(uint64_t saltCode, uint32_t playerToken) {
    setFrame(rect(0, 0, 270, 270));
    auto container = std::make_shared<pf::UIView>(rect(0, 0, 270, 270));
    container->setBackgroundColor(pf::UIColor::whiteColor());
    TDXQRCode qr;
    qr.qrType = TDXQRCode::kTypeSalt;
    qr.qrEntity = saltCode;
    qr.qrCode = TDXClientEnv::loginAccountCode();
    qr.playerToken = playerToken;
    container->addSubview(qrView(qr, pf::UIColor::blackColor(), rect(35, 35, 200, 200)));
    addSubview(container);
}

TDXVQRVister::TDXVQRVister() : pf::UIView(rect(0, 0, 270, 360)) {}

void TDXVQRVister::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto bg = std::make_shared<pf::UIView>(rect(0, 0, 270, 360));
    bg->setBackgroundColor(pf::UIColor::whiteColor());
    addSubview(bg);
    viewBg = bg;

    const double titleH = theme.font_Title_Big().lineHeight();
    auto title = std::make_shared<pf::UILabel>(rect(0, 20, 270, titleH));
    title->setFont(theme.font_Title());
    title->setTextColor(theme.color_Title());
    title->setTextAlignment(pf::NSTextAlignment::Center);
    title->setText("游客ID");
    bg->addSubview(title);

    // A visitor has no code yet; the card carries the type alone.
    TDXQRCode qr;
    qr.qrType = TDXQRCode::kTypeElement;
    const double qrTop = 20 + titleH + 20;
    bg->addSubview(qrView(qr, pf::UIColor::blackColor(), rect(45, qrTop, 180, 180)));

    auto text = std::make_shared<pf::UILabel>(rect(45, qrTop + 180 + 20, 180, 65));
    text->setFont(theme.font_Title());
    text->setTextColor(theme.color_Content());
    text->setNumberOfLines(0);
    text->setText("已将您的二维码保存到您的手机，以便您注册时将游客身份的数据关联到新的账户");
    bg->addSubview(text);

    const double height = qrTop + 180 + 20 + 65 + 20;
    setFrame(rect(frame().origin.x, frame().origin.y, 270, height));
    bg->setFrame(rect(0, 0, 270, height));
}

void TDXVQRVister::saveImg() {
    auto bg = viewBg.lock();
    auto picture = bg ? bg->snapshotImage() : nullptr;
    if (!picture || !pf::PHPhotoLibrary::sharedPhotoLibrary().saveImage(*picture)) {
        const std::string title =
            formatPrivateVisit(TDXBundle::localizedString("strFormat_PrivateVisit"),
                               {"相册的访问权限", "权限设置", "相册"});
        TDXAlertView::alertWithTitle(TDXAlertView::Title(title), std::vector<std::string>{"确定"},
                                     nullptr);
        return;
    }
    TDXHUD::showWithText(std::string("保存成功"));
}
