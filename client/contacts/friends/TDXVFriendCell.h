// The row of every person list of the friend feature: an avatar, the person's name, for friends
// a second line with the friend's seals, for room members a role badge, and in multi-choice
// lists a check button that a record can disable. Also the small icon-title-level row of the
// comparison and heat screens.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/core/TDXDataPlayer.h"
#include "client/widgets/TDXTableViewCell.h"

class TDXVFriendCell;

class TDXVFriendCellDelegate {
public:
    virtual ~TDXVFriendCellDelegate() = default;
    // The check button's new state.
    virtual void friendCell(TDXVFriendCell& cell, bool btnSelected) = 0;
};

class TDXVFriendCell : public TDXTableViewCellOne {
public:
    enum : int32_t { kTypeFriend = 0, kTypePlayer = 1 };

    using TDXTableViewCellOne::TDXTableViewCellOne;
    // 65 (68 on screens of scale above 2).
    static double getCellHeight();
    double cellHeight() const override { return getCellHeight(); }

    // The check button: the right button with a thin frame, hidden until a multi-choice list
    // asks for it.
    void setup() override;

    int32_t cellType() const { return cellType_; }
    // Friend rows always have a second line.
    void setCellType(int32_t type);
    bool isMulti() const { return isMulti_; }
    void setIsMulti(bool on);
    bool canSelect() const { return canSelect_; }
    void setCanSelect(bool on);
    const std::shared_ptr<TDXDataPlayer>& aData() const { return aData_; }
    std::weak_ptr<TDXVFriendCellDelegate> touchDelegate;

    // Fills the row; set cellType and isMulti first. A friend row asks for the friend's note and,
    // until they were fetched once, the friend's seals; the lines follow when the answers come.
    void setupData(const std::shared_ptr<TDXDataPlayer>& record);
    void resetUI();
    // Toggles the check, copies it into the record and tells the delegate.
    void buttonClicked(pf::UIControl& sender);
    pf::UIButton* checkButton() { return btnRight().get(); }

private:
    void fillFriend();
    void fillPlayer();
    void redrawLines();
    void drawName(const std::shared_ptr<TDXDataText>& name);

    int32_t cellType_ = kTypeFriend;
    bool isMulti_ = false;
    bool canSelect_ = true;
    std::shared_ptr<TDXDataPlayer> aData_;
};

// An icon, a title and a right-hand level text from a dictionary ("image", "title", "lv").
class TDXVFriendsBattleCell : public TDXTableViewCellOneSmall {
public:
    using TDXTableViewCellOneSmall::TDXTableViewCellOneSmall;
    void setup() override;
    // Sign 1 (a list's last row): the bottom line runs across the whole row. Without a "lv"
    // string the row shows the right arrow instead.
    void setData(const std::map<std::string, std::any>& dic, int32_t sign);
};
