// The diagram view's layout pass and backdrop, kind by kind.
#include <algorithm>
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXVDiagramView.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"

namespace {

enum : int32_t {
    kKindEmblem = 1,
    kKindZodiac = 4,
    kKindStarAtlas = 8,
    kKindSurname = 32,
    kKindLight = 64,
    kKindSpending = 128,
    kKindBlessings = 256,
    kKindContinents = 791,
    kKindWords = 792,
    kKindMerits = 793,
    kKindTaste = 4096,
    kKindChinaRoad = 8192,
    kKindDiamond = 16384,
    kKindBridge = 32768,
};

constexpr double kStripHeight = 140;
constexpr double kBlessingSide = 45;
constexpr const char* kGlyphNames[TDXVDiagramView::kBlessingCount] = {
    "ic_picture_baifu_fu", "ic_picture_baifu_lu", "ic_picture_baifu_shou", "ic_picture_baifu_xi",
    "ic_picture_baifu_cai"};

pf::CGRect offset(const pf::CGRect& page, double x, double y, double w, double h) {
    return pf::CGRect{page.origin.x + x, page.origin.y + y, w, h};
}

// Fills `strip` with the image drawn into tiles of `tile` size, upright, the first tile at the
// strip's top-left corner, cut off at the strip's edges.
void tileImage(pf::CGContext& ctx, const std::string& name, const pf::CGRect& strip,
               pf::CGSize tile) {
    auto image = imageWithFileName(name);
    if (!image) return;
    ctx.saveGState();
    ctx.clipToRect(strip);
    ctx.scaleCTM(1, -1);
    ctx.drawTiledImage(pf::CGRect{strip.origin.x, -strip.origin.y, tile.width, tile.height},
                       *image);
    ctx.restoreGState();
}

void drawNamed(pf::CGContext& ctx, const std::string& name, const pf::CGRect& rect) {
    if (auto image = imageWithFileName(name)) ctx.drawImage(*image, rect);
}

}  // namespace

void TDXVDiagramView::layoutSubviews() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const pf::CGRect page = pageRect();
    const double pw = page.size.width, ph = page.size.height;
    auto content = contentView();
    switch (pictureType_) {
        case kKindEmblem:
            bgColor_ = colorWithARGBString("#fbf8ef");
            content->setFrame(offset(page, 0, (ph - pw) / 2, pw, pw));
            break;
        case kKindZodiac:
            bgColor_ = theme.color_16a8ef();
            setOtherInfoFrame(page);
            break;
        case kKindStarAtlas:
            setOtherInfoFrame(page);
            break;
        case kKindSurname:
        case kKindLight:
            bgColor_ = colorWithARGBString("#ecebd7");
            break;
        case kKindSpending:
            bgColor_ = theme.color_ffffff();
            layoutSpendingStrip(page);
            break;
        case kKindBlessings:
            bgColor_ = colorWithARGBString("#627583");
            content->setFrame(
                offset(page, 0, TDXPictureDrawer::isSmallScreen() ? 130 : 198, pw, pw + 20));
            layoutBlessingButtons(page);
            content->setBackgroundColor(colorWithARGBString("#f2f2f9"));
            break;
        case kKindContinents:
            bgColor_ = colorWithARGBString("#38b273");
            break;
        case kKindWords:
            bgColor_ = colorWithARGBString("#379fd8");
            break;
        case kKindMerits:
            if (TDXPictureDrawer::isSmallScreen())
                content->setFrame(offset(page, 20, 50, pw - 40, (pw - 40) * 4 / 3));
            else
                content->setFrame(offset(page, 0, 90, pw, pw * 4 / 3));
            layoutDetailButton(page);
            break;
        case kKindTaste:
            bgColor_ = colorWithARGBString("#6a949e");
            break;
        case kKindChinaRoad:
            bgColor_ = theme.color_16a8ef();
            break;
        case kKindDiamond:
            bgColor_ = colorWithARGBString("#1d2231");
            break;
        case kKindBridge:
            bgColor_ = colorWithARGBString("#fdf9ec");
            content->setFrame(offset(page, 0, ph - 1.5 * pw, pw, 1.5 * pw));
            break;
        default:
            content->setFrame(page);
            setBackgroundColor(theme.color_Bg_VC());
            break;
    }
    if (!bgColor_) bgColor_ = theme.color_Bg_VC();
    setNeedsDisplay();
}

void TDXVDiagramView::setOtherInfoFrame(const pf::CGRect& page) {
    viewOtherInfos()->setFrame(
        offset(page, 0, page.size.height - kStripHeight, page.size.width, kStripHeight));
}

void TDXVDiagramView::layoutSpendingStrip(const pf::CGRect& page) {
    if (bottomView()) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double pw = page.size.width, ph = page.size.height;
    auto strip = std::make_shared<pf::UIScrollView>(offset(page, 0, ph - 160, pw, kStripHeight));
    strip->setBackgroundColor(pf::UIColor::clearColor());
    strip->pagingEnabled = true;
    strip->setContentSize(pf::CGSize{3 * pw, kStripHeight});
    strip->delegate = weakSelf();
    strip->showsHorizontalScrollIndicator = false;
    addSubview(strip);
    bottomView_ = strip;

    auto terms = std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, 3 * pw, kStripHeight});
    // A second picture shown before the strip existed moves into it rather than staying
    // squeezed into one page under it.
    if (auto earlier = viewOtherInfos_.lock()) {
        terms->setImage(earlier->image());
        earlier->removeFromSuperview();
    }
    strip->addSubview(terms);
    viewOtherInfos_ = terms;

    auto dots = std::make_shared<pf::UIPageControl>(offset(page, 0, ph - 20, pw, 20));
    dots->setBackgroundColor(pf::UIColor::clearColor());
    dots->setNumberOfPages(3);
    dots->pageIndicatorTintColor = theme.color_d7d7d7();
    dots->currentPageIndicatorTintColor = theme.color_999999();
    dots->addTarget(weakSelf().lock(), &TDXVDiagramView::pageControlDidChanged,
                    pf::UIControlEventValueChanged);
    addSubview(dots);
    pageControl_ = dots;
}

void TDXVDiagramView::layoutBlessingButtons(const pf::CGRect& page) {
    // Built once; a later pass keeps the blessing the user chose.
    if (viewWithTag(kTagBlessing)) return;
    const double pw = page.size.width;
    const double gap = (pw - kBlessingCount * kBlessingSide) / (kBlessingCount + 1);
    const double y = TDXPictureDrawer::isSmallScreen() ? 90 : 158;
    auto content = contentView();
    auto self = weakSelf().lock();
    for (int i = 0; i < kBlessingCount; ++i) {
        pf::CGRect frame =
            offset(page, gap * (i + 1) + kBlessingSide * i, y, kBlessingSide, kBlessingSide);
        auto button = std::make_shared<pf::UIButton>(frame);
        button->layer().cornerRadius = kBlessingSide / 2;
        button->layer().borderWidth = 2;
        button->layer().borderColor = pf::UIColor::blackColor();
        button->setClipsToBounds(true);
        button->setTag(kTagBlessing + i);
        pf::CGRect own{0, 0, kBlessingSide, kBlessingSide};
        button->setBackgroundImage(TDXImageDraw::imageWithColorString("#d25d35", own),
                                   pf::UIControlStateNormal);
        button->setBackgroundImage(TDXImageDraw::imageWithColorString("#f2f2f9", own),
                                   pf::UIControlStateSelected);
        button->addTarget(self, &TDXVDiagramView::buttonClicked, pf::UIControlEventTouchUpInside);
        insertSubviewBelow(button, content.get());

        auto glyph = std::make_shared<pf::UIButton>(pf::CGRect{7.5, 7.5, 30, 30});
        glyph->setTag(kTagGlyph);
        glyph->setUserInteractionEnabled(false);
        if (auto image = imageWithFileName(kGlyphNames[i])) {
            glyph->setBackgroundImage(
                TDXImageDraw::imageWithTintColor(*image, colorWithARGBString("#fcc71f", 0.5)),
                pf::UIControlStateNormal);
            glyph->setBackgroundImage(
                TDXImageDraw::imageWithTintColor(*image, colorWithARGBString("#d25d35")),
                pf::UIControlStateSelected);
        }
        button->addSubview(glyph);
    }
    baifuTag_ = 0;
    selectBlessing(0, true);
}

void TDXVDiagramView::layoutDetailButton(const pf::CGRect& page) {
    if (btnDetail()) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const double pw = page.size.width, ph = page.size.height;
    auto button = std::make_shared<pf::UIButton>(offset(page, pw / 2 - 44, ph - 41, 87, 21));
    button->setBackgroundColor(theme.color_Btn_Red());
    button->layer().cornerRadius = 11.5;
    button->setClipsToBounds(true);
    button->setTitleFont(theme.font_Title());
    button->setTitle("企业明细", pf::UIControlStateNormal);
    button->addTarget(weakSelf().lock(), &TDXVDiagramView::buttonClicked,
                      pf::UIControlEventTouchUpInside);
    addSubview(button);
    btnDetail_ = button;
}

void TDXVDiagramView::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    const pf::CGRect page = pageRect();
    const double pw = page.size.width, ph = page.size.height;
    ctx.setFillColor(bgColor_.value_or(TDXThemeConfig::sharedInstance().color_Bg_VC()));
    ctx.fillRect(page);
    if (TDXPictureDrawer::isTablet()) {
        ctx.setStrokeColor(TDXThemeConfig::sharedInstance().color_f44336());
        ctx.setLineWidth(1);
        ctx.strokeRect(page);
    }
    switch (pictureType_) {
        case kKindEmblem:
            drawNamed(ctx, "ic_picture_velto_bgHawk", offset(page, pw - 88, 72, 55, 55));
            drawNamed(ctx, "ic_picture_velto_bgM", offset(page, pw - 225, ph - 85, 225, 63));
            drawNamed(ctx, "ic_picture_velto_bgSheep", offset(page, 63, ph - 100, 40, 13));
            break;
        case kKindStarAtlas:
            drawNamed(ctx, "ic_yutu_horoscope_star_background", page);
            break;
        case kKindBlessings:
            drawBlessingBackdrop(ctx, page);
            break;
        default:
            break;
    }
}

void TDXVDiagramView::drawBlessingBackdrop(pf::CGContext& ctx, const pf::CGRect& page) {
    const double pw = page.size.width, ph = page.size.height;
    const double top = TDXPictureDrawer::isSmallScreen() ? 40 : 108;
    ctx.setFillColor(colorWithARGBString("#eae5bb"));
    ctx.fillRect(offset(page, 0, top, pw, ph - top));
    tileImage(ctx, "ic_picture_baifu_wall", offset(page, 0, top + 83, pw, 5), pf::CGSize{20, 5});
    ctx.setFillColor(colorWithARGBString("#000000"));
    ctx.fillRect(offset(page, 0, top + 88, pw, 2));
    tileImage(ctx, "ic_picture_baifu_wave", offset(page, 0, top, pw, 26), pf::CGSize{17, 26});
}
