// The pull-down refresh strip of the circle feeds: an arrow that turns with the pull, a text
// that says when letting go refreshes, a loading animation while the zone reloads and a short
// success state before the strip slides away again.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIView.h"

namespace pf {
class UIImageView;
class UILabel;
class UIScrollView;
}  // namespace pf

class TDXVCircleDropRefresh;

class TDXVCircleDropRefreshDelegate {
public:
    virtual ~TDXVCircleDropRefreshDelegate() = default;
    virtual void dropRefreshStartRefresh(TDXVCircleDropRefresh& view) = 0;
};

class TDXVCircleDropRefresh : public pf::UIView {
public:
    static constexpr double kHeight = 50;
    // Past this many points beyond the strip's own height, letting go refreshes.
    static constexpr double kThreshold = 10;
    // The delay between a finish call and the finish shown.
    static constexpr double kFinishDelay = 1.0;

    explicit TDXVCircleDropRefresh(const pf::CGRect& frame);
    static std::shared_ptr<TDXVCircleDropRefresh> initWithFrame(const pf::CGRect& frame);

    // 13 pt system font in `color`, with a shadow offset (0, 0.5) when a shadow colour is given.
    void setTextColor(const pf::UIColor& color, const std::optional<pf::UIColor>& shadowColor);
    // Gives the arrow its loading frames ("refresh_loading_0" to "_7", 0.75 s a cycle).
    void imageAnimation();

    // Scroll events of the feed's table, forwarded by the zone screen.
    void dropRefreshWillBeginDragging(pf::UIScrollView& scrollView);
    void dropRefreshDidScroll(pf::UIScrollView& scrollView);

    // Ends a running refresh after a second. A finish while another is already on its way, or
    // while no refresh runs, changes nothing on screen: the inset grown for a refresh is given
    // back exactly once. The finish block still hears of a finish without a refresh.
    void dropRefreshFinishedRefreshSucceed(bool succeed);
    void dropRefreshFinishedRefreshSucceed(bool succeed, std::function<void(bool)> block);
    void dropRefreshFinishedRefreshSucceed(bool succeed, double delay);
    void showFinishedAnimtionDelay(bool succeed);

    double offsetY() const { return offsetY_; }
    void setOffsetY(double v) { offsetY_ = v; }
    bool isRefreshYuquan() const { return isRefreshYuquan_; }
    void setIsRefreshYuquan(bool on) { isRefreshYuquan_ = on; }
    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool on) { isLoading_ = on; }
    std::weak_ptr<TDXVCircleDropRefreshDelegate> delegate;
    void setDelegate(const std::shared_ptr<TDXVCircleDropRefreshDelegate>& d) { delegate = d; }

    // Called with YES whenever a finish is shown; kept until replaced.
    std::function<void(bool)> blockFinishHideSelf;

    pf::UIImageView* imgMark() const { return imgMark_.get(); }
    pf::UILabel* lbTitle() const { return lbTitle_.get(); }
    // Whether the strip holds room in its scroll view's top inset now.
    bool holdsInset() const { return insetHeld_; }

private:
    struct Attributes {
        pf::UIFont font = pf::UIFont::systemFontOfSize(13);
        pf::UIColor color = pf::UIColor::whiteColor();
        std::optional<pf::UIColor> shadow;
    };
    void showTitle(const std::string& text);
    void startRefresh();
    // Grows or shrinks the scroll view's top inset by the strip's height.
    void changeInset(bool grow, double duration, unsigned options, std::function<void()> done);
    pf::UIScrollView* scrollView() const;

    std::shared_ptr<pf::UIImageView> imgMark_;
    std::shared_ptr<pf::UILabel> lbTitle_;
    Attributes dicAttributes;
    double offsetY_ = 0;
    bool isRefreshYuquan_ = false;
    bool isLoading_ = false;
    bool finishPending_ = false;
    bool insetHeld_ = false;
};
