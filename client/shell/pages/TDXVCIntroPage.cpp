#include "client/shell/pages/TDXVCIntroPage.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

void TDXVCIntroPage::viewDidLoad() {
    UIViewController::viewDidLoad();
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
        nav->popGestureEnabled = false;
    }
    UIApplication::sharedApplication().setStatusBarHidden(true);
    curPage_ = 1;
    canSwip_ = true;
    initUserInterface();
}

// Pictures: ic_intro04_01 ic_intro04_02 ic_intro04_03 ic_intro04_04 ic_intro04_05 ic_intro04_06
// Pictures: ic_intro04_07 ic_intro04_08 ic_intro04_09
// Pictures: ic_intro05_01 ic_intro05_02 ic_intro05_03 ic_intro05_04 ic_intro05_05 ic_intro05_06
// Pictures: ic_intro05_07 ic_intro05_08 ic_intro05_09
// Pictures: ic_intro06_01 ic_intro06_02 ic_intro06_03 ic_intro06_04 ic_intro06_05 ic_intro06_06
// Pictures: ic_intro06_07 ic_intro06_08 ic_intro06_09
// Pictures: ic_intro06p_01 ic_intro06p_02 ic_intro06p_03 ic_intro06p_04 ic_intro06p_05
// Pictures: ic_intro06p_06 ic_intro06p_07 ic_intro06p_08 ic_intro06p_09
std::string TDXVCIntroPage::getIntroImageName(int64_t page) {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    long w = std::lround(b.width * s), h = std::lround(b.height * s);
    const char* code = "04";
    if (w == 1242 && h == 2208)
        code = "06p";
    else if (w == 750 && h == 1334)
        code = "06";
    else if (w == 640 && h == 1136)
        code = "05";
    char name[32];
    std::snprintf(name, sizeof name, "ic_intro%s_%02lld", code, static_cast<long long>(page));
    return name;
}

void TDXVCIntroPage::initUserInterface() {
    auto b = TDXBundle::mainScreenBounds();
    scrollView_ = std::make_shared<UIScrollView>(CGRect(0, 0, b.width, b.height));
    scrollView_->pagingEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    double w = scrollView_->bounds().size.width, h = scrollView_->bounds().size.height;
    scrollView_->setContentSize(
        CGSize{view()->bounds().size.width * kPages, view()->bounds().size.height});
    scrollView_->setContentOffset(CGPoint{0, 0});
    scrollView_->setBackgroundColor(colorWithARGBString("#f0f4f7"));
    scrollView_->scrollEnabled = false;
    std::weak_ptr<TDXVCIntroPage> weak =
        std::static_pointer_cast<TDXVCIntroPage>(sharedController());
    for (bool leftward : {true, false}) {
        auto swipe =
            std::make_shared<UISwipeGestureRecognizer>([weak, leftward](UIGestureRecognizer& g) {
                if (g.state() != UIGestureRecognizerState::Ended) return;
                if (auto self = weak.lock()) self->swiped(leftward);
            });
        swipe->direction = leftward ? UISwipeGestureRecognizerDirectionLeft
                                    : UISwipeGestureRecognizerDirectionRight;
        scrollView_->addGestureRecognizer(swipe);
    }
    scrollView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto self = weak.lock()) self->tapFinal();
        }));
    view()->addSubview(scrollView_);
    for (int64_t i = 1; i <= kPages; ++i) {
        auto page = std::make_shared<UIImageView>(CGRect(double(i - 1) * w, 0, w, h));
        page->setImage(imageWithFileName(getIntroImageName(i)));
        scrollView_->addSubview(page);
    }
    pageControl_ = std::make_shared<UIPageControl>(CGRect(0, h - 20, b.width, 20));
    pageControl_->setBackgroundColor(UIColor::clearColor());
    pageControl_->pageIndicatorTintColor = colorWithARGBString("#1e6189");
    pageControl_->currentPageIndicatorTintColor = colorWithARGBString("#54cafc");
    pageControl_->setNumberOfPages(kPages);
    view()->addSubview(pageControl_);
}

void TDXVCIntroPage::turnTo(int64_t page) {
    canSwip_ = false;
    curPage_ = page;
    auto scroll = scrollView_;
    auto dots = pageControl_;
    double x = double(page - 1) * scroll->bounds().size.width;
    std::weak_ptr<TDXVCIntroPage> weak =
        std::static_pointer_cast<TDXVCIntroPage>(sharedController());
    UIView::animate(
        0.6,
        [scroll, dots, x, page] {
            scroll->setContentOffset(CGPoint{x, 0});
            dots->setCurrentPage(page - 1);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->canSwip_ = true;
        });
}

void TDXVCIntroPage::swiped(bool leftward) {
    if (!canSwip_ || !scrollView_) return;
    if (!leftward && curPage_ >= 2)
        turnTo(curPage_ - 1);
    else if (leftward && curPage_ <= kPages - 1)
        turnTo(curPage_ + 1);
    else if (leftward && curPage_ == kPages)
        tapFinal();
}

void TDXVCIntroPage::tapFinal() {
    if (curPage_ != kPages) return;
    UIApplication::sharedApplication().setStatusBarHidden(false);
    auto v = view();
    bool fade = !isFromAboutTidemar;
    auto self = std::static_pointer_cast<TDXVCIntroPage>(sharedController());
    UIView::animate(
        0.6, 0, UIViewAnimationOptionCurveEaseOut,
        [v, fade] {
            if (fade) v->setAlpha(0.1);
        },
        [self](bool) {
            if (self->isLogin)
                self->cleanSelf();
            else if (auto* nav = self->navigationController())
                nav->popViewController(false);
        });
}

void TDXVCIntroPage::cleanSelf() {
    if (scrollView_) {
        for (auto& v : std::vector<std::shared_ptr<UIView>>(scrollView_->subviews()))
            v->removeFromSuperview();
        scrollView_->removeFromSuperview();
        scrollView_.reset();
    }
    if (pageControl_) {
        pageControl_->removeFromSuperview();
        pageControl_.reset();
    }
}
