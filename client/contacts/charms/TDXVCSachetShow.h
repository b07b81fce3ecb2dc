// The charm show ("贴符详情"): the charms exchanged with a player on two pages, given and
// received, each under its totals line (pieces and grams), or, in show mode, the charms the
// player shows under the popularity banner. It only displays; nothing is handed back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/shell/pages/TDXVCSegmented.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"

class TDXVSachetShowCell : public pf::UICollectionViewCell {
public:
    explicit TDXVSachetShowCell(const pf::CGRect& frame = pf::CGRect());
    // W / N wide and floor(W) / N high, N being 4 on a 1242 x 2208 screen mode, else 3.
    static pf::CGSize getItemSize();
    void setupData(const TDXSymbolPtr& symbol);

    TDXSymbolPtr symbol() const { return symbol_; }
    pf::UIImageView* imgVIcon() const { return imgVIcon_.get(); }
    pf::UILabel* labName() const { return labName_.get(); }
    pf::UILabel* labCount() const { return labCount_.get(); }

private:
    TDXSymbolPtr symbol_;
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::shared_ptr<pf::UILabel> labName_, labCount_;
};

// Pieces and grams of charms; grams are 64-bit, as one kind's count of top charms alone passes
// what 32 bits hold.
struct TDXCharmTotals {
    uint64_t pieces = 0;
    uint64_t grams = 0;
    // "<pieces>个/共<grams>g".
    std::string text() const;
};

class TDXVCSachetShow : public TDXVCSegmented,
                        public pf::UICollectionViewDataSource,
                        public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "TDXVCSachetShow";
    static constexpr double kTotalsHeight = 18;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Lists and grids are this much shorter than the page area (the totals line and the bar).
    void addPageContent(const std::shared_ptr<pf::UIView>& page);

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -50; }
    std::shared_ptr<pf::NSAttributedString> descriptionForEmptyDataSet(
        pf::UIScrollView& list) override {
        return nullptr;
    }

    // Files an answer's records: given and received lists with their totals.
    void fillExchange(const TDXSymbolList& list);

    int8_t pageType = 0;
    uint64_t playerCode = 0;
    TDXSymbolList mArrSend, mArrRecv, mArrShow;
    TDXCharmTotals sendTotals, recvTotals;
    pf::UILabel* grantNumView() const { return grantNumView_.lock().get(); }
    pf::UILabel* harvestNumView() const { return harvestNumView_.lock().get(); }
    pf::UICollectionView* collectionGrant() const { return collectionGrant_.lock().get(); }
    pf::UICollectionView* collectionHarvest() const { return collectionHarvest_.lock().get(); }

private:
    std::shared_ptr<pf::UICollectionView> makeGrid(int index);
    void setPageContent();
    const TDXSymbolList* listOf(pf::UICollectionView& cv) const;

    std::weak_ptr<pf::UILabel> grantNumView_, harvestNumView_;
    std::weak_ptr<pf::UICollectionView> collectionGrant_, collectionHarvest_;
};
