#include "client/widgets/TDXRefresh.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

// Keys under which a list keeps its header and its footer.
const char kHeaderSlot = 'h';
const char kFooterSlot = 'f';

using Slot = std::weak_ptr<TDXRefreshComponent>;

template <class T>
T* componentOf(const UIScrollView& list, const void* slot) {
    auto held = list.associated<Slot>(slot);
    return held ? dynamic_cast<T*>(held->lock().get()) : nullptr;
}

}  // namespace

// ---- the common part

TDXRefreshComponent::TDXRefreshComponent() {
    auto& t = tdxw::theme();
    setBackgroundColor(UIColor::clearColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    label_ = std::make_shared<UILabel>();
    label_->setFont(t.font_13());
    label_->setTextColor(t.color_666666());
    label_->setTextAlignment(NSTextAlignment::Center);
    addSubview(label_);
    image_ = std::make_shared<UIImageView>();
    image_->setContentMode(UIViewContentMode::Center);
    addSubview(image_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    addSubview(spinner_);
}

TDXRefreshComponent::~TDXRefreshComponent() {
    // A list being torn down cannot be locked any more, and needs no goodbye.
    if (auto l = list()) l->removeScrollObserver(observer_);
}

std::shared_ptr<UIScrollView> TDXRefreshComponent::list() const {
    return std::static_pointer_cast<UIScrollView>(list_.lock());
}

void TDXRefreshComponent::attach(UIScrollView& list, const void* slot) {
    if (auto* old = componentOf<TDXRefreshComponent>(list, slot); old && old != this)
        old->removeFromList();
    removeFromList();
    list_ = list.weak_from_this().lock() ? list.sharedView() : nullptr;
    slot_ = slot;
    std::weak_ptr<TDXRefreshComponent> weak = sharedAs<TDXRefreshComponent>();
    list.setAssociatedObject(slot, std::make_shared<Slot>(weak));
    observer_ = list.addScrollObserver([weak](UIScrollView&) {
        if (auto self = weak.lock()) self->listChanged();
    });
    list.addSubview(sharedView());
}

void TDXRefreshComponent::removeFromList() {
    auto l = list();
    if (!l) return;
    auto keep = sharedView();
    releaseRoom(*l);
    if (componentOf<TDXRefreshComponent>(*l, slot_) == this) l->setAssociatedObject(slot_, nullptr);
    l->removeScrollObserver(observer_);
    observer_ = 0;
    list_.reset();
    removeFromSuperview();
}

void TDXRefreshComponent::setTitle(const std::string& title, State state) {
    titles_[state] = title;
    if (state == state_) label_->setText(title);
}

std::string TDXRefreshComponent::titleForState(State state) const {
    auto it = titles_.find(state);
    return it == titles_.end() ? std::string() : it->second;
}

void TDXRefreshComponent::setImages(std::vector<std::shared_ptr<UIImage>> images, double duration,
                                    State state) {
    std::erase(images, nullptr);
    frames_[state] = Frames{std::move(images), duration};
    if (state == state_) showLook();
}

void TDXRefreshComponent::setState(State s) {
    if (s == state_) return;
    State old = state_;
    state_ = s;
    label_->setText(titleForState(s));
    showLook();
    setNeedsLayout();
    stateDidChange(old);
}

void TDXRefreshComponent::showLook() {
    image_->stopAnimating();
    auto it = frames_.find(state_);
    if (it != frames_.end() && !it->second.images.empty()) {
        const auto& f = it->second;
        image_->setImage(f.images.front());
        image_->setHidden(false);
        if (f.images.size() > 1) {
            image_->animationImages = f.images;
            image_->animationDuration = f.duration;
            image_->startAnimating();
        }
        spinner_->stopAnimating();
        return;
    }
    image_->setHidden(true);
    if (state_ == Refreshing)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
}

void TDXRefreshComponent::layoutParts(double contentWidth) {
    CGRect b = bounds();
    label_->setFrame(b);
    // The picture (or the spinner) sits to the left of the text.
    CGSize text = sizeWithFont(label_->text(), label_->font());
    CGSize pic = image_->image() ? image_->image()->size() : CGSize{0, 0};
    double textLeft = (contentWidth - text.width) / 2;
    double centreX = textLeft - 20 - std::max<CGFloat>(pic.width, 20) / 2;
    if (label_->text().empty()) centreX = contentWidth / 2;
    image_->setBounds(CGRect(0, 0, pic.width, pic.height));
    image_->setCenter({centreX, b.size.height / 2});
    spinner_->setFrame(CGRect(centreX - 10, b.size.height / 2 - 10, 20, 20));
}

// ---- header

TDXRefreshHeader::TDXRefreshHeader() {
    titles_ = {
        {Idle, "下拉可以刷新"}, {Pulling, "松开立即刷新"}, {Refreshing, "正在刷新数据中..."}};
    label_->setText(titles_[Idle]);
}

std::shared_ptr<TDXRefreshHeader> TDXRefreshHeader::headerWithRefreshingAction(Action action) {
    auto h = std::make_shared<TDXRefreshHeader>();
    h->refreshingAction = std::move(action);
    h->setImages({imageWithFileName("refresh_arrow")}, 0, Idle);
    return h;
}

TDXRefreshHeader* TDXRefreshHeader::headerOf(const UIScrollView& list) {
    return componentOf<TDXRefreshHeader>(list, &kHeaderSlot);
}

void TDXRefreshHeader::releaseRoom(UIScrollView& list) {
    if (state_ != Refreshing) return;
    UIEdgeInsets in = list.contentInset();
    in.top = insetTopWithout_;
    list.setContentInset(in);
}

void TDXRefreshHeader::installIn(UIScrollView& list) {
    attach(list, &kHeaderSlot);
    insetTopWithout_ = list.contentInset().top;
    setFrame(CGRect(0, -kHeight, list.bounds().size.width, kHeight));
}

void TDXRefreshHeader::layoutSubviews() {
    layoutParts(bounds().size.width);
}

void TDXRefreshHeader::listChanged() {
    auto l = list();
    if (!l) return;
    setFrame(CGRect(0, -kHeight, l->bounds().size.width, kHeight));
    if (state_ == Refreshing) return;
    insetTopWithout_ = l->contentInset().top;
    double pull = -(l->contentOffset().y + insetTopWithout_);
    percent_ = std::max(0.0, pull / kHeight);
    if (l->isDragging()) {
        if (state_ == Idle && pull >= kHeight)
            setState(Pulling);
        else if (state_ == Pulling && pull < kHeight)
            setState(Idle);
    } else if (state_ == Pulling) {
        // Released past the header's height.
        beginRefreshing();
    }
}

void TDXRefreshHeader::beginRefreshing() {
    if (state_ == Refreshing) return;
    setState(Refreshing);
    if (auto l = list()) {
        UIEdgeInsets in = l->contentInset();
        in.top = insetTopWithout_ + kHeight;
        l->setContentInset(in);
        // Shows the header; a release under way comes to rest there anyway.
        CGPoint o = l->contentOffset();
        if (o.y > -in.top) l->setContentOffset({o.x, -in.top}, true);
    }
    if (auto action = refreshingAction) action();
}

void TDXRefreshHeader::endRefreshing() {
    if (state_ != Refreshing) return;
    setState(Idle);
    auto l = list();
    if (!l) return;
    UIEdgeInsets in = l->contentInset();
    in.top = insetTopWithout_;
    l->setContentInset(in);
    CGPoint o = l->contentOffset();
    if (o.y < -in.top && !l->isDragging()) l->setContentOffset({o.x, -in.top}, true);
}

void TDXRefreshHeader::stateDidChange(State old) {
    (void)old;
    percent_ = state_ == Refreshing ? 1 : percent_;
}

void TDXRefreshHeader::showLook() {
    // Without pictures of its own, the pulling state turns the idle arrow round.
    if (state_ == Pulling && frames_.find(Pulling) == frames_.end()) {
        auto it = frames_.find(Idle);
        if (it != frames_.end() && !it->second.images.empty()) {
            image_->stopAnimating();
            image_->setImage(it->second.images.front());
            image_->setHidden(false);
            spinner_->stopAnimating();
            auto img = image_;
            UIView::animate(0.15,
                            [img] { img->setTransform(CGAffineTransform::makeRotation(M_PI)); });
            return;
        }
    }
    image_->setTransform({});
    TDXRefreshComponent::showLook();
}

// ---- footer

TDXRefreshFooter::TDXRefreshFooter() {
    titles_ = {{Idle, "点击或上拉加载更多"},
               {Refreshing, "正在加载更多的数据..."},
               {NoMoreData, "已经全部加载完毕"},
               {Failed, "加载失败，点击重试"}};
    label_->setText(titles_[Idle]);
}

std::shared_ptr<TDXRefreshFooter> TDXRefreshFooter::footerWithRefreshingAction(Action action) {
    auto f = std::make_shared<TDXRefreshFooter>();
    f->refreshingAction = std::move(action);
    std::weak_ptr<TDXRefreshFooter> weak = f;
    f->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->tapped();
    }));
    return f;
}

TDXRefreshFooter* TDXRefreshFooter::footerOf(const UIScrollView& list) {
    return componentOf<TDXRefreshFooter>(list, &kFooterSlot);
}

void TDXRefreshFooter::releaseRoom(UIScrollView& list) {
    UIEdgeInsets in = list.contentInset();
    in.bottom -= kHeight;
    list.setContentInset(in);
}

void TDXRefreshFooter::installIn(UIScrollView& list) {
    attach(list, &kFooterSlot);
    UIEdgeInsets in = list.contentInset();
    in.bottom += kHeight;
    list.setContentInset(in);
    place();
}

void TDXRefreshFooter::place() {
    if (auto l = list())
        setFrame(CGRect(0, l->contentSize().height, l->bounds().size.width, kHeight));
}

void TDXRefreshFooter::layoutSubviews() {
    layoutParts(bounds().size.width);
}

void TDXRefreshFooter::listChanged() {
    auto list = this->list();
    if (!list) return;
    place();
    if (state_ != Idle) return;
    // Loads when the user brings the whole footer into view.
    UIScrollView& l = *list;
    if (!l.isDragging() && !l.isDecelerating()) return;
    double bottom = l.contentOffset().y + l.bounds().size.height;
    bool shown = bottom >= l.contentSize().height + kHeight - 0.5;
    bool moved = l.contentOffset().y > l.minContentOffset().y + 0.5;
    if (shown && moved) beginRefreshing();
}

void TDXRefreshFooter::tapped() {
    if (state_ == Idle || state_ == Failed) beginRefreshing();
}

void TDXRefreshFooter::beginRefreshing() {
    if (state_ == Refreshing || state_ == NoMoreData) return;
    setState(Refreshing);
    if (auto action = refreshingAction) action();
}

void TDXRefreshFooter::endRefreshing() {
    if (state_ == Refreshing) setState(Idle);
}

void TDXRefreshFooter::endRefreshingWithNoMoreData() {
    setState(NoMoreData);
}

void TDXRefreshFooter::endRefreshingWithFailure() {
    setState(Failed);
}

void TDXRefreshFooter::resetNoMoreData() {
    if (state_ == NoMoreData) setState(Idle);
}
