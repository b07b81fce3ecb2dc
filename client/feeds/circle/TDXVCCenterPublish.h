// The fish-letter composer. Two classes share the system's one name for it: the screen
// (TDXVCCenterPublish) holds two pages side by side in a paged scroll view, checks the page in
// view and sends its letter; each page (TDXVCenterPublishPage, the composer's form) collects a
// text or a voice clip, the grams of fish for each receiver, the receivers and one picture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/media/PhotoListCellModel.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

class TDXDataMedia;
class TDXDataPlayer;
namespace pf {
class ALAssetsLibrary;
class UIButton;
class UIImageView;
class UILabel;
}  // namespace pf

// One page of the composer: publish type 0 is the text page, 1 the voice page.
class TDXVCenterPublishPage : public pf::UIView,
                              public pf::UITableViewDataSource,
                              public pf::UITableViewDelegate,
                              public TDXPhotoListDelegate {
public:
    enum : int32_t { kText = 0, kVoice = 1 };
    static constexpr int64_t kTextMax = 300;
    static constexpr double kTextRowHeight = 78;
    static constexpr double kRecordHeight = 140;
    static constexpr double kFooterHeight = 200;
    static constexpr int64_t kTagAdd = 1000, kTagPicture = 2000;

    static std::shared_ptr<TDXVCenterPublishPage> initWithFrame(const pf::CGRect& frame);
    explicit TDXVCenterPublishPage(const pf::CGRect& frame);

    void setPublishType(int32_t type);
    int32_t publishType() const { return publishType_; }
    std::weak_ptr<pf::UIViewController> viewController;

    // What the screen reads back.
    std::string strPublish() const;
    // The weight field's text; empty means the default weight.
    std::string weightText() const;
    std::shared_ptr<PhotoListCellModel> imagePublish;
    std::vector<std::shared_ptr<TDXData>> mArrPlayer;
    uint64_t entityCode = 0;
    // The recorded clip of the voice page, handed over by its recorder.
    std::shared_ptr<TDXDataMedia> dataMedia;

    // Parts.
    std::weak_ptr<pf::UITableView> tableView;
    std::shared_ptr<TDXTableViewCellOne> editCell, weightCell, chooseCell;
    std::weak_ptr<TDXVTextLimitInput> textInput;
    std::weak_ptr<pf::UITextField> weightField;
    std::shared_ptr<pf::UIView> viewFooter;
    std::weak_ptr<pf::UIButton> btnDelete;
    std::weak_ptr<pf::UIView> recordView;
    std::shared_ptr<pf::ALAssetsLibrary> lib;

    // Receivers.
    void chooseReceivers();
    void turnToFriend();
    void turnToWork();
    // Friends, or colleagues of the organisation `entity` the letter is then sent for.
    void setReceivers(std::vector<std::shared_ptr<TDXData>> players, uint64_t entity = 0);
    // Picture.
    void actionChoosePicture();
    void sendImages(const PhotoList& images) override;
    void actionDeletePicture();
    void actionDidDeletePicture();
    void selfEndEditing();

    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 12; }
    pf::CGFloat heightForFooter(pf::UITableView& tv, int64_t section) override { return 0.01; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;

private:
    void setupUI();
    void buildFooter();
    std::shared_ptr<TDXVCenterPublishPage> me() {
        return std::static_pointer_cast<TDXVCenterPublishPage>(sharedView());
    }
    int32_t publishType_ = kText;
    std::vector<std::vector<std::shared_ptr<TDXTableViewCellOne>>> mArrCell;
};

class TDXVCCenterPublish : public TDXViewController, public pf::UIScrollViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCenterPublish";
    static void registerScreens();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setupNav();
    void setupUI();

    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewWillBeginDecelerating(pf::UIScrollView& sv) override;

    // Checks the page in view and, when it passes, sends its letter and leaves.
    void actionPublish();
    // Builds the letter of `page`, or shows why it cannot go and gives nothing.
    TDXCircle letterOf(TDXVCenterPublishPage& page);
    void sendMsg(const TDXCircle& letter);
    // The picture item of the page in view; none without a picture.
    TDXCircle getImageData();
    void pullBack();

    bool isPublishing = false;
    std::weak_ptr<pf::UIScrollView> scrollView;
    std::shared_ptr<TDXVCenterPublishPage> curPublish;
    std::weak_ptr<TDXVCenterPublishPage> publishText;
    std::weak_ptr<TDXVCenterPublishPage> publishVoice;

private:
    std::shared_ptr<TDXVCCenterPublish> me() {
        return std::static_pointer_cast<TDXVCCenterPublish>(sharedController());
    }
    void showPageTitle(double progress);
};
