// Real-name authentication: the wallet's real-name record as last read, a form to fill in when
// there is none or to correct when it was refused, three identity photos of which only the
// changed ones are uploaded, and the submission. TDXVCWalletIntro shows how to take one photo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/media/picker/TDXCPhotoPicker.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXVWalletAuthCells.h"
#include "platform/ui/UITableView.h"

class TDXVWalletInfoCell;
namespace pf {
class UILabel;
class UIImage;
}  // namespace pf

class TDXVCWalletAuth : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXVWalletAuthCellDelegate,
                        public TDXCPhotoPickerDelegate,
                        public TDXPhotoListDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletAuth";
    static constexpr const char* kEmptySlot = "ic_wallet_id_add";
    static void registerScreens();

    // A picture no side of which needs more than 400 points, by the screen's scaling rule.
    static std::shared_ptr<pf::UIImage> getImage(const std::shared_ptr<pf::UIImage>& image);
    // getImage, then JPEG at quality 0.6 again and again while the JPEG at 1.0 is 76,801 bytes or
    // more (at most 20 times).
    static std::shared_ptr<pf::UIImage> getCompressImage(const std::shared_ptr<pf::UIImage>& image);
    // 15 characters of 14 digits and a digit or X, or 18 of 17 digits and a digit or X.
    static bool isValidIdentityNo(const std::string& no);
    // "yyyyMMdd" as "yyyy-MM-dd"; "" for any other length.
    static std::string formatDate(const std::string& compact);
    // The MD5 of a picture's JPEG at quality 1.0, by which photos are compared.
    static std::string photoDigest(const std::shared_ptr<pf::UIImage>& image);

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setCells();
    void updateStatus();
    std::shared_ptr<pf::UIView> createFooter();
    void cleanSelf() override;
    void submitClick();
    void submitAuthInfo(const TDXWalletAuthPtr& info);
    void refreshData();
    void setImageForCell(const std::shared_ptr<pf::UIImage>& image);
    void chooseCertificateType();
    void chooseDate(int64_t row);

    int64_t numberOfSections(pf::UITableView&) override { return photoRows ? 2 : 1; }
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override {
        return section == 0 ? 36 : 18;
    }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void didSelect(TDXVWalletAuthCellWithImage& cell, bool isRightImgV) override;
    void didSelectMenu(TDXCPhotoPicker& picker, int64_t index, const PhotoList& photos) override;
    void didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) override;
    void sendImage(const std::shared_ptr<pf::UIImage>& image) override;

    TDXWalletAuthPtr authInfo;
    std::vector<std::shared_ptr<pf::UITableViewCell>> cells;
    std::shared_ptr<TDXVWalletInfoCell> cellName, cellCerType, cellCerID, cellCerStartDate,
        cellCerEndDate;
    std::shared_ptr<TDXVWalletAuthCellWithTextView> cellAddr;
    bool photoRows = false;
    std::vector<std::string> photoTitles;
    std::string headerText;
    // The current picture of each photo slot, the sample pictures, and the photos fetched.
    std::vector<std::shared_ptr<pf::UIImage>> slots, arrImg, images;
    std::shared_ptr<TDXCPhotoPicker> picker;
    std::string clickCellTitle;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UILabel* lblAuthInfo() const { return lblAuthInfo_.lock().get(); }
    bool isSlotEmpty(size_t slot) const;

private:
    std::shared_ptr<TDXVCWalletAuth> me() {
        return std::static_pointer_cast<TDXVCWalletAuth>(sharedController());
    }
    uint8_t status() const;
    bool editable() const;
    void fillForm();
    void uploadDone();

    std::weak_ptr<pf::UITableView> tableView_;
    std::weak_ptr<pf::UILabel> lblAuthInfo_;
    std::string emptyDigest_;
    int pending_ = 0;
    TDXWalletAuthPtr submitting_;
};

class TDXVCWalletIntro : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletIntro";
    void viewDidLoad() override;
    void setui();

    int64_t index = 0;
    pf::UILabel* lblIntro() const { return lblIntro_.lock().get(); }
    pf::UIImageView* imgIntro() const { return imgIntro_.lock().get(); }

private:
    std::weak_ptr<pf::UILabel> lblIntro_;
    std::weak_ptr<pf::UIImageView> imgIntro_;
};
