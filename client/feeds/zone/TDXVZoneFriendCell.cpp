#include "client/feeds/zone/TDXVZoneFriendCell.h"

#include "client/core/TDXClientEnv.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UIControl.h"

using namespace pf;

void TDXVZoneFriendCell::updateView_Header(UIView&, TDXDataMsgCircle& m) {
    auto header = drawHeader(m);
    header->setWidthRightOprBtn(36);
    header->btnRightOpr()->setHidden(true);
    auto more = UIButton::buttonWithType(UIButtonType::Custom);
    more->setTag(kTagMore);
    more->setFrame(CGRect{zonem::W() - zonem::kMargin - 36, 5, 36, 36});
    more->setImage(imageWithFileName("ic_circle_more"), UIControlStateNormal);
    more->addTarget(sharedAs<TDXVZoneCell>(), &TDXVZoneCell::actionClicked,
                    UIControlEventTouchUpInside);
    header->addSubview(more);
    if (m.txtSeal) header->txtVSecond()->redrawViewWithTDXDataText(m.txtSeal);
}

void TDXVZoneFriendCell::updateView_Time(UIView& row, TDXDataMsgCircle& m) {
    drawTime(m);
    TDXVZoneCell::updateView_Time(row, m);
}

std::optional<std::vector<std::string>> TDXVZoneFriendCell::getOpration() {
    std::vector<std::string> entries;
    auto issuer = zonem::issuer();
    const bool own = msg && msg->msgSender == TDXClientEnv::loginAccountCode();
    if (!own && !(issuer && issuer->hideZoneFish)) entries.push_back("ic_circle_dropleft_feed");
    entries.push_back("ic_circle_dropleft_assist");
    entries.push_back("ic_circle_dropleft_comment");
    return entries;
}
