// The post composer: a text, up to nine pictures in a reorderable strip, a place, and by zone the
// company or community posted for, or the pass-on level and audience of an honor post. It asks
// before unsent content goes, builds one circle post with one picture record per picture,
// prepares the picture variants off the main queue, and sends. A text that is only a web link
// and has no pictures becomes a link post, previewed on a card before it is sent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/media/window/TDXVSPhotoWindow.h"
#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXVTextLimitInput.h"

namespace pf {
class UIButton;
class UILabel;
class UIView;
}  // namespace pf

class TDXDataMedia;
class TDXVCirclePublishImageView;
class URLHelper;
struct TDXLinkPreview;

// The composer's form: the text with its counter, the picture strip, and the option rows. The
// composer owns what the rows stand for; the form only shows it and reports taps.
class TDXCirclePublishForm : public pf::UIView {
public:
    static constexpr int64_t kMaxLength = 1600;
    static constexpr const char* kPlaceTitle = "我的位置";
    static constexpr double kRowHeight = 44;

    TDXCirclePublishForm(const pf::CGRect& frame, uint8_t zoneType);

    // Zones 2 and 3: the entries the user may post for; preselects the one last posted for.
    void setArrEntity(const std::vector<std::shared_ptr<TDXData>>& list);
    // The option rows present in this zone, top to bottom (row index = position).
    size_t rowCount() const { return rows_.size(); }
    pf::UIButton* row(size_t i) const { return i < rows_.size() ? rows_[i].get() : nullptr; }
    void setRowTitle(size_t i, const std::string& title);
    std::string rowTitle(size_t i) const;
    void setRowDetail(size_t i, const std::string& detail);
    std::string rowDetail(size_t i) const;
    void redrawLayout();

    uint8_t zoneType;
    std::shared_ptr<TDXVTextLimitInput> textLimiteView;
    std::shared_ptr<pf::UILabel> lblCountNormal;
    std::shared_ptr<TDXVCirclePublishImageView> publicImgV;
    std::shared_ptr<pf::UILabel> lblFishNote;
    // The chosen company (zone 2) or community (zone 3).
    std::shared_ptr<TDXData> entity;
    std::vector<std::shared_ptr<TDXData>> arrEntity;
    std::function<void(size_t row)> didSelectRow;

private:
    std::shared_ptr<pf::UIButton> makeRow(const std::string& icon, const std::string& title,
                                          bool arrow);
    std::vector<std::shared_ptr<pf::UIButton>> rows_;
};

class TDXVCCirclePublish : public TDXViewController,
                           public TDXVLimitTextFieldDelegate,
                           public TDXVSPhotoWindowDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCirclePublish";
    static constexpr size_t kMaxPictures = 9;
    static constexpr uint8_t kZoneHonor = 30;
    static constexpr const char* kDefaultsKey = "circlepublish";

    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;

    // Text input.
    bool limitTextShouldBeginEditing(TDXVTextLimitInput& input) override;
    // The keyboard coming up ends the strip's edit mode.
    void limitTextLimitInputKeyBordShow(TDXVTextLimitInput& input, bool show,
                                        const pf::UIKeyboardInfo& info) override;
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override;
    bool limitTextLimitInputShouldChangeTextInRange(TDXVTextLimitInput& input, pf::NSRange range,
                                                    const std::string& text) override;
    void hideKeyBoard(bool fromTable);

    // Option rows and the place picker's answer.
    void didSelectIndex(size_t row);
    void locationSendWithLatitude(double latitude, double longitude, const std::string& desc);
    // The honor configuration's answers: the level ("只允许第一层级" = first level only) and
    // the audience (titles and 16-bit roles, in list order).
    void honorLevelChosen(bool firstLevelOnly);
    void honorRolesChosen(const std::vector<std::pair<std::string, uint16_t>>& items);

    // Pictures.
    void addPicClick();
    void photoWindowSendImages(
        TDXVSPhotoWindow& window,
        const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) override;
    void browser(int64_t index);
    void sendImages();

    // Publishing.
    void publishClick();
    void publish();
    bool checkHonor();
    TDXCircle getSendMsg() const;
    // Builds the picture records of `photos` into `media`'s item list (off the main queue).
    void prepareToSendImage(const std::vector<std::shared_ptr<TDXData>>& photos,
                            const std::shared_ptr<TDXDataMedia>& media) const;
    void sendMsg(const TDXCircle& post);

    // Link posts.
    static bool isLinkText(const std::string& text);
    void sendUrl(const TDXCircle& post);
    // A fetched preview: fills `post` and its card only while that post is still the one on
    // the card.
    void applyPreview(const TDXCircle& post, const std::shared_ptr<TDXLinkPreview>& got);
    std::shared_ptr<pf::UIView> alertSendUrl(const TDXCircle& post);
    void btnSendUrl(int64_t tag);
    void alertOprChanged(bool opening);

    void pullBack();

    TDXCircle msgSend;
    std::shared_ptr<URLHelper> urlView;
    uint8_t zoneType = 0;
    uint32_t allLevel = 0;
    std::vector<std::shared_ptr<TDXData>> arrEntity;
    uint64_t honorTarget = 0;
    uint64_t honorMember = 0;
    std::weak_ptr<TDXCirclePublishForm> normalV;
    double latitude = 0, longitude = 0;
    std::shared_ptr<TDXVSPhotoWindow> photoWindow;
    std::vector<uint16_t> arrRole;
    std::weak_ptr<pf::UIView> urlCard;
    // A post is on its way: the finish button does nothing until its answer is in.
    bool isPublishing = false;

private:
    std::weak_ptr<TDXVCCirclePublish> weakComposer();
    std::shared_ptr<TDXVCCirclePublish> strongComposer();
    std::string currentText() const;
};
