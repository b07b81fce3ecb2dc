// The feed cell of the friends zone: the base cell with a more button in its header, the post's
// time in its time row and a give-fish, like and comment menu.
#pragma once

#include "client/feeds/zone/TDXVZoneCell.h"

class TDXVZoneFriendCell : public TDXVZoneCell {
public:
    using TDXVZoneCell::TDXVZoneCell;
    static constexpr int64_t kTagMore = TDXVZoneCellDelegate::kActionOperations;

    void updateView_Header(pf::UIView& row, TDXDataMsgCircle& msg) override;
    void updateView_Time(pf::UIView& row, TDXDataMsgCircle& msg) override;
    // Give fish (not on one's own posts, nor in editions without fish in the zones), like and
    // comment.
    std::optional<std::vector<std::string>> getOpration() override;
};
