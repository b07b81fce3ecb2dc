#include "client/messages/input/TDXFaceBoardController.h"

#include <algorithm>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"

namespace {
constexpr double kTabWidth = 50, kRightWidth = 55;
}  // namespace

std::shared_ptr<TDXFaceBoardController> TDXFaceBoardController::initWithOffsetY(
    double y, const std::shared_ptr<TDXFaceBoardControllerDelegate>& target) {
    double w = TDXBundle::mainScreenBounds().width;
    auto c = std::make_shared<TDXFaceBoardController>(pf::CGRect(0, y, w, kHeight));
    c->delegate = target;
    c->setupUI();
    c->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Separate());
    return c;
}

TDXFaceBoardController::TDXFaceBoardController(const pf::CGRect& frame) : pf::UIView(frame) {}

void TDXFaceBoardController::setupUI() {
    double w = TDXBundle::mainScreenBounds().width;
    double h = TDXThemeConfig::sharedInstance().height_Separate();
    scroll_ = std::make_shared<pf::UIScrollView>(pf::CGRect(0, h, w, kHeight - h));
    scroll_->setBackgroundColor(pf::UIColor::whiteColor());
    scroll_->showsHorizontalScrollIndicator = false;
    addSubview(scroll_);
    btnR_ = std::make_shared<pf::UIButton>(
        pf::CGRect(w - kRightWidth + h, h, kRightWidth - h, kHeight - h));
    btnR_->setBackgroundColor(pf::UIColor::whiteColor());
    std::weak_ptr<TDXFaceBoardController> self = sharedAs<TDXFaceBoardController>();
    btnR_->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl& b) {
        if (auto me = self.lock()) me->btnClicked(b);
    });
    addSubview(btnR_);
}

void TDXFaceBoardController::updateWithMode(const std::shared_ptr<TDXLModeChatMore>& mode,
                                            const std::vector<TDXFaceBoardConfigPtr>& items) {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = TDXBundle::mainScreenBounds().width, sep = theme.height_Separate();
    mode_ = mode;
    arrItem_ = items;
    if (mode && mode->eType == 54) {
        btnR_->setImage(imageWithFileName("ic_chat_fish_setting"), pf::UIControlStateNormal);
    } else if (mode && mode->eType == 0) {
        btnR_->setTitle(TDXBundle::localizedString("actSend"), pf::UIControlStateNormal);
        btnR_->setFrame(pf::CGRect(w - kRightWidth + 4, 4, 47, 25.5));
        btnR_->layer().cornerRadius = 3;
        btnR_->setClipsToBounds(true);
        btnR_->layer().borderWidth = sep;
        btnR_->layer().borderColor = theme.color_Separate();
        btnR_->setTitleColor(theme.color_Separate(), pf::UIControlStateNormal);
        btnR_->setTitleFont(theme.font_Text());
    }
    while (!scroll_->subviews().empty()) scroll_->subviews().back()->removeFromSuperview();
    std::weak_ptr<TDXFaceBoardController> self = sharedAs<TDXFaceBoardController>();
    for (size_t i = 0; i < items.size(); ++i) {
        auto tab = std::make_shared<pf::UIButton>(
            pf::CGRect(kTabWidth * double(i), 0, kTabWidth, kHeight));
        tab->setTag(kTabTag + int64_t(i));
        tab->setTitleFont(theme.font_Text());
        tab->setTitleColor(theme.color_Title(), pf::UIControlStateNormal);
        tab->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl& b) {
            if (auto me = self.lock()) me->btnClicked(b);
        });
        const auto& e = items[i] ? items[i]->mode : nullptr;
        if (e && e->imageName.empty())
            tab->setTitle(e->title, pf::UIControlStateNormal);
        else if (e) {
            // Scaled to fit 5 points inside the tab, whatever the picture's own size.
            auto icon =
                std::make_shared<pf::UIImageView>(pf::CGRect(5, 5, kTabWidth - 10, kHeight - 10));
            icon->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
            icon->setUserInteractionEnabled(false);
            icon->setImage(imageWithFileNameOutBundle(e->iconName_Full()));
            tab->addSubview(icon);
        }
        scroll_->addSubview(tab);
        auto line =
            std::make_shared<pf::UIView>(pf::CGRect(kTabWidth * double(i + 1), 0, sep, kHeight));
        line->setBackgroundColor(theme.color_Separate());
        scroll_->addSubview(line);
    }
    double content = kTabWidth * double(items.size()) + kRightWidth;
    if (content > scroll_->contentSize().width)
        scroll_->setContentSize({content, scroll_->contentSize().height});
}

void TDXFaceBoardController::jumpToSubMode(const TDXFaceBoardConfigPtr& config) {
    if (config == selected_) return;
    selected_ = config;
    auto it = std::find(arrItem_.begin(), arrItem_.end(), config);
    int64_t n = it == arrItem_.end() ? -1 : int64_t(it - arrItem_.begin());
    for (auto& v : scroll_->subviews())
        if (dynamic_cast<pf::UIButton*>(v.get())) v->setBackgroundColor(pf::UIColor::clearColor());
    if (n < 0) return;
    pf::UIView* tab = viewWithTag(kTabTag + n);
    if (!tab) return;
    double x0 = scroll_->contentOffset().x,
           visibleEnd = x0 + scroll_->bounds().size.width - kRightWidth;
    pf::CGRect f = tab->frame();
    double x = x0;
    if (f.origin.x + f.size.width > visibleEnd)
        x = x0 + (f.origin.x + f.size.width - visibleEnd);
    else if (f.origin.x < x0)
        x = f.origin.x;
    auto scroll = scroll_;
    pf::UIColor selectedColor = TDXThemeConfig::sharedInstance().color_Separate();
    pf::UIView::animate(0.3, 0, pf::UIViewAnimationOptionCurveEaseIn,
                        [scroll, tab, x, x0, selectedColor] {
                            if (x != x0) scroll->setContentOffset({x, scroll->contentOffset().y});
                            tab->setBackgroundColor(selectedColor);
                        });
}

void TDXFaceBoardController::sendStatusChanged(bool enable, bool hide) {
    if (enable == sendBtnEnable_ && hide == sendBtnHide_) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    if (enable != sendBtnEnable_) {
        btnR_->setBackgroundColor(enable ? theme.color_16a8ef() : pf::UIColor::clearColor());
        btnR_->setTitleColor(enable ? pf::UIColor::whiteColor() : theme.color_Separate(),
                             pf::UIControlStateNormal);
    }
    if (hide != sendBtnHide_) {
        double x =
            hide ? TDXBundle::mainScreenBounds().width : TDXBundle::mainScreenBounds().width - 51;
        auto b = btnR_;
        pf::UIView::animate(0.2, [b, x] {
            pf::CGRect f = b->frame();
            f.origin.x = x;
            b->setFrame(f);
        });
    }
    sendBtnEnable_ = enable;
    sendBtnHide_ = hide;
}

void TDXFaceBoardController::btnClicked(pf::UIControl& button) {
    auto d = delegate.lock();
    if (&button == btnR_.get()) {
        if (d && mode_ && (mode_->eType == 54 || mode_->eType == 0))
            d->fbcOprWithType(mode_->eType == 54 ? 1 : 0);
        return;
    }
    int64_t i = button.tag() - kTabTag;
    if (i < 0 || i >= int64_t(arrItem_.size())) return;
    auto config = arrItem_[size_t(i)];
    if (config == selected_) return;
    jumpToSubMode(config);
    if (d) d->fbcItemClicked(config);
}
