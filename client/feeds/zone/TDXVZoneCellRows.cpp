// The rows of the feed cell that are still plain: they take no room and draw nothing yet.
#include "client/feeds/zone/TDXVZoneCell.h"

using namespace pf;

void TDXVZoneCell::updateView_Image(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Expand(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Action(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Comment(UIView&, TDXDataMsgCircle&) {}
void TDXVZoneCell::updateView_Notify(UIView&, TDXDataMsgCircle&) {}

void TDXVZoneCell::pullMedia(const TDXCircle&, const std::shared_ptr<UIImageView>&) {}
void TDXVZoneCell::btnMoreDescClicked(UIControl&) {
    sendAction(msg, TDXVZoneCellDelegate::kActionFoldText);
}

void TDXVZoneCell::handleSingleTap(UIGestureRecognizer&) {}
void TDXVZoneCell::actionClicked(UIControl& sender) {
    sendAction(msg, sender.tag());
}
void TDXVZoneCell::cellElementClicked(TDXTableViewCell&) {}
bool TDXVZoneCell::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun&) {
    return false;
}
