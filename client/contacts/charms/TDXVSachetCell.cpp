#include "client/contacts/charms/TDXVSachetCell.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

std::shared_ptr<TDXVSachetCell> TDXVSachetCell::make(const std::string& reuseIdentifier) {
    return TDXTableViewCellBase::initWithStyle<TDXVSachetCell>(pf::UITableViewCellStyle::Default,
                                                               reuseIdentifier);
}

void TDXVSachetCell::setup() {
    TDXTableViewCellTwo::setup();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const bool big = pf::UIScreen::mainScreen().scale() > 2;
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    txtVSecond()->setHidden(true);

    auto dot = std::make_shared<pf::UILabel>(pf::CGRect(big ? 52 : 49, 9, 8, 8));
    dot->layer().cornerRadius = 4;
    dot->setBackgroundColor(theme.color_f44336());
    dot->setClipsToBounds(true);
    contentView()->addSubview(dot);
    labDot_ = dot;

    const double secondLine = lineHeightUsed(theme.font_Content());
    auto level = std::make_shared<pf::UILabel>(
        pf::CGRect(big ? 67 : 64, getCellHeight() - (secondLine + 12), 35, 12));
    level->setText(kLevelText);
    level->setTextAlignment(pf::NSTextAlignment::Center);
    level->setFont(theme.font_Sign());
    level->setTextColor(pf::UIColor::whiteColor());
    level->layer().cornerRadius = 6;
    level->layer().backgroundColor = theme.color_16a8ef();
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(0, -3, 12, 15));
    icon->setImage(imageWithFileName("ic_yuyou_sign_yufu_s_white"));
    level->addSubview(icon);
    contentView()->addSubview(level);
    labLevel_ = level;

    auto heat = TDXVSachetHotView::initSemiCircleViewWithFrame(pf::CGRect(w - 25 - 18, 26, 18, 18),
                                                               theme.color_f44336());
    heat->layer().borderWidth = 1;
    heat->layer().borderColor = theme.color_d7d7d7();
    heat->setCircleScale(kHeatScale);
    contentView()->addSubview(heat);
    heatView_ = heat;
}

void TDXVSachetCell::setupData(const TDXFriendPtr& aFriend, bool lastIndexPath) {
    friend_ = aFriend;
    data = aFriend;
    setSeparateBottomX(lastIndexPath ? 0.1 : 0);
    if (aFriend) txtVTitle()->redrawViewWithTDXDataText(aFriend->nickNameText());
}
