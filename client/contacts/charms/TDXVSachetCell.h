// The row of the charm home's friend lists: the friend's name on the two-line row (second line
// hidden) with three decorations the same on every row: a red dot, the blue "1/2" level badge
// and a heat circle filled to 80 %.
#pragma once

#include <memory>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/charms/TDXVSachetHotView.h"
#include "client/widgets/TDXTableViewCell.h"

class TDXVSachetCell : public TDXTableViewCellTwo {
public:
    static constexpr const char* kLevelText = "    1/2";
    static constexpr double kHeatScale = 0.8;
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    static std::shared_ptr<TDXVSachetCell> make(const std::string& reuseIdentifier);

    void setup() override;
    // Shows the friend's name; a last row's bottom line runs across the full width.
    void setupData(const TDXFriendPtr& aFriend, bool lastIndexPath);

    TDXFriendPtr dataFriend() const { return friend_; }
    TDXVSachetHotView* heatView() const { return heatView_.lock().get(); }
    pf::UILabel* labLevel() const { return labLevel_.lock().get(); }
    pf::UILabel* labDot() const { return labDot_.lock().get(); }

private:
    TDXFriendPtr friend_;
    std::weak_ptr<TDXVSachetHotView> heatView_;
    std::weak_ptr<pf::UILabel> labLevel_, labDot_;
};
