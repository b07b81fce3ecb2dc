// The wallet's home: a grid of entries under three section headers from which every wallet
// feature is reached, with the change balance under its entry. It refreshes the wallet state
// and the bound cards through the helper when built, and covers itself with the gesture check
// when the gesture password is on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/branch/TDXLModeBranch.h"
#include "client/wallet/TDXDataWallet.h"
#include "platform/base/notification.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"

class TDXVWalletSectionHeader : public pf::UICollectionReusableView {
public:
    TDXVWalletSectionHeader();
    void setSectionTitle(const std::string& title);
    const std::string& sectionTitle() const { return sectionTitle_; }
    void moreClick();
    bool isHaveRightOpr = false;
    std::function<void(long)> moreClickBlock;
    std::shared_ptr<pf::UILabel> lblTitle;
    std::shared_ptr<pf::UIButton> btnMore;

private:
    std::string sectionTitle_;
};

class TDXVWalletCell : public pf::UICollectionViewCell {
public:
    TDXVWalletCell();
    void refresh(const TDXLModeBranch& entry);
    std::shared_ptr<pf::UIImageView> imgV;
    std::shared_ptr<pf::UILabel> lblTitle, lblSubTitle;
};

class TDXVCWallet : public TDXViewController,
                    public pf::UICollectionViewDataSource,
                    public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "TDXVCWallet";
    // The first section's header: the payment partner's name and "服务".
    static std::string partnerSection();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void showPasswd();
    void loadDone(bool ok);
    // Coming back to the foreground shows the gesture check again once it is armed.
    void handleAppActiveChanged(const pf::Notification& n);
    // Arms the gesture check with the first successful wallet-state answer of this screen.
    void armGesture();
    // The "更多" menu's choice (0 trade records, 1 security, 2 real name, 3 cancel).
    void moreChosen(long index);
    // The friend chosen for a transfer.
    void transferTo(const std::shared_ptr<TDXDataPlayer>& friendPlayer);

    int64_t numberOfSections(pf::UICollectionView& cv) override;
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::UICollectionReusableView> viewForSupplementaryElement(
        pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;

    bool isOpen = false;
    bool isDone = false;
    bool gestureArmed = false;
    TDXWalletInfoPtr walletInfo;
    std::vector<std::string> arraySectionTitles;
    std::vector<std::vector<std::shared_ptr<TDXLModeBranch>>> entries;
    std::weak_ptr<pf::UICollectionView> collectionView;
    // The gesture cover while it is up.
    std::weak_ptr<pf::UIViewController> gestureCover;

private:
    std::weak_ptr<TDXVCWallet> self();
    void showPocketBalance(int32_t fen);
    bool hasWalletState() const;
};
