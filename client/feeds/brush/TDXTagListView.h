// A cloud of topic tags: rounded chips as wide as their text, flowing left to right and wrapping,
// blue when their topic is selected and grey otherwise, or all in one tint. Taps go to the
// delegate by index; the view keeps no selection of its own.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "client/feeds/brush/TDXBrushLandRecords.h"
#include "client/feeds/brush/TDXTagListViewFlowLayout.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"

class TDXTagListView;

class TDXTagListViewDelegate {
public:
    virtual ~TDXTagListViewDelegate() = default;
    virtual void tagListViewDidClickedIndex(TDXTagListView&, int64_t) {}
    virtual void tagListViewDidPrepareContentSize(TDXTagListView&, const pf::CGSize&) {}
};

class TDXTagListViewCell : public pf::UICollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TDXTagListViewCell";
    TDXTagListViewCell();

    void setupData(const std::shared_ptr<TDXDataLandTopic>& topic);
    void setTintColor(const std::optional<pf::UIColor>& color);
    void updateSelectStatus(bool selected);
    void prepareForReuse() override;
    void layoutSubviews() override;

    pf::UILabel* labTitle() const { return label_.get(); }
    bool isSelected = false;

private:
    void paint(const pf::UIColor& color);
    std::shared_ptr<pf::UILabel> label_;
    std::optional<pf::UIColor> tint_;
};

class TDXTagListView : public pf::UIView,
                       public pf::UICollectionViewDataSource,
                       public pf::UICollectionViewDelegateFlowLayout,
                       public TDXTagListViewFlowLayoutDelegate {
public:
    static std::shared_ptr<TDXTagListView> initWithFrame(const pf::CGRect& frame);

    void setupData(const std::vector<std::shared_ptr<TDXDataLandTopic>>* topics);
    void reloadData();
    void setTintColor(const std::optional<pf::UIColor>& color) { tint_ = color; }
    void setDelegate(const std::shared_ptr<TDXTagListViewDelegate>& d) { delegate_ = d; }
    pf::UICollectionView* collectionView() const { return cv_.lock().get(); }

    // The chip width for a topic text: its 13-point width within 200 points, plus 20.
    static pf::CGSize tagSizeFor(const std::string& text, pf::CGFloat height);

    std::vector<std::shared_ptr<TDXDataLandTopic>> mArrTopics;

    void layoutSubviews() override;
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    void layoutDidPrepareForContentSize(const pf::CGSize& size) override;

private:
    void setupUI();
    std::weak_ptr<pf::UICollectionView> cv_;
    std::shared_ptr<TDXTagListViewFlowLayout> layout_;
    std::optional<pf::UIColor> tint_;
    std::weak_ptr<TDXTagListViewDelegate> delegate_;
};
