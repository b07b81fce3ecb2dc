// The shared numbers of the feed rows: screen width, wide screens, margins and the line
// measures that both the row heights and the row drawers use.
#pragma once

#include <any>
#include <memory>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/widgets/TDXWidgetSupport.h"

class TDXDataText;
class TDXDataEntityIssuer;

namespace zonem {

constexpr double kMargin = 12;
// Rows shown in a feed before the button that opens the rest.
constexpr size_t kFeedComments = 20;
constexpr size_t kFeedNotices = 15;
constexpr double kMoreButton = 40;

inline double W() {
    return tdxw::screenWidth();
}
// Screens wider than the widest phone keep the phone's text and picture widths.
inline bool isWide() {
    return W() > 414;
}
inline double contentWidth() {
    return W() - 2 * kMargin;
}
inline double textWidth() {
    return isWide() ? 390 : contentWidth();
}
inline bool assistExpanded(const TDXDataMsgCircle& m) {
    auto it = m.mDicCache.find("isAssistExpend");
    const bool* on = it == m.mDicCache.end() ? nullptr : std::any_cast<bool>(&it->second);
    return on && *on;
}

// The edition record of the logged-in account.
std::shared_ptr<TDXDataEntityIssuer> issuer();

double pictureSide();
// Likes, notices and comments of the detail page show avatars and indents (not in the
// fish-letter zone).
bool avatarLines(const TDXDataMsgCircle& m);
double minLine(const TDXDataMsgCircle& m);
double likesWidth();
double reactionWidth(const TDXDataMsgCircle& m);
bool hasLinkCard(const TDXDataMsgCircle& m);
// The text of one comment or notice line.
std::shared_ptr<TDXDataText> reactionText(TDXDataMsgCircle& m, const TDXCircle& item, bool comment);
// Lays the text out without a line limit at `width`; the line's height.
double lineHeight(TDXDataMsgCircle& m, TDXDataText& text, double width);

}  // namespace zonem
