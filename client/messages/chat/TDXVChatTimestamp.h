// The time line above a chat message. It keeps no text: the time is formatted on every draw, so
// a redraw after midnight moves a message from the time of day to the yesterday form.
#pragma once

#include <memory>
#include <string>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/UIView.h"

class TDXVChatTimestamp : public pf::UIView {
public:
    using pf::UIView::UIView;
    void updateWidthMsg(const TDXMsg& msg, const std::shared_ptr<TDXData>& receiver);
    // The text the next draw shows.
    std::string timeText() const;
    std::string accessibilityText() const override { return timeText(); }
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

    std::weak_ptr<TDXDataMsg> msg;
    std::weak_ptr<TDXData> receiver;
};
