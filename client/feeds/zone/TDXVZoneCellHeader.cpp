// The header row of the feed cell: the author (or, for a tide post, the merchant behind it) in
// the standard two-line row, or a diagnostic line for a placeholder whose content never came.
#include <cstdio>

#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

void TDXVZoneCell::updateView_Header(UIView&, TDXDataMsgCircle& m) {
    drawHeader(m);
}

std::shared_ptr<TDXTableViewCellTwo> TDXVZoneCell::drawHeader(TDXDataMsgCircle& m) {
    auto cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        UITableViewCellStyle::Default, std::string());
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(
        std::static_pointer_cast<TDXVZoneCell>(sharedAs<TDXVZoneCell>()));
    cell->selectionStyle = UITableViewCellSelectionStyle::None;
    // Not a row of a table: the row's own lines are all it shows.
    cell->setSeparatorInternal(false, UIColor::clearColor());
    cell->setFrame(CGRect{0, 0, tdxw::screenWidth(), TDXTableViewCellTwo::getCellHeight()});
    cell->setWidthLeftIcon(42);
    cell->txtVTitle()->font = TDXThemeConfig::sharedInstance().font_16();
    cell->widthRightImage = 36;
    cell->imgVRight()->setHidden(true);

    if (m.isDummy()) {
        char head[96];
        std::snprintf(head, sizeof head, "收到空消息class:%d type:%d isTide:%d 来自:", m.msgClass,
                      m.msgType, m.isTide ? 1 : 0);
        auto title = TDXDataText::initWithText(head);
        title->addCode(m.msgFrom, std::string());
        cell->txtVTitle()->redrawViewWithTDXDataText(title);
        cell->txtVSecond()->redrawViewWithTDXDataText(
            TDXDataText::initWithText("创建时间:" + TDXDate::date2StringWithInterval(
                                                        static_cast<int64_t>(m.timeCreate), true)));
    } else {
        std::shared_ptr<TDXDataText> who;
        if (m.isTide) {
            uint64_t entity = m.media() ? m.media()->entityCode() : 0;
            who = TDXDataText::initWithCode(entity, std::string());
        } else {
            who = m.msgSenderName();
        }
        cell->txtVTitle()->redrawViewWithTDXDataText(who);
        setImageDataText(*cell->imgVIcon(), who);
        cell->setHideBottomSeparate(true);
    }
    viewHeader()->addSubview(cell);
    return cell;
}
