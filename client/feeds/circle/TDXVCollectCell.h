// A row of the favourites: one saved item drawn as a white card with a header (picture, name,
// time) and, by the item's kind, a text of at most three lines, a picture, a video tile or a
// link card. The height is computed once per item and kept on it; taps on the card's parts go
// to the delegate.
#pragma once

#include <memory>

#include "client/widgets/TDXTableViewCell.h"

class TDXDataMsg;
class TDXRichTextView;
namespace pf {
class UIGestureRecognizer;
class UIImageView;
class UILabel;
}  // namespace pf

// Every operation is optional; each gets the item.
class TDXVCollectCellDelegate {
public:
    virtual ~TDXVCollectCellDelegate() = default;
    virtual void actionIconWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
    virtual void scanTextWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
    virtual void scanImgWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
    virtual void scanVedioWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
    virtual void scanUrlWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
    virtual void longPressWithMsg(const std::shared_ptr<TDXDataMsg>& msg) {}
};

class TDXVCollectCell : public TDXSwipeTableCell, public TDXRichTextViewDelegate {
public:
    static constexpr const char* kReuse = "cellIdentifier";
    // Kinds (msgType) that add a part to the card.
    static constexpr uint8_t kKindLink = 12;
    static constexpr uint8_t kKindMap = 13;
    static constexpr uint8_t kKindCub = 14;
    static constexpr uint8_t kKindVideo = 18;
    static constexpr const char* kImagesKey = "mArrImg";

    static std::shared_ptr<TDXVCollectCell> initWithStyle(pf::UITableViewCellStyle style,
                                                          const std::string& reuseIdentifier);
    using TDXSwipeTableCell::TDXSwipeTableCell;

    // The row height of `msg`; also keeps its text width and height and the height on it.
    static double getCellHeight(TDXDataMsg& msg);
    // Side of the picture and the video tile.
    static double pictureSide();

    void setup() override;
    void setupData(const std::shared_ptr<TDXDataMsg>& msg);
    void drawVedio(double y);
    void drawUrl();
    void handleSingleTap(pf::UIGestureRecognizer& g);
    void handleLongPress(pf::UIGestureRecognizer& g);

    std::shared_ptr<TDXDataMsg> msgCircle;
    std::weak_ptr<TDXVCollectCellDelegate> delegate1;
    std::weak_ptr<pf::UIView> viewTop;
    std::weak_ptr<pf::UIImageView> imgVIcon;
    std::weak_ptr<TDXRichTextView> txtVTitle;
    std::weak_ptr<pf::UILabel> labTime;
    std::weak_ptr<TDXRichTextView> txtVDesc;
    std::weak_ptr<pf::UIImageView> imgVContent;
    pf::CGRect frameIcon{}, frameName{}, frameDesc{}, frameImgV{}, frameURL{};

private:
    static bool isLarge();
    static bool hasPictures(const TDXDataMsg& msg);
    std::shared_ptr<pf::UIGestureRecognizer> tap_, press_;
};
