// A step-by-step guide over the key window: it dims everything, leaves a hole over each step's
// rectangle with the step's picture above it, and moves on with every tap.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {
class UIImageView;
}

class TDXFocalPointView : public pf::UIView {
public:
    explicit TDXFocalPointView(const pf::CGRect& frame) : pf::UIView(frame) {}
    std::shared_ptr<pf::UIView> focalView;
};

class TDXFocusView : public pf::UIView {
public:
    static constexpr const char* kHelpDelta = "kHelpDelta";
    // One step: picture names with the rectangle to focus, and optionally kHelpDelta's offset.
    struct Step {
        std::map<std::string, pf::CGRect> focus;
        std::optional<pf::CGPoint> delta;
    };
    using Block = std::function<void(const std::string& imageName)>;

    static std::shared_ptr<TDXFocusView> init();
    static TDXFocusView* current();
    static void dispose();
    TDXFocusView();

    void setViews(std::vector<Step> steps, Block block);
    size_t index() const { return index_; }
    const std::vector<std::shared_ptr<TDXFocalPointView>>& focii() const { return focii_; }
    pf::UIImageView* tagImageView() const { return tagImage_.get(); }
    void dismiss();
    void cleanSelf();
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    void focus();
    void focusOnViews(const std::vector<pf::CGRect>& rects);
    std::vector<Step> steps_;
    size_t index_ = 0;
    Block block_;
    std::vector<std::shared_ptr<TDXFocalPointView>> focii_;
    std::shared_ptr<pf::UIImageView> image_;
    std::shared_ptr<pf::UIImageView> tagImage_;
};
