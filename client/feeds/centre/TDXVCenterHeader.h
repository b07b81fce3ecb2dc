// The top panel of the personal centre: the big-data ring of the five daily metrics, the
// figures of the chosen metric in its middle, and the rankings and big-data tabs at its lower
// corners.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/feeds/centre/TDXDataCenterHeader.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

using TDXCenterMetrics = std::vector<std::shared_ptr<TDXDataCenterHeader>>;

// The ring: one 60-degree sector per metric, a dashed band of the day's maximum with the average
// lit in it, a thin arc of the user's value outside it, and the metric's title.
class TDXVCenterProress : public pf::UIView {
public:
    using ClickBlock = std::function<void(const std::shared_ptr<TDXDataCenterHeader>&)>;

    explicit TDXVCenterProress(const pf::CGRect& frame);
    void setupData(const TDXCenterMetrics& list);
    void drawPathWithData(const std::shared_ptr<TDXDataCenterHeader>& data, double startAngle);
    static void setupLayer(pf::CAShapeLayer& layer, const pf::UIColor& color);
    static void addAnimationForLayer(pf::CAShapeLayer& layer, const std::string& key);

    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void actionTitleClicked(pf::UIControl& button);

    // The ring's geometry; every division is guarded so no NaN or infinity reaches an integer.
    // Radius of a view: trunc(min(110, (min(w, h) - 80) / 2)), never below 0.
    static int64_t radiusForSize(double width, double height);
    // Dashes in one band at a radius: ceil(2 pi (r - 4.5) / 6 / 4); 0 when the band has no room.
    static int64_t dashCount(int64_t radius);
    // The start angle of a metric kind; another kind keeps `previous`.
    static double startAngleOfType(int32_t headerType, double previous);
    // Dashes up to which the average is lit (the first is always lit).
    static int64_t averageIndex(int64_t number, int64_t countAve, int64_t countMax);
    // Dashes the user's value reaches.
    static int64_t selfCount(int64_t number, int64_t countSelf, int64_t countMax);

    ClickBlock clickBlock;
    int64_t pathRadius = 0;
    int64_t number = 0;
    double angleDelay = 0;
    TDXCenterMetrics mArrDataCenter;
    std::shared_ptr<TDXDataCenterHeader> dataHeader;

private:
    void setupUI();
    void release();
};

// A rounded tab with a caption and an arrow: type 0 the rankings tab, 1 the big-data tab.
class TDXVCenterRank : public pf::UIView {
public:
    TDXVCenterRank(const pf::CGRect& frame, int64_t type);
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) override;

    int64_t centerRankType = 0;
    std::optional<pf::UIColor> borderColor;
    std::shared_ptr<pf::UILabel> labRank;
    std::shared_ptr<pf::UIButton> btnArrow;

private:
    void pressed(bool on);
};

// The figures of one metric in the middle of the ring: title, place, own value and maximum.
class TDXVCenterType : public pf::UIView {
public:
    explicit TDXVCenterType(const pf::CGRect& frame);
    void setupData(const std::shared_ptr<TDXDataCenterHeader>& data);

    std::shared_ptr<pf::UILabel> labTitle, labRank, labCount, labMax;
};

// Both methods optional; each gets the metric last chosen on the ring, or none.
class TDXVCenterHeaderDeledate {
public:
    virtual ~TDXVCenterHeaderDeledate() = default;
    virtual void headerViewDidClickedRank(const std::shared_ptr<TDXDataCenterHeader>&) {}
    virtual void headerViewDidClickedAchieve(const std::shared_ptr<TDXDataCenterHeader>&) {}
};

class TDXVCenterHeader : public pf::UIView {
public:
    explicit TDXVCenterHeader(const pf::CGRect& frame);
    // Call once the header is owned by a shared pointer: the ring and the tabs reach it weakly.
    void setupUI();
    void setupData(const TDXCenterMetrics& list);
    void actionRankClicked();
    void actionAchieveClicked();
    // The tabs' distance from the bottom for the main screen's pixel size.
    static double bottomOffset();

    std::weak_ptr<TDXVCenterHeaderDeledate> delegate;
    std::shared_ptr<TDXVCenterProress> centerProgress;
    std::shared_ptr<TDXVCenterType> centerType;
    std::shared_ptr<TDXVCenterRank> centerRank, centerAchieve;
    std::weak_ptr<TDXDataCenterHeader> dataHeader;
};
