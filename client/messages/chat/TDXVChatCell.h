// The row of the chat's message table: an optional time line, the sender's avatar, in rooms the
// sender's name, a bubble with the message's card, a status mark on the user's own messages, a
// dot on others' unplayed voice, and an optional "from" line; a notice message is a centred
// info line instead. The row height is computed once per message and cached on the message.
// The cell never acts itself: everything its parts report goes to the chat screen with the
// cell's message attached.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "client/messages/chat/TDXBoardBase.h"
#include "client/messages/chat/TDXVChatBubble.h"
#include "client/messages/chat/TDXVChatIcon.h"
#include "client/messages/chat/TDXVChatInfo.h"
#include "client/messages/chat/TDXVChatTimestamp.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"

namespace pf {
class UIActivityIndicatorView;
class UIButton;
class UIImageView;
class UITableView;
}  // namespace pf

// Implemented by the chat screen.
class TDXVChatCellDelegate {
public:
    virtual ~TDXVChatCellDelegate() = default;
    virtual void actionBoard(const TDXMsg& msg, int64_t actionType, const std::any& config) {}
    virtual void actionMenuOpr(const TDXMsg& msg, int8_t menuType) {}
    virtual void actionWithCode(uint64_t code) {}
    virtual void chatSpecial(const TDXMsg& msg, bool isPrivate) {}
    virtual void actionRichRun(const TDXMsg& msg, const TDXRun& run) {}
    virtual void actionWithFullBoard(const TDXMsg& msg) {}
    virtual void boardHighLightChanged(bool on) {}
    // The message's content changed size: drop its cached layout and reload its row.
    virtual void needUpdate(const TDXMsg& msg) {}
};

// A card class: its class-level sizes and how to make one.
struct TDXBoardClass {
    const char* name;
    double (*needHeightForBoard)(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    double (*needWidthForBoard)(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    std::shared_ptr<TDXBoardBase> (*make)(const pf::CGRect& frame,
                                          const std::shared_ptr<TDXBoardBaseDelegate>& target,
                                          const TDXMsg& msg,
                                          const std::shared_ptr<TDXData>& receiver);
};

class TDXVChatCell : public TDXTableViewCell,
                     public TDXVChatBubbleDelegate,
                     public TDXVChatIconDelegate,
                     public TDXBoardBaseDelegate,
                     public TDXVChatInfoDelegate {
public:
    static constexpr const char* kCellIdentifier = "cellIdentifier";
    static constexpr const char* kProgressChanged = "Notification_Message_Progress_Changed";
    static constexpr const char* kMessageChanged = "Notification_Message_Changed";
    // Tag of the text view inside the "from" button.
    static constexpr int64_t kFromTextTag = 1000;

    using TDXTableViewCell::TDXTableViewCell;
    ~TDXVChatCell() override;
    static std::shared_ptr<TDXVChatCell> initWithStyle(
        pf::UITableViewCellStyle style, const std::string& reuseIdentifier,
        const std::shared_ptr<TDXVChatCellDelegate>& target);

    void updateWidthMsg(const TDXMsg& msg, const std::shared_ptr<TDXData>& receiver, bool isInform);
    void update();
    static double getCellHeight(TDXDataMsg& msg, const std::shared_ptr<TDXData>& receiver);
    static const TDXBoardClass& getBoardClass(TDXDataMsg& msg,
                                              const std::shared_ptr<TDXData>& receiver);
    void playAudio(bool on);
    pf::UITableView* parentTableView() const;
    void prepareForReuse() override;
    void touchesEnded(const pf::UITouchSet&, pf::UIEvent*) override {}

    // From the parts.
    void cancelOpr() override {}
    void actionBoard(int64_t actionType, const std::any& config) override;
    void actionMenuOpr(int8_t menuType) override;
    void actionWithCode(uint64_t code) override;
    void chatSpecial(bool isPrivate) override;
    void actionRichRun(const TDXRun& run) override;
    void actionWithFullBoard() override;
    void boardHighLightChanged(bool on) override;
    void needUpdate() override;

    void handleMSGProgressChanged(const pf::Notification& n);
    void handleMSGChanged(const pf::Notification& n);

    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> receiver;
    bool isInform = false;
    // The row height computed by the last layout.
    double cellHeight() const override { return rowHeight_; }
    std::weak_ptr<TDXVChatCellDelegate> delegate;

    const std::shared_ptr<TDXVChatBubble>& vBubble() const { return vBubble_; }
    const std::shared_ptr<TDXVChatIcon>& vIcon() const { return vIcon_; }
    const std::shared_ptr<TDXVChatTimestamp>& vTimestamp() const { return vTimestamp_; }
    const std::shared_ptr<TDXVChatInfo>& vInfo() const { return vInfo_; }
    const std::shared_ptr<TDXRichTextView>& txtName() const { return txtName_; }
    const std::shared_ptr<TDXBoardBase>& vBoard() const { return vBoard_; }
    const std::shared_ptr<pf::UIImageView>& imgVInfo() const { return imgVInfo_; }
    const std::shared_ptr<pf::UIActivityIndicatorView>& activity() const { return activity_; }
    const std::shared_ptr<pf::UIButton>& btnFrom() const { return btnFrom_; }

private:
    void setup(const std::shared_ptr<TDXVChatCellDelegate>& target);
    void msgShowFrom(TDXDataMsg& m, double x);
    void updateBoard(const pf::CGRect& frame);
    pf::CGSize getBubbleSize(const TDXDataMsg& m) const;
    void fromTapped(pf::UIControl&);

    std::shared_ptr<TDXVChatBubble> vBubble_;
    std::shared_ptr<TDXVChatIcon> vIcon_;
    std::shared_ptr<TDXVChatTimestamp> vTimestamp_;
    std::shared_ptr<TDXVChatInfo> vInfo_;
    std::shared_ptr<TDXRichTextView> txtName_;
    std::shared_ptr<TDXBoardBase> vBoard_;
    std::shared_ptr<pf::UIImageView> imgVInfo_;
    std::shared_ptr<pf::UIActivityIndicatorView> activity_;
    std::shared_ptr<pf::UIButton> btnFrom_;
    double rowHeight_ = 0;
    pf::ObserverToken progressToken_ = 0, changedToken_ = 0;
};
