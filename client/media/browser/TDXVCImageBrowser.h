// The full-screen image browser laid over the key window: pages through picked library
// pictures, picked copies, chat and circle picture messages (fetching their thumbnail, normal
// and, on request, full-size variants with the engine's progress on a ring), standalone media
// records, pictures in memory or the large profile picture of an account, a player or a room;
// a tap closes it, a long press offers saving, sending to fish
// friends and reading a QR code, and when the opener allows it the delete button hands the
// page's index, and on request the picture's MD5, to the opener.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

class TDXDataMedia;
class TDXDataMediaTag;
class TDXVCircleProgress;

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

    // Reads the first QR code in a picture and hands its text to the app's scan dispatcher;
    // `done` learns whether the dispatcher took it. Installed by the scanning feature.
    using QRScanner =
        std::function<void(const std::shared_ptr<pf::UIImage>& picture, pf::UIViewController* from,
                           std::function<void(bool taken)> done)>;
    static QRScanner& qrScanner();

    // What the browser shows of a picked copy, a picture a picker copied into a folder: the
    // copy's path, its thumbnail and the library item it came from.
    struct PickedCopy {
        std::string fullPath;
        std::shared_ptr<pf::UIImage> thumb;
        pf::ALAssetPtr asset;
    };
    // Reads a list element as a picked copy, or gives nothing for any other element. Installed
    // by the library picker, whose record it is; without it a list of copies shows as unknown.
    using PickedCopyReader =
        std::function<std::optional<PickedCopy>(const std::shared_ptr<TDXData>& element)>;
    static PickedCopyReader& pickedCopyReader();

    // The profile picture has been fetched (whatever the answer); until then every page request
    // of a profile-picture list asks for it.
    bool isLoadImage = false;

    // Builds the pages and lays the browser over the key window.
    void show();
    void dismiss(bool animated);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    void didReceiveMemoryWarning() override;
    // Drops the pictures (and a message's normal and full-size variants) of every page more
    // than one away from `index`; without `isReleaseImage` nothing is dropped.
    void releseMemory(int64_t index, bool isReleaseImage);
    void cleanSelf() override;

    void deleteClick();
    void loadRawImage();
    void loadCurrentImage(int64_t index, bool isLoadRaw);
    // Fetches the large profile picture of `element` (an account, a player or a room) onto the
    // only page.
    void loadImage(const std::shared_ptr<TDXData>& element);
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
    void photoViewLongTap(TDXPhotoView& view) override;

    // The long-press actions on the picture a page shows.
    void saveImage(const std::shared_ptr<pf::UIImage>& picture);
    void sendToFriends(const std::shared_ptr<TDXImageViewPhoto>& page,
                       const std::shared_ptr<pf::UIImage>& picture);
    void scanImage(const std::shared_ptr<pf::UIImage>& picture);
    void hideView();
    void showView();
    // The screen on top: through navigation stacks, tab bars and presented screens.
    static std::shared_ptr<pf::UIViewController> appRootViewController();

    void handleMessageChanged(const std::shared_ptr<TDXDataMedia>& media);
    void handleMediaPulled(const std::shared_ptr<TDXDataMediaTag>& tag);
    void loadMediaTag(int64_t index);
    TDXVCircleProgress* progressBar() const { return progressBar_.get(); }
    // The browser's own copies of a list of media records.
    const std::vector<std::shared_ptr<TDXDataMediaTag>>& mediaTags() const { return tags_; }

private:
    std::shared_ptr<TDXVCImageBrowser> self() {
        return std::static_pointer_cast<TDXVCImageBrowser>(sharedController());
    }
    void buildPhotos();
    std::shared_ptr<TDXDataMsg> msgAt(int64_t page) const;
    std::shared_ptr<TDXImageViewPhoto> pickedCopyPage(const PickedCopy& copy) const;
    uint64_t keyOf(const TDXDataMsg& msg) const;
    bool isHaveRaw(int64_t page) const;
    void updatePageState();
    void pull(const std::shared_ptr<TDXDataMsg>& msg, uint8_t style);

    std::shared_ptr<TDXDataMsg> findMsg(const TDXDataMedia& media) const;
    int64_t pageOfMsg(const TDXDataMsg& msg) const;
    // The copy with the same 32-character MD5, or -1.
    int64_t indexofMediaTag(const TDXDataMediaTag& tag) const;
    void reloadPage(int64_t index);
    void observe();

    std::vector<std::shared_ptr<TDXImageViewPhoto>> photos_;
    std::vector<std::shared_ptr<TDXDataMediaTag>> tags_;
    std::shared_ptr<TDXVCircleProgress> progressBar_;
    std::weak_ptr<pf::UIViewController> friendPicker_;
    // The list element each page was made from, so a deletion names the right one.
    std::vector<int64_t> sources_;
    std::set<uint64_t> dict_;
    bool built_ = false;
    bool isCircle_ = false;
    bool closing_ = false;
    // The account, player or room whose profile picture the list shows.
    std::shared_ptr<TDXData> profile_;
    bool loadingImage_ = false;
    std::shared_ptr<pf::SwipeView> swipeView_;
    std::shared_ptr<pf::UILabel> lblPage_;
    std::shared_ptr<pf::UIButton> btnRaw_;
    std::shared_ptr<pf::UIButton> btnDelete_;
};
