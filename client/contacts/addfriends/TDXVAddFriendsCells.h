// The rows of the friend-finding screens: the add cell (icon, name, second line and a request
// button that follows the request's state) and the invite cell (a name and "短信邀请"). Both
// draw the part of a name that matched a search in the highlight colour.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/utf16.h"

class TDXDataAddFriend;
class TDXDataText;
class TDXVAddFriendsContactAddCell;

class TDXVAddFriendsContactAddCellDelegate {
public:
    virtual ~TDXVAddFriendsContactAddCellDelegate() = default;
    virtual void onClickAddFriendBtn(TDXVAddFriendsContactAddCell& cell,
                                     const std::shared_ptr<TDXDataAddFriend>& data,
                                     bool isSearch) = 0;
};

// `string` cut in three with `range` (UTF-16 units, clamped to the string) in the highlight
// colour; an empty string shows `placeholder`.
std::shared_ptr<TDXDataText> highlightedText(const std::string& string, pf::Range range,
                                             uint32_t normal, const std::string& placeholder);

class TDXVAddFriendsContactAddCell : public TDXTableViewCellTwo {
public:
    using TDXTableViewCellTwo::TDXTableViewCellTwo;
    void setup() override;
    void setupData(const std::shared_ptr<TDXDataAddFriend>& data);
    void setupDic(const std::map<std::string, std::string>& dic);
    void changeBtnState(int32_t state);
    void setHideTopLine(bool on);
    void cellBtnClicked();

    bool isSearchCell = false;
    bool isMain = false;
    bool hideTopLine = false;
    std::weak_ptr<TDXVAddFriendsContactAddCellDelegate> delegate1;
    std::shared_ptr<TDXDataAddFriend> addData;
};

class TDXVAddFriendsContractApplyCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    void setup() override;
    void setupData(const std::shared_ptr<TDXDataAddFriend>& data);
    void setupRightStr(const std::string& title, const std::string& value);
    void setHideTopLine(bool on);

    bool hideTopLine = false;
};
