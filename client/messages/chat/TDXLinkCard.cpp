#include "client/messages/chat/TDXLinkCard.h"

#include <algorithm>
#include <string>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

std::shared_ptr<pf::UILabel> cardLabel(pf::UIView& parent, const pf::CGRect& r,
                                       const std::string& text, const pf::UIFont& font,
                                       const pf::UIColor& color) {
    auto l = std::make_shared<pf::UILabel>(r);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    parent.addSubview(l);
    return l;
}

void cardLine(pf::UIView& parent, const pf::CGRect& r) {
    auto v = std::make_shared<pf::UIView>(r);
    v->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
    parent.addSubview(v);
}

std::shared_ptr<pf::UIImage> pictureOf(const TDXDataMedia* media) {
    if (media && media->mediaData && !media->mediaData->empty())
        return pf::UIImage::imageWithData(*media->mediaData);
    return nullptr;
}

}  // namespace

std::shared_ptr<pf::UIView> TDXLinkCard::make(const TDXDataMedia* media, ButtonBlock pressed) {
    auto& t = TDXThemeConfig::sharedInstance();
    const std::string title = media ? media->urlTitle : "";
    const bool loading = title.empty();
    auto view = std::make_shared<pf::UIView>(pf::CGRect{0, 0, 270, 0});
    view->setBackgroundColor(t.color_ffffff());

    const double line = lineHeightUsed(t.font_Title());
    auto label = cardLabel(*view, {12, 12, 246, line}, loading ? "正在获取链接内容..." : title,
                           t.font_Title(), t.color_333333());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTag(kTitle);
    if (!loading) {
        label->setNumberOfLines(0);
        const double need = label->sizeThatFits({246, 1e6}).height;
        if (need > line) {
            label->setNumberOfLines(2);
            label->setFrame({12, 12, 246, std::min(need, 2 * line)});
        }
    }
    const double titleH = label->frame().size.height;

    auto picture = std::make_shared<pf::UIImageView>(pf::CGRect{12, titleH + 17, 45, 45});
    picture->setTag(kIcon);
    auto image = pictureOf(media);
    picture->setImage(image ? image : TDXChatArt::imageNamed("ic_board_url"));
    view->addSubview(picture);
    if (loading) {
        auto spinner =
            std::make_shared<pf::UIActivityIndicatorView>(pf::UIActivityIndicatorViewStyle::Gray);
        spinner->setFrame(picture->bounds());
        spinner->setTag(kSpinner);
        spinner->startAnimating();
        picture->addSubview(spinner);
    }
    const double top = picture->frame().origin.y;
    std::string desc = media ? media->urlDesc : "";
    if (desc.empty() && media) desc = media->urlLink;
    auto descLabel =
        cardLabel(*view, {62, top - 2.5, 196, 50}, desc, t.font_AlertInput(), t.color_666666());
    descLabel->setNumberOfLines(2);
    descLabel->setTag(kDesc);

    const double buttons = top + 55, sep = t.height_Separate();
    cardLine(*view, {0, buttons - 2 * sep, 270, sep});
    auto button = [&](double x, int64_t tag, const std::string& key, const pf::UIColor& color,
                      bool acts) {
        auto b = std::make_shared<pf::UIButton>(pf::CGRect{x, buttons, 135, 40});
        customStyleWithColor(*b, t.color_ffffff(), 0);
        b->setTitle(TDXBundle::localizedString(key), pf::UIControlStateNormal);
        b->setTitleColor(color, pf::UIControlStateNormal);
        b->setTitleFont(t.font_Title());
        b->setTag(tag);
        if (acts)
            b->addAction(pf::UIControlEventTouchUpInside, [pressed, tag](pf::UIControl&) {
                if (pressed) pressed(tag);
            });
        view->addSubview(b);
    };
    button(0, kCancel, "actCancel", t.color_333333(), true);
    button(135, kSend, "actSend", loading ? t.color_999999() : t.color_333333(), !loading);
    cardLine(*view, {135, buttons, sep, 40});
    view->setFrame({0, 0, 270, buttons + 40});
    return view;
}

void TDXLinkCard::fill(pf::UIView& card, const TDXDataMedia& media, ButtonBlock pressed) {
    if (auto* title = dynamic_cast<pf::UILabel*>(card.viewWithTag(kTitle)))
        title->setText(media.urlTitle.empty() ? "链接" : media.urlTitle);
    if (auto* spinner = card.viewWithTag(kSpinner)) spinner->removeFromSuperview();
    if (auto* picture = dynamic_cast<pf::UIImageView*>(card.viewWithTag(kIcon)))
        if (auto image = pictureOf(&media)) picture->setImage(image);
    if (auto* desc = dynamic_cast<pf::UILabel*>(card.viewWithTag(kDesc));
        desc && !media.urlDesc.empty())
        desc->setText(media.urlDesc);
    if (auto* send = dynamic_cast<pf::UIButton*>(card.viewWithTag(kSend))) {
        send->setTitleColor(TDXThemeConfig::sharedInstance().color_333333(),
                            pf::UIControlStateNormal);
        send->addAction(pf::UIControlEventTouchUpInside, [pressed](pf::UIControl&) {
            if (pressed) pressed(kSend);
        });
    }
}
