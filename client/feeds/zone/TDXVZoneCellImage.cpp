// The picture row of the feed cell: one picture at its own size or a grid of up to nine with a
// count badge, each filled from memory, the local file or a pull from the engine.
#include <cstdio>

#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {
constexpr int kMostPictures = 9;
constexpr double kTop = 5;

double gridStep() {
    return zonem::isWide() ? 146 : 99;
}
}  // namespace

void TDXVZoneCell::updateView_Image(UIView&, TDXDataMsgCircle& m) {
    if (m.getMediaArrayWithClass(TDXDataMedia::kPicture)) {
        drawImage(m);
    } else if (zonem::hasLinkCard(m)) {
        drawUrl(m);
    }
}

void TDXVZoneCell::drawImage(TDXDataMsgCircle& m) {
    auto pictures = m.getMediaArrayWithClass(TDXDataMedia::kPicture);
    if (!pictures || pictures->empty()) return;
    const size_t n = pictures->size();
    if (n == 1) {
        const auto& media = (*pictures)[0]->media();
        auto v = std::make_shared<UIImageView>(
            CGRect{zonem::kMargin, kTop, media ? media->width : 0, media ? media->height : 0});
        adaptImageView(*v);
        viewImage()->addSubview(v);
        pullMedia((*pictures)[0], v);
        return;
    }
    const size_t columns = n == 4 ? 2 : 3;
    const double side = zonem::pictureSide(), step = gridStep();
    for (size_t i = 0; i < n && i < kMostPictures; ++i) {
        const double x = zonem::kMargin + static_cast<double>(i % columns) * step;
        const double y = kTop + static_cast<double>(i / columns) * step;
        auto v = std::make_shared<UIImageView>(CGRect{x, y, side, side});
        adaptImageView(*v);
        viewImage()->addSubview(v);
        pullMedia((*pictures)[i], v);
        if (i == kMostPictures - 1 && n > kMostPictures) {
            CGRect badge{side - 33, side - 18, 30, 15};
            auto shade = std::make_shared<UIView>(badge);
            shade->setBackgroundColor(UIColor::blackColor());
            shade->setAlpha(0.5);
            shade->setUserInteractionEnabled(false);
            v->addSubview(shade);
            auto& theme = TDXThemeConfig::sharedInstance();
            auto count = UIButton::buttonWithType(UIButtonType::Custom);
            count->setFrame(badge);
            char title[24];
            std::snprintf(title, sizeof title, "%zu张", n);
            count->setTitle(std::string(title), UIControlStateNormal);
            count->setTitleColor(theme.color_ffffff(), UIControlStateNormal);
            count->setTitleFont(theme.font_8());
            count->setTag(TDXVZoneCellDelegate::kActionAllPictures);
            count->addTarget(sharedAs<TDXVZoneCell>(), &TDXVZoneCell::actionClicked,
                             UIControlEventTouchUpInside);
            v->addSubview(count);
        }
    }
}

void TDXVZoneCell::adaptImageView(UIImageView& v) {
    v.setClipsToBounds(true);
    v.setContentMode(UIViewContentMode::ScaleAspectFill);
    v.setUserInteractionEnabled(true);
    v.setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    auto press = std::make_shared<UILongPressGestureRecognizer>([](UIGestureRecognizer&) {});
    press->minimumPressDuration = 0.4;
    v.addGestureRecognizer(press);
    v.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
        if (auto c = weak.lock()) c->handleSingleTap_ImageV(g);
    }));
}

void TDXVZoneCell::pullMedia(const TDXCircle& picture, const std::shared_ptr<UIImageView>& imgV) {
    if (!picture || !imgV) return;
    setPictureOf(*imgV, picture);
    imgV->setContentMode(UIViewContentMode::ScaleAspectFill);
    const auto& media = picture->media();
    if (!media) return;
    if (media->mediaData) {
        if (imgV->superview()) imgV->setImage(UIImage::imageWithData(*media->mediaData));
        return;
    }
    auto file = media->fileName();
    if (file && FileHelper::isFileExist(*file)) {
        imgV->setImage(imageWithFileNameOutBundle(*file));
        return;
    }
    imgV->setContentMode(UIViewContentMode::Center);
    if (media->receiveStatus != 0) {
        imgV->setImage(imageWithFileName("ic_default_imgf"));
        return;
    }
    imgV->setImage(imageWithFileName("ic_default_imgp"));
    if (media->isPullMedia()) return;
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    TDXLAPIMsg::msgMediaPull(picture, media, 0,
                             [weak, picture, imgV, media](const TDXDataErrorPtr&) {
                                 auto cell = weak.lock();
                                 if (!cell) return;
                                 auto file = media->fileName();
                                 if (media->mediaData || (file && FileHelper::isFileExist(*file)))
                                     cell->pullMedia(picture, imgV);
                             });
}

void TDXVZoneCell::handleSingleTap_ImageV(UIGestureRecognizer& g) {
    UIView* v = g.view();
    if (!v) return;
    auto picture = pictureOf(*v);
    if (!picture) return;
    CGRect f = v->frame();
    sendAction(msg, TDXVZoneCellDelegate::kActionBrowse,
               {{"index", static_cast<int>(picture->msgCircleIndex)},
                {"frame", CGRect{f.origin.x + viewImage()->frame().origin.x,
                                 getPointFromMainView(*v, true).y, f.size.width, f.size.height}}});
}
