#include "client/messages/chat/TDXVChatTimestamp.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "platform/graphics/font.h"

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
    const pf::UIFont font = TDXThemeConfig::sharedInstance().font_Text();
    const std::string text = timeText();
    // The line is one theme line high, a little less than the font's own line: centre the
    // text's own box on it so that it is not clipped away.
    const double h = pf::sizeWithFont(text, font).height;
    const pf::CGRect b = bounds();
    drawText(ctx, text, {b.origin.x, b.origin.y + (b.size.height - h) / 2, b.size.width, h},
             colorWithARGBString("#a5a8ac"), font, 101);
}
