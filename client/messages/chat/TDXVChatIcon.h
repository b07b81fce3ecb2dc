// The sender's avatar in a chat row: the icon of the message's sender-name text inside the
// avatar column. A tap on the picture asks to open the sender's page; a long press on another
// member's picture in a room asks to mention that member.
#pragma once

#include <cstdint>
#include <memory>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/UIView.h"

class TDXVChatIconDelegate {
public:
    virtual ~TDXVChatIconDelegate() = default;
    virtual void actionWithCode(uint64_t code) {}
    virtual void chatSpecial(bool isPrivate) {}
};

class TDXVChatIcon : public pf::UIView {
public:
    static std::shared_ptr<TDXVChatIcon> initWithTarget(
        const std::shared_ptr<TDXVChatIconDelegate>& target);

    void updateWidthMsg(const TDXMsg& msg, const std::shared_ptr<TDXData>& receiver);
    void layoutSubviews() override;
    // A tap at a point of the view; reports the sender when it lands on (or near) the picture.
    void handleSingleTap(pf::CGPoint p);
    void handleLongPress(pf::UIGestureRecognizer& g);
    // The picture's rectangle; empty before the first redraw.
    pf::CGRect frameIcon() const { return frameIcon_; }

    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> receiver;
    std::weak_ptr<TDXVChatIconDelegate> delegate;

private:
    void rebuild();
    pf::CGRect frameIcon_;
    bool needsRebuild_ = false;
};
