// The seal bag ("我的背包"): the eight seal types with how many of each the user holds, in a
// three-column grid closed by a blank item; an empty bag shows a placeholder and a "去购买"
// button. Tapping any item but the fish emperor opens the mall.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/contacts/seals/TDXDataFriendSign.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVFriendBagItem : public pf::UICollectionViewCell {
public:
    explicit TDXVFriendBagItem(const pf::CGRect& frame = pf::CGRect());
    void setupData(const std::shared_ptr<TDXDataFriendSign>& item);
    void hideCell();
    void setHighlighted(bool on) override;

    pf::UILabel* labTitle() const { return labTitle_.get(); }
    pf::UILabel* labCount() const { return labCount_.get(); }
    pf::UIImageView* imgV() const { return imgV_.get(); }

private:
    std::shared_ptr<pf::UILabel> labTitle_, labCount_;
    std::shared_ptr<pf::UIImageView> imgV_;
};

class TDXVFriendBagLayout : public pf::UICollectionViewFlowLayout {};

class TDXVCFriendsSignBag : public TDXViewController,
                            public pf::UICollectionViewDataSource,
                            public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "TDXVCFriendsSignBag";
    static constexpr const char* kEmptyTitle = "您还没有购买任何鱼章哦";
    static constexpr int64_t kBuyTag = 8989;
    static constexpr int64_t kEmperorItem = 7;
    static void registerScreens();
    // W = (screen width - 3 x separator) / 3.
    static double itemWidth();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Fills the items from the counts of an answer (index i: type i + 1).
    void fillCounts(const std::vector<uint32_t>& counts);
    void goToShop();

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override {
        return nullptr;
    }
    std::shared_ptr<pf::NSAttributedString> descriptionForEmptyDataSet(
        pf::UIScrollView& list) override {
        return nullptr;
    }
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -50; }

    std::vector<std::shared_ptr<TDXDataFriendSign>> items;
    pf::UICollectionView* collectionView() const { return collectionView_.lock().get(); }
    pf::UIButton* btnEmpty() const { return btnEmpty_.get(); }

private:
    std::weak_ptr<pf::UICollectionView> collectionView_;
    std::shared_ptr<pf::UIButton> btnEmpty_;
    std::vector<std::string> mArrImgTitle_;
};
