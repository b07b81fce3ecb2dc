#include "client/shell/pages/TDXVCSegmented.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

using namespace pf;

namespace {

double screenWidth() {
    return TDXBundle::mainScreenBounds().width;
}

const UIColor kDefaultNor = UIColor::colorWithRGB255(0x99, 0x99, 0x99);
const UIColor kDefaultSel = UIColor::colorWithRGB255(0x16, 0xa8, 0xef);

}  // namespace

void TDXVCSegmented::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setupUI();
    setData();
}

void TDXVCSegmented::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = screenWidth();
    double h = view()->bounds().size.height;
    // Through this class's own base: a subclass may carry further scroll delegates (its tables').
    std::shared_ptr<UIScrollViewDelegate> self =
        std::static_pointer_cast<TDXVCSegmented>(sharedController());

    scrollVContent_ = std::make_shared<UIScrollView>(CGRect(0, kBarHeight, w, h - kBarHeight));
    scrollVContent_->pagingEnabled = true;
    scrollVContent_->showsHorizontalScrollIndicator = false;
    scrollVContent_->showsVerticalScrollIndicator = false;
    scrollVContent_->setBackgroundColor(UIColor::clearColor());
    scrollVContent_->delegate = self;
    // The inset a translucent bar gives the first scroll view of a screen: pages start right
    // under the segment bar.
    scrollVContent_->setContentInset(UIEdgeInsets{64, 0, 0, 0});
    scrollVContent_->setContentOffset(CGPoint{0, -64});
    view()->addSubview(scrollVContent_);

    segmentScr_ = std::make_shared<UIScrollView>(CGRect(0, kBarY, w, kBarHeight));
    segmentScr_->setBackgroundColor(theme.color_ffffff());
    segmentScr_->scrollEnabled = false;
    segmentScr_->showsHorizontalScrollIndicator = false;
    segmentScr_->showsVerticalScrollIndicator = false;
    segmentScr_->delegate = self;
    view()->addSubview(segmentScr_);

    viewBottomLine_ = std::make_shared<UIView>(CGRect(0, kBarHeight - 2, w / 5, 2));
    viewBottomLine_->setBackgroundColor(colorSel_);
    segmentScr_->addSubview(viewBottomLine_);
    double hair = theme.height_Separate();
    segmentScr_->layer().addSublayer(lineWithFrame(CGRect(0, kBarHeight - hair, w, hair)));
}

void TDXVCSegmented::setData() {
    setArrSegment({});
    setColor_seg_nor(kDefaultNor);
    setColor_seg_sel(kDefaultSel);
}

void TDXVCSegmented::setArrSegment(const std::vector<std::string>& titles) {
    if (titles.empty() || !segmentScr_) return;
    arrSegment_ = titles;
    for (auto& v : std::vector<std::shared_ptr<UIView>>(segmentScr_->subviews()))
        v->removeFromSuperview();
    segmentScr_->addSubview(viewBottomLine_);
    for (size_t i = 0; i < titles.size(); ++i)
        segmentScr_->addSubview(setBtnWithIndex(int64_t(i), titles[i]));
    scrollVContent_->setContentSize(
        CGSize{scrollVContent_->bounds().size.width * double(titles.size()), 300});
    setType(1);
}

std::shared_ptr<UIButton> TDXVCSegmented::setBtnWithIndex(int64_t index, const std::string& title) {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = screenWidth() / double(std::max<size_t>(1, arrSegment_.size()));
    auto b = std::make_shared<UIButton>(CGRect(double(index) * w, 0, w, kBarHeight));
    b->setTag(kButtonTagBase + index);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleFont(index == 0 ? theme.font_15() : theme.font_14());
    b->setTitleColor(kDefaultNor, UIControlStateNormal);
    b->setTitleColor(kDefaultSel, UIControlStateSelected);
    b->setSelected(index == 0);
    std::weak_ptr<TDXVCSegmented> weak =
        std::static_pointer_cast<TDXVCSegmented>(sharedController());
    b->addAction(UIControlEventTouchUpInside, [weak](UIControl& sender) {
        if (auto self = weak.lock()) self->selectSegment(static_cast<UIButton&>(sender));
    });
    return b;
}

std::vector<UIButton*> TDXVCSegmented::buttons() const {
    std::vector<UIButton*> out;
    if (!segmentScr_) return out;
    for (auto& v : segmentScr_->subviews())
        if (auto* b = dynamic_cast<UIButton*>(v.get()); b && b->tag() >= kButtonTagBase)
            out.push_back(b);
    return out;
}

void TDXVCSegmented::setColor_seg_nor(const UIColor& color) {
    colorNor_ = color;
    for (auto* b : buttons()) b->setTitleColor(color, UIControlStateNormal);
}

void TDXVCSegmented::setColor_seg_sel(const UIColor& color) {
    colorSel_ = color;
    if (viewBottomLine_) viewBottomLine_->setBackgroundColor(color);
    for (auto* b : buttons()) b->setTitleColor(color, UIControlStateSelected);
}

void TDXVCSegmented::setType(int8_t t) {
    type_ = t;
    if (t == 1 && viewBottomLine_ && !arrSegment_.empty())
        viewBottomLine_->setFrame(
            CGRect(0, kBarHeight - 2, screenWidth() / double(arrSegment_.size()), 2));
}

void TDXVCSegmented::markSelected(int64_t index) {
    auto& theme = TDXThemeConfig::sharedInstance();
    for (auto* b : buttons()) {
        bool on = b->tag() - kButtonTagBase == index;
        b->setSelected(on);
        b->setTitleFont(on ? theme.font_15() : theme.font_14());
    }
}

void TDXVCSegmented::tellDelegate() {
    if (auto d = delegateSeg.lock()) d->segmentDidChangeToIndex(currentIndex);
}

void TDXVCSegmented::selectSegment(UIButton& button) {
    if (!scrollVContent_ || !scrollVContent_->scrollEnabled) return;
    int64_t i = button.tag() - kButtonTagBase;
    markSelected(i);
    currentIndex = i;
    double lineX = double(i) * button.frame().size.width;
    double pageX = double(i) * scrollVContent_->bounds().size.width;
    auto line = viewBottomLine_;
    auto pages = scrollVContent_;
    std::weak_ptr<TDXVCSegmented> weak =
        std::static_pointer_cast<TDXVCSegmented>(sharedController());
    UIView::animate(
        0.25,
        [line, pages, lineX, pageX] {
            CGRect f = line->frame();
            line->setFrame(CGRect(lineX, f.origin.y, f.size.width, f.size.height));
            pages->setContentOffset(CGPoint{pageX, pages->contentOffset().y});
        },
        [weak](bool) {
            if (auto self = weak.lock(); self && !self->hadCleaned()) self->tellDelegate();
        });
}

void TDXVCSegmented::addScrollVContent(const std::shared_ptr<UIView>& page) {
    if (!scrollVContent_ || !page) return;
    if (dynamic_cast<UITableView*>(page.get())) {
        CGRect f = page->frame();
        page->setFrame(CGRect(f.origin.x, f.origin.y, f.size.width,
                              scrollVContent_->bounds().size.height - 64));
    }
    scrollVContent_->addSubview(page);
}

void TDXVCSegmented::scrollViewDidScroll(UIScrollView& sv) {
    if (&sv != scrollVContent_.get() || arrSegment_.empty()) return;
    double width = sv.bounds().size.width;
    if (width <= 0) return;
    float p = float(sv.contentOffset().x / width);
    double segment = screenWidth() / double(arrSegment_.size());
    CGRect f = viewBottomLine_->frame();
    viewBottomLine_->setFrame(CGRect(double(p) * segment, f.origin.y, f.size.width, f.size.height));
    currentIndex = int64_t(p + 0.5f);
    UIView* button = segmentScr_->viewWithTag(currentIndex + kButtonTagBase);
    auto* b = dynamic_cast<UIButton*>(button);
    if (b && !b->isSelected()) markSelected(currentIndex);
}

void TDXVCSegmented::scrollViewDidEndDecelerating(UIScrollView& sv) {
    if (&sv == scrollVContent_.get()) tellDelegate();
}

void TDXVCSegmented::displayWillShow() {
    auto move = [](UIView& v, double dy) {
        CGRect f = v.frame();
        v.setFrame(CGRect(f.origin.x, f.origin.y + dy, f.size.width, f.size.height));
    };
    if (segmentScr_) move(*segmentScr_, -108);
    if (scrollVContent_) move(*scrollVContent_, -kBarHeight);
}

void TDXVCSegmented::displayWillHide() {
    auto move = [](UIView& v, double dy) {
        CGRect f = v.frame();
        v.setFrame(CGRect(f.origin.x, f.origin.y + dy, f.size.width, f.size.height));
    };
    if (segmentScr_) move(*segmentScr_, 108);
    if (scrollVContent_) move(*scrollVContent_, kBarHeight);
}

void TDXVCSegmented::cleanSelf() {
    if (hadCleaned()) return;
    if (scrollVContent_) {
        for (auto& page : std::vector<std::shared_ptr<UIView>>(scrollVContent_->subviews())) {
            if (auto* table = dynamic_cast<UITableView*>(page.get())) {
                table->setDelegate(nullptr);
                table->dataSource.reset();
            }
            page->removeFromSuperview();
        }
        scrollVContent_->delegate.reset();
        scrollVContent_->removeFromSuperview();
        scrollVContent_.reset();
    }
    if (viewBottomLine_) viewBottomLine_->removeFromSuperview();
    viewBottomLine_.reset();
    if (segmentScr_) segmentScr_->removeFromSuperview();
    segmentScr_.reset();
    TDXViewController::cleanSelf();
}
