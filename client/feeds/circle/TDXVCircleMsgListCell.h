// A row of the related-messages list: who commented on or acted on one of the user's posts,
// what they did, when, and at the right a square showing the post (its text, its first picture,
// or a gift figure). The row measures its own height and fetches the post it refers to.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/widgets/TDXTableViewCell.h"

namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCircleMsgListCell : public TDXTableViewCellThree {
public:
    static constexpr int64_t kTagSeparator = 110;
    static constexpr double kSquare = 45;

    using TDXTableViewCellThree::TDXTableViewCellThree;
    void setup() override;
    // REQUIRES: getCellHeight ran on the record.
    void setupData(const TDXCircle& msg);
    using TDXTableViewCellThree::setupData;
    // Measures the row and keeps textWidth, textHeight and contentHeight on the record.
    static double getCellHeight(TDXDataMsgCircle& msg);
    // The second line of an action: "[点赞] (<what><n次>)".
    static std::shared_ptr<TDXDataText> actionText(const std::string& what, uint32_t actCount);
    // The square: the text when there is one, else the record's picture or gift figure.
    void showMain1(const TDXCircle& msg, const std::optional<std::string>& text);

    TDXCircle msgSub;
    TDXCircle circleMain;
    std::shared_ptr<pf::UILabel> labMain;
    std::shared_ptr<pf::UIImageView> imgVMain;
    std::weak_ptr<pf::UIView> viewBg;

private:
    // Whether the row still shows `msg` when a late answer about it comes.
    bool shows(const TDXCircle& msg) const { return msg && msgSub == msg; }
};
