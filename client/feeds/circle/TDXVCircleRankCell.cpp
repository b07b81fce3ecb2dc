#include "client/feeds/circle/TDXVCircleRankCell.h"

#include <cstdio>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

// --- Rank row. ---

std::string TDXVCircleRankCell::unitFor(uint32_t type) {
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 5:
            return "g";
        case 3:
        case 4:
            return "次";
        default:
            return {};
    }
}

void TDXVCircleRankCell::setup() {
    TDXTableViewCellTwo::setup();
    auto& theme = TDXThemeConfig::sharedInstance();
    imgVIcon()->setContentMode(UIViewContentMode::ScaleAspectFill);
    txtVSecond()->textColor = theme.color_16a8ef();
    auto right = imgVRight();
    right->setContentMode(UIViewContentMode::ScaleAspectFill);
    right->setClipsToBounds(true);
    right->layer().cornerRadius = 3;
    lblRank = std::make_shared<UILabel>(CGRect{13, 52, 38, 12});
    lblRank->setFont(theme.font_10());
    lblRank->setTextAlignment(NSTextAlignment::Center);
    lblRank->setTextColor(theme.color_ff9800());
    addSubview(lblRank);
}

void TDXVCircleRankCell::refreshCell(const Entry& e) {
    auto name = TDXDataText::initWithCode(e.playerCode, std::string());
    setImageDataText(*imgVIcon(), name);
    txtVTitle()->redrawViewWithTDXDataText(name);
    txtVSecond()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(std::to_string(e.sum) + unitFor(e.type)));
    char rank[32];
    std::snprintf(rank, sizeof rank, "第%u名", e.rank);
    lblRank->setText(rank);
}

// --- Drop-down grid item. ---

TDXVCCircleRankDropCell::TDXVCCircleRankDropCell(const CGRect& frame)
    : UICollectionViewCell(frame) {
    setup();
}

void TDXVCCircleRankDropCell::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto label = std::make_shared<UILabel>(bounds());
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    label->setClipsToBounds(true);
    label->layer().cornerRadius = 3;
    label->layer().borderWidth = 1;
    label->layer().borderColor = theme.color_eeeeee();
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFont(theme.font_14());
    label->setTextColor(theme.color_666666());
    contentView()->addSubview(label);
    lblTitle = label;
}

void TDXVCCircleRankDropCell::updateWithName(const std::string& name) {
    if (auto l = lblTitle.lock()) l->setText(name);
}

void TDXVCCircleRankDropCell::setCurrent(bool current) {
    auto l = lblTitle.lock();
    if (!l) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    l->setTextColor(current ? theme.color_16a8ef() : theme.color_666666());
    l->layer().borderColor = current ? theme.color_16a8ef() : theme.color_eeeeee();
}

// --- Drop-menu button. ---

std::shared_ptr<TDXVDropButton> TDXVDropButton::initWithFrame(const CGRect& frame) {
    return std::make_shared<TDXVDropButton>(frame);
}

TDXVDropButton::TDXVDropButton(const CGRect& frame) : UIButton(frame) {}

CGRect TDXVDropButton::titleRectForContentRect(const CGRect& c) {
    return CGRect{-5, c.size.height - 25, c.size.width + 10, 20};
}

CGRect TDXVDropButton::imageRectForContentRect(const CGRect& c) {
    return CGRect{0, 0, c.size.width, c.size.width - 4};
}

void TDXVDropButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const CGRect content{0, 0, bounds().size.width, bounds().size.height};
    if (auto* l = titleLabel()) {
        l->setFrame(titleRectForContentRect(content));
        l->setTextAlignment(NSTextAlignment::Center);
    }
    if (auto* i = imageView()) i->setFrame(imageRectForContentRect(content));
}
