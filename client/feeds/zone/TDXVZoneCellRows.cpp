// The rows of the feed cell that are still plain: they take no room and draw nothing yet.
#include "client/feeds/zone/TDXVZoneCell.h"
#include "platform/ui/UIControl.h"

using namespace pf;

double TDXVZoneCellKind::height_Text(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::height_Image(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::getCellH_Loc(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::height_Expand(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::height_Assist(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::height_Comment(TDXDataMsgCircle&) const {
    return 0;
}
double TDXVZoneCellKind::height_Notify(TDXDataMsgCircle&) const {
    return 0;
}

void TDXVZoneCell::updateView_Text(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Image(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Loc(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Time(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Expand(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Action(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Comment(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Notify(UIView&, TDXDataMsgCircle&) {}

void TDXVZoneCell::adaptStatus() {}
void TDXVZoneCell::pullMedia(const TDXCircle&, const std::shared_ptr<UIImageView>&) {}
void TDXVZoneCell::askLayoutWhenPulled(const std::shared_ptr<TDXDataText>&) {}

void TDXVZoneCell::handleSingleTap(UIGestureRecognizer&) {}
void TDXVZoneCell::actionClicked(UIControl& sender) {
    sendAction(msg, sender.tag());
}
void TDXVZoneCell::cellElementClicked(TDXTableViewCell&) {}
bool TDXVZoneCell::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun&) {
    return false;
}
