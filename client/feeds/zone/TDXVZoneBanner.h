// The banner at the top of a zone feed's header: pages of pictures that scroll endlessly and
// step by themselves, page dots, and a small bar that announces new messages about the user
// with their count and the last sender's picture.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/feeds/zone/TDXVImageZoneCell.h"
#include "platform/ui/UICollectionView.h"

class TDXPageControl;
namespace pf {
class Timer;
class UIControl;
class UIImageView;
class UILabel;
}  // namespace pf

// Every message is optional.
class TDXVZoneBannerDelegate {
public:
    virtual ~TDXVZoneBannerDelegate() = default;
    virtual void zoneBannerIconClicked() {}
    virtual void zoneBannerImgClicked(const std::any& page) {}
    virtual void zoneBannerLabClicked(const std::any& sender) {}
    // Return false when the owner does not handle the bar; the bar then stays out.
    virtual bool zoneBannerAboutMeClicked() { return false; }
};

class TDXVZoneBanner : public pf::UIView,
                       public pf::UICollectionViewDataSource,
                       public pf::UICollectionViewDelegate {
public:
    // The strip holds the pages this many times over and steps within the middle copy.
    static constexpr int64_t kSections = 100;
    static constexpr int64_t kMiddle = 50;
    static constexpr double kResumeDelay = 5;

    TDXVZoneBanner();
    ~TDXVZoneBanner() override;
    static std::shared_ptr<TDXVZoneBanner> init(bool withIcon = false);

    void setupUI();
    void layoutUI();
    void setHeightImage(double h);
    double heightImage() const { return heightImage_; }
    // Page height: heightImage (236 when not set) scaled to the screen's width.
    double pageHeight() const;

    void setupData(const std::vector<std::any>& pages);
    void setupDataDefault(const std::optional<std::string>& imageName,
                          const std::optional<std::string>& title);
    void setupDataForAboutme(uint64_t code, uint32_t count);
    void setupDataForImgVIcon(const std::any&) {}

    // Auto-scroll and the timer.
    bool isAutoScroll() const { return isAutoScroll_; }
    void setIsAutoScroll(bool on);
    void addTimer();
    void removeTimer();
    void pauseTimer();
    void resumeTimer();
    bool isHandle() const { return isHandle_; }
    void setIsHandle(bool dragging);
    void nextPage();
    void scrollToPage(pf::UIControl& sender);

    void clickAboutMe();
    void clickImgV();

    // Strip source and delegate.
    int64_t numberOfSections(pf::UICollectionView& cv) override { return kSections; }
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;

    std::weak_ptr<TDXVZoneBannerDelegate> delegate;
    std::shared_ptr<pf::UIImageView> imgVIcon;
    bool imgVIconHiddin = false;
    uint32_t timeSpan = 5;
    std::string bannerDesc;
    std::optional<pf::UIColor> bannerDescColor;
    std::vector<std::any> mArrData;
    std::shared_ptr<pf::Timer> timer() const { return timer_; }

    pf::UICollectionView* collectionView() const { return collectionView_.lock().get(); }
    pf::UILabel* labCount() const { return labCount_.lock().get(); }
    pf::UIImageView* imgVSmall() const { return imgVSmall_.lock().get(); }
    TDXPageControl* pageControl() const { return pageControl_.lock().get(); }
    pf::UIView* viewNewMes() const { return viewNewMes_.lock().get(); }

private:
    // The page at an index path of any copy; nothing outside the list.
    const std::any* pageAt(pf::NSIndexPath ip) const;
    // The item of the last visible page, when any page is visible.
    std::optional<int64_t> lastVisibleItem();

    double heightImage_ = 0;
    bool isAutoScroll_ = false;
    bool isHandle_ = false;
    std::shared_ptr<pf::Timer> timer_;
    std::shared_ptr<pf::UICollectionViewFlowLayout> layout_;
    std::weak_ptr<pf::UICollectionView> collectionView_;
    std::weak_ptr<pf::UILabel> labCount_, caption_;
    std::weak_ptr<pf::UIImageView> imgVSmall_, arrow_;
    std::weak_ptr<TDXPageControl> pageControl_;
    std::weak_ptr<pf::UIView> viewNewMes_;
};
