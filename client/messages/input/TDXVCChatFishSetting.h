// The sticker library settings: the user's fish as stickers in two grids, "使用中" (in use) and
// "其它" (others). A tap on a sticker in use puts it first; a long press moves a sticker to the
// other grid. Every change goes to the server at once; leaving after an accepted change tells the
// fish-sticker boards to reload.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/pages/TDXVCSegmented.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

class TDXLModeChatMoreFish;

// One fish of the user's fish list.
struct TDXChatFishRecord {
    uint64_t code = 0;
    std::string name;
    uint32_t fishWeight = 0, fishWeightMax = 0, fishVersion = 0;
    bool isUsed = false;
};

// The user's fish list and its changes, as the server keeps them.
struct TDXChatFishLibrary {
    // May answer twice: the stored list, then the server's (fromServer true).
    using ListDone =
        std::function<void(std::optional<std::vector<TDXChatFishRecord>>, bool fromServer)>;
    using SetDone = std::function<void(bool succeed, const std::string& errDesc)>;
    std::function<void(ListDone)> list;
    // param 1 with operation 1 puts the fish first; param 2 moves it into use (1) or out (0).
    std::function<void(uint32_t fishType, int param, int opr, SetDone)> setting;
};

// A fish sticker entry (kind 102) of a fish record; not hidden.
std::shared_ptr<TDXLModeChatMoreFish> modeWithFish(const TDXChatFishRecord& fish);

class TDXVChatFishSettingCell;

class TDXVChatFishSettingCellDelegate {
public:
    virtual ~TDXVChatFishSettingCellDelegate() = default;
    virtual void longClick(TDXVChatFishSettingCell& cell) = 0;
    virtual void tapClick(TDXVChatFishSettingCell& cell) = 0;
};

class TDXVChatFishSettingCell : public pf::UICollectionViewCell {
public:
    explicit TDXVChatFishSettingCell(const pf::CGRect& frame = {});
    void setupData(const std::shared_ptr<TDXLModeChatMoreFish>& mode);
    static pf::CGSize getItemSize();
    // Columns of the grid on this screen.
    static int columnCount();

    std::weak_ptr<TDXVChatFishSettingCellDelegate> delegate;
    pf::UIImageView* iconFish() const { return icon_.get(); }
    pf::UILabel* labInfo() const { return label_.get(); }

private:
    void setup();
    std::shared_ptr<pf::UIImageView> icon_;
    std::shared_ptr<pf::UILabel> label_;
    std::shared_ptr<pf::UIGestureRecognizer> longGesture_, tapGesture_;
};

class TDXVChatFishHeader : public pf::UICollectionReusableView {
public:
    explicit TDXVChatFishHeader(const pf::CGRect& frame = {});
    pf::UILabel* labInfo() const { return label_.get(); }

private:
    std::shared_ptr<pf::UILabel> label_;
};

// Items follow each other one separator apart while they fit the row.
class TDXVCChatFishSettingFlowLayout : public pf::UICollectionViewFlowLayout {
public:
    std::vector<pf::UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const pf::CGRect& rect) const override;
};

class TDXVCChatFishSetting : public TDXVCSegmented,
                             public pf::UICollectionViewDataSource,
                             public pf::UICollectionViewDelegateFlowLayout,
                             public TDXVChatFishSettingCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCChatFishSetting";
    static void registerScreens();
    static TDXChatFishLibrary& library();

    void setIsFish(bool on) { isFish_ = on; }
    bool isFish() const { return isFish_; }
    bool hasChange() const { return hasChange_; }

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    // Leaving (back or any tear-down) after an accepted change reloads the fish boards.
    void cleanSelf() override;

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::UICollectionReusableView> viewForSupplementaryElement(
        pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> referenceSizeForHeader(pf::UICollectionView& cv,
                                                     pf::UICollectionViewLayout& l,
                                                     int64_t section) override;
    bool shouldSelectItem(pf::UICollectionView&, pf::NSIndexPath) override { return false; }

    void longClick(TDXVChatFishSettingCell& cell) override;
    void tapClick(TDXVChatFishSettingCell& cell) override;

    pf::UICollectionView* collectionUse() const { return use_.get(); }
    pf::UICollectionView* collectionNotUse() const { return notUse_.get(); }
    const std::vector<std::shared_ptr<TDXLModeChatMoreFish>>& arrylibraryUse() const {
        return inUse_;
    }
    const std::vector<std::shared_ptr<TDXLModeChatMoreFish>>& arrylibraryNoUse() const {
        return others_;
    }

private:
    std::shared_ptr<pf::UICollectionView> collectionViewWith(int64_t index);
    void setupFish();
    std::vector<std::shared_ptr<TDXLModeChatMoreFish>>& listOf(const pf::UICollectionView& cv);
    void change(uint32_t fishType, int param, int opr, std::string success);

    bool isFish_ = false;
    bool hasChange_ = false;
    std::shared_ptr<pf::UICollectionView> use_, notUse_;
    std::vector<std::shared_ptr<TDXLModeChatMoreFish>> inUse_, others_;
};
