#include "client/messages/tab/TDXVCMessageNotice.h"

#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"

namespace {

constexpr uint32_t kStatusAlreadyFriends = 527;

TDXMsg noticeOf(TDXTableViewCell& cell) {
    return std::dynamic_pointer_cast<TDXDataMsg>(cell.data.lock());
}

}  // namespace

void TDXVCMessageNotice::install() {
    TDXScreenRegistry::registerClass("TDXVCMessageNotice",
                                     [] { return std::make_shared<TDXVCMessageNotice>(); });
}

void TDXVCMessageNotice::pageAnswered(TDXRefreshFooter& footer) {
    // One older page is all this list offers.
    footer.endRefreshingWithNoMoreData();
}

void TDXVCMessageNotice::handleMessageChanged(const pf::Notification& n) {
    auto obj = notificationObject<TDXMsg>(n);
    auto work = obj ? std::dynamic_pointer_cast<TDXDataMsgSysWork>(*obj) : nullptr;
    if (!work || !mArrData) return;
    for (auto& d : *mArrData) {
        auto w = std::dynamic_pointer_cast<TDXDataMsgSysWork>(d);
        if (!w || w->msgClass != work->msgClass || w->msgType != work->msgType ||
            w->entityCode != work->entityCode || w->code != work->code)
            continue;
        w->flagOperated = work->flagOperated;
        w->updateExtend(TDXMsgTag::kOperated, int64_t{work->flagOperated}, kValueLarge);
    }
    reload();
}

void TDXVCMessageNotice::selectMsg(const TDXMsg& msg, TDXTableViewCell* cell) {
    if (std::dynamic_pointer_cast<TDXDataMsgSysTower>(msg)) {
        pushNamed("TDXVCPTower", {});
        return;
    }
    TDXVCNoticeList::selectMsg(msg, cell);
}

TDXNoticeSources::Answer TDXVCMessageNotice::handledOnSuccess(const TDXMsg& msg,
                                                              const std::string& done) {
    auto weak = weakAs<TDXVCMessageNotice>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    return [weak, wm, done](uint32_t status, const std::string& err) {
        auto s = weak.lock();
        auto m = wm.lock();
        TDXHUD::showWithText(status == 0 ? done : err);
        if (!s || !m || status != 0) return;
        markHandled(*m, kValueLarge);
        s->reloadCellOf(*m);
    };
}

void TDXVCMessageNotice::cellItemOperation(TDXTableViewCell& cell) {
    auto msg = noticeOf(cell);
    if (!msg) return;
    auto& src = sources();
    const uint8_t type = msg->msgType;
    switch (msg->msgClass) {
        case 18: {
            auto work = std::dynamic_pointer_cast<TDXDataMsgSysWork>(msg);
            if (type == 100 || type == 111 || type == 115) {
                pushNamed("TDXVCWorkAgreeApply", {{"workMsg", msg}});
            } else if (type == 113 && work && src.workMissionAccept) {
                src.workMissionAccept(work->entityCode, work->msgSender, work->msgRelated,
                                      handledOnSuccess(msg, "操作成功"));
            } else if (type == 117 && src.workAccept) {
                src.workAccept(msg, handledOnSuccess(msg, "已同意"));
            }
            return;
        }
        case 202:
            if (type == 32) merchantGift(msg);
            return;
        case 1:
            if (type == 32) {
                confirmFriend(msg);
            } else if (type == 33) {
                auto vc = TDXScreenRegistry::create("TDXVCChat");
                if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                    base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                    (*base->mDicParam)["receiverCode"] = msg->msgSender;
                }
                UIHelper::pushToMessageController(vc);
            }
            return;
        default:
            return;
    }
}

void TDXVCMessageNotice::confirmFriend(const TDXMsg& msg) {
    auto& src = sources();
    if (!src.friendConfirm) return;
    TDXHUD::show();
    auto weak = weakAs<TDXVCMessageNotice>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    src.friendConfirm(msg->msgSender, sessionCode(), msg->msgCode,
                      [weak, wm](uint32_t status, const std::string& err) {
                          auto s = weak.lock();
                          auto m = wm.lock();
                          if (status == 0)
                              TDXHUD::showWithType(0, std::string("确认成功"));
                          else
                              TDXHUD::showWithText(err);
                          if (!s || !m) return;
                          // Already friends: the request needs no answer any more.
                          if (status == 0 || status == kStatusAlreadyFriends)
                              markHandled(*m, kValueLarge);
                          if (m->flagOperated == 1) s->reloadCellOf(*m);
                      });
}

void TDXVCMessageNotice::merchantGift(const TDXMsg& msg) {
    const auto& media = msg->media();
    auto text = TDXDataText::init();
    text->addCode(media->entityCode(), "");
    char line[64];
    std::snprintf(line, sizeof line, "送您%ug的", media->fishCount);
    text->addText(line);
    text->addDataText(media->fishName());
    text->addText("以表谢意");
    auto weak = weakAs<TDXVCMessageNotice>();
    std::weak_ptr<TDXDataMsg> wm = msg;
    TDXAlertView::alertWithView(giftView(media->fishName(), text),
                                std::vector<std::string>{"知道了"}, [weak, wm](int64_t, bool) {
                                    TDXAlertView::dismiss();
                                    auto s = weak.lock();
                                    auto m = wm.lock();
                                    if (!s || !m || !sources().receiveEntityHello) return;
                                    auto sys = std::dynamic_pointer_cast<TDXDataMsgSystem>(m);
                                    const auto& media = m->media();
                                    sources().receiveEntityHello(
                                        media->entityCode(), sys ? sys->sysTime : 0,
                                        media->fishCount, media->fishType,
                                        s->handledOnSuccess(m, "领取成功"));
                                });
}

void TDXVCMessageNotice::cellElementClicked(TDXTableViewCell& cell) {
    auto msg = noticeOf(cell);
    if (!msg) return;
    const uint8_t type = msg->msgType;
    switch (msg->msgClass) {
        case 6:
            if (auto p = std::dynamic_pointer_cast<TDXDataMsgSysPool>(msg))
                pushNamed("TDXVCPond", {{"friendCode", p->master}, {"schedule", p->schedule}});
            return;
        case 10:
            if (auto g = std::dynamic_pointer_cast<TDXDataMsgSysGift>(msg)) {
                if (type == 38)
                    pushNamed("TDXVCWeb", {{"webType", int64_t{19}},
                                           {"code", g->dataOrder ? g->dataOrder->code : 0}});
                else
                    pushNamed("TDXVCGiftDetail", {{"mArrData", g->dataGift}});
            }
            return;
        case 18:
            if (type == 100 && msg->flagOperated == 0)
                pushNamed("TDXVCWorkAgreeApply", {{"workMsg", msg}});
            else if (type == 118 || type == 119 || type == 120)
                pushNamed("TDXVCHonor", {});
            return;
        case 202:
            pushNamed("TDXVCDetailEntity", {{"entityCode", msg->media()->entityCode()}});
            return;
        case 1:
        case 2:
        case 3:
            openBySender(msg);
            return;
        default:
            return;
    }
}

void TDXVCMessageNotice::openBySender(const TDXMsg& msg) {
    auto name = msg->msgSenderName();
    const uint64_t code = name ? name->dataCode() : 0;
    if (code == 0) return;
    const auto type = TDXCode(code).type();
    if (type == 2) {
        pushNamed("TDXVCDetailEntity", {{"entityCode", code}});
        return;
    }
    if (type != 0) return;
    if (msg->msgClass == 1 && (msg->msgType == 34 || msg->msgType == 36)) return;
    if (msg->msgClass == 2 && msg->msgType == 32) return;
    auto vc = std::make_shared<TDXVCMsgApplication>();
    vc->dataSession = dataSession;
    vc->dataMsg = msg;
    pushScreen(vc);
}
