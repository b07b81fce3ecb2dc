// The row of the comparison and charm heat pages: an icon, a title and, on the right, either a
// value text or the arrow. Rows are plain dictionaries with "title", "image" and "lv"; a string
// "lv" is the value, anything else leaves only the arrow. Also the result line both pages draw:
// "落后<name><amount>g" with the amount and the closing g in blue.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/attributed_string.h"

using TDXBattleRow = std::map<std::string, std::any>;

class TDXVFriendsBattleCell : public TDXTableViewCellOneSmall {
public:
    static constexpr double kRightDescWidth = 120;
    using TDXTableViewCellOneSmall::TDXTableViewCellOneSmall;
    static std::shared_ptr<TDXVFriendsBattleCell> make(const std::string& reuseIdentifier);

    void setup() override;
    // sign 1: the bottom separator starts 0.5 pt from the left edge (a list's last row).
    void setData(const TDXBattleRow& row, int64_t sign);

    // The row's string under a key, empty when it holds none.
    static std::string stringOf(const TDXBattleRow& row, const std::string& key);
};

// "落后" + name + amount + "g". The name is inserted as a value, never read as a format; the
// amount and "g" take `accent`, the rest `plain`.
std::shared_ptr<pf::NSMutableAttributedString> battleResultLine(const std::string& name,
                                                                const std::string& amount,
                                                                const pf::UIColor& plain,
                                                                const pf::UIColor& accent,
                                                                const pf::UIFont& font);
