#include "platform/ui/UIPickerView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/dispatch/timer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/animation_engine.h"

namespace pf {

namespace {
constexpr double kTurnSeconds = 0.25;
constexpr double kPickerFrame = 1.0 / 60;
}  // namespace

// One column: the rows near the band as views, placed by the wheel's offset (in rows, the
// row under the band's middle), which the finger or the clock moves.
class UIPickerView::Wheel : public UIView {
public:
    Wheel(UIPickerView* picker, int64_t component) : picker_(picker), component_(component) {
        setClipsToBounds(true);
    }
    ~Wheel() override {
        registerLayerAnimations(this, false);
        if (timer_) timer_->invalidate();
    }

    int64_t rows = 0;
    int64_t selected = -1;
    CGFloat rowHeight = kRowHeight;

    // Asks for the row count again and lets every row view go back to the pools.
    void reload() {
        rows = 0;
        if (auto ds = picker_->dataSource_.lock())
            rows = std::max<int64_t>(0, ds->numberOfRows(*picker_, component_));
        rowHeight = kRowHeight;
        if (auto d = picker_->delegate_.lock()) {
            CGFloat h = d->rowHeightForComponent(*picker_, component_);
            if (h > 0 && std::isfinite(h)) rowHeight = h;
        }
        selected = rows == 0 ? -1 : std::clamp<int64_t>(selected, 0, rows - 1);
        stop();
        offset_ = double(std::max<int64_t>(selected, 0));
        for (auto& [row, v] : shown_) recycle(v);
        shown_.clear();
        setNeedsLayout();
    }

    void select(int64_t row, bool animated) {
        if (rows == 0) return;
        selected = std::clamp<int64_t>(row, 0, rows - 1);
        turnTo(double(selected), animated);
    }

    UIView* viewFor(int64_t row) const {
        auto it = shown_.find(row);
        return it == shown_.end() ? nullptr : it->second.view.get();
    }
    bool isTurning() const { return timer_ != nullptr || touching_; }

    void layoutSubviews() override { tile(); }

    void touchesBegan(const UITouchSet& t, UIEvent*) override {
        if (t.empty() || rows == 0) return;
        stop();
        touching_ = true;
        startY_ = lastY_ = t[0]->locationInView(this).y;
        lastTime_ = t[0]->timestamp;
        startOffset_ = offset_;
        velocity_ = 0;
    }
    void touchesMoved(const UITouchSet& t, UIEvent*) override {
        if (t.empty() || !touching_) return;
        CGFloat y = t[0]->locationInView(this).y;
        double dt = t[0]->timestamp - lastTime_;
        if (dt > 0) velocity_ = -(y - lastY_) / rowHeight / dt;
        lastY_ = y;
        lastTime_ = t[0]->timestamp;
        // Past either end the wheel follows at half speed and no further than half a row.
        double o = startOffset_ - (y - startY_) / rowHeight;
        double hi = double(rows - 1);
        if (o < 0) o = std::max(-0.5, o / 2);
        if (o > hi) o = std::min(hi + 0.5, hi + (o - hi) / 2);
        offset_ = o;
        tile();
    }
    void touchesEnded(const UITouchSet& t, UIEvent*) override {
        if (t.empty() || !touching_) return;
        touching_ = false;
        CGFloat y = t[0]->locationInView(this).y;
        int64_t target;
        if (std::fabs(y - startY_) < 6) {
            // A tap on a row above or below the band turns to it.
            target = selected + int64_t(std::floor((y - bounds().midY()) / rowHeight + 0.5));
        } else {
            // A throw carries on for a quarter of a second's worth of rows.
            target = int64_t(std::lround(offset_ + velocity_ * kTurnSeconds));
        }
        target = std::clamp<int64_t>(target, 0, rows - 1);
        bool changed = target != selected;
        selected = target;
        turnTo(double(target), true);
        auto keep = picker_->sharedView();
        if (changed)
            if (auto d = picker_->delegate_.lock()) d->didSelectRow(*picker_, target, component_);
    }
    void touchesCancelled(const UITouchSet&, UIEvent*) override {
        if (!touching_) return;
        touching_ = false;
        turnTo(double(std::max<int64_t>(selected, 0)), true);
    }

private:
    struct Shown {
        std::shared_ptr<UIView> view;
        bool ownLabel = false;
    };

    void recycle(const Shown& s) {
        s.view->removeFromSuperview();
        (s.ownLabel ? labels_ : pool_).push_back(s.view);
    }

    Shown make(int64_t row) {
        auto d = picker_->delegate_.lock();
        std::shared_ptr<UIView> reuse = pool_.empty() ? nullptr : pool_.back();
        if (d)
            if (auto v = d->viewForRow(*picker_, row, component_, reuse)) {
                if (v == reuse) pool_.pop_back();
                return {v, false};
            }
        std::shared_ptr<UILabel> label;
        if (!labels_.empty()) {
            label = std::static_pointer_cast<UILabel>(labels_.back());
            labels_.pop_back();
        } else {
            label = std::make_shared<UILabel>();
            label->setFont(UIFont::systemFontOfSize(20));
            label->setTextAlignment(NSTextAlignment::Center);
            label->setTextColor(UIColor::blackColor());
        }
        auto title = d ? d->titleForRow(*picker_, row, component_) : std::nullopt;
        label->setText(title.value_or(""));
        return {label, true};
    }

    // Shows the rows within the wheel's height around the offset, and only those.
    void tile() {
        CGRect b = bounds();
        double mid = b.size.height / 2;
        double reach = mid / rowHeight + 1;
        int64_t first = std::max<int64_t>(0, int64_t(std::floor(offset_ - reach)));
        int64_t last = std::min<int64_t>(rows - 1, int64_t(std::ceil(offset_ + reach)));
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (it->first < first || it->first > last) {
                recycle(it->second);
                it = shown_.erase(it);
            } else {
                ++it;
            }
        }
        for (int64_t r = first; r <= last; ++r) {
            auto it = shown_.find(r);
            if (it == shown_.end()) {
                it = shown_.emplace(r, make(r)).first;
                addSubview(it->second.view);
            }
            double y = mid - rowHeight / 2 + (double(r) - offset_) * rowHeight;
            UIView& v = *it->second.view;
            v.setFrame(CGRect(0, y, b.size.width, rowHeight));
            // Rows fade as they turn away from the band.
            double away = std::fabs(y + rowHeight / 2 - mid) / std::max(1.0, mid);
            v.setAlpha(std::clamp(1 - 0.7 * away, 0.25, 1.0));
        }
    }

    void stop() {
        registerLayerAnimations(this, false);
        if (timer_) timer_->invalidate();
        timer_.reset();
    }

    void turnTo(double target, bool animated) {
        stop();
        if (!animated || std::fabs(target - offset_) < 1e-9) {
            offset_ = target;
            tile();
            return;
        }
        double from = offset_, start = uiNow();
        registerLayerAnimations(this, true);
        std::weak_ptr<UIView> weak = sharedView();
        timer_ = Timer::scheduled(
            fromSeconds(kPickerFrame), true,
            [weak, from, target, start](Timer& t) {
                auto self = std::static_pointer_cast<Wheel>(weak.lock());
                if (!self) return t.invalidate();
                double k = std::clamp((uiNow() - start) / kTurnSeconds, 0.0, 1.0);
                self->offset_ = from + (target - from) * (1 - std::pow(1 - k, 3));
                self->tile();
                if (k >= 1) self->stop();
            },
            TimerMode::Common);
    }

    UIPickerView* picker_;
    int64_t component_;
    double offset_ = 0;
    std::map<int64_t, Shown> shown_;
    std::vector<std::shared_ptr<UIView>> pool_, labels_;
    std::shared_ptr<Timer> timer_;
    bool touching_ = false;
    double startY_ = 0, lastY_ = 0, lastTime_ = 0, startOffset_ = 0, velocity_ = 0;
};

UIPickerView::UIPickerView() : UIPickerView(CGRect(0, 0, 320, 216)) {}

UIPickerView::UIPickerView(const CGRect& frame) : UIView(frame) {
    for (auto* band : {&bandTop_, &bandBottom_}) {
        *band = std::make_shared<UIView>();
        (*band)->setBackgroundColor(UIColor::colorWithWhite(0.8));
        (*band)->setUserInteractionEnabled(false);
        addSubview(*band);
    }
}

UIPickerView::~UIPickerView() = default;

void UIPickerView::setDataSource(const std::shared_ptr<UIPickerViewDataSource>& ds) {
    dataSource_ = ds;
    reloadAllComponents();
}

void UIPickerView::setDelegate(const std::shared_ptr<UIPickerViewDelegate>& d) {
    delegate_ = d;
    reloadAllComponents();
}

int64_t UIPickerView::numberOfComponents() const {
    return int64_t(wheels_.size());
}

UIPickerView::Wheel* UIPickerView::wheel(int64_t component) const {
    if (component < 0 || component >= int64_t(wheels_.size())) return nullptr;
    return wheels_[size_t(component)].get();
}

int64_t UIPickerView::numberOfRowsInComponent(int64_t component) const {
    auto* w = wheel(component);
    return w ? w->rows : 0;
}

CGSize UIPickerView::rowSizeForComponent(int64_t component) const {
    auto* w = wheel(component);
    return w ? CGSize{w->bounds().size.width, w->rowHeight} : CGSize{0, 0};
}

void UIPickerView::rebuild() {
    int64_t n = 0;
    if (auto ds = dataSource_.lock()) n = std::clamp<int64_t>(ds->numberOfComponents(*this), 0, 64);
    while (int64_t(wheels_.size()) > n) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    while (int64_t(wheels_.size()) < n) {
        auto w = std::make_shared<Wheel>(this, int64_t(wheels_.size()));
        insertSubview(w, wheels_.size());
        wheels_.push_back(w);
    }
}

void UIPickerView::reloadAllComponents() {
    rebuild();
    for (auto& w : wheels_) w->reload();
    setNeedsLayout();
}

void UIPickerView::reloadComponent(int64_t component) {
    if (auto* w = wheel(component)) w->reload();
}

int64_t UIPickerView::selectedRowInComponent(int64_t component) const {
    auto* w = wheel(component);
    return w ? w->selected : -1;
}

void UIPickerView::selectRow(int64_t row, int64_t component, bool animated) {
    if (auto* w = wheel(component)) w->select(row, animated);
}

UIView* UIPickerView::viewForRow(int64_t row, int64_t component) const {
    auto* w = wheel(component);
    return w ? w->viewFor(row) : nullptr;
}

bool UIPickerView::isTurning() const {
    for (auto& w : wheels_)
        if (w->isTurning()) return true;
    return false;
}

void UIPickerView::layoutSubviews() {
    CGRect b = bounds();
    auto d = delegate_.lock();
    // Columns of a width of their own keep it; the others share what is left.
    std::vector<CGFloat> widths(wheels_.size(), 0);
    CGFloat fixed = 0;
    size_t open = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        CGFloat w = d ? d->widthForComponent(*this, int64_t(i)) : 0;
        widths[i] = w > 0 && std::isfinite(w) ? w : 0;
        fixed += widths[i];
        if (widths[i] == 0) ++open;
    }
    CGFloat share = open ? std::max<CGFloat>(0, b.size.width - fixed) / CGFloat(open) : 0;
    CGFloat total = 0;
    for (auto& w : widths) {
        if (w == 0) w = share;
        total += w;
    }
    CGFloat x = std::max<CGFloat>(0, (b.size.width - total) / 2);
    CGFloat band = kRowHeight;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        wheels_[i]->setFrame(CGRect(x, 0, widths[i], b.size.height));
        x += widths[i];
        band = i == 0 ? wheels_[i]->rowHeight : std::max(band, wheels_[i]->rowHeight);
    }
    bandTop_->setFrame(CGRect(0, b.size.height / 2 - band / 2, b.size.width, 0.5));
    bandBottom_->setFrame(CGRect(0, b.size.height / 2 + band / 2, b.size.width, 0.5));
    bringSubviewToFront(bandTop_.get());
    bringSubviewToFront(bandBottom_.get());
}

std::string UIPickerView::accessibilityText() const {
    std::string out;
    auto d = delegate_.lock();
    for (size_t i = 0; i < wheels_.size(); ++i) {
        const Wheel& w = *wheels_[i];
        if (w.selected < 0) continue;
        std::string text;
        if (UIView* v = w.viewFor(w.selected)) text = v->accessibilityText();
        if (text.empty() && d)
            text = d->titleForRow(const_cast<UIPickerView&>(*this), w.selected, int64_t(i))
                       .value_or("");
        if (text.empty()) continue;
        if (!out.empty()) out += ' ';
        out += text;
    }
    return out;
}

}  // namespace pf
