#include "client/messages/chat/TDXVChatTimestamp.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"

void TDXVChatTimestamp::updateWidthMsg(const TDXMsg& m, const std::shared_ptr<TDXData>& r) {
    msg = m;
    receiver = r;
    setBackgroundColor(std::nullopt);
    setNeedsDisplay();
}

std::string TDXVChatTimestamp::timeText() const {
    auto m = msg.lock();
    return m ? TDXDate::date2StringWithInterval(static_cast<int64_t>(m->msgTime()), true)
             : std::string();
}

void TDXVChatTimestamp::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    drawText(ctx, timeText(), bounds(), colorWithARGBString("#a5a8ac"),
             TDXThemeConfig::sharedInstance().font_Text(), 1);
}
