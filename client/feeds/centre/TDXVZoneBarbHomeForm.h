// The chart card of a player's ranking home page: one daily ranking's name and today's value
// over a line chart of the seven days before today, drawn from left to right, with the area under
// it shown once the line is complete. Touching a day's column shows that day's value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/TDXDataOmen.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXVZoneBarbHomeForm : public pf::UIView {
public:
    static std::shared_ptr<TDXVZoneBarbHomeForm> initWithFrame(const pf::CGRect& frame);
    explicit TDXVZoneBarbHomeForm(const pf::CGRect& frame);

    int8_t rankType() const { return rankType_; }
    // Stores the type and shows its name.
    void setRankType(int8_t type);
    // Keeps the record, shows today's value and draws the seven days.
    void setupData(const std::shared_ptr<TDXDataOmenRank>& rank);

    // "体力" .. "豪气"; nullopt for a type outside 0..4.
    static std::optional<std::string> getNameOfType(int8_t type);
    // The unit the daily ranking record gives the type; nullopt outside 0..4.
    static std::optional<std::string> getUnitOfType(int8_t type);
    // The date label of the day `n` days before now: "M月D日" for n = 7 or a first of a month,
    // else the day of the month.
    static std::string getDaysInfoBefore(int64_t n);

    // Hides every value and puts each back above its point.
    void actionTapedTypeName();
    void touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) override;
    void layoutSubviews() override;

    const std::shared_ptr<TDXDataOmenRank>& dataOmenRank() const { return dataOmenRank_; }
    int64_t maxCount() const { return maxCount_; }
    const std::vector<pf::CGPoint>& mArrSevenPoint() const { return mArrSevenPoint_; }
    const std::vector<pf::CGRect>& mArrCountFrame() const { return mArrCountFrame_; }
    const std::vector<std::shared_ptr<pf::UILabel>>& mArrDaysLab() const { return mArrDaysLab_; }
    const std::vector<std::shared_ptr<pf::UILabel>>& mArrCountLab() const { return mArrCountLab_; }
    const std::vector<std::shared_ptr<pf::CALayer>>& mArrPointLab() const { return mArrPointLab_; }
    pf::UILabel* labType() const { return labType_.lock().get(); }
    pf::UILabel* labSelf() const { return labSelf_.lock().get(); }
    pf::CAShapeLayer* layerPath() const { return layerPath_.lock().get(); }
    pf::CAShapeLayer* layerCover() const { return layerCover_.lock().get(); }
    pf::CALayer* layerLine() const { return layerLine_.lock().get(); }
    pf::CALayer* layerLineBottom() const { return layerLineBottom_.lock().get(); }

    static constexpr int kDays = 7;

private:
    void setupUI();
    void reset();
    void drawLine();
    double step() const;

    int8_t rankType_ = 0;
    std::shared_ptr<TDXDataOmenRank> dataOmenRank_;
    std::vector<int64_t> mArrSevenValue_;
    int64_t maxCount_ = 0;
    std::vector<pf::CGPoint> mArrSevenPoint_;
    std::vector<std::shared_ptr<pf::CALayer>> mArrPointLab_;
    std::vector<std::shared_ptr<pf::UILabel>> mArrDaysLab_;
    std::vector<std::shared_ptr<pf::UILabel>> mArrCountLab_;
    std::vector<pf::CGRect> mArrCountFrame_;
    std::weak_ptr<pf::UILabel> labType_, labSelf_;
    std::weak_ptr<pf::CALayer> layerLine_, layerLineBottom_;
    std::weak_ptr<pf::CAShapeLayer> layerPath_, layerCover_;
};
