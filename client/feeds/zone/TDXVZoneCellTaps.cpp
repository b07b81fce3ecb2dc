// Taps in the feed cell become requests to the zone: the rows' single taps, tagged buttons, the
// header's icon and runs inside the cell's rich texts (phone numbers, links, elements).
#include <algorithm>
#include <string>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

// A number the dialler may be given: digits with the usual separators, nothing that could
// change what the address means.
bool isPhoneNumber(const std::string& s) {
    if (s.empty() || s.size() > 32) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ' ' || c == '(' || c == ')' ||
               c == '*' || c == '#';
    });
}

uint64_t firstCode(const std::shared_ptr<TDXDataText>& text) {
    return text && !text->array.empty() && text->array[0] ? text->array[0]->code : 0;
}

}  // namespace

void TDXVZoneCell::handleSingleTap(UIGestureRecognizer& g) {
    if (!msg) return;
    UIView* v = g.view();
    TDXDataMsgCircle& m = *msg;
    if (v == viewHeader()) {
        uint64_t code =
            m.isTide ? (m.media() ? m.media()->entityCode() : 0) : firstCode(m.msgSenderName());
        sendAction(msg, TDXVZoneCellDelegate::kActionElement, {{"code", code}});
    } else if (v == viewText()) {
        if (m.isTextDetail && textLines(m) == 1)
            sendAction(msg, TDXVZoneCellDelegate::kActionFullText);
    } else if (v == viewImage()) {
        const bool link = zonem::hasLinkCard(m) || (m.media() && m.media()->paperCode() != 0);
        if (link) {
            if (!(m.msgClass == 18 && m.msgType == 41))
                sendAction(msg, TDXVZoneCellDelegate::kActionLink);
        } else if (m.msgClass == 18 && m.msgType == 36) {
            sendAction(msg, TDXVZoneCellDelegate::kActionWorkMap);
        }
    } else if (v == viewAction()) {
        if (m.isTide) sendAction(msg, TDXVZoneCellDelegate::kActionDetail);
    } else if (v == viewExpand()) {
        sendAction(msg, TDXVZoneCellDelegate::kActionFoldReactions);
    }
}

void TDXVZoneCell::actionClicked(UIControl& sender) {
    sendAction(msg, sender.tag());
}

void TDXVZoneCell::btnMoreDescClicked(UIControl&) {
    sendAction(msg, TDXVZoneCellDelegate::kActionFoldText);
}

void TDXVZoneCell::cellElementClicked(TDXTableViewCell& cell) {
    auto* two = dynamic_cast<TDXTableViewCellOne*>(&cell);
    auto icon = two ? two->iconIfAny() : nullptr;
    if (!icon) return;
    sendAction(msg, TDXVZoneCellDelegate::kActionElement,
               {{"code", firstCode(imageDataText(*icon))}});
}

bool TDXVZoneCell::richTextViewTouchEndRun(TDXRichTextView&, const TDXRun& run) {
    if (!run) return false;
    switch (run->textType) {
        case TDXRichTextBase::kNumber: {
            const std::string number = run->originalText;
            TDXAlertView::actionSheetWithTitle(
                "“" + number + "”可能是一个电话号码，你可以", {"呼叫", "发信息"},
                [number](int64_t index, bool isCancel) {
                    if (isCancel || !isPhoneNumber(number) || index < 0 || index > 1) return;
                    const char* scheme = index == 0 ? "telprompt" : "sms";
                    UIApplication::sharedApplication().openURL(std::string(scheme) + "://" +
                                                               number);
                });
            return true;
        }
        case TDXRichTextBase::kHtml: {
            std::string url = run->originalText;
            if (url.empty() && msg && msg->text()) url = msg->text()->showText();
            if (url.empty()) {
                TDXHUD::showWithText(std::string("链接为空！"));
                return true;
            }
            sendAction(nullptr, TDXVZoneCellDelegate::kActionLink, {{"url", url}});
            return true;
        }
        case TDXRichTextBase::kURL: {
            if (run->code <= 0) return true;
            const auto code = static_cast<uint64_t>(run->code);
            if (TDXCode::dataWithCode(code)->type() == 3 && msg && msg->msgClass == 10 &&
                msg->msgType == 32) {
                sendAction(msg, TDXVZoneCellDelegate::kActionCubPage);
                return true;
            }
            sendAction(nullptr, TDXVZoneCellDelegate::kActionElement, {{"code", code}});
            return true;
        }
        default:
            return false;
    }
}
