// The empty-list placeholder of a table or collection view: while the list has no rows it
// shows, under the list's header view, a picture, a title, a description and a button
// stacked in the middle (or a custom view instead), all from a source of the screen's, and
// reports taps to a delegate. Lists refresh it whenever they reload.
#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/ui/UIView.h"

namespace pf {

class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIScrollView;

// Every answer is optional; an absent part is left out of the stack.
class EmptyDataSetSource {
public:
    virtual ~EmptyDataSetSource() = default;
    virtual std::shared_ptr<NSAttributedString> titleForEmptyDataSet(UIScrollView& list) {
        return nullptr;
    }
    virtual std::shared_ptr<NSAttributedString> descriptionForEmptyDataSet(UIScrollView& list) {
        return nullptr;
    }
    virtual std::shared_ptr<UIImage> imageForEmptyDataSet(UIScrollView& list) { return nullptr; }
    virtual std::shared_ptr<NSAttributedString> buttonTitleForEmptyDataSet(UIScrollView& list) {
        return nullptr;
    }
    virtual std::optional<UIColor> backgroundColorForEmptyDataSet(UIScrollView& list) {
        return std::nullopt;
    }
    // Shown alone, at its own size, instead of the stack.
    virtual std::shared_ptr<UIView> customViewForEmptyDataSet(UIScrollView& list) {
        return nullptr;
    }
    // Moves the stack from the middle (negative: up).
    virtual CGFloat verticalOffsetForEmptyDataSet(UIScrollView& list) { return 0; }
    // The gap between the parts of the stack.
    virtual CGFloat spaceHeightForEmptyDataSet(UIScrollView& list) { return 11; }
};

class EmptyDataSetDelegate {
public:
    virtual ~EmptyDataSetDelegate() = default;
    // Asked only while the list is empty.
    virtual bool emptyDataSetShouldDisplay(UIScrollView& list) { return true; }
    virtual bool emptyDataSetShouldAllowTouch(UIScrollView& list) { return true; }
    // While it shows, the list scrolls only when this says so.
    virtual bool emptyDataSetShouldAllowScroll(UIScrollView& list) { return false; }
    virtual void emptyDataSetDidTapView(UIScrollView& list, UIView& view) {}
    virtual void emptyDataSetDidTapButton(UIScrollView& list, UIButton& button) {}
    virtual void emptyDataSetWillAppear(UIScrollView& list) {}
    virtual void emptyDataSetDidDisappear(UIScrollView& list) {}
};

// The placeholder itself; the list owns it while it shows.
class EmptyDataSetView : public UIView {
public:
    explicit EmptyDataSetView(UIScrollView& list);
    // Takes the parts from the source again.
    void fill(EmptyDataSetSource* source);
    UIImageView* imageView() const { return image_.get(); }
    UILabel* titleLabel() const { return title_.get(); }
    UILabel* detailLabel() const { return detail_.get(); }
    UIButton* button() const { return button_.get(); }
    UIView* customView() const { return custom_.get(); }
    // The stack (or the custom view), in the placeholder's coordinates.
    CGRect contentFrame() const { return content_; }
    void layoutSubviews() override;

private:
    UIScrollView& list_;
    std::shared_ptr<UIImageView> image_;
    std::shared_ptr<UILabel> title_, detail_;
    std::shared_ptr<UIButton> button_;
    std::shared_ptr<UIView> custom_;
    CGFloat offset_ = 0, space_ = 11;
    CGRect content_;
};

}  // namespace pf
