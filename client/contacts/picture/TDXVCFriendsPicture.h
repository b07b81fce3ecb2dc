// The friends picture: one page per friend of the user, each showing that friend's drawn
// profile picture of one type, full screen. The page strips (avatar and name) slide over one
// main view that stays in place: the diagram view, or for the encyclopedia type a bookshelf
// grid. A tap brings down a top bar with a back button and three enterprise-list buttons.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXPageScrollView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"

class TDXDataCell;
class TDXDataFriend;
class TDXLModePicture;
class TDXPageFishDiagram;
class TDXVDiagramView;

// A button whose image fills the centred half of its content rect.
class TDXVYutuCustomButton : public pf::UIButton {
public:
    using pf::UIButton::UIButton;
    static pf::CGRect imageRectForContentRect(const pf::CGRect& content) {
        return {content.size.width / 4, content.size.height / 4, content.size.width / 2,
                content.size.height / 2};
    }
    void layoutSubviews() override;
};

// One bookshelf cell: the header band (row 0), a shelf (row 1) or the doors (row 2) of one of
// three columns. It draws once per record and keeps the image in the record.
class TDXVOmenCollectionViewCell : public pf::UICollectionViewCell {
public:
    using pf::UICollectionViewCell::UICollectionViewCell;
    uint8_t row = 0;
    uint8_t position = 0;
    void setupData(const std::shared_ptr<TDXDataCell>& data);
    const std::shared_ptr<TDXDataCell>& data() const { return data_; }
    void layoutSubviews() override {}
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    void drawPiece(pf::CGContext& ctx, double w, double h) const;
    void drawPillar(pf::CGContext& ctx, double y0, double w, double h) const;
    std::shared_ptr<TDXDataCell> data_;
};

class TDXVCFriendsPicture : public TDXViewController,
                            public TDXPageScrollViewDatasource,
                            public pf::UICollectionViewDataSource,
                            public pf::UICollectionViewDelegateFlowLayout,
                            public pf::UIGestureRecognizerDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsPicture";
    static constexpr int32_t kTypeBookshelf = 65536;
    static constexpr int64_t kTagTopBar = 10000;
    static constexpr int64_t kTagBack = 100;
    static constexpr int64_t kTagDetail = 101;  // 101 to 103
    static constexpr int kShelfItems = 24;
    static constexpr int kShelfRecords = 100;

    static void registerScreens();

    int32_t pictureType = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Shows the current page's friend: its model, made on first need and kept by player code.
    void setupDataEx();

    const std::vector<std::shared_ptr<TDXDataFriend>>& mArrFriends() const { return friends_; }
    // The page models in the order they were made.
    const std::vector<std::shared_ptr<TDXLModePicture>>& models() const { return modelOrder_; }
    std::shared_ptr<TDXLModePicture> modelForPlayer(uint64_t code) const;
    const std::vector<std::shared_ptr<TDXDataCell>>& mArrBaike() const { return baike_; }
    TDXPageFishDiagram* pageScroll() const { return pageScroll_.get(); }
    pf::UIView* mainView() const { return mainView_.get(); }
    bool isTopShow() const { return isTopShow_; }

    // Top bar.
    void gestureHandle(pf::UIGestureRecognizer& g);
    void showTopView();
    void hideTopView();
    void buttonClicked(pf::UIControl& sender);
    void backClicked(pf::UIControl& sender);
    bool shouldReceiveTouch(pf::UIGestureRecognizer& g, const pf::UITouch& touch) override;

    // Pager.
    int64_t numberOfPage(TDXPageScrollView& pager) override;
    std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) override;
    void pageChangeToIndex(TDXPageScrollView& pager, int64_t page) override;

    // Bookshelf grid.
    int64_t numberOfItems(pf::UICollectionView&, int64_t) override { return kShelfItems; }
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

private:
    std::weak_ptr<TDXVCFriendsPicture> me();
    void addFriends(const std::vector<std::shared_ptr<TDXDataFriend>>& list);

    std::vector<std::shared_ptr<TDXDataFriend>> friends_;
    std::map<uint64_t, std::shared_ptr<TDXLModePicture>> models_;
    std::vector<std::shared_ptr<TDXLModePicture>> modelOrder_;
    std::vector<std::shared_ptr<TDXDataCell>> baike_;
    std::shared_ptr<TDXPageFishDiagram> pageScroll_;
    std::shared_ptr<pf::UIView> mainView_;
    bool isTopShow_ = false;
};
