// The day's attribute figures on the fortune detail page: the caption tab, the bar chart of the
// five elements, twelve constellations or twelve zodiac animals, and the yin-yang panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace pf {
class CAShapeLayer;
}

// A caption tab with a round right end.
class TDXVCenterTitleView : public pf::UIView {
public:
    explicit TDXVCenterTitleView(const pf::CGRect& frame);
    void setupTitle(const std::string& title);
    void layoutSubviews() override;

    std::shared_ptr<pf::UILabel> labTilte;
};

class TDXVCenterElementView : public pf::UIView {
public:
    // 0 five elements, 1 constellations, 2 zodiac animals; another kind is an empty chart.
    TDXVCenterElementView(const pf::CGRect& frame, int64_t type);
    // Counts in name order, scaled to the largest; a shorter list leaves the other bars.
    void setupData(const std::vector<uint32_t>& counts);

    int64_t type = 0;
    std::shared_ptr<TDXVCenterTitleView> viewTitle;
    std::shared_ptr<pf::UIView> viewLayerSuper;
    std::vector<std::shared_ptr<pf::CAShapeLayer>> mArrLayers;
    std::vector<std::shared_ptr<pf::UILabel>> mArrLabels;
};

class TDXVCenterSexView : public pf::UIView {
public:
    explicit TDXVCenterSexView(const pf::CGRect& frame);
    // The panel draws the same whatever it is given.
    void setupData(const std::vector<uint32_t>&) {}

    std::shared_ptr<TDXVCenterTitleView> viewTitle;
    std::shared_ptr<pf::UIImageView> imgVLeft, imgVRight;
};
