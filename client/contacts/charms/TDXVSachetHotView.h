// The heat circle of the charm rows: a round view filled from the bottom up to a fraction of its
// height, and the small blue rank badge of the charm home.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVSachetHotView : public pf::UIView {
public:
    // A clear view rounded to a circle of the frame's width.
    static std::shared_ptr<TDXVSachetHotView> initSemiCircleViewWithFrame(
        const pf::CGRect& frame, const std::optional<pf::UIColor>& fillColor);

    const std::optional<pf::UIColor>& fillColor() const { return fillColor_; }
    void setFillColor(const std::optional<pf::UIColor>& color);
    // The filled share of the height, from the bottom; kept within 0..1 when drawn.
    double circleScale() const { return circleScale_; }
    void setCircleScale(double scale);

    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    std::optional<pf::UIColor> fillColor_;
    double circleScale_ = 0;
};

class TDXVSachetRankView : public pf::UIView {
public:
    static std::shared_ptr<TDXVSachetRankView> initWithFrame(const pf::CGRect& frame);

    const std::string& strRank() const { return strRank_; }
    // Stores the text and asks for a redraw; the label keeps the text it was built with.
    void setStrRank(const std::string& rank);
    pf::UILabel* labRank() const { return labRank_.get(); }

private:
    void setup();
    std::string strRank_;
    std::shared_ptr<pf::UILabel> labRank_;
};
