// The personal centre: the user's five daily metrics as a ring, the entry board and the fortune
// card, loaded from the user's omen rankings and refreshed when the page reappears more than
// 30 seconds after the last successful load. Every tap opens another screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/TDXDataOmen.h"
#include "client/feeds/centre/TDXVCenterBoards.h"
#include "client/feeds/centre/TDXVCenterHeader.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIScrollView.h"

namespace pf {
class UIActivityIndicatorView;
}

class TDXVCCenter : public TDXViewController,
                    public TDXVCenterHeaderDeledate,
                    public TDXVCenterBarbDelegate,
                    public TDXVCenterFortuneDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCenter";
    static void registerScreens();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setupUI();
    void setupData() override;
    void setupHeaderData();
    void setupHeaderData(const std::shared_ptr<TDXDataOmen>& omen);
    void methodUpDataFortune();

    // The ring's metric kind of a daily ranking type (the ring orders them differently).
    static int32_t headerTypeOfRankType(int8_t rankType);
    // The day's sentence from the element, zodiac and constellation counts.
    static std::string fortuneSentence(const std::vector<uint32_t>& element,
                                       const std::vector<uint32_t>& zodiac,
                                       const std::vector<uint32_t>& solar);
    // Seconds since 1970 on the app's clock.
    static double nowSeconds();

    void headerViewDidClickedRank(const std::shared_ptr<TDXDataCenterHeader>&) override;
    void headerViewDidClickedAchieve(const std::shared_ptr<TDXDataCenterHeader>&) override {}
    void centerBarbDidClicked(TDXVCenterBarb&) override;
    void centerBarbHotClicked(TDXVCenterBarb&) override;
    void centerBoatDidClicked(TDXVCenterBarb&) override;
    void centerCateDidClicked(TDXVCenterBarb&) override;
    void fortuneDidCicked(TDXVCenterFortune&, pf::UIControl&) override;
    void fortuneViewDidClickedIndex(TDXVCenterFortune&, int64_t index) override;

    std::shared_ptr<TDXVCenterHeader> viewHeader;
    std::shared_ptr<TDXVCenterBarb> viewBarb;
    std::shared_ptr<TDXVCenterFortune> viewFortune;
    std::shared_ptr<pf::UIScrollView> scrollView;
    std::shared_ptr<pf::UIActivityIndicatorView> indicator;
    std::shared_ptr<TDXDataOmen> dataOmen;
    std::vector<uint32_t> mArrElement, mArrZodiac, mArrSolar, mArrSex;
    bool isLoadingHeader = false;
    uint64_t lastLoadingTime = 0;
    bool isPush = false;

private:
    std::shared_ptr<TDXVCCenter> me() {
        return std::static_pointer_cast<TDXVCCenter>(sharedController());
    }
    void open(const std::string& className);
};
