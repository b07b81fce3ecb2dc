#include "client/messages/chat/TDXBoardMedia.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/foundation/URLHelper.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/chat/TDXVCAVPlayer.h"
#include "client/messages/chat/TDXVChatBubble.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace TDXChatMetrics;

namespace {

std::string percentText(int64_t p) {
    return std::to_string(p) + "%";
}

std::string twoDigits(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

}  // namespace

double TDXBoardMedia::needHeightForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>&) {
    auto& media = m.media();
    double w = 40, h = 40;
    switch (m.mediaClass()) {
        case TDXDataMedia::kPicture:
        case TDXDataMedia::kVideo:
            w = media ? media->width : 40;
            h = media ? media->height : 40;
            break;
        case TDXDataMedia::kVoice: {
            const double span = media ? media->timeSpan : 0;
            w = std::clamp(70 + 125 * span / 60, 70.0, 195.0);
            h = 40;
            break;
        }
        case TDXDataMedia::kDocument:
            w = 195;
            h = isLargeScreen() ? 80 : 77;
            break;
        case TDXDataMedia::kText:
            if (auto text = m.text()) {
                text->parseType = 10;
                TDXRichTextView::sizeOfTDXDataText(*text, screenWidth() - 110 - 23 - 5);
                w = text->widthUsed <= 17 ? 40 : text->widthUsed + 23;
                h = text->heightUsed <= 17 ? 40 : text->heightUsed + 23;
            }
            break;
        case TDXDataMedia::kLocation:
            w = 195;
            h = 108;
            break;
        case TDXDataMedia::kLink:
        case TDXDataMedia::kCard:
            w = 195;
            h = 86;
            break;
        case TDXDataMedia::kSticker:
            w = h = 75;
            break;
        default:
            break;
    }
    m.contentWidth = static_cast<float>(w);
    return h;
}

double TDXBoardMedia::needWidthForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    needHeightForBoard(m, r);
    return m.contentWidth;
}

void TDXBoardMedia::setupMedia() {
    if (styled_) return;
    styled_ = true;
    setBoardStyle(3);
}

pf::UIColor TDXBoardMedia::chatTitleColor() const {
    auto& t = TDXThemeConfig::sharedInstance();
    auto m = message();
    const bool out = m && m->direction() != 0;
    if (isHLight()) return out ? t.color_Chat_Title_Out_Sel() : t.color_Chat_Title_Sel();
    return out ? t.color_Chat_Title_Out() : t.color_Chat_Title();
}

std::shared_ptr<pf::UILabel> TDXBoardMedia::addLabel(const pf::CGRect& frame,
                                                     const std::string& text,
                                                     const pf::UIColor& color,
                                                     const pf::UIFont& font, int lines) {
    auto label = std::make_shared<pf::UILabel>(frame);
    label->setText(text);
    label->setTextColor(color);
    label->setFont(font);
    label->setNumberOfLines(lines);
    addSubview(label);
    return label;
}

double TDXBoardMedia::sideOfPicture() const {
    return isLargeScreen() ? 43 : 40;
}

void TDXBoardMedia::rebuildContent() {
    setupMedia();
    TDXBoardBase::rebuildContent();
    auto m = message();
    if (!m) return;
    const pf::CGRect rect = bounds();
    switch (m->mediaClass()) {
        case TDXDataMedia::kPicture:
            return drawImage(rect);
        case TDXDataMedia::kVoice:
            return drawAudio(rect);
        case TDXDataMedia::kVideo:
            return drawVideo(rect);
        case TDXDataMedia::kDocument:
            return drawDocument(rect);
        case TDXDataMedia::kText:
            return drawText(rect);
        case TDXDataMedia::kLocation:
            return drawMap(rect);
        case TDXDataMedia::kLink:
            return drawUrl(rect);
        case TDXDataMedia::kSticker:
            return drawFace(rect);
        case TDXDataMedia::kCard:
            return drawCard(rect);
        default:
            return;
    }
}

void TDXBoardMedia::drawActivity(const pf::CGRect& rect) {
    auto m = message();
    if (!m || !m->hasMediaObject()) return;
    const int8_t mc = m->mediaClass();
    auto& media = m->media();
    // Only a picture shows its sending on the card (a video has its bar, a location nothing).
    const bool sending = m->direction() != 0 && m->isSending() && mc == TDXDataMedia::kPicture;
    const bool pulling = media->isPullMedia() && media->receiveStatus == 0;
    if (!(sending || pulling)) return;
    const double w = rect.size.width, h = rect.size.height;
    pf::CGRect f;
    if (sending) {
        f = (w < h || h > 60) ? pf::CGRect(w / 2 - 11, h / 2 - 22, 22, 22)
                              : pf::CGRect(w / 2 - 22, h / 2 - 11, 22, 22);
    } else {
        const double lift = (mc == TDXDataMedia::kLocation || mc == TDXDataMedia::kVideo) ? 10 : 0;
        f = pf::CGRect(w / 2 - 11, h / 2 - 11 - lift, 22, 22);
    }
    auto spinner =
        std::make_shared<pf::UIActivityIndicatorView>(pf::UIActivityIndicatorViewStyle::Gray);
    spinner->setFrame(f);
    spinner->startAnimating();
    addSubview(spinner);
    activity_ = spinner;
}

void TDXBoardMedia::drawImage(const pf::CGRect& rect) {
    drawActivity(rect);
    auto m = message();
    if (!(m->direction() != 0 && m->isSending())) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rect.size.width, h = rect.size.height, line = lineText();
    const pf::CGRect f = (w < h || h > 60) ? pf::CGRect(w / 2 - 30, h / 2, 60, line)
                                           : pf::CGRect(w / 2, h / 2 - line / 2, 60, line);
    auto label =
        addLabel(f, percentText(m->progressValue), pf::UIColor::whiteColor(), t.font_Chat_Desc());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    labProgress_ = label;
}

void TDXBoardMedia::drawVideoAV(const pf::CGRect& rect) {
    auto m = message();
    auto file = m->media()->fileName();
    if (!avPlayer_) {
        avPlayer_ = std::make_shared<TDXVCAVPlayer>();
        if (file) avPlayer_->setURL(*file);
    }
    auto v = avPlayer_->view();
    v->setFrame({0, 0, rect.size.width, rect.size.height});
    v->setBackgroundColor(pf::UIColor::whiteColor());
    if (auto old = std::dynamic_pointer_cast<TDXMaskLayer>(v->layer().mask);
        old && old->borderLayer)
        old->borderLayer->removeFromSuperlayer();
    auto mask = std::make_shared<TDXMaskLayer>();
    mask->setFrame({0, 0, rect.size.width, rect.size.height}, m->direction() != 0 ? 1 : 0);
    v->layer().mask = mask;
    v->layer().addSublayer(mask->borderLayer);
    addSubview(v);
}

void TDXBoardMedia::drawVideo(const pf::CGRect& rect) {
    auto m = message();
    auto& media = m->media();
    if (media && media->isVideoAV) return drawVideoAV(rect);
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rect.size.width, h = rect.size.height, h2 = h - 20;
    const pf::CGRect square((w - 30) / 2, (h2 - 30) / 2, 30, 30);
    auto& raw = m->mediaRaw();
    if (raw && raw->isPullMedia()) {
        auto ring = std::make_shared<pf::UIProgressView>(square);
        ring->setProgress(static_cast<float>(raw->progress) / 100, true);
        addSubview(ring);
        progressRing_ = ring;
    } else {
        auto play = std::make_shared<pf::UIImageView>(square);
        play->setImage(TDXChatArt::imageNamed("ic_board_video"));
        addSubview(play);
    }
    if (m->isSending()) {
        auto bar = std::make_shared<pf::UIProgressView>(pf::CGRect(8.5, h2 + 5, w - 10, 10));
        bar->layer().cornerRadius = 5;
        bar->setProgress(static_cast<float>(m->progressValue) / 100, true);
        addSubview(bar);
        progressBar_ = bar;
    } else {
        auto strip = std::make_shared<pf::UIImageView>(pf::CGRect(0, h2, w, 20));
        strip->setImage(TDXImageDraw::getCornerImageFromImage(
            TDXImageDraw::imageWithColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.5),
                                         {0, 0, w, 20}),
            {0, 0, w, 20}, 5, 4 | 8));
        addSubview(strip);
        const uint32_t span = media ? media->timeSpan : 0;
        addLabel({5, h2, w / 2 - 5, 20}, twoDigits(span / 60) + ":" + twoDigits(span % 60),
                 pf::UIColor::whiteColor(), t.font_Chat_Desc());
        auto size = addLabel({w / 2, h2, w / 2 - 5, 20}, media ? media->sizeDesc() : "",
                             pf::UIColor::whiteColor(), t.font_Chat_Desc());
        size->setTextAlignment(pf::NSTextAlignment::Right);
    }
    drawActivity(rect);
}

void TDXBoardMedia::drawMap(const pf::CGRect& rect) {
    drawActivity(rect);
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rect.size.width, h = rect.size.height;
    std::shared_ptr<pf::UIImage> strip;
    if (auto it = m->mDicCache.find(kUIImage); it != m->mDicCache.end())
        if (auto* img = std::any_cast<std::shared_ptr<pf::UIImage>>(&it->second)) strip = *img;
    if (!strip) {
        strip = TDXImageDraw::getCornerImageFromImage(
            TDXImageDraw::imageWithColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.5),
                                         {0, 0, w - 1, 35}),
            {0, 0, w - 1, 35}, 5, 4 | 8);
        m->mDicCache[kUIImage] = strip;
    }
    const double x0 = m->direction() != 0 ? 0 : 0.65;
    auto stripView = std::make_shared<pf::UIImageView>(pf::CGRect(x0, h - 35, w - 1, 35));
    stripView->setImage(strip);
    addSubview(stripView);
    addLabel({x0 + 5, h - 35, w - 11, 35}, m->media() ? m->media()->locDesc : "",
             pf::UIColor::whiteColor(), t.font_Chat_Desc(), 2)
        ->setLineBreakMode(pf::NSLineBreakMode::ByCharWrapping);
}

void TDXBoardMedia::drawAudio(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto settings = TDXAppSettings::sharedInstanceIfLoaded();
    const bool micro = settings && settings->isMicro;
    const bool out = m->direction() != 0;
    // Pictures: ic_chat_audio_in_micro ic_chat_audio_in_speaker ic_chat_audio_out_micro
    // Pictures: ic_chat_audio_out_speaker
    const std::string key =
        std::string("ic_chat_audio_") + (out ? "out" : "in") + (micro ? "_micro" : "_speaker");
    const double w = rect.size.width, h = rect.size.height;
    auto icon =
        TDXImageView::initWithFrameKey(pf::CGRect(out ? w - 28 - 11.5 : 11.5, 8.5, 28, 23), key);
    if (icon->arrImages().empty()) {
        std::vector<TDXImageView::Frame> frames;
        for (auto& img : TDXChatArt::speakerFrames(out)) frames.push_back({img, 300});
        icon->setImages(std::move(frames));
    }
    icon->setStopIndex(0);
    icon->setCallStop(!cacheBool(*m, kVoicePlay));
    addSubview(icon);
    imgView_ = icon;
    const double line = lineOf(t.font_Chat_Title());
    const uint32_t span = m->media() ? m->media()->timeSpan : 0;
    auto label = addLabel({out ? 11.5 : w - 11.5 - 30, h - line - 5, 30, line},
                          std::to_string(span) + "s", chatTitleColor(), t.font_Chat_Desc());
    label->setTextAlignment(out ? pf::NSTextAlignment::Left : pf::NSTextAlignment::Right);
}

void TDXBoardMedia::drawText(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto text = m->text();
    auto view = TDXRichTextView::initWithTDXDataText(
        nullptr, std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXBoardMedia>()),
        {11.5, 11.5, m->contentWidth - 23, rect.size.height - 23});
    view->font = t.font_Chat_Title();
    view->numberOfline = 0;
    view->textColor = chatTitleColor();
    view->setUserInteractionEnabled(true);
    if (m->direction() != 0) view->numberColor = view->urlColor = t.color_Btn_Disabled();
    if (text) {
        text->hideAllSpecial = false;
        view->redrawViewWithTDXDataText(text);
    }
    addSubview(view);
    if (text && text->needPullText()) {
        std::weak_ptr<TDXBoardBaseDelegate> d = delegate;
        std::weak_ptr<TDXDataMsg> weakMsg = m;
        text->pullDataWithConfig([d, weakMsg](bool, const std::shared_ptr<TDXDataText>& pulled) {
            auto owner = weakMsg.lock();
            if (!owner || !owner->hasText() || owner->text() != pulled) return;
            if (auto del = d.lock()) del->needUpdate();
        });
    }
}

void TDXBoardMedia::drawFace(const pf::CGRect&) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    std::string name;
    if (auto it = m->mDicCache.find(kAnimateKey); it != m->mDicCache.end())
        if (auto* s = std::any_cast<std::string>(&it->second)) name = *s;
    const std::string shown = m->hasText() ? m->text()->showText() : std::string();
    if (name.empty()) {
        if (shown.empty()) {
            std::fprintf(stderr, "收到的动画表情名称怎么会为nil\n");
            return;
        }
        const pf::Json table = TDXAppSettings::getExpPlistInfo("exp_animation");
        if (table.is_object())
            for (auto it = table.begin(); it != table.end(); ++it)
                if (it->is_string() && it->get<std::string>() == shown) {
                    name = it.key();
                    m->mDicCache[kAnimateKey] = name;
                    break;
                }
    }
    auto image = std::make_shared<pf::UIImageView>(pf::CGRect(0, 0, 75, 75));
    if (!name.empty()) {
        auto frames = getAnimationImages(name);
        image->setImage(frames.empty() ? imageWithFileName(name) : frames.front().image);
    }
    addSubview(image);
    if (name.empty()) {
        auto label = addLabel(image->frame(), shown, t.color_16a8ef(), t.font_12(), 0);
        label->setTextAlignment(pf::NSTextAlignment::Center);
    }
}

void TDXBoardMedia::drawCard(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto& media = m->media();
    const double w = rect.size.width, line = lineOf(t.font_Chat_Desc());
    deltaY = 5;
    std::string title;
    switch (media ? media->cardType : 255) {
        case 0:
            title = "个人名片";
            break;
        case 1:
            title = t.issuerWorkCard();
            break;
        case 2:
        case 3:
            title = "商家名片";
            break;
        case 4:
            title = "社区名片";
            break;
        default:
            break;
    }
    if (title.empty()) title = "未知名片";
    addLabel({11.5, 5, widthContent(), line}, title, t.color_Chat_Sub(), t.font_Chat_Desc());
    deltaY += line + 5;
    drawLine({0, deltaY, w, t.height_Separate()}, false);
    deltaY += 5;
    const double side = sideOfPicture();
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, deltaY, side, side));
    if (media) setImageDataText(*icon, media->dataText);
    addSubview(icon);
    const double x2 = side + 5 + 11.5;
    if (media && media->dataText) {
        media->dataText->font = specFromFont(t.font_Chat_Desc());
        auto name = TDXRichTextView::initWithTDXDataText(
            media->dataText,
            std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXBoardMedia>()),
            {x2, deltaY, w - x2 - 5, line});
        addSubview(name);
    }
    if (media && !media->cardDesc.empty())
        addLabel({x2, deltaY + line, w - x2 - 5, line * 3}, media->cardDesc, t.color_Chat_Desc(),
                 t.font_Chat_Desc(), 3);
}

void TDXBoardMedia::drawUrl(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto& media = m->media();
    if (!media) return;
    const double w = rect.size.width, line = lineOf(t.font_Chat_Desc());
    deltaY = 5;
    std::string title = media->urlTitle.empty() ? "链接" : media->urlTitle;
    std::string desc = media->urlDesc;
    std::shared_ptr<pf::UIImage> picture;
    if (media->mediaData && !media->mediaData->empty())
        picture = pf::UIImage::imageWithData(*media->mediaData);
    const bool hasBytes = picture != nullptr;
    if (!picture) picture = TDXChatArt::imageNamed("ic_board_url");
    bool paper = false, family = false;
    int64_t kind = URLHelper::getWebType(media->urlLink);
    const uint64_t paperCode = kind == 0 ? URLHelper::getPaperCode(media->urlLink) : 0;
    // A portal page without a paper code is drawn as an ordinary link.
    if (kind == 0 && paperCode == 0) kind = -1;
    if (kind == 0) {
        auto issuer = t.issuer();
        if (issuer) title = issuer->issuerNamePaper;
        desc = media->urlTitle;
        media->setPaperCode(paperCode);
        paper = true;
    } else if (kind == 2) {
        desc = media->urlTitle;
        family = !hasBytes;
    }
    if (desc.empty()) {
        if (!media->urlTitle.empty()) {
            title = "链接";
            desc = media->urlTitle;
        } else {
            desc = media->urlLink;
        }
    }
    addLabel({11.5, 5, widthContent(), line}, title, t.color_Chat_Sub(), t.font_Chat_Desc());
    deltaY += line + 5;
    drawLine({0, deltaY, w, t.height_Separate()}, false);
    deltaY += 5;
    const double side = sideOfPicture();
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, deltaY, side, side));
    icon->layer().cornerRadius = 3;
    icon->setClipsToBounds(true);
    if (paper)
        setImageDataText(*icon, media->dataText);
    else if (family)
        setImageDataText(
            *icon, TDXDataText::initWithCode(
                       TDXClientEnv::loginAccount().value_or(TDXLoginAccount{}).familyCode, ""));
    else
        icon->setImage(picture);
    addSubview(icon);
    const double x2 = side + 5 + 11.5;
    const pf::CGRect box(x2, deltaY, w - x2 - 11.5, line * 3);
    if (paper && media->dataText) {
        media->dataText->font = specFromFont(t.font_Chat_Desc());
        media->dataText->numberOfline = 0;
        auto view = TDXRichTextView::initWithTDXDataText(
            media->dataText,
            std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXBoardMedia>()), box);
        addSubview(view);
        if (media->dataText->needPullText()) {
            std::weak_ptr<TDXRichTextView> wv = view;
            media->dataText->pullDataWithConfig([wv](bool, const std::shared_ptr<TDXDataText>& p) {
                if (auto v = wv.lock()) v->redrawViewWithTDXDataText(p);
            });
        }
    } else {
        auto label = addLabel(box, desc, t.color_Chat_Desc(), t.font_Chat_Desc(), 3);
        label->setLineBreakMode(pf::NSLineBreakMode::ByCharWrapping);
        label->sizeToFit();
        label->setFrame({box.origin.x, box.origin.y, box.size.width,
                         std::min(label->frame().size.height, box.size.height)});
    }
}

void TDXBoardMedia::drawDocument(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto& media = m->media();
    deltaY = 11.5;
    const bool large = isLargeScreen();
    const double side = large ? 57 : 54;
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, 11.5, side, side));
    icon->setImage(TDXChatArt::imageNamed("ic_default_file_unknow"));
    addSubview(icon);
    const double x = large ? 80 : 77;
    const double width = rect.size.width - (large ? 91.5 : 88.5);
    const std::string name = media ? media->documentName : std::string();
    const double line = lineOf(t.font_13());
    auto label = addLabel({x, 11.5, width, line}, name, t.color_Title(), t.font_13());
    const pf::CGSize one = TDXRichTextView::sizeOfText(name, specFromFont(t.font_13()), 10000);
    if (one.width > width) {
        label->setNumberOfLines(2);
        label->setLineBreakMode(pf::NSLineBreakMode::ByCharWrapping);
        label->setFrame({x, 11.5, width, line * 2});
    }
    addLabel({x, 11.5 + side - 15, 110, 15}, media ? media->sizeDesc() : "", t.color_Content(),
             t.font_11());
}

void TDXBoardMedia::setProgress(int64_t p) {
    if (auto bar = progressBar_.lock()) bar->setProgress(static_cast<float>(p) / 100, true);
    if (auto ring = progressRing_.lock()) ring->setProgress(static_cast<float>(p) / 100, true);
    if (auto label = labProgress_.lock()) label->setText(percentText(p));
    auto m = message();
    if (!m || m->isSending()) return;
    const bool pulling = (m->hasMediaObject() && m->media()->isPullMedia()) ||
                         (m->mediaRaw() && m->mediaRaw()->isPullMedia());
    if (!pulling) setNeedsRebuild();
}

void TDXBoardMedia::audioPlay(bool on) {
    if (auto icon = imgView_.lock()) icon->setCallStop(!on);
}

void TDXBoardMedia::handleSingleTapMedia() {
    auto m = message();
    if (!m) return;
    if (m->mediaClass() == TDXDataMedia::kVoice) {
        if (!cacheBool(*m, kVoicePlay)) {
            m->mDicCache[kVoicePlay] = false;
            audioPlay(true);
        } else {
            audioPlay(false);
        }
    }
    if (m->mediaClass() == TDXDataMedia::kVideo) {
        auto& raw = m->mediaRaw();
        std::error_code ec;
        auto file = raw ? raw->fileName() : std::nullopt;
        if (raw && !(file && std::filesystem::exists(*file, ec))) {
            raw->progress = 1;
            setNeedsRebuild();
        }
    }
    handleSingleTap();
}

void TDXBoardMedia::dispose() {
    if (auto icon = imgView_.lock()) {
        icon->setCallStop(true);
        icon->removeFromSuperview();
    }
    for (auto* w : {&progressBar_, &progressRing_})
        if (auto v = w->lock()) v->removeFromSuperview();
    if (auto v = activity_.lock()) v->removeFromSuperview();
    if (auto v = labProgress_.lock()) v->removeFromSuperview();
    imgView_.reset();
    progressBar_.reset();
    progressRing_.reset();
    activity_.reset();
    labProgress_.reset();
    if (avPlayer_) avPlayer_->cleanSelf();
    avPlayer_.reset();
    TDXBoardBase::dispose();
}
