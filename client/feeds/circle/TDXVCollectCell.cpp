#include "client/feeds/circle/TDXVCollectCell.h"

#include <any>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr double kCollectCardTop = 10;
constexpr double kCollectCardPad = 12;
constexpr double kCollectLinkHeight = 55;
constexpr double kCollectLinkAdds = 65;
constexpr double kCollectTouch = 10;

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

bool hits(const pf::CGRect& area, const pf::CGRect& touch) {
    return area.size.width > 0 && area.size.height > 0 && area.intersects(touch);
}

pf::CGRect touchSquare(pf::CGPoint p) {
    return pf::CGRect{{p.x - kCollectTouch / 2, p.y - kCollectTouch / 2},
                      {kCollectTouch, kCollectTouch}};
}

const char* captionOf(uint8_t kind) {
    switch (kind) {
        case TDXVCollectCell::kKindLink:
            return "链接";
        case TDXVCollectCell::kKindMap:
            return "地图";
        default:
            return "Pombi";
    }
}
}  // namespace

std::shared_ptr<TDXVCollectCell> TDXVCollectCell::initWithStyle(
    pf::UITableViewCellStyle style, const std::string& reuseIdentifier) {
    auto c = std::make_shared<TDXVCollectCell>(style, reuseIdentifier);
    c->setup();
    return c;
}

bool TDXVCollectCell::isLarge() {
    return TDXBundle::mainScreenScale() > 2;
}

double TDXVCollectCell::pictureSide() {
    return (screenWidth() - 15) / 4;
}

bool TDXVCollectCell::hasPictures(const TDXDataMsg& msg) {
    auto it = msg.mDicCache.find(kImagesKey);
    if (it == msg.mDicCache.end()) return false;
    const auto* names = std::any_cast<std::vector<std::string>>(&it->second);
    return names && !names->empty();
}

void TDXVCollectCell::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth();
    const double s = isLarge() ? 43 : 40;
    const double nameX = isLarge() ? 60 : 57;
    auto me = std::static_pointer_cast<TDXVCollectCell>(shared_from_this());

    auto card = std::make_shared<pf::UIView>(pf::CGRect{{0, kCollectCardTop}, {w, 50}});
    card->setBackgroundColor(pf::UIColor::whiteColor());
    contentView()->addSubview(card);
    viewTop = card;

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{{kCollectCardPad, 5}, {s, s}});
    icon->setImage(imageWithFileName("ic_default_player"));
    icon->setClipsToBounds(true);
    icon->layer().cornerRadius = s / 2;
    card->addSubview(icon);
    imgVIcon = icon;
    frameIcon = icon->frame();

    const pf::CGRect nameFrame{{nameX, 5}, {w - 60 - s, lineHeightUsed(theme.font_Title())}};
    auto name =
        TDXRichTextView::initWithTDXDataText(TDXDataText::initWithText("昵称"), me, nameFrame);
    name->setBackgroundColor(pf::UIColor::clearColor());
    name->setUserInteractionEnabled(false);
    card->addSubview(name);
    txtVTitle = name;
    frameName = nameFrame;

    auto time = std::make_shared<pf::UILabel>(pf::CGRect{{nameX, 25}, {150, 20}});
    time->setTextColor(theme.color_Content());
    time->setFont(theme.font_12());
    time->setBackgroundColor(pf::UIColor::clearColor());
    // A sample list: each row shows some moment of the last days.
    static std::mt19937 random{std::random_device{}()};
    const int64_t r = static_cast<int64_t>(random() % 6) *
                      std::uniform_int_distribution<int64_t>(0, 10)(random) * 5000;
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    time->setText(TDXDate::date2StringWithInterval(now - r, true));
    card->addSubview(time);
    labTime = time;

    auto desc = TDXRichTextView::initWithTDXDataText(
        nullptr, me, pf::CGRect{{kCollectCardPad, 45}, {w - 30, 0}});
    desc->setUserInteractionEnabled(false);
    desc->numberOfline = 3;
    desc->setClipsToBounds(true);
    contentView()->addSubview(desc);
    txtVDesc = desc;

    const double q = pictureSide();
    auto picture = std::make_shared<pf::UIImageView>(pf::CGRect{{kCollectCardPad, 45}, {q, q}});
    picture->setBackgroundColor(pf::UIColor::clearColor());
    contentView()->addSubview(picture);
    imgVContent = picture;

    std::weak_ptr<TDXVCollectCell> weak = me;
    tap_ = std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
        if (auto c = weak.lock()) c->handleSingleTap(g);
    });
    addGestureRecognizer(tap_);
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (auto c = weak.lock()) c->handleLongPress(g);
        });
    press->minimumPressDuration = 0.4;
    press_ = press;
    addGestureRecognizer(press_);
}

double TDXVCollectCell::getCellHeight(TDXDataMsg& msg) {
    double h = isLarge() ? 77 : 74;
    msg.textWidth = screenWidth() - 24;
    auto text = msg.text();
    if (text && !text->isEmpty()) {
        text->numberOfline = 3;
        TDXRichTextView::sizeOfTDXDataText(*text, msg.textWidth);
        msg.textHeight = std::ceil(text->heightUsed);
        h += msg.textHeight;
    }
    if (hasPictures(msg)) h += pictureSide() + 10;
    if (msg.msgType == kKindLink || msg.msgType == kKindMap || msg.msgType == kKindCub)
        h += kCollectLinkAdds;
    else if (msg.msgType == kKindVideo)
        h += pictureSide() + 10;
    msg.contentHeight = h;
    return h;
}

void TDXVCollectCell::setupData(const std::shared_ptr<TDXDataMsg>& msg) {
    msgCircle = msg;
    auto card = viewTop.lock();
    auto desc = txtVDesc.lock();
    auto picture = imgVContent.lock();
    if (!msg || !card || !desc || !picture) return;
    desc->setHidden(true);
    picture->setHidden(true);
    frameDesc = frameImgV = frameURL = pf::CGRect{};
    // Link cards and video overlays of the item drawn before.
    const std::vector<const pf::UIView*> keep = {card.get(), desc.get(), picture.get()};
    auto subviews = contentView()->subviews();
    for (const auto& v : subviews)
        if (std::find(keep.begin(), keep.end(), v.get()) == keep.end()) v->removeFromSuperview();
    auto overlays = picture->subviews();
    for (const auto& v : overlays) v->removeFromSuperview();

    pf::CGRect cf = card->frame();
    cf.size.height = msg->contentHeight - kCollectCardTop;
    card->setFrame(cf);
    double y = isLarge() ? 67 : 64;
    auto text = msg->text();
    if (text && !text->isEmpty()) {
        desc->setHidden(false);
        pf::CGRect f = desc->frame();
        f.origin.y = y;
        f.size.height = msg->textHeight;
        desc->setRFrame(f);
        desc->redrawViewWithTDXDataText(text);
        desc->setFrame(f);
        frameDesc = f;
        y += msg->textHeight;
    }
    const double q = pictureSide();
    if (hasPictures(*msg)) {
        const auto& names =
            std::any_cast<const std::vector<std::string>&>(msg->mDicCache.at(kImagesKey));
        picture->setHidden(false);
        picture->setFrame(pf::CGRect{{kCollectCardPad, y}, {q, q}});
        picture->setImage(imageWithFileName(names.front()));
        frameImgV = picture->frame();
    }
    if (msg->msgType == kKindLink || msg->msgType == kKindMap || msg->msgType == kKindCub)
        drawUrl();
    else if (msg->msgType == kKindVideo)
        drawVedio(y);
}

void TDXVCollectCell::drawVedio(double y) {
    auto picture = imgVContent.lock();
    if (!picture) return;
    const double q = pictureSide();
    picture->setHidden(false);
    picture->setFrame(pf::CGRect{{kCollectCardPad, y}, {q, q}});
    picture->setImage(imageWithFileName("ic_circle_temp"));
    frameImgV = picture->frame();
    auto play =
        std::make_shared<pf::UIImageView>(pf::CGRect{{(q - 25) / 2, (q - 25) / 2}, {25, 25}});
    play->setImage(imageWithFileName("ic_chat_video_play"));
    play->setBackgroundColor(pf::UIColor::clearColor());
    picture->addSubview(play);
    auto span = std::make_shared<pf::UILabel>(pf::CGRect{{0, q - 20}, {q - 5, 20}});
    span->setTextColor(pf::UIColor::whiteColor());
    span->setFont(TDXThemeConfig::sharedInstance().font_10());
    span->setTextAlignment(pf::NSTextAlignment::Right);
    span->setText("00:36");
    picture->addSubview(span);
}

void TDXVCollectCell::drawUrl() {
    if (!msgCircle) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = screenWidth();
    const double c = isLarge() ? 77 : 74;
    const pf::CGRect bgFrame{{kCollectCardPad, c}, {w - 24, kCollectLinkHeight}};
    auto bg = std::make_shared<pf::UIImageView>(bgFrame);
    bg->setImage(TDXImageDraw::imageWithColor(colorWithARGBString("#f0f4f7"),
                                              pf::CGRect{{0, 0}, bgFrame.size}));
    contentView()->addSubview(bg);
    frameURL = bgFrame;
    auto thumb =
        std::make_shared<pf::UIImageView>(pf::CGRect{{kCollectCardPad, c + 0.5}, {54, 54}});
    thumb->setImage(imageWithFileName("ic_circle_temp"));
    contentView()->addSubview(thumb);
    const double captionW = w > 414 ? 265 : w - 149;
    auto caption =
        std::make_shared<pf::UILabel>(pf::CGRect{{72, c}, {captionW, kCollectLinkHeight}});
    caption->setFont(theme.font_12());
    caption->setTextColor(theme.color_Content());
    caption->setText(captionOf(msgCircle->msgType));
    contentView()->addSubview(caption);
    if (msgCircle->msgType == kKindCub) {
        auto price =
            std::make_shared<pf::UILabel>(pf::CGRect{{w - 77, c}, {60, kCollectLinkHeight}});
        price->setFont(theme.font_14());
        price->setTextColor(theme.color_Badge());
        price->setTextAlignment(pf::NSTextAlignment::Right);
        price->setText("￥150");
        contentView()->addSubview(price);
    }
}

void TDXVCollectCell::handleSingleTap(pf::UIGestureRecognizer& g) {
    auto d = delegate1.lock();
    if (!d || !msgCircle) return;
    const pf::CGRect touch = touchSquare(g.locationInView(this));
    // The header's areas are the card's own; the card starts below the cell's top.
    pf::CGRect inCard = touch;
    inCard.origin.y -= kCollectCardTop;
    if (hits(frameIcon, inCard) || hits(frameName, inCard)) {
        d->actionIconWithMsg(msgCircle);
    } else if (hits(frameDesc, touch)) {
        d->scanTextWithMsg(msgCircle);
    } else if (hits(frameImgV, touch)) {
        if (msgCircle->msgType == kKindVideo)
            d->scanVedioWithMsg(msgCircle);
        else
            d->scanImgWithMsg(msgCircle);
    } else if (hits(frameURL, touch)) {
        d->scanUrlWithMsg(msgCircle);
    }
}

void TDXVCollectCell::handleLongPress(pf::UIGestureRecognizer& g) {
    becomeFirstResponder();
    if (g.state() != pf::UIGestureRecognizerState::Began) return;
    auto d = delegate1.lock();
    if (d && msgCircle && hits(frameDesc, touchSquare(g.locationInView(this))))
        d->longPressWithMsg(msgCircle);
}
