#include "client/shell/tabbar/TDXTabBar.h"

#include <cmath>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "platform/base/notification.h"

using namespace pf;

namespace {

constexpr double kBarHeight = 49;
constexpr double kRowMaxWidth = 414;

bool isScreenMode(int width, int height) {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    return std::lround(b.width * s) == width && std::lround(b.height * s) == height;
}

// Icon side and left edge for an item of the given size.
struct IconBox {
    double s, a, x0;
};
IconBox iconBox(const CGSize& size) {
    double s = 0.7 * size.height;
    double a = s - 10;
    return {s, a, (size.width - a) / 2};
}

}  // namespace

// ----- item -----

std::shared_ptr<TDXTabBarItem> TDXTabBarItem::create(const CGRect& frame, bool isDot,
                                                     std::shared_ptr<TDXLModeTab> mode) {
    auto item = std::make_shared<TDXTabBarItem>(frame, std::move(mode));
    item->isDot = isDot;
    std::weak_ptr<TDXTabBarItem> weak = item;
    item->viewBadge_ = UnReadBubbleView::create(item->badgeFrame(), 0, [weak] {
        NotificationCenter::defaultCenter().post("Notification_CleanUnread");
        if (auto self = weak.lock()) self->setBadge(0);
    }, nullptr);
    item->viewBadge_->changeToRight = true;
    item->viewBadge_->isDot = isDot;
    CGRect bf = item->viewBadge_->frame();
    item->imgVLock_->setFrame(CGRect(bf.origin.x, bf.origin.y, 11, 16));
    if (item->mode && item->mode->isBranch) item->setCenterSpecial();
    return item;
}

TDXTabBarItem::TDXTabBarItem(const CGRect& frame, std::shared_ptr<TDXLModeTab> m)
    : UIButton(frame), mode(std::move(m)) {
    imgVIcon_ = std::make_shared<UIImageView>();
    imgVIcon_->setContentMode(UIViewContentMode::ScaleAspectFit);
    addSubview(imgVIcon_);
    labTitle_ = std::make_shared<UILabel>();
    labTitle_->setFont(TDXThemeConfig::sharedInstance().font_Sign());
    labTitle_->setTextAlignment(NSTextAlignment::Center);
    if (mode) labTitle_->setText(mode->title());
    addSubview(labTitle_);
    imgVLock_ = std::make_shared<UIImageView>();
    imgVLock_->setImage(imageWithFileName("ic_module_lock"));
    imgVLock_->setHidden(true);
    addSubview(imgVLock_);
    layoutParts();
    setSelected(false);
}

CGRect TDXTabBarItem::badgeFrame() const {
    IconBox box = iconBox(bounds().size);
    double itemX = 0, barY = 0;
    if (superview()) {
        itemX = frame().origin.x;
        barY = superview()->frame().origin.y;
    }
    double side = isDot ? 8 : 18;
    double x = itemX + box.x0 + box.a - (isDot ? 0 : 5);
    double y = barY + (isDot ? 6 : 2.5);
    return CGRect(x, y, side, side);
}

void TDXTabBarItem::layoutParts() {
    CGSize size = bounds().size;
    IconBox box = iconBox(size);
    imgVIcon_->setFrame(CGRect(box.x0, 7.5, box.a, box.a));
    labTitle_->setFrame(CGRect(5, box.s, size.width - 10, size.height - box.s));
    labTitle_->setHidden(false);
    if (mode && mode->isBranch) setCenterSpecial();
}

void TDXTabBarItem::layoutSubviews() {
    UIButton::layoutSubviews();
    layoutParts();
    if (viewBadge_) {
        CGRect f = badgeFrame();
        if (viewBadge_->frame() != f) viewBadge_->setFrame(f);
    }
}

void TDXTabBarItem::setSelected(bool on) {
    UIButton::setSelected(on);
    if (!mode) return;
    labTitle_->setTextColor(colorWithARGBString(on ? mode->titleColorSel : mode->titleColorNor));
    imgVIcon_->setImage(imageWithFileName(on ? mode->iconNameSel : mode->iconNameNor));
}

void TDXTabBarItem::setBadge(int32_t count) {
    badge_ = count;
    if (!isLock_ && viewBadge_) viewBadge_->setCount(count);
}

void TDXTabBarItem::setIsLock(bool lock) {
    imgVLock_->setHidden(!lock);
    isLock_ = lock;
    setBadge(badge_);
}

void TDXTabBarItem::setCenterSpecial() {
    labTitle_->setHidden(true);
    IconBox box = iconBox(bounds().size);
    double side = box.a + 2.5;
    imgVIcon_->setFrame(CGRect(box.x0 - 1.25, (kBarHeight - side) / 2, side, side));
}

// ----- bar -----

std::shared_ptr<TDXTabBar> TDXTabBar::create(const CGRect& frame,
                                             std::vector<std::shared_ptr<TDXTabBarItem>> items,
                                             std::shared_ptr<TDXLModeTab> mode) {
    auto bar = std::make_shared<TDXTabBar>(frame, std::move(mode));
    std::weak_ptr<TDXTabBar> weak = bar;
    int64_t index = 0;
    for (auto& item : items) {
        if (!item) continue;
        if (item->mode && item->mode->isBranch) item->setCenterSpecial();
        item->setTag(index++);
        bar->items_.push_back(item);
        item->addAction(UIControlEventTouchUpInside, [weak](UIControl& sender) {
            if (auto self = weak.lock()) self->tabBarButtonClicked(static_cast<TDXTabBarItem&>(sender));
        });
        bar->addSubview(item);
    }
    bar->setNeedsLayout();
    return bar;
}

TDXTabBar::TDXTabBar(const CGRect& frame, std::shared_ptr<TDXLModeTab> m)
    : UIView(frame), mode(std::move(m)) {
    auto& theme = TDXThemeConfig::sharedInstance();
    if (mode) setBackgroundColor(colorWithARGBString(mode->titleColorNor));
    double thickness = theme.height_Separate() * (isScreenMode(1242, 2208) ? 4 : 2);
    layer().addSublayer(lineWithFrame(CGRect(0, 0, TDXBundle::mainScreenBounds().width, thickness),
                                      colorWithARGBString(mode ? mode->titleColorSel : "")));
}

TDXTabBar::~TDXTabBar() {
    items_.clear();
    if (backgroundView_) backgroundView_->removeFromSuperview();
}

void TDXTabBar::layoutSubviews() {
    if (items_.empty()) return;
    double barWidth = bounds().size.width;
    double n = double(items_.size());
    double w = barWidth > kRowMaxWidth ? kRowMaxWidth / n : barWidth / n;
    double x0 = barWidth > kRowMaxWidth ? (barWidth - kRowMaxWidth) / 2 : 0;
    for (auto& item : items_) item->setFrame(CGRect(x0 + w * double(item->tag()), 0, w, kBarHeight));
}

void TDXTabBar::selectTabAtIndex(int64_t index) {
    for (auto& item : items_) {
        item->setSelected(false);
        item->setUserInteractionEnabled(true);
    }
    auto item = getSelectedItemAtIndex(index);
    if (!item) return;
    item->setSelected(true);
    bool isMessages = item->mode && item->mode->title() == TDXBundle::localizedString("strMirel");
    if (!isMessages) item->setUserInteractionEnabled(false);
}

std::shared_ptr<TDXTabBarItem> TDXTabBar::getSelectedItemAtIndex(int64_t index) const {
    if (index < 0 || size_t(index) >= items_.size()) return nullptr;
    return items_[size_t(index)];
}

void TDXTabBar::changeLockStatus(bool lock) {
    for (int64_t i : {1, 3, 4})
        if (auto item = getSelectedItemAtIndex(i)) item->setIsLock(lock);
}

void TDXTabBar::setBackgroundImage(std::shared_ptr<UIImage> image) {
    if (!backgroundView_) return;  // the bar makes no background holder of its own
    backgroundView_->setImage(std::move(image));
}

void TDXTabBar::tabBarButtonClicked(TDXTabBarItem& item) {
    if (item.isLock()) return;
    selectTabAtIndex(item.tag());
    if (auto d = delegate.lock()) d->tabBarDidSelectIndex(*this, item.tag());
}
