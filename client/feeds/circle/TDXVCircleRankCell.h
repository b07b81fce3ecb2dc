// The rows and menu items of the ranking pages: a ranked player with the counted amount and the
// place, the name item of the rankings' drop-down grid, and the picture-over-title button of
// the feeds' drop-down menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"

namespace pf {
class UILabel;
}

class TDXVCircleRankCell : public TDXTableViewCellTwo {
public:
    static constexpr const char* kReuseID = "TDXVCircleRankCellReuseID";
    static constexpr double kRowHeight = 65;

    // What one row shows: a player, what is counted and how much, and the place from 1.
    struct Entry {
        uint64_t playerCode = 0;
        uint32_t type = 0;
        uint32_t sum = 0;
        uint32_t rank = 0;
    };
    // The unit after an amount of the counted kind: grams, times, or none.
    static std::string unitFor(uint32_t type);
    // A type without a unit, for rankings whose amounts are bare numbers.
    static constexpr uint32_t kTypeBare = 0xFFFFFFFF;

    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    void setup() override;
    void refreshCell(const Entry& entry);

    std::shared_ptr<pf::UILabel> lblRank;
};

// One name in the rankings' drop-down grid.
class TDXVCCircleRankDropCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kReuseID = "TDXVCCircleRankDropCellReuseID";
    explicit TDXVCCircleRankDropCell(const pf::CGRect& frame = {});
    void updateWithName(const std::string& name);
    // The item of the page in view is drawn in the highlight colour.
    void setCurrent(bool current);
    std::weak_ptr<pf::UILabel> lblTitle;

private:
    void setup();
};

// A menu item button with its picture on top and its title in a band at the bottom.
class TDXVDropButton : public pf::UIButton {
public:
    static std::shared_ptr<TDXVDropButton> initWithFrame(const pf::CGRect& frame);
    explicit TDXVDropButton(const pf::CGRect& frame);
    // Both measured from the button's own corner; the content's origin does not matter.
    static pf::CGRect titleRectForContentRect(const pf::CGRect& content);
    static pf::CGRect imageRectForContentRect(const pf::CGRect& content);
    void layoutSubviews() override;
};
