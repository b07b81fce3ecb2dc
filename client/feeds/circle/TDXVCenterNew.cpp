#include "client/feeds/circle/TDXVCenterNew.h"

#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr double kBarBadgeHeight = 15;
constexpr double kBarBadgeNarrow = 18;
constexpr double kBarBadgeWide = 23;
constexpr double kBarLabelWidth = 45;
constexpr double kBarArrowSide = 15;
constexpr double kBarSingleDigitShift = 8;
}  // namespace

std::shared_ptr<TDXVCenterNew> TDXVCenterNew::initWithFrame(const pf::CGRect& frame) {
    auto bar = std::make_shared<TDXVCenterNew>(frame);
    bar->setup();
    return bar;
}

TDXVCenterNew::TDXVCenterNew(const pf::CGRect& frame) : pf::UIView(frame) {}

void TDXVCenterNew::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double h = bounds().size.height;
    auto bg = std::make_shared<pf::UIView>(bounds());
    bg->setBackgroundColor(pf::UIColor::whiteColor());
    maskPath = pf::UIBezierPath::bezierPathWithRoundedRect(
        bg->bounds(), pf::UIRectCornerTopLeft | pf::UIRectCornerBottomLeft,
        pf::CGSize{h / 2, h / 2});
    auto mask = pf::CAShapeLayer::layer();
    mask->frame = bg->bounds();
    mask->path = maskPath;
    bg->layer().mask = mask;
    addSubview(bg);
    viewNewBg = bg;

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{{4, 4}, {h - 8, h - 8}});
    icon->setClipsToBounds(true);
    icon->layer().cornerRadius = (h - 8) / 2;
    bg->addSubview(icon);
    imgVIcon = icon;

    auto label = std::make_shared<pf::UILabel>();
    label->setText("新消息");
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setFont(theme.font_Text());
    bg->addSubview(label);
    labNew = label;

    auto badge = std::make_shared<pf::UILabel>();
    badge->setTextAlignment(pf::NSTextAlignment::Center);
    badge->setFont(theme.font_Text());
    badge->setTextColor(theme.color_eeeeee());
    badge->setBackgroundColor(theme.color_f44336());
    badge->setClipsToBounds(true);
    badge->layer().cornerRadius = kBarBadgeHeight / 2;
    badge->setText("99");
    bg->addSubview(badge);
    labCount = badge;

    auto arrow = std::make_shared<pf::UIImageView>(imageWithFileName("ic_cell_arrow_right"));
    bg->addSubview(arrow);
    imgVArrow = arrow;

    setImageDataText(*icon, TDXDataText::initWithCode(TDXClientEnv::loginAccountCode(), ""));
    updateFrameWithMsgCount(0);
    updateNewMsgView(0, 0);
}

void TDXVCenterNew::updateNewMsgView(uint64_t code, int64_t count) {
    auto bg = viewNewBg.lock();
    auto icon = imgVIcon.lock();
    auto label = labNew.lock();
    auto badge = labCount.lock();
    if (!bg || !icon || !label || !badge) return;
    const pf::CGRect b = bounds();
    if (count < 1) {
        // Only the rounded end stays inside the bar; the rest lies past the screen's edge.
        bg->setFrame(pf::CGRect{{b.size.width - b.size.height, b.origin.y}, b.size});
        label->setHidden(true);
        icon->setImage(imageWithFileName("ic_circle_noNew"));
        return;
    }
    bg->setFrame(b);
    setImageDataText(*icon, TDXDataText::initWithCode(code, ""));
    badge->setText(count < 100 ? std::to_string(count) : std::string("99"));
    label->setHidden(false);
    updateFrameWithMsgCount(count);
}

void TDXVCenterNew::updateFrameWithMsgCount(int64_t count) {
    auto bg = viewNewBg.lock();
    auto icon = imgVIcon.lock();
    auto label = labNew.lock();
    auto badge = labCount.lock();
    auto arrow = imgVArrow.lock();
    if (!bg || !icon || !label || !badge || !arrow) return;
    pf::CGRect f = bounds();
    if (count < 10) f.origin.x += kBarSingleDigitShift;
    bg->setFrame(f);
    const double h = f.size.height;
    icon->setFrame(pf::CGRect{{4, 4}, {h - 8, h - 8}});
    const double labelX = icon->frame().origin.x + icon->frame().size.width;
    label->setFrame(pf::CGRect{{labelX, 0}, {kBarLabelWidth, h}});
    const double badgeW = count < 10 ? kBarBadgeNarrow : kBarBadgeWide;
    badge->setFrame(pf::CGRect{{labelX + kBarLabelWidth, (h - kBarBadgeHeight) / 2},
                               {badgeW, kBarBadgeHeight}});
    arrow->setFrame(pf::CGRect{{labelX + kBarLabelWidth + badgeW, (h - kBarArrowSide) / 2},
                               {kBarArrowSide, kBarArrowSide}});
}
