#include "client/messages/chat/TDXVChatInfo.h"

#include <algorithm>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/chat/TDXVChatBubble.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

using namespace TDXChatMetrics;

namespace {

struct InfoStyle {
    int64_t act = 0;
    bool canTap = false, canTouch = false, hasBorder = false, hasSmallBubble = false,
         hasCar = false, hasImage = false, cardLook = false;
    std::optional<pf::UIColor> border;
};

InfoStyle infoStyleOf(TDXDataMsg& m) {
    auto& t = TDXThemeConfig::sharedInstance();
    InfoStyle s;
    s.border = t.color_Btn_Red();
    const int c = m.msgClass, ty = m.msgType;
    auto& media = m.media();
    auto card = [&](int64_t act, bool image, std::optional<pf::UIColor> border, bool tap) {
        s.act = act;
        s.hasImage = s.hasImage || image;
        if (border) {
            s.hasBorder = true;
            s.border = border;
        }
        s.canTap = s.canTap || tap;
        s.canTouch = true;
        s.cardLook = true;
    };
    if (c == 10 && ty == 42) {
        card(7, true, std::nullopt, false);
        if (media && media->fishCount >= 2) {
            s.hasBorder = true;
            s.border = t.color_Btn_Green();
        }
    }
    if (c == 16 && ty == 39) {
        s.act = 11;
        s.canTouch = true;
    }
    if (c == 16 && ty == 34 && media && (media->fishType == 173 || media->fishType == 174)) {
        s.act = 13;
        s.canTouch = true;
    }
    if (c == 200 && (ty == 34 || ty == 52)) {
        s.act = 32;
        s.canTouch = true;
    }
    if (c == 2 && (ty == 36 || ty == 40)) card(18, true, t.color_Btn_Blue(), true);
    if (c == 6 && ty == 44) s.cardLook = true;
    if (c == 6 && ty >= 40 && ty <= 43) card(14, true, t.color_Btn_Blue(), true);
    if (c == 6 && ty >= 33 && ty <= 37) card(14, false, t.color_Btn_Blue(), true);
    if (c == 200 && (ty == 44 || ty == 49)) {
        s.hasImage = s.hasSmallBubble = s.cardLook = true;
        auto* room = dynamic_cast<TDXDataMsgRoom*>(&m);
        if (room && room->carCode != 0) {
            s.hasCar = true;
            s.act = 38;
            s.hasBorder = true;
            s.border = t.color_Btn_Orange();
            s.canTouch = true;
        }
    }
    if (c == 200 && ty == 42) s.cardLook = true;
    if (c == 29 && (ty == 32 || ty == 33 || ty == 40)) card(28, false, t.color_Btn_Blue(), true);
    if (m.isDummy()) s.canTouch = true;
    return s;
}

double infoRow(int64_t lines, bool hasImage, bool hasCar) {
    return (lines >= 2 || hasImage || hasCar) ? 36 : 22;
}

}  // namespace

std::shared_ptr<TDXVChatInfo> TDXVChatInfo::initWithTarget(
    const std::shared_ptr<TDXVChatInfoDelegate>& target) {
    auto v = std::make_shared<TDXVChatInfo>();
    v->delegate = target;
    v->setBackgroundColor(std::nullopt);
    v->setUserInteractionEnabled(true);
    auto& t = TDXThemeConfig::sharedInstance();
    v->txtDesc_ = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {0, 0, 10, 10});
    v->txtDesc_->font = t.font_Chat_Info();
    v->txtDesc_->numberOfline = 0;
    v->txtDesc_->isAutoPullRefuse = false;
    v->txtDesc_->setUserInteractionEnabled(false);
    v->addSubview(v->txtDesc_);
    std::weak_ptr<TDXVChatInfo> self = v;
    v->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([self](auto&) {
        if (auto s = self.lock()) s->handleSingleTap();
    }));
    auto press = std::make_shared<pf::UILongPressGestureRecognizer>([](auto&) {});
    press->minimumPressDuration = 0.4;
    v->addGestureRecognizer(press);
    return v;
}

double TDXVChatInfo::needHeightForInfo(TDXDataMsg& m, const std::shared_ptr<TDXData>&) {
    auto& t = TDXThemeConfig::sharedInstance();
    const InfoStyle s = infoStyleOf(m);
    auto& cache = m.mDicCache;
    cache[kCanTap] = s.canTap;
    cache[kCanTouch] = s.canTouch;
    cache[kHasBorder] = s.hasBorder;
    cache[kHasSmallBubble] = s.hasSmallBubble;
    cache[kHasCar] = s.hasCar;
    cache[kHasImage] = s.hasImage;
    cache[kHas4s] = false;
    cache[kIsLeft] = true;
    cache[kActType] = s.act;
    cache[kColorText] = s.cardLook ? t.color_Chat_Desc() : t.color_ffffff();
    cache[kColorBg] = s.cardLook ? t.color_ffffff() : t.color_Chat_Info_Bg();
    if (s.border) cache[kColorBorder] = *s.border;

    const double offX = (s.hasSmallBubble ? 22 : 10) + (s.hasImage ? 28 : 0);
    const double side = (s.hasSmallBubble ? 32 : 20) + (s.hasImage ? 28 : 0) + (s.canTap ? 13 : 0) +
                        (s.hasCar ? 38.5 : 0);
    cache[kOffX] = offX;
    auto text = m.text();
    int64_t lines = 0;
    if (text) {
        text->hideAllSpecial = !s.cardLook;
        text->numberOfline = 0;
        text->font = specFromFont(t.font_Chat_Info());
        TDXRichTextView::sizeOfTDXDataText(*text, screenWidth() - 24 - side);
        m.textWidth = text->widthUsed;
        m.textHeight = text->heightUsed;
        lines = text->numberOflineDrawed;
    } else {
        m.textWidth = m.textHeight = 0;
    }
    cache[kLineCount] = lines;
    m.contentWidth = std::max(side + m.textWidth, 50.0);
    const double row = infoRow(lines, s.hasImage, s.hasCar);

    double extra = 0;
    auto* room = dynamic_cast<TDXDataMsgRoom*>(&m);
    if (room && m.msgClass == 200) {
        auto companion = cacheMsg(m);
        if (m.msgType == 42 && room->bombCount != 0) {
            if (companion) companion->boardHeight = 56;
            extra = 56;
        }
        if (m.msgType == 44) {
            const double shop = lineOf(t.font_12()) + 11.5;
            if (room->code4s != 0) extra += shop;
            if (m.isSendBySelf() && m.media() && m.media()->entityCode() != 0) {
                if (companion) companion->boardHeight = 134 + (room->code4s != 0 ? shop : 0);
                extra += 134;
            }
        }
    }
    return row + extra + 1;
}

void TDXVChatInfo::updateWidthMsg(const TDXMsg& m, const std::shared_ptr<TDXData>& r) {
    if (m) {
        canTap_ = cacheBool(*m, kCanTap);
        canTouch_ = cacheBool(*m, kCanTouch);
        hasBorder_ = cacheBool(*m, kHasBorder);
        hasSmallBubble_ = cacheBool(*m, kHasSmallBubble);
        hasCar_ = cacheBool(*m, kHasCar);
        hasImage_ = cacheBool(*m, kHasImage);
        isLeft_ = cacheBool(*m, kIsLeft);
        offX_ = cacheDouble(*m, kOffX);
        actType_ = cacheInt(*m, kActType);
        lineCount_ = cacheInt(*m, kLineCount);
        colorText_ = cacheColor(*m, kColorText);
        colorBorder_ = cacheColor(*m, kColorBorder);
        colorBg_ = cacheColor(*m, kColorBg);
    }
    msg = m;
    receiver = r;
    isHLight_ = false;
    needsRebuild_ = true;
    setNeedsLayout();
}

void TDXVChatInfo::layoutSubviews() {
    if (!needsRebuild_) return;
    needsRebuild_ = false;
    rebuild();
}

void TDXVChatInfo::rebuild() {
    for (auto v : std::vector<std::shared_ptr<pf::UIView>>(subviews()))
        if (v != txtDesc_) v->removeFromSuperview();
    auto m = msg.lock();
    if (!m) return;
    if (hasImage_) drawImage(*m);
    const double row = infoRow(lineCount_, hasImage_, hasCar_);
    const pf::CGRect textFrame(offX_, (row - m->textHeight) / 2 + 3, m->textWidth, m->textHeight);
    txtDesc_->setRFrame(textFrame);
    txtDesc_->textColor = colorText_;
    auto text = m->text();
    txtDesc_->redrawViewWithTDXDataText(text);
    if (text && text->needPullText()) {
        std::weak_ptr<TDXVChatInfoDelegate> d = delegate;
        text->pullDataWithConfig([d](bool, const std::shared_ptr<TDXDataText>&) {
            if (auto del = d.lock()) del->needUpdate();
        });
    }
    if (canTap_) {
        auto arrow = std::make_shared<pf::UIImageView>(
            pf::CGRect(textFrame.maxX() + 5, (row - 9) / 2, 8, 9));
        arrow->setImage(TDXChatArt::imageNamed("ic_board_pool_arrow"));
        addSubview(arrow);
    }
    auto* room = dynamic_cast<TDXDataMsgRoom*>(m.get());
    if (!room || m->msgClass != 200) return;
    if (m->msgType == 42 && room->bombCount != 0) drawBomb(*room, textFrame.maxY() + 20);
    if (m->msgType == 44) {
        const double y = drawCarShop(*room, textFrame.maxY());
        if (m->isSendBySelf() && m->media() && m->media()->entityCode() != 0)
            drawMerchant(*room, y, room->code4s != 0);
    }
}

void TDXVChatInfo::drawImage(TDXDataMsg& m) {
    const double x0 = isLeft_ ? (hasSmallBubble_ ? 17 : 5) : frame().size.width - 31;
    auto* room = dynamic_cast<TDXDataMsgRoom*>(&m);
    if (hasCar_ && room && !m.isSendBySelf()) {
        auto btn = addButton({frame().size.width - 31, 5, 26, 26}, 37, *this);
        auto safe = std::make_shared<pf::UIImageView>(pf::CGRect(0, 4, 16, 18));
        safe->setImage(TDXChatArt::imageNamed("ic_board_car_safe"));
        btn->addSubview(safe);
        if (!room->flagOperated && !room->flagOperated_1) {
            auto water = std::make_shared<pf::UIImageView>(pf::CGRect(x0 + 9.5, 2, 7, 7));
            water->setImage(TDXChatArt::imageNamed("ic_board_car_water"));
            addSubview(water);
        }
    }
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(x0, 5, 26, 26));
    icon->setContentMode(pf::UIViewContentMode::ScaleToFill);
    if (m.msgClass == 2) {
        setImageDataText(*icon, TDXDataText::initWithCode(m.msgSender, ""));
    } else if (!m.poolImage.empty()) {
        icon->setImage(TDXChatArt::imageNamed(m.poolImage));
    } else if (m.media()) {
        auto fish = m.media()->fishName();
        if (fish) fish->iconSize = 1;
        setImageDataText(*icon, fish);
    }
    addSubview(icon);
}

void TDXVChatInfo::drawBomb(TDXDataMsgRoom& room, double y0) {
    if (!room.media() || !room.media()->dataText) return;
    auto text = room.media()->dataText;
    TDXRichTextView::sizeOfTDXDataText(*text, screenWidth() - 24);
    const double tw = text->widthUsed, th = text->heightUsed;
    const double cardWidth = tw + 48;
    const double x = (screenWidth() - cardWidth) / 2 - frame().origin.x;
    if (auto companion = cacheMsg(room)) {
        auto& t = TDXThemeConfig::sharedInstance();
        companion->mDicCache[kHasImage] = true;
        companion->mDicCache[kColorText] = t.color_ffffff();
        companion->mDicCache[kColorBg] = t.color_ffffff();
        companion->mDicCache[kIsLeft] = true;
        companion->mDicCache[kLineCount] = text->numberOflineDrawed;
        auto bubble = TDXVChatBubble::initWithTarget(nullptr);
        bubble->setFrame({x, y0, cardWidth, 36});
        bubble->updateWidthMsg(companion, receiver.lock());
        addSubview(bubble);
    }
    auto img = std::make_shared<pf::UIImageView>(pf::CGRect(x + 5, y0 + 5, 26, 26));
    img->setImage(TDXChatArt::imageNamed(room.poolImage));
    addSubview(img);
    auto view = TDXRichTextView::initWithTDXDataText(
        text, std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVChatInfo>()),
        {x + 38, y0 + (36 - th) / 2, tw, th});
    addSubview(view);
}

double TDXVChatInfo::drawCarShop(TDXDataMsgRoom& room, double y) {
    if (room.code4s == 0) return y;
    auto& t = TDXThemeConfig::sharedInstance();
    auto text = TDXDataText::initWithText("来自");
    text->addCode(room.code4s, "", tdxColorFromColor(t.color_ff9800()));
    text->font = specFromFont(t.font_12());
    const pf::CGRect frame(0, y + 11.5, bounds().size.width, 0);
    TDXRichTextView::sizeOfTDXDataText(*text, frame.size.width);
    auto view = TDXRichTextView::initWithTDXDataText(text, nullptr, frame);
    view->textAlignment = 1;
    addSubview(view);
    if (text->needPullText()) {
        std::weak_ptr<TDXRichTextView> w = view;
        text->pullDataWithConfig([w](bool, const std::shared_ptr<TDXDataText>& t2) {
            if (auto v = w.lock()) v->redrawViewWithTDXDataText(t2);
        });
    }
    addButton({0, y + 11.5, bounds().size.width, text->heightUsed}, 35, *this);
    return y + 11.5 + text->heightUsed;
}

void TDXVChatInfo::drawMerchant(TDXDataMsgRoom& room, double y, bool shopLine) {
    auto& t = TDXThemeConfig::sharedInstance();
    const uint64_t entity = room.media()->entityCode();
    auto card = std::make_shared<pf::UIView>(
        pf::CGRect((bounds().size.width - 225) / 2, y + (shopLine ? 11.5 : 23), 225, 91));
    card->layer().cornerRadius = 5;
    card->setClipsToBounds(true);
    card->setBackgroundColor(t.color_ffffff());
    addSubview(card);
    auto name = TDXDataText::initWithCode(entity, "");
    name->font = specFromFont(t.font_15());
    name->numberOfline = 2;
    if (room.paperCode != 0) {
        name = TDXDataText::init();
        name->addCodePaper(room.paperCode, "");
        name->font = specFromFont(t.font_Text());
        name->numberOfline = 3;
    }
    TDXRichTextView::sizeOfTDXDataText(*name, 145.5);
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, 23, 45, 45));
    setImageDataText(*icon, name);
    card->addSubview(icon);
    auto label = TDXRichTextView::initWithTDXDataText(
        name, nullptr, {68, 45.5 - name->heightUsed / 2, 145.5, name->heightUsed});
    card->addSubview(label);
    if (name->needPullText()) {
        std::weak_ptr<TDXRichTextView> w = label;
        std::weak_ptr<TDXVChatInfoDelegate> d = delegate;
        name->pullDataWithConfig([w, d](bool, const std::shared_ptr<TDXDataText>& t2) {
            if (auto v = w.lock()) v->redrawViewWithTDXDataText(t2);
            if (auto del = d.lock()) del->needUpdate();
        });
    }
    addButton({0, 23, 225, 45}, room.paperCode != 0 ? 29 : 34, *card);

    auto chipText = TDXDataText::initWithCode(entity, "");
    chipText->font = specFromFont(t.font_Chat_Desc());
    TDXRichTextView::sizeOfTDXDataText(*chipText, 145.5);
    const double w = std::min(chipText->widthUsed + 31.5, 225.0);
    auto chip =
        addButton({card->frame().origin.x, card->frame().origin.y + 96.75, w, 20}, 34, *this);
    chip->layer().cornerRadius = 3;
    chip->setClipsToBounds(true);
    chip->setBackgroundColor(t.color_d7d7d7());
    auto chipIcon = std::make_shared<pf::UIImageView>(pf::CGRect(5.75, 20.0 / 2 - 8, 16, 16));
    setImageDataText(*chipIcon, chipText);
    chip->addSubview(chipIcon);
    auto chipLabel =
        TDXRichTextView::initWithTDXDataText(chipText, nullptr, {27.5, 2, w - 31.5, 16});
    chipLabel->textColor = t.color_ffffff();
    chip->addSubview(chipLabel);
}

std::shared_ptr<pf::UIButton> TDXVChatInfo::addButton(const pf::CGRect& frame, int64_t tag,
                                                      pf::UIView& host) {
    auto b = std::make_shared<pf::UIButton>(frame);
    b->setTag(tag);
    b->addTarget(sharedAs<TDXVChatInfo>(), &TDXVChatInfo::actionClick,
                 pf::UIControlEventTouchUpInside);
    host.addSubview(b);
    return b;
}

void TDXVChatInfo::handleSingleTap() {
    auto m = msg.lock();
    if (!m || (!canTap_ && !canTouch_)) return;
    if (m->isOnAction) return;
    if (m->msgStatus <= 7 && m->isPulling) return;
    m->isOnAction = true;
    setIsHLight(true);
    std::weak_ptr<TDXVChatInfo> self = sharedAs<TDXVChatInfo>();
    UIHelper::delayDoingWithAsyc(0.1, nullptr, [self](std::shared_ptr<void>) {
        if (auto s = self.lock()) s->setIsHLight(false);
    });
    if (m->isDummy()) actType_ = 1;
    if (auto d = delegate.lock()) d->actionBoard(actType_, {});
}

void TDXVChatInfo::actionClick(pf::UIControl& button) {
    if (auto d = delegate.lock()) d->actionBoard(button.tag(), {});
}

void TDXVChatInfo::setIsHLight(bool on) {
    isHLight_ = on;
    if (auto d = delegate.lock()) d->boardHighLightChanged(on);
}
