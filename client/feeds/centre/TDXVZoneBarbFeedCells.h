// The rows of the daily ranking feed: a praise notice (a friend praised one of the user's
// places), a ranking card (the user's places in the five daily rankings of one ranking time)
// and one line of such a card.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXRichTextView;
class TDXVZoneBarbFeedRank;
class TDXVZoneBarbFeedPraise;

using TDXFiveRankGroup = std::vector<std::shared_ptr<TDXDataFiveRank>>;

// Every method is optional; a cell passes itself.
class TDXVZoneBarbFeedRankDelegate {
public:
    virtual ~TDXVZoneBarbFeedRankDelegate() = default;
    virtual void feedRankCellDidClicked(TDXVZoneBarbFeedRank&) {}
    virtual void feedRankCellDidClickedIndex(TDXVZoneBarbFeedRank&, int64_t) {}
    virtual void feedRankCellDidClickedPlayerIndex(TDXVZoneBarbFeedRank&, int64_t) {}
    virtual void feedRankCellDidClickedToDelete(TDXVZoneBarbFeedRank&) {}
};

class TDXVZoneBarbFeedPraiseDelegate {
public:
    virtual ~TDXVZoneBarbFeedPraiseDelegate() = default;
    virtual void feedPraiseCellDidClickedPlayer(TDXVZoneBarbFeedPraise&) {}
    virtual void feedPraiseCellDidClicked(TDXVZoneBarbFeedPraise&) {}
    virtual void feedPraiseCellDidClickedToDelete(TDXVZoneBarbFeedPraise&) {}
};

namespace TDXBarbFeedMetrics {
// The line height of a card: 43 points, 46 on screens of scale above 2.
double lineHeight();
}  // namespace TDXBarbFeedMetrics

// One ranking line of a card: its name, the user's value and place, and in the champion layout
// (a ranking with a day) the element change and the champion's line.
class TDXVZoneBarbFeedRankSingle : public pf::UIView {
public:
    explicit TDXVZoneBarbFeedRankSingle(const pf::CGRect& frame);
    void setupData(const std::shared_ptr<TDXDataFiveRank>& rank);
    void layoutSubviews() override;

    std::shared_ptr<pf::UILabel> labName, labRank, labTotal, labElement, labDetail;
    std::shared_ptr<pf::UIView> viewDetail;
    std::shared_ptr<pf::UIImageView> imgVIcon;
    std::shared_ptr<pf::CALayer> layerLine;
    std::shared_ptr<TDXDataFiveRank> dataFiveRank;

private:
    void setupUI();
};

class TDXVZoneBarbFeedRank : public pf::UITableViewCell {
public:
    static constexpr const char* kReuse = "TDXVZoneBarbFeedRank";
    static constexpr int64_t kTagLine = 1000, kTagChampion = 2000;

    explicit TDXVZoneBarbFeedRank(std::string reuseIdentifier = kReuse);
    // A free cell of the table, or a new one whose delegate is the table's delegate.
    static std::shared_ptr<TDXVZoneBarbFeedRank> cellForTableView(pf::UITableView& tv);
    // Call once the cell is owned by a shared pointer: its taps reach it weakly.
    void setupUI();
    void setupData(const TDXFiveRankGroup& group);
    static double getCellHeightWithData(const TDXFiveRankGroup& group);

    std::shared_ptr<pf::UILabel> labTime, labMonth;
    std::shared_ptr<pf::UIView> viewBg, viewArrow;
    std::shared_ptr<pf::UIImageView> imgVArrow;
    std::vector<std::shared_ptr<TDXVZoneBarbFeedRankSingle>> mArrSingle;
    TDXFiveRankGroup mArrDataFiveRank;
    std::weak_ptr<TDXVZoneBarbFeedRankDelegate> delegate;

private:
    std::weak_ptr<TDXVZoneBarbFeedRank> weakMe();
};

class TDXVZoneBarbFeedPraise : public pf::UITableViewCell {
public:
    static constexpr const char* kReuse = "TDXVZoneBarbFeedPraise";

    explicit TDXVZoneBarbFeedPraise(std::string reuseIdentifier = kReuse);
    static std::shared_ptr<TDXVZoneBarbFeedPraise> cellForTableView(pf::UITableView& tv);
    void setupUI();
    void setupUpData(const std::shared_ptr<TDXDataFiveRankUp>& up);
    // 84 points, 87 on screens of scale above 2.
    static double getCellHeight();

    std::shared_ptr<pf::UILabel> labTime;
    std::shared_ptr<pf::UIView> viewBg;
    std::shared_ptr<pf::UIImageView> imgVIcon;
    std::shared_ptr<TDXRichTextView> richTxt;
    std::shared_ptr<TDXDataFiveRankUp> dataUp;
    std::weak_ptr<TDXVZoneBarbFeedPraiseDelegate> delegate;

private:
    std::weak_ptr<TDXVZoneBarbFeedPraise> weakMe();
};
