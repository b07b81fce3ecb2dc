#include "client/messages/input/TDXFaceBoardPage.h"

#include <chrono>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/input/TDXFaceBoardBubble.h"
#include "platform/dispatch/queue.h"

namespace {

double iconSide(int8_t k) {
    if (k == 100) return 24;
    if (k == 101 || k == 102 || k == 104) return 40;
    if (k >= 50 && k <= 58) return 32;
    return 10;
}

bool isGesturePage(int8_t k) {
    return k == 100 || k == 101;
}

}  // namespace

std::shared_ptr<TDXFAceBoardPageButton> TDXFAceBoardPageButton::initWithFrame(
    const pf::CGRect& frame, const TDXChatMorePtr& mode) {
    auto b = std::make_shared<TDXFAceBoardPageButton>(frame);
    b->mode_ = mode;
    b->setupUI();
    return b;
}

TDXFAceBoardPageButton::TDXFAceBoardPageButton(const pf::CGRect& frame) : pf::UIButton(frame) {}

void TDXFAceBoardPageButton::setupFrame() {
    auto& theme = TDXThemeConfig::sharedInstance();
    int8_t k = mode_ ? mode_->eType : 0;
    double w = bounds().size.width, h = bounds().size.height, s = iconSide(k);
    double line = lineHeightUsed(theme.font_Text());
    bool noTitle = k == 100 || ((!mode_ || mode_->title.empty()) && k != 102);
    double space = noTitle ? 0 : line;
    frameImage_ = pf::CGRect((w - s) / 2, (h - s - space) / 2, s, s);
    frameLabel_ = k == 100 ? pf::CGRect() : pf::CGRect(0, frameImage_.origin.y + s + 4, w, line);
}

void TDXFAceBoardPageButton::setupUI() {
    setupFrame();
    auto& theme = TDXThemeConfig::sharedInstance();
    int8_t k = mode_ ? mode_->eType : 0;
    setBackgroundColorForState(colorWithARGBString("#eeeeee"), pf::UIControlStateHighlighted);
    icon_ = std::make_shared<pf::UIImageView>(frameImage_);
    icon_->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    icon_->setUserInteractionEnabled(false);
    addSubview(icon_);
    if (k != 100) {
        title_ = std::make_shared<pf::UILabel>(frameLabel_);
        title_->setTextAlignment(pf::NSTextAlignment::Center);
        title_->setFont(theme.font_Text());
        title_->setTextColor(colorWithARGBString("#999999"));
        title_->setUserInteractionEnabled(false);
        addSubview(title_);
    }
    if (!mode_) return;
    auto fish = std::dynamic_pointer_cast<TDXLModeChatMoreFish>(mode_);
    if (k == 102 && fish) {
        setDataText(*title_, fish->nameText());
        if (fish->fishType == TDXLModeChatMoreFish::kAddItem)
            icon_->setImage(imageWithFileName("ic_chat_more_add"));
        else
            setImageDataText(*icon_, fish->nameText());
        return;
    }
    if (title_) {
        std::string t = mode_->title;
        if (k == 101) {
            std::erase(t, '[');
            std::erase(t, ']');
        }
        title_->setText(t);
    }
    icon_->setImage(imageWithFileNameOutBundle(mode_->iconName_Full()));
}

std::shared_ptr<TDXFaceBoardPage> TDXFaceBoardPage::initWithFrame(
    const pf::CGRect& frame, const std::shared_ptr<TDXFaceBoardPageDelegate>& target) {
    auto p = std::make_shared<TDXFaceBoardPage>(frame);
    p->delegate = target;
    return p;
}

TDXFaceBoardPage::TDXFaceBoardPage(const pf::CGRect& frame) : pf::UIView(frame) {
    setBackgroundColor(pf::UIColor::whiteColor());
}

void TDXFaceBoardPage::getPageRowColumnWithType(
    int8_t eType, const std::function<void(int64_t, int64_t)>& block) {
    if (!block) return;
    if (eType == 100)
        block(3, 7);
    else if (eType == 1 || eType == 50)
        block(2, 4);
    else
        block(2, 5);
}

void TDXFaceBoardPage::updateWithArray(const TDXChatMoreList& items, const TDXChatMorePtr& mode) {
    items_ = items;
    mode_ = mode;
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    bubble_.reset();
    selected_.reset();
    buttons_.clear();
    if (tap_) removeGestureRecognizer(tap_.get());
    if (longPress_) removeGestureRecognizer(longPress_.get());
    tap_.reset();
    longPress_.reset();
    if (!items_.empty() && items_.front()) {
        getPageRowColumnWithType(items_.front()->eType, [this](int64_t r, int64_t c) {
            rows_ = r;
            columns_ = c;
        });
        rowHeight_ = bounds().size.height / double(rows_);
        columnWidth_ = bounds().size.width / double(columns_);
        drawItem();
        return;
    }
    auto fish = std::dynamic_pointer_cast<TDXLModeChatMoreFish>(mode);
    if (fish && fish->fishType == 1002) {
        double w = bounds().size.width, h = bounds().size.height;
        auto empty = std::make_shared<pf::UIImageView>(
            pf::CGRect((w - 128) / 2, (h - 128) / 2 + 25, 128, 128));
        empty->setImage(
            imageWithFileNameOutBundle(fish->iconPath_Full() + "/ic_chat_fish_cateempty"));
        addSubview(empty);
    }
}

void TDXFaceBoardPage::drawItem() {
    buttons_.clear();
    std::weak_ptr<TDXFaceBoardPage> self = sharedAs<TDXFaceBoardPage>();
    for (size_t i = 0; i < items_.size(); ++i) {
        int64_t col = int64_t(i) % columns_, row = int64_t(i) / columns_;
        auto b = TDXFAceBoardPageButton::initWithFrame(
            pf::CGRect(double(col) * columnWidth_, double(row) * rowHeight_, columnWidth_,
                       rowHeight_),
            items_[i]);
        b->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl& c) {
            if (auto me = self.lock()) me->btnClicked(c);
        });
        addSubview(b);
        buttons_.push_back(b);
    }
    if (items_.front() && isGesturePage(items_.front()->eType)) {
        for (auto& b : buttons_) b->setUserInteractionEnabled(false);
        addGesture();
    }
}

void TDXFaceBoardPage::addGesture() {
    std::weak_ptr<TDXFaceBoardPage> self = sharedAs<TDXFaceBoardPage>();
    longPress_ = std::make_shared<pf::UILongPressGestureRecognizer>([self](auto& g) {
        if (auto me = self.lock()) me->actionLongPressGesture(g);
    });
    tap_ = std::make_shared<pf::UITapGestureRecognizer>([self](auto& g) {
        if (auto me = self.lock()) me->actionTapGesture(g);
    });
    addGestureRecognizer(longPress_);
    addGestureRecognizer(tap_);
}

void TDXFaceBoardPage::btnClicked(pf::UIControl& button) {
    auto* b = dynamic_cast<TDXFAceBoardPageButton*>(&button);
    if (!b || !b->mode()) return;
    if (auto d = delegate.lock()) d->pageItemClicked(b->mode());
}

void TDXFaceBoardPage::actionTapGesture(pf::UIGestureRecognizer& g) {
    pf::CGPoint p = g.locationInView(this);
    for (auto& b : buttons_) {
        if (!b->frame().contains(p)) continue;
        b->setHighlighted(true);
        btnClicked(*b);
        std::weak_ptr<TDXFAceBoardPageButton> wb = b;
        pf::mainQueue()->after(std::chrono::milliseconds(200), [wb] {
            if (auto bb = wb.lock()) bb->setHighlighted(false);
        });
        return;
    }
}

void TDXFaceBoardPage::actionLongPressGesture(pf::UIGestureRecognizer& g) {
    pf::CGPoint p = g.locationInView(this);
    auto state = g.state();
    if (state == pf::UIGestureRecognizerState::Began ||
        state == pf::UIGestureRecognizerState::Changed) {
        for (auto& b : buttons_) {
            if (!b->frame().contains(p)) {
                b->setHighlighted(false);
                continue;
            }
            if (b == selected_) break;
            b->setHighlighted(true);
            pf::CGRect f = b->frame();
            boardBubble().layoutPosition({f.origin.x + f.size.width / 2, f.origin.y}, b->mode());
            bubble_->setHidden(false);
            selected_ = b;
            break;
        }
        return;
    }
    if (state == pf::UIGestureRecognizerState::Ended) {
        for (auto& b : buttons_)
            if (b->frame().contains(p) && b->mode() && b->mode()->eType == 100) btnClicked(*b);
    }
    if (bubble_) bubble_->setHidden(true);
    resetHighlightSatus();
    selected_.reset();
}

void TDXFaceBoardPage::resetHighlightSatus() {
    for (auto& b : buttons_) b->setHighlighted(false);
}

TDXFaceBoardBubble& TDXFaceBoardPage::boardBubble() {
    if (!bubble_) {
        bool anim = !items_.empty() && items_.front() && items_.front()->eType == 101;
        bubble_ = TDXFaceBoardBubble::initForAnimation(anim);
        bubble_->setHidden(true);
        addSubview(bubble_);
        // The bubble rises above the page's top edge.
        setClipsToBounds(false);
        if (superview()) superview()->setClipsToBounds(false);
    }
    return *bubble_;
}
