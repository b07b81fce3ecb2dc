// A plain row of the chat table: a time line, the message's text in a bubble on its sender's
// side (notice lines centred without one) and the sending state of the user's own messages.
// A long press offers the message's menu; a tap on the failure mark asks to resend. It reports
// both to the screen, which alone acts on messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UITableView.h"

class TDXVChatRowDelegate {
public:
    virtual ~TDXVChatRowDelegate() = default;
    // Menu operation kinds: 0 delete, 1 revoke, 8 ask to resend, 9 resend.
    virtual void actionMenuOpr(const TDXMsg& msg, uint8_t menuType) = 0;
};

class TDXVChatRow : public pf::UITableViewCell {
public:
    static constexpr const char* kIdentifier = "cellIdentifier";
    // Menu actions the row offers, as the edit menu names them.
    static constexpr const char* kActDelete = "chatDelete:";
    static constexpr const char* kActRevoke = "chatRevoke:";
    static constexpr const char* kActResend = "chatResend:";

    explicit TDXVChatRow(const std::shared_ptr<TDXVChatRowDelegate>& target);

    // The row's height for a message at a table width; cached on the message.
    static double getCellHeight(TDXDataMsg& msg, double width);
    void updateWidthMsg(const TDXMsg& msg);
    const TDXMsg& msg() const { return msg_; }

    // The menu actions the message offers now, in the order shown.
    static std::vector<pf::UIMenuItem> menuItemsFor(const TDXDataMsg& msg);
    void showMenu();

    pf::UILabel* lblText() const { return text_.get(); }
    pf::UILabel* lblStatus() const { return status_.get(); }

    void layoutSubviews() override;
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action) const override;
    void performAction(const std::string& action) override;
    void prepareForReuse() override;

private:
    struct Metrics;
    static std::string shownText(TDXDataMsg& msg);
    void statusTapped();
    void installGestures();

    std::weak_ptr<TDXVChatRowDelegate> target_;
    TDXMsg msg_;
    std::shared_ptr<pf::UILabel> time_, text_, status_;
    pf::CGRect bubble_;
    bool gestures_ = false;
};
