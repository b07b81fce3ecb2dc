#include "client/feeds/zone/TDXVZoneBanner.h"

#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXPageControl.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {
constexpr double kBarWidth = 122, kBarHeight = 27;
constexpr double kBarIn = 28, kBarOut = 102;

double badgeWidth(uint32_t count) {
    return count < 10 ? 18 : count <= 99 ? 23 : 31;
}
}  // namespace

TDXVZoneBanner::TDXVZoneBanner() = default;

TDXVZoneBanner::~TDXVZoneBanner() {
    if (timer_) timer_->invalidate();
    if (auto cv = collectionView_.lock()) {
        cv->setDelegate(nullptr);
        cv->dataSource.reset();
    }
}

std::shared_ptr<TDXVZoneBanner> TDXVZoneBanner::init(bool withIcon) {
    auto b = std::make_shared<TDXVZoneBanner>();
    b->timeSpan = 5;
    b->imgVIconHiddin = withIcon;
    b->setIsAutoScroll(false);
    b->setupUI();
    return b;
}

double TDXVZoneBanner::pageHeight() const {
    return (heightImage_ > 0 ? heightImage_ : 236) * zonem::W() / 320;
}

void TDXVZoneBanner::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = zonem::W(), h = pageHeight();
    setFrame(CGRect{0, 32, w, h + 40});
    setBackgroundColor(theme.color_Bg_VC());

    layout_ = std::make_shared<UICollectionViewFlowLayout>();
    layout_->scrollDirection = UICollectionViewScrollDirection::Horizontal;
    layout_->itemSize = CGSize{w, h};
    layout_->minimumLineSpacing = 0;
    layout_->minimumInteritemSpacing = 0;
    auto cv = std::make_shared<UICollectionView>(CGRect{0, 0, w, h}, layout_);
    cv->pagingEnabled = true;
    cv->showsHorizontalScrollIndicator = false;
    cv->setBackgroundColor(UIColor::whiteColor());
    cv->allowsSelection = true;
    cv->registerCell(TDXVImageZoneCell::kReuseIdentifier,
                     [] { return TDXVImageZoneCell::initWithFrame(CGRect{}); });
    auto self = sharedAs<TDXVZoneBanner>();
    cv->dataSource = std::static_pointer_cast<UICollectionViewDataSource>(self);
    cv->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    addSubview(cv);
    collectionView_ = cv;

    std::weak_ptr<TDXVZoneBanner> weak = self;
    imgVIcon = std::make_shared<UIImageView>(CGRect{15, h - 27, 54, 54});
    imgVIcon->setUserInteractionEnabled(true);
    imgVIcon->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto b = weak.lock()) b->clickImgV();
        }));
    if (imgVIconHiddin) addSubview(imgVIcon);

    auto bar = std::make_shared<UIView>(CGRect{w - kBarIn, h + 7, kBarWidth, kBarHeight});
    bar->setBackgroundColor(theme.color_ffffff());
    auto mask = CAShapeLayer::layer();
    mask->frame = bar->bounds();
    mask->path = UIBezierPath::bezierPathWithRoundedRect(
        bar->bounds(), UIRectCornerTopLeft | UIRectCornerBottomLeft, CGSize{10, 10});
    bar->layer().mask = mask;
    bar->setUserInteractionEnabled(true);
    bar->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto b = weak.lock()) b->clickAboutMe();
        }));
    addSubview(bar);
    viewNewMes_ = bar;

    auto avatar = std::make_shared<UIImageView>(CGRect{3, 2, 22, 22});
    avatar->layer().cornerRadius = 11;
    avatar->setClipsToBounds(true);
    avatar->setImage(imageWithFileName("ic_circle_noNew"));
    bar->addSubview(avatar);
    imgVSmall_ = avatar;
    const double l = lineHeightUsed(theme.font_11());
    auto caption = std::make_shared<UILabel>(CGRect{avatar->frame().maxX() + 3, 6, 40, l});
    caption->setText("新消息");
    caption->setFont(theme.font_11());
    caption->setTextColor(theme.color_666666());
    bar->addSubview(caption);
    caption_ = caption;
    auto count = std::make_shared<UILabel>(CGRect{caption->frame().maxX() + 3, 4.5, 18, 18});
    count->setBackgroundColor(theme.color_Badge());
    count->setTextColor(theme.color_ffffff());
    count->setFont(theme.font_11());
    count->layer().cornerRadius = 9;
    count->setClipsToBounds(true);
    count->setTextAlignment(NSTextAlignment::Center);
    bar->addSubview(count);
    labCount_ = count;
    auto arrow = std::make_shared<UIImageView>(CGRect{90, 9, 8, 8});
    arrow->setImage(imageWithFileName("ic_cell_arrow_right"));
    bar->addSubview(arrow);
    arrow_ = arrow;

    auto dots = std::make_shared<TDXPageControl>(CGRect{12, h - 12, w - 24, 5});
    dots->colorSel = theme.color_ffffff();
    dots->colorNor = theme.color_999999();
    dots->setNumberOfPages(static_cast<int64_t>(mArrData.size()));
    dots->addTarget(self, &TDXVZoneBanner::scrollToPage, UIControlEventTouchUpInside);
    addSubview(dots);
    pageControl_ = dots;
}

void TDXVZoneBanner::layoutUI() {
    const double w = zonem::W(), h = pageHeight();
    setFrame(CGRect{0, 32, w, h + 40});
    if (auto cv = collectionView_.lock()) {
        cv->setFrame(CGRect{0, 0, w, h});
        layout_->itemSize = CGSize{w, h};
        layout_->invalidateLayout();
    }
    if (auto dots = pageControl_.lock()) dots->setFrame(CGRect{12, h - 12, w - 24, 5});
    const bool large = UIScreen::mainScreen().scale() > 2;
    imgVIcon->setFrame(large ? CGRect{12, h - 28.5, 57, 57} : CGRect{12, h - 27, 54, 54});
    if (auto bar = viewNewMes_.lock())
        bar->setFrame(CGRect{w - kBarIn, h + 7, kBarWidth, kBarHeight});
}

void TDXVZoneBanner::setHeightImage(double h) {
    heightImage_ = h;
    layoutUI();
}

// --- Pages. ---

void TDXVZoneBanner::setupData(const std::vector<std::any>& pages) {
    if (pages.empty()) return;
    auto cv = collectionView_.lock();
    auto dots = pageControl_.lock();
    if (dots) dots->setHidden(pages.size() == 1);
    if (cv) cv->scrollEnabled = pages.size() >= 2;
    mArrData = pages;
    if (dots) dots->setNumberOfPages(static_cast<int64_t>(mArrData.size()));
    if (cv) {
        cv->reloadData();
        scrollViewDidScroll(*cv);
    }
}

void TDXVZoneBanner::setupDataDefault(const std::optional<std::string>& imageName,
                                      const std::optional<std::string>& title) {
    TDXBannerPage page;
    if (imageName) page["image"] = *imageName;
    if (title) page["title"] = *title;
    if (!bannerDesc.empty()) page["desc"] = bannerDesc;
    if (bannerDescColor) page["color"] = *bannerDescColor;
    setupData({std::any(page)});
}

const std::any* TDXVZoneBanner::pageAt(NSIndexPath ip) const {
    if (ip.item() < 0 || ip.item() >= static_cast<int64_t>(mArrData.size())) return nullptr;
    return &mArrData[static_cast<size_t>(ip.item())];
}

int64_t TDXVZoneBanner::numberOfItems(UICollectionView&, int64_t) {
    return static_cast<int64_t>(mArrData.size());
}

std::shared_ptr<UICollectionViewCell> TDXVZoneBanner::cellForItem(UICollectionView& cv,
                                                                  NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVImageZoneCell>(TDXVImageZoneCell::kReuseIdentifier, ip);
    if (!cell) return nullptr;
    const std::any* page = pageAt(ip);
    cell->setupData(page ? *page : std::any());
    return cell;
}

void TDXVZoneBanner::didSelectItem(UICollectionView&, NSIndexPath ip) {
    const std::any* page = pageAt(ip);
    if (auto d = delegate.lock(); d && page) d->zoneBannerImgClicked(*page);
}

// --- The about-me bar and the icon. ---

void TDXVZoneBanner::setupDataForAboutme(uint64_t code, uint32_t count) {
    auto bar = viewNewMes_.lock();
    auto badge = labCount_.lock();
    auto avatar = imgVSmall_.lock();
    if (!bar || !badge || !avatar) return;
    const double w = zonem::W();
    const double y = bar->frame().origin.y;
    double x = w - kBarIn;
    if (count > 0) {
        x = w - kBarOut;
        CGRect f = badge->frame();
        badge->setFrame(CGRect{f.origin.x, f.origin.y, badgeWidth(count), f.size.height});
        badge->setText(count > 99 ? "99+" : std::to_string(count));
        setImageDataText(*avatar, TDXDataText::initWithCode(code, std::string()));
    } else {
        avatar->setImage(imageWithFileName("ic_circle_noNew"));
        badge->setText("0");
    }
    std::weak_ptr<UIView> weakBar = bar;
    UIView::animate(0.25, [weakBar, x, y] {
        if (auto b = weakBar.lock()) {
            CGRect f = b->frame();
            b->setFrame(CGRect{x, y, f.size.width, f.size.height});
        }
    });
}

void TDXVZoneBanner::clickAboutMe() {
    auto d = delegate.lock();
    if (!d || !d->zoneBannerAboutMeClicked()) return;
    setupDataForAboutme(0, 0);
}

void TDXVZoneBanner::clickImgV() {
    if (auto d = delegate.lock()) d->zoneBannerIconClicked();
}

// --- Paging and auto-scroll. ---

void TDXVZoneBanner::setIsAutoScroll(bool on) {
    isAutoScroll_ = on;
    if (on) {
        addTimer();
    } else {
        removeTimer();
    }
}

void TDXVZoneBanner::addTimer() {
    removeTimer();
    std::weak_ptr<TDXVZoneBanner> weak = sharedAs<TDXVZoneBanner>();
    timer_ = Timer::scheduled(
        fromSeconds(timeSpan), true,
        [weak](Timer&) {
            if (auto b = weak.lock()) b->nextPage();
        },
        TimerMode::Default);
}

void TDXVZoneBanner::removeTimer() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

void TDXVZoneBanner::pauseTimer() {
    if (timer_ && timer_->isValid()) timer_->setFireDate(Timer::distantFuture());
}

void TDXVZoneBanner::resumeTimer() {
    if (timer_ && timer_->isValid()) timer_->setFireDate(now() + fromSeconds(kResumeDelay));
}

void TDXVZoneBanner::setIsHandle(bool dragging) {
    if (isHandle_ == dragging) return;
    isHandle_ = dragging;
    if (!timer_) return;
    if (dragging) {
        pauseTimer();
    } else {
        resumeTimer();
    }
}

std::optional<int64_t> TDXVZoneBanner::lastVisibleItem() {
    auto cv = collectionView_.lock();
    if (!cv) return std::nullopt;
    auto visible = cv->indexPathsForVisibleItems();
    if (visible.empty()) return std::nullopt;
    return visible.back().item();
}

void TDXVZoneBanner::nextPage() {
    const auto n = static_cast<int64_t>(mArrData.size());
    if (isHandle_ || !isAutoScroll_ || n < 2) return;
    auto cv = collectionView_.lock();
    // A strip that shows no page (not laid out yet, or hidden) has nowhere to step from.
    auto i = lastVisibleItem();
    if (!cv || !i) return;
    cv->scrollToItem(NSIndexPath::forItem(*i, kMiddle), false);
    if (*i + 1 == n) {
        cv->scrollToItem(NSIndexPath::forItem(0, kMiddle + 1), true);
    } else {
        cv->scrollToItem(NSIndexPath::forItem(*i + 1, kMiddle), true);
    }
}

void TDXVZoneBanner::scrollToPage(UIControl&) {
    auto cv = collectionView_.lock();
    auto dots = pageControl_.lock();
    auto i = lastVisibleItem();
    if (!cv || !dots || !i || mArrData.empty()) return;
    cv->scrollToItem(NSIndexPath::forItem(*i, kMiddle), false);
    cv->scrollToItem(NSIndexPath::forItem(dots->currentPage(), kMiddle), true);
    dots->updateDots();
}

void TDXVZoneBanner::scrollViewWillBeginDragging(UIScrollView&) {
    setIsHandle(true);
}

void TDXVZoneBanner::scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) {
    if (!willDecelerate) setIsHandle(false);
}

void TDXVZoneBanner::scrollViewDidEndDecelerating(UIScrollView&) {
    setIsHandle(false);
}

void TDXVZoneBanner::scrollViewDidScroll(UIScrollView& sv) {
    auto dots = pageControl_.lock();
    const double width = sv.bounds().size.width;
    if (!dots || width <= 0) return;
    const auto index = static_cast<int64_t>(sv.contentOffset().x / width + 0.5);
    const auto n = static_cast<int64_t>(mArrData.size());
    dots->setCurrentPage(n > 0 ? index % n : index);
}
