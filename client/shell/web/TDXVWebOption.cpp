#include "client/shell/web/TDXVWebOption.h"

#include <limits>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/web/TDXWebShared.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"

using namespace pf;

namespace {
constexpr double kButtonSide = 58;
}

CGRect TDXVWebOption::browserFrame() {
    double w = TDXWebShared::screenWidth() - 22;
    return CGRect(0, 0, w, w / 3 * 2 + 18);
}

TDXVWebOption::TDXVWebOption(const CGRect& frame, uint8_t type) : UIView(frame), webType(type) {
    setup();
}

void TDXVWebOption::setup() {
    auto issuer = TDXWebShared::issuer();
    std::string zoneFriend = issuer ? issuer->issuerNameZoneFriend : std::string();
    std::string work = issuer ? issuer->nameWork : std::string();
    bool hidePart = issuer && issuer->hidePart;

    arrTop_ = {
        {TDXWebOptionId::SendToFriend, "分享给好友", "ic_circle_share_friend"},
        {TDXWebOptionId::ShareFriendZone, "分享到" + zoneFriend, "ic_circle_share_friendZone"}};
    if (!hidePart)
        arrTop_.push_back(
            {TDXWebOptionId::SharePartZone, "分享到娱乐圈", "ic_circle_share__entertainmentZone"});
    arrTop_.push_back({TDXWebOptionId::ShareWorkZone, "分享到" + work, "ic_circle_share_workZone"});
    if (webType == 1 || webType == 8 || webType == 9) {
        arrTop_.push_back({TDXWebOptionId::WeChatChat, "分享到微信", "ic_circle_share_wechat"});
        arrTop_.push_back(
            {TDXWebOptionId::WeChatMoments, "分享到微信朋友圈", "ic_circle_share_wechat_zone"});
    }
    arrBottom_ = {{TDXWebOptionId::CopyLink, "复制链接", "ic_circle_copy"},
                  {TDXWebOptionId::Refresh, "刷新", "ic_circle_refresh"},
                  {TDXWebOptionId::OpenInBrowser, "在浏览器打开", "ic_drop_browser"}};

    double h = bounds().size.height;
    topRow_ = makeRow(CGRect(0, 0, bounds().size.width, h * 0.5), arrTop_, true);
    addSubview(topRow_);
    bottomRow_ = makeRow(
        CGRect(0, topRow_->frame().maxY() + 0.5, TDXWebShared::screenWidth(), h * 0.5 - 0.5),
        arrBottom_, false);
    addSubview(bottomRow_);
    auto& theme = TDXThemeConfig::sharedInstance();
    // A view, not a layer of the panel: the rows' white backgrounds would cover a layer.
    auto line = std::make_shared<UIView>(
        CGRect(15, topRow_->frame().maxY() + 7, bounds().size.width - 30, 0.5));
    line->setBackgroundColor(theme.color_Separate());
    line->setUserInteractionEnabled(false);
    addSubview(line);
}

std::shared_ptr<UIScrollView> TDXVWebOption::makeRow(const CGRect& frame,
                                                     const std::vector<TDXWebOptionEntry>& entries,
                                                     bool top) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto row = std::make_shared<UIScrollView>(frame);
    row->alwaysBounceHorizontal = true;
    row->alwaysBounceVertical = false;
    row->showsHorizontalScrollIndicator = false;
    row->setBackgroundColor(UIColor::whiteColor());
    double x = 10;
    double right = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto button = std::make_shared<UIButton>(CGRect(x, 15, kButtonSide, kButtonSide));
        button->setImage(imageWithFileName(entries[i].imageName), UIControlStateNormal);
        customStyleWithColor(*button, theme.color_ffffff(), 6, 1, theme.color_Separate());
        button->setTag(int64_t(i));
        button->setAccessibilityLabel(entries[i].title);
        // The buttons live inside the panel, so the panel outlives their actions.
        TDXVWebOption* panel = this;
        button->addAction(UIControlEventTouchUpInside, [panel, top](UIControl& sender) {
            if (top)
                panel->topBtnClick(sender);
            else
                panel->bottomBtnClick(sender);
        });
        row->addSubview(button);

        UIFont font = theme.font_11();
        auto caption = std::make_shared<UILabel>();
        caption->setFont(font);
        caption->setNumberOfLines(0);
        caption->setText(entries[i].title);
        caption->setTextColor(theme.color_333333());
        caption->setTextAlignment(NSTextAlignment::Center);
        double height =
            caption->sizeThatFits(CGSize{55, std::numeric_limits<double>::max()}).height;
        caption->setFrame(CGRect(x, button->frame().maxY() + 5, kButtonSide, height));
        row->addSubview(caption);

        right = button->frame().maxX();
        x = right + 15;
    }
    row->setContentSize(CGSize{right + 15, frame.size.height});
    return row;
}

void TDXVWebOption::topBtnClick(UIControl& button) {
    if (!block) return;
    size_t i = size_t(button.tag());
    if (button.tag() < 0 || i >= arrTop_.size()) {
        block(true, std::nullopt, std::nullopt);
        return;
    }
    block(true, arrTop_[i].id, arrTop_[i].title);
}

void TDXVWebOption::bottomBtnClick(UIControl& button) {
    if (!block) return;
    size_t i = size_t(button.tag());
    if (button.tag() < 0 || i >= arrBottom_.size()) {
        block(false, std::nullopt, std::nullopt);
        return;
    }
    block(false, arrBottom_[i].id, arrBottom_[i].title);
}

TDXVWebOptionCell::TDXVWebOptionCell(const CGRect& frame) : UICollectionViewCell(frame) {
    auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(UIColor::clearColor());
    double side = frame.size.width - 40;
    imgV_ = std::make_shared<UIImageView>(CGRect(20, 15, side, side));
    imgV_->layer().borderWidth = 1;
    imgV_->layer().borderColor = theme.color_Separate();
    imgV_->layer().cornerRadius = 6;
    imgV_->setContentMode(UIViewContentMode::Center);
    addSubview(imgV_);
    lblTitle_ =
        std::make_shared<UILabel>(CGRect(0, imgV_->frame().maxY() + 10, frame.size.width, 15));
    lblTitle_->setFont(theme.font_Text());
    lblTitle_->setTextColor(theme.color_Text());
    lblTitle_->setTextAlignment(NSTextAlignment::Center);
    addSubview(lblTitle_);
}

void TDXVWebOptionCell::refreshCell(const std::string& title, const std::string& imageName) {
    imgV_->setImage(imageWithFileName(imageName));
    lblTitle_->setText(title);
}
