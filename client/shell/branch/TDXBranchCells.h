// The branch tab's two cells: the large square row that advertises a game, and the feature
// tile of the branch grid, with the tile size other grids reuse.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/shell/branch/TDXLModeBranch.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

// A square row's data: "imageName", "title", "desc", "btnTitle", "result", "vcClass" texts and
// a colour for the three texts.
struct TDXSquareRow {
    std::map<std::string, std::string> texts;
    pf::UIColor color = pf::UIColor::blackColor();
    std::string text(const std::string& key) const {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    }
};

class TDXVSquareCell : public TDXTableViewCell {
public:
    static double getCellHeight() { return 100; }
    double cellHeight() const override { return getCellHeight(); }
    explicit TDXVSquareCell(const std::string& reuseIdentifier);
    void setup() override;
    using TDXTableViewCell::setupData;
    void setupData(const TDXSquareRow& row);

    std::optional<TDXSquareRow> dicData;
    pf::UIImageView* imgVAds() const { return imgVAds_.get(); }
    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    pf::UILabel* labResult() const { return labResult_.get(); }

private:
    std::shared_ptr<pf::UIImageView> imgVAds_;
    std::shared_ptr<pf::UILabel> labTitle_, labDesc_, labResult_;
};

class TDXVBranchCollectionCell : public pf::UICollectionViewCell {
public:
    // As many 100-point columns as fit; the tiles fill the row exactly.
    static pf::CGSize getCollectionViewSize();
    explicit TDXVBranchCollectionCell(const pf::CGRect& frame = pf::CGRect());
    void awakeFromNib();
    // Shows an entry; the very entry already shown is not shown again.
    void setupData(const std::shared_ptr<TDXLModeBranch>& entry);
    void setHighlighted(bool on) override;

    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    pf::UIImageView* imgVIcon() const { return imgVIcon_.get(); }
    std::shared_ptr<TDXLModeBranch> mode() const { return mode_.lock(); }

private:
    std::shared_ptr<pf::UILabel> labTitle_, labDesc_;
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::weak_ptr<TDXLModeBranch> mode_;
};
