#include "client/feeds/circle/TDXVCirclePublishImageView.h"

#include <algorithm>
#include <utility>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoModel.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kSwapSeconds = 0.25;
constexpr double kDragScale = 1.2;

double area(const pf::CGRect& r) {
    return r.isNull() ? 0 : r.size.width * r.size.height;
}

}  // namespace

// --- One slot. ---

TDXCircleImageView::TDXCircleImageView(const pf::CGRect& frame) : pf::UIView(frame) {
    const double w = frame.size.width, h = frame.size.height;
    imageView = std::make_shared<pf::UIImageView>(pf::CGRect{0, 5, w - 5, h - 5});
    imageView->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    addSubview(imageView);
    btnDel = std::make_shared<pf::UIButton>(pf::CGRect{w - 25, 0, 25, 25});
    if (auto del = imageWithFileName("ic_circle_publish_del")) {
        btnDel->setImage(del, pf::UIControlStateNormal);
    } else {
        btnDel->setTitle("×", pf::UIControlStateNormal);
        btnDel->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
        btnDel->setBackgroundColor(pf::UIColor::redColor());
        btnDel->layer().cornerRadius = 7.5;
    }
    addSubview(btnDel);
}

void TDXCircleImageView::updateFrame(const pf::CGRect& frame) {
    setTransform(pf::CGAffineTransform::identity());
    setFrame(frame);
    const double w = frame.size.width, h = frame.size.height;
    imageView->setFrame({0, 5, w - 5, h - 5});
    btnDel->setFrame({w - 15, 0, 15, 15});
    if (lblText) lblText->setFrame({0, h - 15, 15, 15});
}

void TDXCircleImageView::enableDragging() {
    if (pan_) return;
    pan_ = std::make_shared<pf::UIPanGestureRecognizer>();
    pan_->cancelsTouchesInView = false;
    pan_->addAction([this](pf::UIGestureRecognizer& g) {
        auto& pan = static_cast<pf::UIPanGestureRecognizer&>(g);
        switch (pan.state()) {
            case pf::UIGestureRecognizerState::Began:
                panStartFrame_ = frame();
                if (dragStarted) dragStarted(*this);
                break;
            case pf::UIGestureRecognizerState::Changed: {
                // Every step sets the frame, so the strip's frame observer sees each one.
                const auto t = pan.translationInView(superview());
                pf::CGRect f = frame();
                const pf::CGPoint c{panStartFrame_.midX() + t.x, panStartFrame_.midY() + t.y};
                setFrame(
                    {c.x - f.size.width / 2, c.y - f.size.height / 2, f.size.width, f.size.height});
                break;
            }
            case pf::UIGestureRecognizerState::Ended:
                if (dragEnded) dragEnded(*this);
                break;
            default:
                break;
        }
    });
    addGestureRecognizer(pan_);
}

void TDXCircleImageView::setDraggable(bool on) {
    if (pan_) pan_->setEnabled(on);
}

bool TDXCircleImageView::draggable() const {
    return pan_ && pan_->isEnabled();
}

// --- The empty placeholder. ---

TDXVCirclePublishEmptyView::TDXVCirclePublishEmptyView(const pf::CGRect& frame)
    : pf::UIView(frame) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = frame.size.width;
    const double s = pf::UIScreen::mainScreen().bounds().size.width;
    auto image = std::make_shared<pf::UIImageView>(pf::CGRect{(w - 130) / 2, 30, 130, 130});
    image->setImage(imageWithFileName("ic_error_no_data"));
    addSubview(image);
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, 180, s, 20});
    label->setFont(t.font_15());
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTextColor(t.color_999999());
    label->setText("当前无图片，请添加图片...");
    addSubview(label);
    btnAdd = std::make_shared<pf::UIButton>(pf::CGRect{(w - 80) / 2, 220, 75, 30});
    customStyleWithColor(*btnAdd, t.color_Btn_Blue(), 3);
    btnAdd->setTitle("添加图片", pf::UIControlStateNormal);
    btnAdd->setTitleFont(t.font_14());
    addSubview(btnAdd);
    setFrame({frame.origin.x, frame.origin.y, w, 250});
}

// --- The strip. ---

double TDXVCirclePublishImageView::cellSide() {
    return std::min(pf::UIScreen::mainScreen().bounds().size.width, 414.0) / 5;
}

pf::CGRect TDXVCirclePublishImageView::slotFrame(size_t s) {
    const double c = cellSide();
    if (s == 0) return {0, 0, 3 * c, 3 * c};
    return {double((s - 1) / 3 + 3) * c, double((s - 1) % 3) * c, c, c};
}

pf::CGRect TDXVCirclePublishImageView::addFrame(size_t n) {
    const double c = cellSide();
    if (n == 0) return {0, 4.5, c - 5, c - 5};
    return {double((n - 1) / 3 + 3) * c, double((n - 1) % 3) * c + 4.5, c - 5, c - 5};
}

TDXVCirclePublishImageView::TDXVCirclePublishImageView(const pf::CGRect& frame)
    : pf::UIView(frame) {
    scrollView = std::make_shared<pf::UIScrollView>(bounds());
    scrollView->setTag(0);
    scrollView->alwaysBounceHorizontal = true;
    scrollView->alwaysBounceVertical = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->setContentSize(frame.size);
    addSubview(scrollView);
    const double c = cellSide();
    btnAdd = std::make_shared<pf::UIButton>(pf::CGRect{10, 0, c - 5, c - 5});
    if (auto add = imageWithFileName("ic_circle_publish_add")) {
        btnAdd->setImage(add, pf::UIControlStateNormal);
    } else {
        // Editions without the picture still show a recognisable add slot.
        btnAdd->setTitle("+", pf::UIControlStateNormal);
        btnAdd->setTitleColor(pf::UIColor::lightGrayColor(), pf::UIControlStateNormal);
        btnAdd->setTitleFont(pf::UIFont::systemFontOfSize(40));
        btnAdd->layer().borderWidth = 1;
        btnAdd->layer().borderColor = pf::UIColor::lightGrayColor();
    }
    scrollView->addSubview(btnAdd);
}

TDXCircleImageView* TDXVCirclePublishImageView::slotView(size_t index) const {
    return scrollView ? dynamic_cast<TDXCircleImageView*>(
                            scrollView->viewWithTag(int64_t(index) + kSlotTagBase))
                      : nullptr;
}

void TDXVCirclePublishImageView::removeSlots() {
    if (!scrollView) return;
    for (int64_t tag = kSlotTagBase; tag < kSlotTagBase + 10; ++tag) {
        auto* v = dynamic_cast<TDXCircleImageView*>(scrollView->viewWithTag(tag));
        if (!v) continue;
        if (v->isRegiste) v->removeFrameObserver(v->frameToken);
        v->isRegiste = false;
        v->imageView->setImage(nullptr);
        v->removeFromSuperview();
    }
}

void TDXVCirclePublishImageView::setuiWithImages(const TDXPictureList& list, bool isDelete) {
    frameArray.clear();
    removeSlots();
    dragingImageView = nullptr;
    imagesArray = list;
    const size_t n = list ? list->size() : 0;
    btnAdd->setHidden(n >= kMaxPictures);
    auto weak = weakStrip();
    for (size_t s = 0; s < n && s < 10; ++s) {
        const pf::CGRect r = slotFrame(s);
        frameArray.push_back(r);
        auto v = std::make_shared<TDXCircleImageView>(r);
        v->setTag(int64_t(s) + kSlotTagBase);
        v->setClipsToBounds(false);
        v->setUserInteractionEnabled(true);
        v->btnDel->setHidden(!isDelete);
        TDXCircleImageView* raw = v.get();
        v->btnDel->addAction(pf::UIControlEventTouchUpInside, [weak, raw](pf::UIControl&) {
            if (auto strip = weak.lock()) strip->deleteSlot(raw->tag());
        });
        v->frameToken = v->addFrameObserver([weak](pf::UIView& view, const pf::CGRect&) {
            auto strip = weak.lock();
            if (strip && strip->dragingImageView == &view)
                strip->slotFrameChanged(static_cast<TDXCircleImageView&>(view));
        });
        v->isRegiste = true;
        auto press =
            std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
                auto strip = weak.lock();
                if (strip && g.state() == pf::UIGestureRecognizerState::Began)
                    strip->longPressBegan();
            });
        v->addGestureRecognizer(press);
        auto tap =
            std::make_shared<pf::UITapGestureRecognizer>([weak, raw](pf::UIGestureRecognizer&) {
                if (auto strip = weak.lock()) strip->tapSlot(raw->tag());
            });
        v->addGestureRecognizer(tap);
        const auto& entry = (*list)[s];
        if (auto photo = std::dynamic_pointer_cast<TDXDataPhotoInfo>(entry))
            v->imageView->setImage(photo->thumb);
        // The large slot keeps its picture in place; the others enlarge under the finger.
        const bool enlarge = s > 0;
        v->dragStarted = [weak, enlarge](TDXCircleImageView& view) {
            if (auto strip = weak.lock()) strip->slotDragStarted(view, enlarge);
        };
        v->dragEnded = [weak, enlarge](TDXCircleImageView& view) {
            if (auto strip = weak.lock()) strip->slotDragEnded(view, enlarge);
        };
        if (enlarge) {
            v->enableDragging();
            v->setDraggable(isDelete);
        }
        scrollView->addSubview(v);
    }
    btnAdd->setFrame(addFrame(n));
    const double c = cellSide();
    const double w = std::min(pf::UIScreen::mainScreen().bounds().size.width, 414.0);
    const auto own = frame().size;
    if (n == 0) {
        scrollView->setContentInset({0, 8, 0, 0});
        scrollView->setContentOffset({-8, 0});
        return;
    }
    if (n <= 3)
        scrollView->setContentSize(own);
    else if (n <= 6)
        scrollView->setContentSize({w, own.height});
    else
        scrollView->setContentSize({6 * c, own.height});
    scrollView->setContentInset({0, 2, 0, 0});
    scrollView->setContentOffset({-2, 0});
}

void TDXVCirclePublishImageView::resignFirst(bool editable) {
    auto list = imagesArray.lock();
    const size_t n = list ? list->size() : 0;
    for (size_t i = 0; i < n; ++i) {
        auto* v = slotView(i);
        if (!v) continue;
        v->setDraggable(editable);
        v->btnDel->setHidden(!editable);
    }
    isEditable = editable;
}

void TDXVCirclePublishImageView::longPressBegan() {
    isEditable = !isEditable;
    resignFirst(isEditable);
}

void TDXVCirclePublishImageView::tapSlot(int64_t tag) {
    if (tapBlock) tapBlock(tag - kSlotTagBase);
}

void TDXVCirclePublishImageView::deleteSlot(int64_t tag) {
    auto list = imagesArray.lock();
    if (list && !list->empty()) {
        const int64_t index = tag - kSlotTagBase;
        if (index >= 0 && size_t(index) < list->size()) {
            list->erase(list->begin() + index);
            setuiWithImages(list, true);
        }
    }
    if (deleteBlock) deleteBlock(list ? list->size() : 0);
}

void TDXVCirclePublishImageView::slotDragStarted(TDXCircleImageView& v, bool enlarge) {
    lastFrame = v.frame();
    scrollView->bringSubviewToFront(&v);
    dragingImageView = &v;
    if (enlarge) v.setTransform(pf::CGAffineTransform::makeScale(kDragScale, kDragScale));
}

void TDXVCirclePublishImageView::slotFrameChanged(TDXCircleImageView& d) {
    auto list = imagesArray.lock();
    if (isAnimating || !list || list->empty()) return;
    const int64_t from = d.tag() - kSlotTagBase;
    if (from < 0 || size_t(from) >= frameArray.size()) return;
    const pf::CGRect cur = d.frame();
    int64_t target = -1;
    for (size_t i = 0; i < frameArray.size() && i < list->size(); ++i) {
        if (int64_t(i) == from) continue;
        if (area(cur.intersection(frameArray[i])) >= area(cur) / 2) {
            target = int64_t(i);
            break;
        }
    }
    if (target < 0) return;
    auto* t = slotView(size_t(target));
    if (!t) return;
    isAnimating = true;
    const pf::CGRect home = frameArray[size_t(from)];
    lastFrame = frameArray[size_t(target)];
    auto weak = weakStrip();
    auto dragged = std::static_pointer_cast<TDXCircleImageView>(d.sharedView());
    auto other = std::static_pointer_cast<TDXCircleImageView>(t->sharedView());
    pf::UIView::animate(
        kSwapSeconds, 0, 0, [other, home] { other->updateFrame(home); },
        [weak, dragged, other, from, target](bool finished) {
            auto strip = weak.lock();
            if (!strip || !finished) {
                if (strip) strip->isAnimating = false;
                return;
            }
            dragged->setDraggable(true);
            if (auto l = strip->imagesArray.lock(); l && size_t(std::max(from, target)) < l->size())
                std::swap((*l)[size_t(from)], (*l)[size_t(target)]);
            other->setTransform(pf::CGAffineTransform::identity());
            if (other->tag() == kSlotTagBase && !other->draggingEnabled()) {
                other->enableDragging();
                other->dragStarted = [weak](TDXCircleImageView& view) {
                    if (auto s = weak.lock()) s->slotDragStarted(view, false);
                };
                other->dragEnded = [weak](TDXCircleImageView& view) {
                    if (auto s = weak.lock()) s->slotDragEnded(view, false);
                };
            }
            other->setTag(from + kSlotTagBase);
            dragged->setTag(target + kSlotTagBase);
            strip->isAnimating = false;
        });
}

void TDXVCirclePublishImageView::slotDragEnded(TDXCircleImageView& v, bool enlarge) {
    auto view = std::static_pointer_cast<TDXCircleImageView>(v.sharedView());
    const pf::CGRect land = lastFrame;
    // The landing move is no drag step: it must not start another swap.
    if (dragingImageView == &v) dragingImageView = nullptr;
    pf::UIView::animate(kSwapSeconds, 0, 0, [view, land, enlarge] {
        if (enlarge) view->setTransform(pf::CGAffineTransform::identity());
        view->updateFrame(land);
    });
}

void TDXVCirclePublishImageView::cleanSelf() {
    removeSlots();
    if (scrollView) scrollView.reset();
    if (auto list = imagesArray.lock()) list->clear();
    imagesArray.reset();
    frameArray.clear();
    dragingImageView = nullptr;
    tapBlock = nullptr;
    deleteBlock = nullptr;
}
