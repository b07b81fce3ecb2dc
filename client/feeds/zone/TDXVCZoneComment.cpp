// Comments and replies on a zone's posts: the input bar that opens on the answered line, the
// length limit of a comment, the reply's fish cost, deleting one's own comment, and the picture
// browser a tapped picture opens.
#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/foundation/TDXBundle.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/utf16.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

using namespace pf;

namespace {
constexpr uint8_t kCommentType = 36;
constexpr int8_t kMediaComment = 20;

template <class T>
T configValue(const TDXZoneConfig& config, const char* key, T fallback) {
    const auto it = config.find(key);
    if (it == config.end()) return fallback;
    if (const auto* v = std::any_cast<T>(&it->second)) return *v;
    return fallback;
}

// 64-bit codes come from the cells as signed or unsigned numbers.
uint64_t configCode(const TDXZoneConfig& config, const char* key) {
    const auto it = config.find(key);
    if (it == config.end()) return 0;
    if (const auto* v = std::any_cast<uint64_t>(&it->second)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&it->second)) return static_cast<uint64_t>(*v);
    return 0;
}

void setTabBarHidden(UIViewController& vc, bool hidden) {
    if (auto* tabs = vc.tabBarController()) tabs->tabBar().setHidden(hidden);
}

bool isNavigationRoot(UIViewController& vc) {
    auto* nav = vc.navigationController();
    return nav && !nav->viewControllers().empty() && nav->viewControllers().front().get() == &vc;
}
}  // namespace

void TDXVCZone::hideKeyBoard() {
    if (auto bar = chatInput_.lock())
        if (bar->isDisp()) bar->hideKeyBoard(true);
    if (isNavigationRoot(*this)) setTabBarHidden(*this, false);
}

void TDXVCZone::setComment(const TDXCircle& post) {
    if (!post) return;
    auto bar = chatInput();
    bar->keyboardNotifierRemove(false);
    msgAction = post;
    replyTo = 0;
    if (auto tv = tableView.lock()) {
        int64_t row = mArrData ? static_cast<int64_t>(mArrData->size()) : 0;
        if (mArrData)
            for (size_t i = 0; i < mArrData->size(); ++i)
                if (auto p = std::dynamic_pointer_cast<TDXDataMsgCircle>((*mArrData)[i]);
                    p && p->isEqualMsg(*post)) {
                    row = static_cast<int64_t>(i);
                    break;
                }
        actionItemFrame = tv->convertRectToView(tv->rectForRow(NSIndexPath{0, row}),
                                                tv->superview() ? tv->superview() : view().get());
        tableViewOriginOffset = tv->contentOffset();
    }
    bar->setStrPlace("");
    bar->becomeFirstResponder();
    if (zoneType != TDXDataMsgCircle::kZoneWork) setTabBarHidden(*this, true);
}

void TDXVCZone::setReply(const TDXCircle& post, const TDXZoneConfig& config) {
    if (!post) return;
    const uint64_t relatedMsgCode = configCode(config, "relatedMsgCode");
    const uint64_t replyToCode = configCode(config, "replyToCode");
    const std::string replyToName = configValue<std::string>(config, "replyToName", {});
    const CGRect frame = configValue<CGRect>(config, "frame", CGRect{});
    const uint64_t own = account ? account->accountCode : TDXClientEnv::loginAccountCode();

    if (replyToCode == own) {
        if (!relatedMsgCode) return;
        TDXCircle comment;
        if (auto comments = post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment))
            for (auto& c : *comments)
                if (c && (c->msgCode == relatedMsgCode || c->msgSendID == relatedMsgCode)) {
                    comment = c;
                    break;
                }
        if (!comment) return;
        auto weak = weakZone();
        TDXAlertView::actionSheetWithTitle(
            "", {tdxw::localized("actDelete"), tdxw::localized("actCancel")},
            [weak, post, comment](int64_t index, bool isCancel) {
                if (isCancel || index != 0) return;
                TDXAlertView::alertWithTitle(std::string("确定要删除这条消息?"),
                                             std::vector<std::string>{"取消", "确定"},
                                             [weak, post, comment](int64_t i, bool) {
                                                 if (i != 1) return;
                                                 TDXAlertView::dismissWhileComfirm(true);
                                                 if (auto z = weak.lock())
                                                     z->deleteComment(post, comment);
                                             });
            });
        return;
    }

    auto weak = weakZone();
    auto open = [weak, post, replyToCode, replyToName, frame] {
        auto z = weak.lock();
        if (!z) return;
        auto bar = z->chatInput();
        bar->keyboardNotifierRemove(false);
        z->msgAction = post;
        z->replyTo = replyToCode;
        z->actionItemFrame = frame;
        if (auto tv = z->tableView.lock()) z->tableViewOriginOffset = tv->contentOffset();
        bar->setStrPlace("回复:" + replyToName);
        bar->becomeFirstResponder();
    };
    // A reply costs fish unless the post is the user's own, its zone is free, or the user has
    // already paid by commenting on it.
    bool paid = post->msgSender != own && post->zoneType != TDXDataMsgCircle::kZoneBarb &&
                post->zoneType != TDXDataMsgCircle::kZoneWork;
    if (paid)
        if (auto comments = post->getSubArrayWithType(TDXDataMsgCircle::kCircleComment))
            paid = std::none_of(comments->begin(), comments->end(),
                                [own](const TDXCircle& c) { return c && c->msgSender == own; });
    if (!paid) return open();
    TDXVCircleHelper::confirmFishCost(TDXVCircleHelper::FishCost::Reply, post->zoneType,
                                      "回复“评论”消费您1g鱼", open);
}

void TDXVCZone::chatInputHeightChanged(const TDXChatInputHeight& change) {
    if (change.heightChanged == 0) return;
    auto tv = tableView.lock();
    auto bar = chatInput_.lock();
    if (!tv || !bar) return;
    const double screenH = tdxw::screenHeight();
    const CGRect& f = actionItemFrame;
    const double y = tableViewOriginOffset.y +
                     (bar->frame().size.height - (screenH - (f.origin.y + f.size.height)));
    if (y < -64) return;
    const CGPoint target{tableViewOriginOffset.x, y};
    std::weak_ptr<UITableView> weakTable = tv;
    const unsigned options = change.option < 0 ? 7u : static_cast<unsigned>(change.option);
    UIView::animate(change.duration, 0, options, [weakTable, target] {
        if (auto t = weakTable.lock()) t->setContentOffset(target);
    });
}

void TDXVCZone::chatInputSendText(const std::string& text, const std::vector<TDXChatMention>&) {
    auto weak = weakZone();
    mainQueue()->after(fromSeconds(0.001), [weak] {
        if (auto z = weak.lock()) z->hideKeyBoard();
    });
    auto bar = chatInput_.lock();
    const int64_t limit = bar ? bar->maxLength : 300;
    if (msgAction && !text.empty() && static_cast<int64_t>(utf16Length(text)) > limit) {
        const std::string n = std::to_string(limit);
        TDXAlertView::alertWithTitle(
            "回复内容已经超过" + n + "字，是否截取前" + n + "字发送？",
            std::vector<std::string>{"确定", "取消"}, [weak, text, limit](int64_t index, bool) {
                auto z = weak.lock();
                TDXAlertView::dismiss();
                if (!z) return;
                if (index == 0) {
                    z->sendText(cutUtf16(text, static_cast<size_t>(limit)));
                } else if (auto b = z->chatInput_.lock()) {
                    b->setCurrentText(text);
                    b->becomeFirstResponder();
                }
            });
        return;
    }
    sendText(text);
}

void TDXVCZone::sendText(const std::string& text) {
    if (!msgAction) return;
    auto comment = TDXData::init<TDXDataMsgCircle>();
    comment->msgFrom = msgAction->msgFrom;
    comment->setCircleType(TDXDataMsgCircle::kCircleComment);
    comment->msgRelated = msgAction->msgCode;
    comment->msgType = kCommentType;
    if (replyTo) comment->msgReceiver = replyTo;
    auto media = TDXDataMedia::initWithMediaClass(kMediaComment, 0);
    media->text = text;
    comment->setMedia(media);
    // A player's page sends into the friends zone, where that player's posts live.
    const uint8_t zone = zoneType == TDXDataMsgCircle::kZonePerson
                             ? static_cast<uint8_t>(TDXDataMsgCircle::kZoneFriend)
                             : zoneType;
    comment->setZoneType(zone);
    sendMsg(comment);
}

void TDXVCZone::deleteComment(const TDXCircle& post, const TDXCircle& comment) {
    if (!post || !comment) return;
    comment->msgReceiver = comment->msgReceiver == post->msgSender ? post->msgSender : 0;
    auto weak = weakZone();
    TDXLAPIMsg::msgDelete(comment, true, [weak, post, comment](const TDXDataErrorPtr& e) {
        if (!e || !e->succeed()) {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
            return;
        }
        post->isClean = false;
        // A removal record takes the comment out of its group and marks the comment rows.
        auto gone = TDXData::init<TDXDataMsgCircle>();
        gone->msgCode = comment->msgCode;
        gone->msgSendID = comment->msgSendID;
        gone->circleType = comment->circleType;
        gone->isDel = true;
        post->appendSub(gone);
        post->isChangedComment = true;
        if (auto z = weak.lock())
            if (z->feed) z->feed->deelPrepared(post, TDXZoneFeed::kOprUpdate, true);
    });
}

void TDXVCZone::imageScan(const TDXCircle& post, const TDXZoneConfig& config) {
    if (!post) return;
    auto browser = std::make_shared<TDXVCImageBrowser>();
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    if (auto pictures = post->getMediaArrayWithClass(1))
        browser->mArrData->assign(pictures->begin(), pictures->end());
    browser->currentPhotoIndex = configValue<int>(config, "index", 0);
    browser->show();
}
