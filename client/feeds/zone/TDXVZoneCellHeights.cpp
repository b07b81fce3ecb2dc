// The class-level heights of the feed rows whose drawers come later in the cell: pictures or
// link card, counts bar, likes, notices and comments. The drawers lay out with the same numbers.
#include <algorithm>
#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"

using namespace pf;

namespace zonem {

std::shared_ptr<TDXDataEntityIssuer> issuer() {
    auto app = AppDelegate::shared();
    auto account = app ? app->loginAccount() : nullptr;
    return account ? account->issuer : TDXThemeConfig::sharedInstance().issuer();
}

double pictureSide() {
    return isWide() ? 141 : 94;
}

bool avatarLines(const TDXDataMsgCircle& m) {
    return m.isDetailPage && m.zoneType != TDXDataMsgCircle::kZoneBarb;
}

double minLine(const TDXDataMsgCircle& m) {
    return avatarLines(m) ? 35 : 20;
}

double likesWidth() {
    return isWide() ? 370 : W() - 44;
}

double reactionWidth(const TDXDataMsgCircle& m) {
    double base = isWide() ? 390 : W() - 24;
    return base - minLine(m) - (avatarLines(m) ? 20 : 0);
}

bool hasLinkCard(const TDXDataMsgCircle& m) {
    return (m.msgClass == 100 && m.msgType == 34) || (m.msgClass == 7 && m.msgType == 32) ||
           m.isURL;
}

std::shared_ptr<TDXDataText> reactionText(TDXDataMsgCircle& m, const TDXCircle& item,
                                          bool comment) {
    return TDXVCircleHelper::analyzeTextObj(
        {item}, comment ? int64_t{TDXDataMsgCircle::kCircleComment} : int64_t{item->circleType},
        avatarLines(m));
}

double lineHeight(TDXDataMsgCircle& m, TDXDataText& text, double width) {
    text.numberOfline = 0;
    TDXRichTextLayout::sizeOfTDXDataText(text, width);
    return std::max(minLine(m), text.heightUsed + 5);
}

}  // namespace zonem

double TDXVZoneCellKind::height_Image(TDXDataMsgCircle& m) const {
    if (m.getMediaArrayWithClass(TDXDataMedia::kPicture))
        return TDXVCircleHelper::getImageDisplayHeight(m, zonem::pictureSide()) + 5;
    return zonem::hasLinkCard(m) ? 50 : 0;
}

double TDXVZoneCellKind::height_Expand(TDXDataMsgCircle& m) const {
    auto likes = m.getSubAssit();
    bool any = (likes && !likes->empty()) || !m.getSubNotice().empty();
    if (!any) {
        auto comments = m.getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
        any = comments && !comments->empty();
    }
    return any ? 40 : 0;
}

double TDXVZoneCellKind::height_Assist(TDXDataMsgCircle& m) const {
    auto list = m.getSubAssit(false);
    if (list.empty()) return 0;
    double line = zonem::minLine(m);
    double w = zonem::likesWidth();
    if (zonem::avatarLines(m)) {
        auto perRow = static_cast<size_t>(std::floor(w / line));
        if (perRow == 0) perRow = 1;
        double h = line;
        if (zonem::assistExpanded(m) || list.size() <= perRow)
            h = line * static_cast<double>((list.size() + perRow - 1) / perRow);
        return h + 5;
    }
    auto text = TDXVCircleHelper::analyzeTextObj(list, m.getAssitType(), m.isDetailPage);
    return zonem::lineHeight(m, *text, w) + 5;
}

namespace {
double reactionRows(TDXDataMsgCircle& m, const std::vector<TDXCircle>& items, bool comment) {
    if (items.empty()) return 0;
    const size_t cap = comment ? zonem::kFeedComments : zonem::kFeedNotices;
    double total = 5;
    size_t n = 0;
    for (const auto& item : items) {
        auto text = zonem::reactionText(m, item, comment);
        total += zonem::lineHeight(m, *text, zonem::reactionWidth(m));
        if (!m.isDetailPage && ++n == cap) {
            total += zonem::kMoreButton;
            break;
        }
    }
    return total;
}
}  // namespace

double TDXVZoneCellKind::height_Comment(TDXDataMsgCircle& m) const {
    auto comments = m.getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    return comments ? reactionRows(m, *comments, true) : 0;
}

double TDXVZoneCellKind::height_Notify(TDXDataMsgCircle& m) const {
    return reactionRows(m, m.getSubNotice(), false);
}
