#include "client/feeds/circle/TDXVCircleMsgListCell.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

double textLeft() {
    return tdxw::isLargeScreen() ? 67 : 64;
}

std::shared_ptr<UIImage> pictureOf(const TDXDataMedia& m) {
    if (!m.mediaData || m.mediaData->empty()) return nullptr;
    return UIImage::imageWithData(std::span<const uint8_t>(*m.mediaData));
}

}  // namespace

void TDXVCircleMsgListCell::setup() {
    const double s = tdxw::screenWidth();
    auto bg = std::make_shared<UIView>(CGRect{0, 0, s, 0});
    bg->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(bg);
    viewBg = bg;
    TDXTableViewCellThree::setup();
    auto& theme = TDXThemeConfig::sharedInstance();
    setWidthRightOprBtn(kSquare);
    btnRightOpr()->setHidden(true);
    labMain = std::make_shared<UILabel>(CGRect{s - 12 - kSquare, 17.5, kSquare, kSquare});
    labMain->setNumberOfLines(0);
    labMain->setTextAlignment(NSTextAlignment::Center);
    labMain->setTextColor(theme.color_Content());
    labMain->setFont(theme.font_12());
    labMain->setBackgroundColor(UIColor::colorWithHex("#f0f4f7", UIColor::whiteColor()));
    labMain->setHidden(true);
    contentView()->addSubview(labMain);
    imgVMain = std::make_shared<UIImageView>(labMain->frame());
    imgVMain->setClipsToBounds(true);
    imgVMain->layer().cornerRadius = 3;
    imgVMain->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(imgVMain);
    // The row draws its own separator at its measured height.
    if (auto line = layerBottomLine()) {
        line->hidden = true;
        line->removeFromSuperlayer();
    }
}

double TDXVCircleMsgListCell::getCellHeight(TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const bool large = tdxw::isLargeScreen();
    auto text = m.text();
    m.textWidth = tdxw::screenWidth() - 48 - 43 - (large ? 43 : 40);
    double textH = 20;
    double line = std::ceil(lineHeightUsed(theme.font_13()));
    if (text) {
        text->numberOfline = 0;
        text->font = specFromFont(theme.font_13());
        if (!text->isEmpty()) {
            text->clearLayout();
            TDXRichTextView::sizeOfTDXDataText(*text, m.textWidth);
            textH = std::ceil(text->heightUsed);
            if (textH > 20) textH += 5;
        }
    }
    m.textHeight = textH;
    const double h = std::max(textH + 29 + line + 5, large ? 83.0 : 80.0);
    m.contentHeight = h;
    return h;
}

std::shared_ptr<TDXDataText> TDXVCircleMsgListCell::actionText(const std::string& what,
                                                               uint32_t actCount) {
    const TDXColor blue = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef());
    auto t = TDXDataText::init();
    t->addText("[点赞] (" + what, blue);
    t->addText((actCount >= 2 ? std::to_string(actCount) + "次" : std::string()) + ")", blue);
    return t;
}

void TDXVCircleMsgListCell::setupData(const TDXCircle& m) {
    if (!m) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    while (auto* old = contentView()->viewWithTag(kTagSeparator)) old->removeFromSuperview();
    if (auto bg = viewBg.lock()) {
        CGRect f = bg->frame();
        f.size.height = m->contentHeight;
        bg->setFrame(f);
    }
    msgSub = m;
    const double icon = tdxw::isLargeScreen() ? 43 : 40;
    auto iv = imgVIcon();
    iv->setFrame(CGRect{iv->frame().origin.x, 20, icon, icon});
    contentView()->addSubview(iv);
    auto name = m->msgSenderName();
    setImageDataText(*iv, name);
    txtVTitle()->redrawViewWithTDXDataText(name);

    const double x0 = textLeft();
    auto second = txtVSecond();
    second->setFrame(CGRect{x0, 29, m->textWidth, m->textHeight});
    std::weak_ptr<TDXVCircleMsgListCell> weak =
        std::static_pointer_cast<TDXVCircleMsgListCell>(sharedView());
    // Names still to fetch redraw the line only while the row shows that record.
    auto redrawWhenPulled = [weak, m](const std::shared_ptr<TDXDataText>& t) {
        if (!t || !t->needPullText()) return;
        t->pullDataWithConfig([weak, m](bool, const std::shared_ptr<TDXDataText>& done) {
            auto c = weak.lock();
            if (c && c->shows(m) && done) c->txtVSecond()->redrawViewWithTDXDataText(done);
        });
    };
    switch (m->circleType) {
        case TDXDataMsgCircle::kCircleComment:
            second->redrawViewWithTDXDataText(m->text());
            redrawWhenPulled(m->text());
            break;
        case TDXDataMsgCircle::kCircleLike:
            second->redrawViewWithTDXDataText(actionText("点赞", m->actCount));
            break;
        case TDXDataMsgCircle::kCircleTouch:
            second->redrawViewWithTDXDataText(actionText("抚摸", m->actCount));
            break;
        case 12:
            second->redrawViewWithTDXDataText(actionText("打工", m->actCount));
            break;
        case TDXDataMsgCircle::kCircleFishGift:
            second->redrawViewWithTDXDataText(m->media()->fishDesc);
            redrawWhenPulled(m->media()->fishDesc);
            break;
        default:
            // A kind without a second line shows none, never the line of a reused row's record.
            second->redrawViewWithTDXDataText(TDXDataText::init());
            break;
    }

    auto third = txtVThird();
    CGRect tf = third->frame();
    third->setFrame(CGRect{x0, m->textHeight + 34, tf.size.width, tf.size.height});
    auto time = TDXDataText::initWithText(
        TDXDate::date2StringWithInterval(static_cast<int64_t>(m->msgTime()), true));
    time->font = specFromFont(theme.font_10());
    third->redrawViewWithTDXDataText(time);

    const double s = tdxw::screenWidth();
    auto sep = std::make_shared<UIView>(CGRect{x0, m->contentHeight - 0.5, s - x0, 0.5});
    sep->setBackgroundColor(theme.color_d7d7d7());
    sep->setTag(kTagSeparator);
    contentView()->addSubview(sep);

    if (m->typeSub == 3 || m->typeSub == 4)
        showMain1(nullptr, m->strMain);
    else
        showMain1(m, std::nullopt);
}

void TDXVCircleMsgListCell::showMain1(const TDXCircle& m, const std::optional<std::string>& text) {
    const double h = msgSub ? msgSub->contentHeight : 0;
    for (UIView* v : {static_cast<UIView*>(labMain.get()), static_cast<UIView*>(imgVMain.get())}) {
        CGRect f = v->frame();
        f.origin.y = (h - f.size.height) / 2;
        v->setFrame(f);
    }
    if (text && !text->empty()) {
        imgVMain->setHidden(true);
        labMain->setHidden(false);
        labMain->setText(*text);
        return;
    }
    labMain->setHidden(true);
    imgVMain->setHidden(false);
    if (!m) return;
    if (m->typeSub == 2) {
        char name[32];
        std::snprintf(name, sizeof name, "ic_gift_figure%d", m->typeSub & 3);
        // Pictures: ic_gift_figure0 ic_gift_figure2
        imgVMain->setImage(
            imageWithFileName(m->gift && m->gift->giftCode != 0 ? name : "ic_gift_figure0"));
        return;
    }
    std::weak_ptr<TDXVCircleMsgListCell> weak =
        std::static_pointer_cast<TDXVCircleMsgListCell>(sharedView());
    TDXLAPIMsg::msgGetMsgDetail(m, [weak, m](TDXLAPIMsg::MsgPtr post, const TDXDataErrorPtr& e) {
        auto c = weak.lock();
        // A reused row that shows another record by now is left alone.
        if (!c || !c->shows(m) || !e || !TDXDataError::isSuccessStatus(e->errStatus)) return;
        auto main = std::dynamic_pointer_cast<TDXDataMsgCircle>(post);
        if (!main) return;
        c->circleMain = main;
        auto pictures = main->getMediaArrayWithClass(TDXDataMedia::kPicture);
        if (!pictures || pictures->empty()) return;
        const auto& item = pictures->front();
        const auto& media = item->media();
        auto iv = c->imgVMain;
        iv->setContentMode(UIViewContentMode::ScaleAspectFill);
        if (auto pic = pictureOf(*media)) {
            iv->setImage(pic);
            return;
        }
        std::error_code ec;
        if (auto file = media->fileName(); file && std::filesystem::exists(*file, ec)) {
            iv->setImage(imageWithFileNameOutBundle(*file));
            return;
        }
        iv->setContentMode(UIViewContentMode::Center);
        iv->setImage(
            imageWithFileName(media->receiveStatus != 0 ? "ic_default_imgf" : "ic_default_imgp"));
        if (media->receiveStatus != 0 || media->isPullMedia()) return;
        TDXLAPIMsg::msgMediaPull(item, media, 0, [weak, m, media](const TDXDataErrorPtr&) {
            auto cell = weak.lock();
            if (!cell || !cell->shows(m)) return;
            if (auto pic = pictureOf(*media)) {
                cell->imgVMain->setContentMode(UIViewContentMode::ScaleAspectFill);
                cell->imgVMain->setImage(pic);
            }
        });
    });
}
