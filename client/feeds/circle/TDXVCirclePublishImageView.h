// The picture strip of a post being composed: the first picture large, the rest in one-cell
// slots three to a column beside it, then the add button. A long press enters edit mode, where
// pictures show delete buttons and can be dragged onto another slot to swap places. The strip
// works on its owner's list itself, so the owner always holds the order arranged here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;
class UIPanGestureRecognizer;
}  // namespace pf

using TDXPictureList = std::shared_ptr<std::vector<std::shared_ptr<TDXData>>>;

// One picture slot: the picture 5 points below the top and short of the right edge, and a
// delete button over the top-right corner (it may reach over the neighbouring slot).
class TDXCircleImageView : public pf::UIView {
public:
    explicit TDXCircleImageView(const pf::CGRect& frame);
    // Moves the slot, lays its content out for the new size and drops any enlargement.
    void updateFrame(const pf::CGRect& frame);

    bool isRegiste = false;
    int frameToken = 0;
    std::shared_ptr<pf::UIImageView> imageView;
    std::shared_ptr<pf::UIButton> btnDel;
    // A caption its user may attach; the slot only lays it out.
    std::shared_ptr<pf::UILabel> lblText;

    // Dragging: never enabled on the view a layout put into the large slot.
    void enableDragging();
    void setDraggable(bool on);
    bool draggingEnabled() const { return pan_ != nullptr; }
    bool draggable() const;
    std::function<void(TDXCircleImageView&)> dragStarted, dragEnded;

private:
    std::shared_ptr<pf::UIPanGestureRecognizer> pan_;
    pf::CGRect panStartFrame_{};
};

// The placeholder of a list without pictures, with its own add button.
class TDXVCirclePublishEmptyView : public pf::UIView {
public:
    explicit TDXVCirclePublishEmptyView(const pf::CGRect& frame);
    std::shared_ptr<pf::UIButton> btnAdd;
};

class TDXVCirclePublishImageView : public pf::UIView {
public:
    static constexpr int64_t kSlotTagBase = 10;
    static constexpr size_t kMaxPictures = 9;

    explicit TDXVCirclePublishImageView(const pf::CGRect& frame);

    // One cell's side for the current screen width.
    static double cellSide();
    // The rectangle of slot `s` and of the add button after `n` pictures.
    static pf::CGRect slotFrame(size_t s);
    static pf::CGRect addFrame(size_t n);

    // Rebuilds every slot from the owner's list; `isDelete` starts the new slots in edit mode.
    void setuiWithImages(const TDXPictureList& list, bool isDelete);
    // Puts every slot into edit mode or out of it.
    void resignFirst(bool editable);
    void cleanSelf();

    // Handlers of the slots' gestures and buttons (public so the owner's tests can drive them).
    void longPressBegan();
    void tapSlot(int64_t tag);
    void deleteSlot(int64_t tag);
    // A dragged slot moved: swaps it with the first slot it covers by half.
    void slotFrameChanged(TDXCircleImageView& dragged);
    void slotDragStarted(TDXCircleImageView& v, bool enlarge);
    void slotDragEnded(TDXCircleImageView& v, bool enlarge);

    TDXCircleImageView* slotView(size_t index) const;

    bool isEditable = false;
    bool isAnimating = false;
    std::function<void(int64_t index)> tapBlock;
    std::function<void(uint64_t left)> deleteBlock;
    std::shared_ptr<pf::UIButton> btnAdd;
    std::weak_ptr<TDXVCirclePublishEmptyView> emptyView;
    std::shared_ptr<pf::UIScrollView> scrollView;
    std::weak_ptr<std::vector<std::shared_ptr<TDXData>>> imagesArray;
    std::vector<pf::CGRect> frameArray;
    TDXCircleImageView* dragingImageView = nullptr;
    pf::CGRect lastFrame{};

private:
    void removeSlots();
    std::weak_ptr<TDXVCirclePublishImageView> weakStrip() {
        return sharedAs<TDXVCirclePublishImageView>();
    }
};
