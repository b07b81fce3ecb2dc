// Sharing into a circle: other features push this screen with a prepared post (a web page's
// link card, a picture) or a pond activity; the user adds a text and shares. The post goes out
// through the message command class; a pond share hands the text back to its opener instead.
// The table's header (text input, link card or picture) and footers (picture, study mode) are
// built by the create* methods.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

class TDXDataEntity;
class TDXVChatInput;
namespace pf {
class UIImage;
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCCircleShareDelegate {
public:
    virtual ~TDXVCCircleShareDelegate() = default;
    // The typed text of a pond share (possibly empty).
    virtual void shareCircleClick(const std::string& text) = 0;
};

class TDXVCCircleShare : public TDXViewController,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate,
                         public TDXVLimitTextFieldDelegate,
                         public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleShare";
    // What is shared: a link card, a picture, a tall picture, a template post.
    enum : int64_t { kShareLink = 0, kSharePicture = 1, kShareTallPicture = 2, kShareTemplate = 3 };
    // The web page kind of a study paper.
    static constexpr uint8_t kWebStudyPaper = 9;
    // Tags of the study footer's switch and fields.
    static constexpr int64_t kTagStudySwitch = 1, kTagStudyFirst = 2, kTagStudySecond = 3;
    static constexpr int64_t kPondMaxLength = 30;
    static constexpr int64_t kMaxLength = 500;

    static void registerScreens();
    static std::shared_ptr<TDXVCCircleShare> initWithShareType(int64_t shareType);
    // A web page shared from the browser: its link card as a post of `zone`, pushed on `nav`.
    struct PageLink {
        std::string urlLink, urlTitle;
        uint64_t urlFrom = 0, paperCode = 0, entityCode = 0;
        uint8_t webType = 0;
    };
    static void openLink(pf::UINavigationController& nav, const PageLink& link, uint8_t zone);

    // The fish and score of a study submission from the footer's field texts (the second only
    // in the three-row form); empty fields count as 0. The error text when they do not pass.
    struct StudyValues {
        uint32_t fish = 0;
        uint32_t score = 0;
        std::string error;
    };
    static StudyValues studyValues(const std::string& first,
                                   const std::optional<std::string>& second);

    ~TDXVCCircleShare() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // Views of the table (header and footers).
    std::shared_ptr<pf::UIView> createHeader();
    std::shared_ptr<pf::UIView> createFooter();
    std::shared_ptr<pf::UIView> createStudyFooter(bool on);
    // Rebuilds the table footer by the share type, the page kind and the zone.
    void resetTableFooter();

    // Actions.
    void shareClick();
    void share();
    void sendMsg(const TDXCircle& post);
    void pullBack();
    void studyClick(pf::UIControl& sender);
    void hideKeyBoard();
    // The companies the user may share a work post for, as their answer arrives.
    void companiesArrived(const std::vector<std::shared_ptr<TDXDataEntity>>& list);

    int64_t shareType = kShareLink;
    TDXCircle msgCircle;
    uint8_t zoneType = 0;
    uint8_t webType = 0;
    bool isPoolShare = false;
    uint64_t poolRoomCode = 0;
    std::shared_ptr<pf::UIImage> image;
    std::weak_ptr<TDXVCCircleShareDelegate> delegate;
    std::shared_ptr<TDXDataEntity> entity;
    bool isShared = false;
    std::vector<std::shared_ptr<TDXTableViewCellOneSmall>> cells;
    std::vector<std::shared_ptr<TDXDataEntity>> mArrEntity;
    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<TDXVTextLimitInput> limitInput;
    std::weak_ptr<TDXVChatInput> input;
    std::weak_ptr<pf::UIImageView> imgV;
    std::weak_ptr<pf::UILabel> labCount;
    std::weak_ptr<pf::UILabel> lblLocation;
    std::weak_ptr<pf::UITextField> textField;

    // Table.
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    pf::CGFloat heightForFooter(pf::UITableView& tv, int64_t section) override { return 0; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;

    bool limitTextShouldBeginEditing(TDXVTextLimitInput& in) override;
    void limitTextLimitInputText(TDXVTextLimitInput& in, const std::string& text) override;
    bool textFieldShouldBeginEditing(pf::UITextField& tf) override;
    void handleWillShowKeyboard(const pf::UIKeyboardInfo& info);

private:
    std::shared_ptr<TDXVCCircleShare> me() {
        return std::static_pointer_cast<TDXVCCircleShare>(sharedController());
    }
    void readParams();
    bool isWorkPost() const;
    std::string typedText() const;
    void submitStudy(uint32_t fish, uint32_t score);
    int keyboardToken_ = 0;
};
