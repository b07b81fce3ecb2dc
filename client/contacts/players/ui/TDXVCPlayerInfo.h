// "个人资料": the logged-in user's own profile. Rows in sections, pulled from the engine when
// the screen opens; the sex, zodiac animal, star sign and region change in place through bottom
// pickers, the ID is copied, the name, surname, signature, ID and card open their own screens,
// and the head picture is changed from the photo library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/players/ui/TDXRegionPickerView.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXDataPickView.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataPlayer;
class TDXDataCell;

namespace pf {
class UIImage;
}

class TDXVCPlayerInfo : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXDataPickViewDelegate,
                        public TDXRegionPickerViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCPlayerInfo";
    static constexpr const char* kNotSet = "未设置";
    enum : int64_t { kPickAnimal = 1000, kPickXingZuo = 1001, kPickSex = 1002 };

    TDXVCPlayerInfo();
    ~TDXVCPlayerInfo() override;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setupDataEngine();
    void updataData();
    void refreshTableView();
    void copyWithPlayer();
    void copyText(const std::string& text);
    void cleanSelf() override;

    const std::shared_ptr<TDXDataPlayer>& dataPlayer() const { return dataPlayer_; }
    bool hasPullData() const { return hasPullData_; }
    int64_t pullCount() const { return pullCount_; }
    std::shared_ptr<TDXDataCell> rowWithTitle(const std::string& title) const;
    // The value a row shows.
    std::string shownValue(const std::string& title) const;
    pf::UITableView* tableView() const { return tableView_.get(); }
    // The edition's name for the user-visible ID (the ID row's title).
    std::string idName() const;

    // Pickers.
    void alterPickerViewWith(const std::vector<std::string>& list, int64_t kind);
    TDXDataPickView* picker(int64_t kind) const;
    void pickerViewGetChoseStr(TDXDataPickView& view,
                               const std::optional<std::string>& str) override;
    void pickerViewGetRegionStr(TDXRegionPickerView& view, const std::string& region,
                                const std::shared_ptr<TDXdataRegion>& province,
                                const std::shared_ptr<TDXdataRegion>& city) override;

    // Head picture: a picture the user chose, already cropped; uploaded as a round thumbnail
    // and a bounded medium picture.
    void pickHeadPicture();
    void didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image);
    void setPlayerHead(const std::vector<uint8_t>& medium, const std::vector<uint8_t>& thumb);

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCPlayerInfo> me() {
        return std::static_pointer_cast<TDXVCPlayerInfo>(sharedController());
    }
    void rowSelected(const std::shared_ptr<TDXDataCell>& row);

    std::shared_ptr<TDXDataPlayer> dataPlayer_;
    std::shared_ptr<pf::UITableView> tableView_;
    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> sections_;
    std::shared_ptr<TDXDataPickView> pickAnimal_, pickXingZuo_, pickSex_;
    bool isVisitor_ = false;
    bool hasPullData_ = false;
    int64_t pullCount_ = 0;
    std::vector<pf::ObserverToken> observers_;
};
