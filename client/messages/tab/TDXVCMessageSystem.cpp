#include "client/messages/tab/TDXVCMessageSystem.h"

#include <cstdio>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVMsgSpecialCell.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"

namespace {

constexpr const char* kCellSpecial = "cell_reuse";
constexpr uint8_t kRoomAcceptInvite = 131, kRoomApprove = 132;

TDXMsg msgOf(TDXTableViewCell& cell) {
    return std::dynamic_pointer_cast<TDXDataMsg>(cell.data.lock());
}

// Room answers that mean the invitation can no longer be accepted.
bool inviteSettled(uint32_t status) {
    return status == 1408 || status == 1414 || status == 1424 || status == 1425;
}

}  // namespace

void TDXVCMessageSystem::install() {
    TDXScreenRegistry::registerClass("TDXVCMessageSystem",
                                     [] { return std::make_shared<TDXVCMessageSystem>(); });
}

void TDXVCMessageSystem::viewDidLoad() {
    TDXVCNoticeList::viewDidLoad();
    if (sessionClass() == 27 && sources().foodBail) sources().foodBail();
}

bool TDXVCMessageSystem::takesSingle(const TDXDataMsg& msg) const {
    return dynamic_cast<const TDXDataMsgSystem*>(&msg) ||
           dynamic_cast<const TDXDataMsgSysShop*>(&msg);
}

void TDXVCMessageSystem::pageAnswered(TDXRefreshFooter& footer) {
    footer.endRefreshing();
}

void TDXVCMessageSystem::firstPageAnswered() {
    if (TDXThemeConfig::sharedInstance().runingMode() == 0)
        TDXHUD::showWithText(std::string("等待通知"));
}

void TDXVCMessageSystem::handleMessageChanged(const pf::Notification& n) {
    auto msg = notificationObject<TDXMsg>(n);
    if (msg && *msg && (*msg)->msgClass == sessionClass()) updateMsg(*msg);
}

std::shared_ptr<pf::UITableViewCell> TDXVCMessageSystem::cellForMsg(pf::UITableView& tv,
                                                                    const TDXMsg& msg) {
    if (!isSpecial(*msg)) return TDXVCNoticeList::cellForMsg(tv, msg);
    auto cell = tv.dequeue<TDXVMsgSpecialCell>(kCellSpecial);
    if (!cell)
        cell = TDXVMsgSpecialCell::initWithStyle(pf::UITableViewCellStyle::Default, kCellSpecial);
    cell->setHeightCell(TDXVMsgSpecialCell::getCellHeight(msg));
    cell->setSeparateBottomX(0.1);
    cell->setupData(msg);
    return cell;
}

double TDXVCMessageSystem::heightForMsg(const TDXMsg& msg) {
    return isSpecial(*msg) ? TDXVMsgSpecialCell::getCellHeight(msg)
                           : TDXVCNoticeList::heightForMsg(msg);
}

void TDXVCMessageSystem::cellItemOperation(TDXTableViewCell& cell) {
    auto msg = msgOf(cell);
    if (!msg) return;
    switch (sessionClass()) {
        case 27:
            if (msg->msgType == 32) pushNamed("TDXVCCateRob", {{"msg", msg}});
            if (msg->msgType == 34) shareCupboard(msg);
            if (msg->msgType == 36) showAlertWithMsg(msg);
            return;
        case 30:
            pushNamed("TDXVCLiveRequest", {{"msg", msg}});
            return;
        case 200:
            if (msg->msgType == 50) operateRoom(msg, kRoomAcceptInvite);
            if (msg->msgType == 51) operateRoom(msg, kRoomApprove);
            return;
        default:
            return;
    }
}

void TDXVCMessageSystem::operateRoom(const TDXMsg& msg, uint8_t opr) {
    auto& src = sources();
    if (!src.roomOperator) return;
    auto weak = weakAs<TDXVCMessageSystem>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    src.roomOperator(msg, opr, sessionCode(),
                     [weak, wm, opr](uint32_t status, const std::string& err) {
                         auto s = weak.lock();
                         auto m = wm.lock();
                         if (!s || !m) return;
                         if (status == 0) {
                             TDXHUD::showWithType(0, std::string("操作成功"));
                             markHandled(*m, kValueLarge);
                             s->reloadCellOf(*m);
                             return;
                         }
                         TDXHUD::showWithText(err);
                         // The cell keeps its look until the list is next drawn.
                         if (opr == kRoomAcceptInvite && inviteSettled(status))
                             markHandled(*m, kValueLarge);
                     });
}

void TDXVCMessageSystem::shareCupboard(const TDXMsg& msg) {
    auto& src = sources();
    if (!src.cupboardSwitch) return;
    auto weak = weakAs<TDXVCMessageSystem>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    src.cupboardSwitch([weak, wm](uint8_t open) {
        if (open != 1) {
            TDXAlertView::alertWithTitle(std::string("您关闭了碗柜权限\n无法晒出碗柜和最新菜品"),
                                         std::nullopt,
                                         [](int64_t, bool) { TDXAlertView::dismiss(); });
            return;
        }
        TDXAlertView::alertWithTitle(
            std::string("将晒出您新获得的菜品和碗柜至娱乐圈"), std::nullopt,
            [weak, wm](int64_t, bool cancel) {
                TDXAlertView::dismiss();
                auto m = wm.lock();
                if (cancel || !m || !sources().cateShare) return;
                const auto cookie = static_cast<uint16_t>(m->media()->fishType & 0xFFFF);
                sources().cateShare(cookie, [weak, wm](uint32_t status, const std::string& err) {
                    auto s = weak.lock();
                    auto m = wm.lock();
                    TDXHUD::showWithText(status == 0 ? std::string("分享成功") : err);
                    // Only an undelivered request may be tried again.
                    if (!s || !m || status == kStatusNotDelivered) return;
                    markHandled(*m, kValueByte);
                    s->reloadCellOf(*m);
                });
            });
    });
}

void TDXVCMessageSystem::showAlertWithMsg(const TDXMsg& msg) {
    auto& src = sources();
    if (!src.isMyFriend) return;
    auto weak = weakAs<TDXVCMessageSystem>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    src.isMyFriend(msg->msgSender, [weak, wm](uint8_t relation) {
        auto m = wm.lock();
        if (!m || !weak.lock()) return;
        const auto& media = m->media();
        char line[128];
        auto text = TDXDataText::init();
        if (relation != 0) {
            text->addText("人与人相遇的概率是180亿分之一\n");
            std::snprintf(line, sizeof line, "很高兴认识你，%ug鱼以表诚意", media->fishCount);
        } else {
            text->addText("哪里有美食哪里就有你~\n");
            std::snprintf(line, sizeof line, "送你%ug鱼以表诚意", media->fishCount);
        }
        text->addText(line);
        TDXAlertView::alertWithView(
            giftView(media->fishName(), text), std::vector<std::string>{"接受"},
            [weak, wm](int64_t, bool) {
                TDXAlertView::dismiss();
                auto m = wm.lock();
                if (!m || !sources().receiveGift) return;
                const auto& media = m->media();
                sources().receiveGift(
                    m->msgSender, media->funcToken, media->msgID(),
                    [weak, wm](uint32_t status, const std::string& err) {
                        auto s = weak.lock();
                        auto m = wm.lock();
                        TDXHUD::showWithText(status == 0 ? std::string("领取成功") : err);
                        if (!s || !m || status == kStatusNotDelivered) return;
                        markHandled(*m, kValueLarge);
                        s->reload();
                    });
            });
    });
}

void TDXVCMessageSystem::cellElementClicked(TDXTableViewCell& cell) {
    auto msg = msgOf(cell);
    if (!msg) return;
    switch (msg->msgClass) {
        case 27:
            if (const uint64_t entity = msg->media()->entityCode())
                pushNamed("TDXVCDetailEntity", {{"entityCode", entity}});
            return;
        case 30:
            if (msg->msgType == 32 && msg->flagOperated == 0)
                pushNamed("TDXVCLiveRequest", {{"msg", msg}});
            return;
        case 200:
            if (msg->msgType == 50 || msg->msgType == 51) {
                auto vc = std::make_shared<TDXVCMsgApplication>();
                vc->dataSession = dataSession;
                vc->dataMsg = msg;
                pushScreen(vc);
            }
            return;
        default:
            return;
    }
}
