// The cards of the feed cell's image row: the link card (a web link, a paper, or the
// placeholder of a merchant without a paper) and the static map of a located post.
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/URLHelper.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/utf16.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

constexpr double kCard = 45;

std::shared_ptr<UIImage> solid(unsigned rgb) {
    return UIImage::imageWithColor(UIColor::colorWithRGBValue(rgb), CGSize{1, 1});
}

// The label shows the paper's name, pulled when still unknown.
void paperCard(UIImageView& icon, const std::shared_ptr<UILabel>& label,
               const std::shared_ptr<TDXDataText>& text) {
    if (!text) return;
    setImageDataText(icon, text);
    setDataText(*label, text);
    if (!text->needPullText()) return;
    std::weak_ptr<UILabel> weak = label;
    text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& pulled) {
        if (auto l = weak.lock(); l && pulled) setDataText(*l, pulled);
    });
}

}  // namespace

void TDXVZoneCell::drawUrl(TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = zonem::W();
    auto bg = std::make_shared<UIImageView>(CGRect{zonem::kMargin, 5, w - 24, kCard});
    bg->setImage(solid(0xf0f4f7));
    bg->setUserInteractionEnabled(false);
    auto icon = std::make_shared<UIImageView>(CGRect{0, 0, kCard, kCard});
    icon->setContentMode(UIViewContentMode::ScaleAspectFill);
    icon->setClipsToBounds(true);
    auto label = std::make_shared<UILabel>(CGRect{47.5, 0, w - 74, kCard});
    label->setFont(theme.font_12());
    label->setTextColor(theme.color_333333());
    label->setBackgroundColor(UIColor::clearColor());
    label->setNumberOfLines(1);
    viewImage()->addSubview(bg);
    bg->addSubview(icon);
    bg->addSubview(label);
    imgVURL = bg;

    const auto& media = m.media();
    if (!media) return;
    if (media->urlLink.empty()) {
        if (media->paperCode() != 0) {
            paperCard(*icon, label, m.paperTxt());
            return;
        }
        // A merchant that has not set up its paper yet.
        icon->setFrame(CGRect{67.5, 8, 42, 29});
        label->setFrame(CGRect{90, 0, w - 159, kCard});
        label->setTextAlignment(NSTextAlignment::Center);
        label->setNumberOfLines(2);
        if (w > 320) {
            auto mode = UIScreen::mainScreen().currentMode().size;
            if (mode.width == 1242 && mode.height == 2208) {
                CGRect f = icon->frame();
                icon->setFrame(CGRect{f.origin.x + 30, f.origin.y, f.size.width, f.size.height});
            }
        } else {
            CGRect f = icon->frame();
            icon->setFrame(CGRect{f.origin.x - 20, f.origin.y, f.size.width, f.size.height});
            CGRect l = label->frame();
            label->setFrame(CGRect{l.origin.x + 10, l.origin.y, l.size.width, l.size.height});
        }
        icon->setImage(imageWithFileName("ic_tide_nopaper"));
        auto issuer = zonem::issuer();
        const std::string head = "哎 呀 ~~\n";
        const std::string rest =
            "该商户还未设置" + (issuer ? issuer->issuerNamePaper : "") + "哦！！";
        auto text = std::make_shared<NSMutableAttributedString>(head + rest);
        const UIColor grey = UIColor::colorWithRGBValue(0xb7b7b7);
        TextAttributes big, small;
        big.font = theme.font_12();
        big.foregroundColor = grey;
        small.font = theme.font_9();
        small.foregroundColor = grey;
        text->addAttributes(big, NSRange{0, utf16Length(head)});
        text->addAttributes(small, NSRange{utf16Length(head), utf16Length(rest)});
        label->setAttributedText(text);
        bg->setImage(solid(0xf3f3f3));
        return;
    }
    if (URLHelper::getWebType(media->urlLink) != 0) {
        icon->setImage(media->mediaData ? UIImage::imageWithData(*media->mediaData)
                                        : imageWithFileName("ic_board_url"));
        label->setText(media->urlTitle.empty() ? media->urlLink : media->urlTitle);
        return;
    }
    if (uint64_t code = URLHelper::getPaperCode(media->urlLink)) media->setPaperCode(code);
    media->dataText = TDXDataText::initWithCode(media->paperCode(), std::string());
    paperCard(*icon, label, media->dataText);
}

void TDXVZoneCell::drawMap(TDXDataMsgCircle& m) {
    auto map = std::make_shared<UIImageView>(CGRect{zonem::kMargin, 5, 195, 108});
    map->setBackgroundColor(TDXThemeConfig::sharedInstance().color_999999());
    viewImage()->addSubview(map);
    const auto& media = m.media();
    if (!media) return;
    if (media->mediaData) {
        map->setImage(UIImage::imageWithData(*media->mediaData));
        return;
    }
    if (media->isPullMedia()) return;
    media->progress = 1;
    std::weak_ptr<UIImageView> weak = map;
    TDXLAPIMsg::msgMapPic(media->longitude, media->latitude,
                          [weak, media](std::optional<TDXBytes> data, std::optional<std::string>) {
                              if (!data) return;
                              media->mediaData = std::make_shared<const TDXBytes>(std::move(*data));
                              media->progress = 0;
                              auto v = weak.lock();
                              if (v && v->superview())
                                  v->setImage(UIImage::imageWithData(*media->mediaData));
                          });
}
