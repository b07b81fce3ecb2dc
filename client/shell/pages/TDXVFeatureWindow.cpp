#include "client/shell/pages/TDXVFeatureWindow.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "platform/base/files.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

bool probe(const std::string& path) {
    return !path.empty() && pf::fileExists(path);
}

}  // namespace

// ----- pages -----

TDXVCFeature::~TDXVCFeature() {
    if (scrollView_) scrollView_->delegate.reset();
}

std::string TDXVCFeature::deviceSuffix() {
    auto b = TDXBundle::mainScreenBounds();
    double s = TDXBundle::mainScreenScale();
    long w = std::lround(b.width * s), h = std::lround(b.height * s);
    if (w == 320 && h == 480) return "_ip04_";
    if (w == 640 && h == 960) return "_ip4s_";
    if (w == 640 && h == 1136) return "_ip05_";
    if (w == 750 && h == 1334) return "_ip06_";
    if (w == 1242 && h == 2208) return "_ip6p_";
    return b.tablet ? "_ipad_" : "_ipadr_";
}

// Pictures: none shipped: the pages are files of an edition's NewFeature bundle, counted
// before the window shows, and without any the window goes on to the app at once.
std::string TDXVCFeature::pagePath(const std::string& category, const std::string& suffix,
                                   int64_t n) {
    std::string bundle = TDXBundle::pathForResource("NewFeature", "bundle");
    if (bundle.empty()) return {};
    char name[64];
    std::snprintf(name, sizeof name, "ic_feature%s%02lld.png", suffix.c_str(),
                  static_cast<long long>(n));
    return bundle + "/" + category + "/" + name;
}

const std::vector<UIColor>& TDXVCFeature::arrColors() {
    if (colorsBuilt_) return colors_;
    colorsBuilt_ = true;
    std::vector<std::string> list =
        colorFeature ? *colorFeature : TDXThemeConfig::sharedInstance().colorFeature();
    if (list.empty()) list = {"#a4d66f", "#ffa62b", "#30c4e6", "#ff6c81", "#16a8ef"};
    for (auto& text : list)
        colors_.push_back(colorWithARGBString(text.empty() ? std::string("#ffffff") : text));
    return colors_;
}

void TDXVCFeature::countPages() {
    std::vector<std::string> list =
        colorFeature ? *colorFeature : TDXThemeConfig::sharedInstance().colorFeature();
    std::string category = TDXThemeConfig::sharedInstance().imgCagetory();
    pageCount = 0;
    bool fromEdition = false;
    for (int64_t n = 1; n <= int64_t(list.size()); ++n) {
        if (probe(pagePath(category, "_ip06_", n))) {
            fromEdition = true;
            ++pageCount;
            continue;
        }
        if (fromEdition || category == "Images") break;
        if (!probe(pagePath("Images", "_ip06_", n))) break;
        fromEdition = false;
        ++pageCount;
    }
}

void TDXVCFeature::viewDidLoad() {
    TDXViewController::viewDidLoad();
    countPages();
    setupUI();
}

void TDXVCFeature::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    // With no page there is nothing to leave by: go on to the app at once.
    if (pageCount == 0) {
        std::weak_ptr<TDXVCFeature> weak =
            std::static_pointer_cast<TDXVCFeature>(sharedController());
        mainQueue()->async([weak] {
            if (auto self = weak.lock()) self->actionToEnter();
        });
    }
}

void TDXVCFeature::setupUI() {
    const auto& colors = arrColors();
    view()->setBackgroundColor(colors.empty() ? UIColor::whiteColor() : colors[0]);
    CGRect b = view()->bounds();
    scrollView_ = std::make_shared<UIScrollView>(b);
    scrollView_->delegate = std::dynamic_pointer_cast<UIScrollViewDelegate>(sharedController());
    scrollView_->pagingEnabled = true;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    double w = b.size.width, h = b.size.height;
    scrollView_->setContentSize(CGSize{w * double(pageCount), h});
    view()->addSubview(scrollView_);
    std::string category = TDXThemeConfig::sharedInstance().imgCagetory();
    std::string suffix = deviceSuffix();
    std::weak_ptr<TDXVCFeature> weak = std::static_pointer_cast<TDXVCFeature>(sharedController());
    for (int64_t i = 0; i < pageCount; ++i) {
        auto page = std::make_shared<UIImageView>(CGRect(double(i) * w, 0, w, h));
        page->setContentMode(UIViewContentMode::ScaleToFill);
        auto image = UIImage::imageWithContentsOfFile(pagePath(category, suffix, i + 1));
        if (!image && category != "Images")
            image = UIImage::imageWithContentsOfFile(pagePath("Images", suffix, i + 1));
        page->setImage(image);
        scrollView_->addSubview(page);
        if (i + 1 == pageCount) {
            btnEnter_ = std::make_shared<UIButton>(CGRect((w - 50) * 0.5, h * 0.75, 50, 50));
            btnEnter_->setHidden(true);
            btnEnter_->setBackgroundImage(imageWithFileNameIssuer("ic_feature01"),
                                          UIControlStateNormal);
            btnEnter_->addAction(UIControlEventTouchUpInside, [weak](UIControl&) {
                if (auto self = weak.lock()) self->actionToEnter();
            });
            page->addSubview(btnEnter_);
            page->setUserInteractionEnabled(true);
        }
    }
    pageControl_ = std::make_shared<TDXNewPageControl>(CGRect(0, h - 30, w, 20));
    pageControl_->setNumberOfPages(pageCount);
    auto issuer = AppDelegate::shared() && AppDelegate::shared()->loginAccount()
                      ? AppDelegate::shared()->loginAccount()->issuer
                      : nullptr;
    double side = issuer && issuer->isTidemar() ? 14 : 10;
    auto indicator = std::make_shared<UIImageView>(CGRect(0, 0, side, side));
    indicator->setImage(imageWithFileNameIssuer("ic_feature02"));
    pageControl_->setCurrentPageIndicatorView(indicator);
    pageControl_->delegate =
        std::dynamic_pointer_cast<TDXNewPageControlDelegate>(sharedController());
    view()->addSubview(pageControl_);
}

void TDXVCFeature::scrollViewDidScroll(UIScrollView& sv) {
    double x = sv.contentOffset().x, w = sv.bounds().size.width, c = sv.contentSize().width;
    if (w <= 0) return;
    if (pageControl_) pageControl_->updataProgress(x / w);
    int64_t p = int64_t(std::round(float(x / w)));
    if (p != currentPage) {
        const auto& colors = arrColors();
        if (p >= 0 && size_t(p) < colors.size()) {
            UIColor to = colors[size_t(p)];
            auto v = view();
            UIView::animate(0.2, [v, to] { v->setBackgroundColor(to); });
        }
        currentPage = p;
    }
    if (x + w == c && btnEnter_) {
        if (btnEnter_->isHidden()) {
            btnEnter_->setAlpha(0);
            btnEnter_->setHidden(false);
            auto button = btnEnter_;
            std::weak_ptr<TDXVCFeature> weak =
                std::static_pointer_cast<TDXVCFeature>(sharedController());
            UIView::animate(
                0.25, 0.1, UIViewAnimationOptionCurveLinear, [button] { button->setAlpha(1); },
                [weak, button](bool) {
                    if (auto self = weak.lock()) self->addBubbleAnimationToView(*button);
                });
        }
        addTimer();
    }
    if (x + w < c - 5 && timerPending_) cancelTimer();
    if (x + w > c + 10) actionToEnter();
}

void TDXVCFeature::cancelTimer() {
    timerPending_ = false;
    ++timerGeneration_;
}

void TDXVCFeature::addTimer() {
    cancelTimer();
    timerPending_ = true;
    uint64_t generation = timerGeneration_;
    std::weak_ptr<TDXVCFeature> weak = std::static_pointer_cast<TDXVCFeature>(sharedController());
    mainQueue()->after(fromSeconds(3.0), [weak, generation] {
        auto self = weak.lock();
        if (self && self->timerPending_ && self->timerGeneration_ == generation)
            self->actionToEnter();
    });
}

void TDXVCFeature::actionToEnter() {
    cancelTimer();
    if (entered_) return;  // the window closes once, however many ways lead here
    entered_ = true;
    if (auto d = delegate.lock()) d->featureControllerDidClickedToEnterMain(*this);
}

void TDXVCFeature::addBubbleAnimationToView(UIView& v) {
    CGRect f = v.frame();
    double inset = v.bounds().size.width / 2;
    auto a = CAKeyframeAnimation::animationWithKeyPath("position");
    a->path = UIBezierPath::bezierPathWithOvalInRect(
        CGRect(f.origin.x, f.origin.y - 1, f.size.width, f.size.height + 2).insetBy(inset, inset));
    a->paced = true;
    a->timingFunction = CAMediaTimingFunction::Linear;
    a->duration = 0.8;
    a->repeatCount = HUGE_VAL;
    a->fillMode = CAFillMode::Forwards;
    a->removedOnCompletion = false;
    v.layer().addAnimation(a, "myCircleAnimation");
}

void TDXVCFeature::pageControllDidClickedIndex(TDXNewPageControl&, int64_t index) {
    std::fprintf(stderr, "feature page dot %lld\n", static_cast<long long>(index));
}

// ----- window -----

std::shared_ptr<TDXVFeatureWindow> TDXVFeatureWindow::feature() {
    auto w = std::make_shared<TDXVFeatureWindow>();
    w->initForFeature();
    return w;
}

TDXVFeatureWindow::TDXVFeatureWindow() {
    auto b = TDXBundle::mainScreenBounds();
    setFrame(CGRect(0, 0, b.width, b.height));
    setBackgroundColor(UIColor::whiteColor());
    setWindowLevel(UIWindowLevelStatusBar + 10000);
}

void TDXVFeatureWindow::initForFeature() {
    auto root = std::make_shared<TDXVCFeature>();
    root->delegate = std::dynamic_pointer_cast<TDXVCFeatureDelegate>(sharedView());
    setRootViewController(root);
    setUserInteractionEnabled(true);
}

void TDXVFeatureWindow::featureControllerDidClickedToEnterMain(TDXVCFeature&) {
    actionCloseWindow();
}

void TDXVFeatureWindow::actionCloseWindow() {
    // The animation keeps the window until its completion has run.
    auto self = std::static_pointer_cast<TDXVFeatureWindow>(sharedView());
    UIView::animate(
        0.25,
        [self] {
            self->setAlpha(0);
            if (auto d = self->delegate.lock()) d->featureWindowWillClosed(*self);
        },
        [self](bool) {
            if (auto d = self->delegate.lock()) d->featureWindowDidClosed(*self);
        });
}

namespace {

// Passes the window's close on to the application delegate.
struct ShellFeatureDelegate : TDXVFeatureWindowDelegate {
    void featureWindowWillClosed(TDXVFeatureWindow& window) override {
        if (auto app = AppDelegate::shared()) app->featureWindowWillClosed(&window);
    }
};

}  // namespace

void TDXVFeatureWindow::installForShell() {
    static auto adapter = std::make_shared<ShellFeatureDelegate>();
    AppDelegate::featureWindowFactory() = [] {
        auto w = feature();
        w->delegate = adapter;
        return std::static_pointer_cast<UIWindow>(w);
    };
}
