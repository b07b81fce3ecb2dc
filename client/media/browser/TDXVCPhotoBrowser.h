// The full-screen preview of a picker: pages through the opener's own list of picker records,
// chooses or un-chooses the record on show within a limit, marks chosen pictures to be sent
// at full size ("原图") and hands the chosen records to its delegate on send.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/media/PhotoListCellModel.h"
#include "client/media/browser/TDXPhotoView.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/SwipeView.h"

namespace pf {
class UIButton;
class UILabel;
}  // namespace pf

class TDXVCPhotoBrowser : public TDXViewController,
                          public TDXPhotoViewDelegate,
                          public pf::SwipeViewDataSource,
                          public pf::SwipeViewDelegate {
public:
    static constexpr int64_t kPageTag = 2;
    static constexpr double kPageGap = 30;

    // Set by the opener before showing. The list is mArrFilted when isFromPreview, else
    // mArrData; both are the opener's own arrays, never emptied here.
    bool isFromPreview = false;
    int64_t currentPhotoIndex = 0;
    std::weak_ptr<TDXPhotoListDelegate> delegate;
    int64_t maxSelect = 0;

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void cleanSelf() override;

    void updateNavigation();
    void selectClick();
    void originClick();
    void sendClick();
    void pushBack();
    void showBar();
    void hideBar();
    void cleanPhotoView();

    // "%dKB" up to 1,049,599 bytes, else megabytes with one decimal for a video, two for a picture.
    static std::string sizeText(int64_t bytes, bool isVideo);

    int64_t tempIndex() const { return tempIndex_; }
    size_t selectedCount() const { return countArray_.size(); }
    pf::SwipeView* swipeView() const { return swipeView_.get(); }
    pf::UIButton* btnRight() const { return btnRight_.get(); }
    pf::UIButton* btnSend() const { return btnSend_.get(); }
    pf::UIButton* btnIsOrigin() const { return btnIsOrigin_.get(); }
    pf::UILabel* lblTitle() const { return lblTitle_.get(); }
    pf::UILabel* lblImageSize() const { return lblImageSize_.get(); }
    pf::UIView* bottomBar() const { return bottomBar_.get(); }
    const std::shared_ptr<TDXPhotoCache>& cache() const { return cache_; }

    // Pages.
    int64_t numberOfItemsInSwipeView(pf::SwipeView& sv) override;
    std::shared_ptr<pf::UIView> viewForItemAtIndex(pf::SwipeView& sv, int64_t index,
                                                   std::shared_ptr<pf::UIView> reusing) override;
    pf::CGSize swipeViewItemSize(pf::SwipeView& sv) override;
    void swipeViewCurrentItemIndexDidChange(pf::SwipeView& sv) override;
    void swipeViewDidEndDecelerating(pf::SwipeView& sv) override;
    void photoViewSigleTap(TDXPhotoView& view) override;

private:
    const TDXDataList& list() const { return isFromPreview ? mArrFilted : mArrData; }
    std::shared_ptr<PhotoListCellModel> recordAt(int64_t index) const;
    bool isVideoList() const;
    void prefetchAround(int64_t index);
    // Chooses the record when the limit allows; false (with the HUD) when it does not.
    bool choose(PhotoListCellModel& record);
    void updateSendState();
    void showSizeFor(const PhotoListCellModel& record);

    std::vector<std::string> countArray_;
    std::shared_ptr<TDXPhotoCache> cache_;
    int64_t tempIndex_ = -99;
    bool sent_ = false;
    std::shared_ptr<pf::SwipeView> swipeView_;
    std::shared_ptr<pf::UIButton> bottomBar_;
    std::shared_ptr<pf::UILabel> lblTitle_;
    std::shared_ptr<pf::UIButton> btnRight_;
    std::shared_ptr<pf::UIButton> btnSend_;
    std::shared_ptr<pf::UIButton> btnIsOrigin_;
    std::shared_ptr<pf::UILabel> lblImageSize_;
};
