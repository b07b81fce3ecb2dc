// The full-screen image browser laid over the key window: pages through picked library
// pictures, chat and circle picture messages (fetching their thumbnail, normal and, on request,
// full-size variants) or pictures in memory; a tap closes it, and when the opener allows it the
// delete button hands the page's index, and on request the picture's MD5, to the opener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/media/browser/TDXPhotoView.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/SwipeView.h"

namespace pf {
class UIButton;
class UILabel;
}  // namespace pf

class TDXVCImageBrowser : public TDXViewController,
                          public TDXPhotoViewDelegate,
                          public pf::SwipeViewDataSource,
                          public pf::SwipeViewDelegate {
public:
    static constexpr int64_t kPageTag = 2;
    static constexpr const char* kDefaultImage = "ic_default_imgp_298";

    bool isCanBeDeleted = false;
    int64_t currentPhotoIndex = 0;
    // The index of the page being deleted.
    std::function<void(int64_t index)> deleteBlock;
    // The same with the MD5 of the deleted picture (a list of pictures in memory).
    std::function<void(int64_t index, const std::string& md5)> deleteBlockWithMd5;
    // Pictures in memory, shown instead of mArrData when set.
    std::vector<std::shared_ptr<pf::UIImage>> images;

    // Builds the pages and lays the browser over the key window.
    void show();
    void dismiss(bool animated);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void cleanSelf() override;

    void deleteClick();
    void loadRawImage();
    void loadCurrentImage(int64_t index, bool isLoadRaw);
    void refreshCurrentPage(const std::shared_ptr<TDXDataMsg>& msg);
    // The best picture a picture message holds: full size, else normal, else thumbnail.
    static std::shared_ptr<pf::UIImage> getImageByMsg(TDXDataMsg& msg);

    size_t pageCount() const { return photos_.size(); }
    const std::shared_ptr<TDXImageViewPhoto>& pageAt(size_t i) const { return photos_[i]; }
    pf::UILabel* lblPage() const { return lblPage_.get(); }
    pf::UIButton* btnRaw() const { return btnRaw_.get(); }
    pf::UIButton* btnDelete() const { return btnDelete_.get(); }
    pf::SwipeView* swipeView() const { return swipeView_.get(); }

    int64_t numberOfItemsInSwipeView(pf::SwipeView& sv) override;
    std::shared_ptr<pf::UIView> viewForItemAtIndex(pf::SwipeView& sv, int64_t index,
                                                   std::shared_ptr<pf::UIView> reusing) override;
    pf::CGSize swipeViewItemSize(pf::SwipeView& sv) override;
    void swipeViewDidEndDecelerating(pf::SwipeView& sv) override;
    void photoViewSigleTap(TDXPhotoView& view) override;

private:
    std::shared_ptr<TDXVCImageBrowser> self() {
        return std::static_pointer_cast<TDXVCImageBrowser>(sharedController());
    }
    void buildPhotos();
    std::shared_ptr<TDXDataMsg> msgAt(int64_t page) const;
    uint64_t keyOf(const TDXDataMsg& msg) const;
    bool isHaveRaw(int64_t page) const;
    void updatePageState();
    void pull(const std::shared_ptr<TDXDataMsg>& msg, uint8_t style);

    std::vector<std::shared_ptr<TDXImageViewPhoto>> photos_;
    // The list element each page was made from, so a deletion names the right one.
    std::vector<int64_t> sources_;
    std::set<uint64_t> dict_;
    bool built_ = false;
    bool isCircle_ = false;
    bool closing_ = false;
    std::shared_ptr<pf::SwipeView> swipeView_;
    std::shared_ptr<pf::UILabel> lblPage_;
    std::shared_ptr<pf::UIButton> btnRaw_;
    std::shared_ptr<pf::UIButton> btnDelete_;
};
