// The one status overlay: a short text, a success or failure icon with a text, or a spinner,
// in a dark box over the front window; it also presents the drop-down menus.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIControl.h"

namespace pf {
class UILabel;
class UIImageView;
class UIImage;
struct UIKeyboardInfo;
enum class UIKeyboardEvent;
}  // namespace pf

class TDXImageView;
class TDXMenuDrop;
class TDXMenuDropItem;
class TDXMenuDropDelegate;

// The spinner: a frame animation of the "refresh_loading" sequence.
class LRIndefiniteAnimatedView : public pf::UIView {
public:
    static std::shared_ptr<LRIndefiniteAnimatedView> make();
    double radius = 60;
    double strokeThickness = 0;
    pf::UIColor strokeColor = pf::UIColor::whiteColor();
    std::shared_ptr<TDXImageView> imgV() const { return imgV_.lock(); }
    pf::CGSize sizeThatFits(const pf::CGSize& size) const override;
    // Takes the fitting size, gives the frames that size and starts them.
    void sizeToFitAndStart();

private:
    std::weak_ptr<TDXImageView> imgV_;
};

class TDXHUD : public pf::UIView {
public:
    // Kinds of display.
    enum : int8_t { TypeSuccess = 0, TypeText = 1, TypeFailure = 2, TypeSpinner = 3 };
    // What lies behind the box.
    enum : int8_t { MaskNone = 1, MaskClear = 2, MaskBlack = 3, MaskGradient = 4 };

    static std::shared_ptr<TDXHUD> sharedView();

    // Class-level entry points.
    static void show();
    static void showWithText(const std::optional<std::string>& text);
    static void showWithType(int8_t type);
    static void showWithType(int8_t type, const std::optional<std::string>& text);
    static void showWithType(int8_t type, const std::optional<std::string>& text, double delay);
    static void dismiss();
    static void popActivity();
    static bool isVisible();
    static void setOffsetFromCenter(pf::CGPoint offset);
    static void resetOffsetFromCenter();
    static void showNaviBar(bool on);
    static void touchNaviDisable(bool on);
    static void touchDismiss(bool on);
    static void menuDropWithItems(const std::vector<std::shared_ptr<TDXMenuDropItem>>& items,
                                  int32_t location,
                                  const std::shared_ptr<TDXMenuDropDelegate>& delegate);

    // Seconds a message stays: grows with its UTF-16 length, at most 5.
    static double displayDurationForString(const std::optional<std::string>& text);

    TDXHUD();
    ~TDXHUD() override;

    // Instance operations.
    void showHUD(int8_t type, const std::optional<std::string>& text, int8_t maskType,
                 double delay);
    void showHUDEx();
    void showImage(std::shared_ptr<pf::UIImage> image, const std::optional<std::string>& status,
                   double duration);
    void dismissAnimated();
    void clean();
    void setStatus(const std::optional<std::string>& text);
    void updatePosition();
    void positionHUD(const pf::UIKeyboardInfo* info, bool keyboardShows);
    double visibleKeyboardHeight() const;
    bool isClear() const { return maskType_ == MaskNone || maskType_ == MaskClear; }
    void cancelRingLayerAnimation();
    void menuWithItems(const std::vector<std::shared_ptr<TDXMenuDropItem>>& items, int32_t location,
                       const std::shared_ptr<TDXMenuDropDelegate>& delegate);

    int8_t hudType() const { return hudType_; }
    int8_t maskType() const { return maskType_; }
    bool touchDismissOn() const { return touchDismiss_; }
    void setTouchDismiss(bool on) { touchDismiss_ = on; }
    bool showNaviBarOn() const { return showNaviBar_; }
    void setShowNaviBar(bool on);
    bool touchNaviDisableOn() const { return touchNaviDisable_; }
    void setTouchNaviDisable(bool on) { touchNaviDisable_ = on; }
    uint64_t activityCount() const { return activityCount_; }
    pf::CGPoint offsetFromCenter() const { return offset_; }

    // Parts, built on demand (overlay, box, spinner) or kept across dismissals (label, icon).
    pf::UIControl* overlayViewIfAny() const { return overlay_.get(); }
    pf::UIView* hudViewIfAny() const { return hudView_.get(); }
    pf::UILabel* stringLabel();
    pf::UIImageView* imageView();
    LRIndefiniteAnimatedView* spinnerIfAny() const { return spinner_.get(); }
    TDXMenuDrop* menuDrop() const { return menuDrop_.get(); }

    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    pf::UIControl* overlayView();
    pf::UIView* hudView();
    LRIndefiniteAnimatedView* spinner();
    void overlayTouched();
    void registerNotifications();
    void unregisterNotifications();
    void post(const char* name);

    int8_t hudType_ = 1;
    int8_t maskType_ = 1;
    bool touchDismiss_ = false;
    bool showNaviBar_ = false;
    bool touchNaviDisable_ = false;
    uint64_t activityCount_ = 0;
    pf::CGPoint offset_{};
    std::shared_ptr<pf::UIControl> overlay_;
    std::shared_ptr<pf::UIView> hudView_;
    std::shared_ptr<pf::UILabel> label_;
    std::shared_ptr<pf::UIImageView> imageView_;
    std::shared_ptr<LRIndefiniteAnimatedView> spinner_;
    std::shared_ptr<TDXMenuDrop> menuDrop_;
    int keyboardToken_ = 0;
};
