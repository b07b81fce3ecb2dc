#include "client/feeds/circle/TDXVCCircleBox.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kCellIdentifier = "cellIdentifier";

std::vector<TDXCircle> circlesOf(const TDXDataList& list) {
    std::vector<TDXCircle> out;
    if (list)
        for (auto& e : *list)
            if (auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(e)) out.push_back(c);
    return out;
}

}  // namespace

void TDXVCCircleBox::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCCircleBox>(); });
}

std::weak_ptr<TDXVCCircleBox> TDXVCCircleBox::weakBox() {
    return std::static_pointer_cast<TDXVCCircleBox>(sharedController());
}

void TDXVCCircleBox::viewDidLoad() {
    if (mDicParam) {
        if (auto it = mDicParam->find("zoneType"); it != mDicParam->end())
            if (auto* z = std::any_cast<uint8_t>(&it->second)) zoneType = *z;
        if (auto it = mDicParam->find("scanMsg"); it != mDicParam->end())
            if (auto* p = std::any_cast<TDXCircle>(&it->second)) scanMsg = *p;
    }
    TDXViewController::viewDidLoad();
    auto weak = weakBox();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->btnClicked();
        },
        std::nullopt, std::string("ic_navi_clean"));
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("发件箱"));
    setup();
}

void TDXVCCircleBox::setup() {
    if (!mArrData) mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    view()->setBackgroundColor(pf::UIColor::colorWithHex("#f0f4f7", pf::UIColor::whiteColor()));
    // The list starts below the 64-point status and navigation bars the view runs under.
    auto frame = view()->bounds();
    frame.origin.y += 64;
    frame.size.height -= 64;
    auto table = std::make_shared<pf::UITableView>(frame, pf::UITableViewStyle::Plain);
    table->setBackgroundColor(pf::UIColor::clearColor());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                               pf::UIViewAutoresizingFlexibleHeight);
    auto self = std::static_pointer_cast<TDXVCCircleBox>(sharedController());
    table->dataSource = self;
    table->setDelegate(self);
    view()->addSubview(table);
    tableView = table;
}

void TDXVCCircleBox::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    reloadList();
    if (mArrData && !mArrData->empty()) {
        auto list = *mArrData;
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            auto ma = std::dynamic_pointer_cast<TDXDataMsg>(a);
            auto mb = std::dynamic_pointer_cast<TDXDataMsg>(b);
            return (ma ? ma->msgTimeMicro() : 0) > (mb ? mb->msgTimeMicro() : 0);
        });
        if (auto first = scanMsg.lock()) {
            auto it = std::find(list.begin(), list.end(), std::static_pointer_cast<TDXData>(first));
            if (it != list.end()) std::rotate(list.begin(), it, it + 1);
        }
        *mArrData = std::move(list);
        if (auto tv = tableView.lock()) tv->reloadData();
    }
    isActive = true;
    pf::NotificationCenter::defaultCenter().post(
        "Notification_SendBoxChanged", nullptr,
        {{kNotificationObject, std::any(uint64_t(mArrData ? mArrData->size() : 0))}});
}

void TDXVCCircleBox::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    isActive = false;
}

TDXCircle TDXVCCircleBox::getTargetMsg(bool, bool needDefault) const {
    if (!needDefault) return nullptr;
    auto ref = TDXDataMsgCircle::init();
    ref->zoneType = zoneType;
    ref->isBarb = zoneType == TDXDataMsgCircle::kZoneBarb;
    return ref;
}

void TDXVCCircleBox::reloadList() {
    const uint64_t request = ++listRequest_;
    auto weak = weakBox();
    TDXLAPIMsg::msgSendBoxList(getTargetMsg(true, true), true,
                               [weak, request](std::optional<std::vector<TDXLAPIMsg::MsgPtr>> list,
                                               const TDXDataErrorPtr& err) {
                                   auto s = weak.lock();
                                   if (!s || s->hadCleaned() || request != s->listRequest_) return;
                                   if (!err || !err->succeed()) return;
                                   // A successful answer is the box as it stands, empty or not:
                                   // nothing stale stays behind to be sent again.
                                   s->mArrData->clear();
                                   if (list)
                                       for (auto& m : *list)
                                           if (m) s->mArrData->push_back(m);
                                   if (auto tv = s->tableView.lock()) tv->reloadData();
                               });
}

TDXCircle TDXVCCircleBox::entryAt(size_t row) const {
    if (!mArrData || row >= mArrData->size()) return nullptr;
    return std::dynamic_pointer_cast<TDXDataMsgCircle>((*mArrData)[row]);
}

int64_t TDXVCCircleBox::numberOfRows(pf::UITableView&, int64_t) {
    return mArrData ? int64_t(mArrData->size()) : 0;
}

pf::CGFloat TDXVCCircleBox::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return pf::UIScreen::mainScreen().scale() > 2 ? 68 : 65;
}

std::string TDXVCCircleBox::stateText(const TDXDataMsgCircle& e) {
    std::string kind;
    switch (e.circleType) {
        case TDXDataMsgCircle::kCircleMain:
            kind = "动态";
            break;
        case TDXDataMsgCircle::kCircleComment:
            kind = "评论";
            break;
        case TDXDataMsgCircle::kCircleLike:
        case TDXDataMsgCircle::kCircleTouch:
            kind = "点赞";
            break;
        default:
            kind = "消息";
            break;
    }
    if (e.isSending()) return kind + "(发送中)";
    if (e.msgStatus & kStatusFailed) return kind + "(发送失败)";
    return kind + "(未发送)";
}

std::shared_ptr<pf::UITableViewCell> TDXVCCircleBox::cellForRow(pf::UITableView& tv,
                                                                pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Subtitle, kCellIdentifier);
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto e = entryAt(size_t(ip.row));
    if (!e) return cell;
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(stateText(*e)));
    std::string text;
    if (e->hasMediaObject()) {
        auto& m = e->media();
        text = !m->text.empty() ? m->text : m->urlLink;
    }
    cell->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText(text));
    return cell;
}

void TDXVCCircleBox::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto e = entryAt(size_t(ip.row));
    if (!e || e->isSending()) return;
    std::vector<std::string> items = (e->msgStatus & kStatusFailed)
                                         ? std::vector<std::string>{"重新发送", "删除", "取消"}
                                         : std::vector<std::string>{"删除", "取消"};
    auto weak = weakBox();
    TDXAlertView::actionSheetWithTitle("", items, [weak, e, items](int64_t index, bool) {
        auto s = weak.lock();
        if (!s || index < 0 || size_t(index) >= items.size()) return;
        const std::string& choice = items[size_t(index)];
        if (choice == "重新发送") s->reSend(e);
        if (choice == "删除") {
            TDXAlertView::alertWithTitle(std::string("确定删除本条消息吗?"),
                                         std::vector<std::string>{"取消", "确定"},
                                         [weak, e](int64_t i, bool) {
                                             auto b = weak.lock();
                                             if (!b || i != 1) return;
                                             TDXAlertView::dismissWhileComfirm(true);
                                             b->deleteEntry(e);
                                         });
        }
    });
}

void TDXVCCircleBox::removeEntry(const TDXCircle& entry) {
    if (!mArrData) return;
    auto it =
        std::find(mArrData->begin(), mArrData->end(), std::static_pointer_cast<TDXData>(entry));
    if (it == mArrData->end()) return;
    const int64_t row = it - mArrData->begin();
    mArrData->erase(it);
    if (auto tv = tableView.lock())
        tv->deleteRows({pf::NSIndexPath{0, row}}, pf::UITableViewRowAnimation::Left);
}

void TDXVCCircleBox::reSend(const TDXCircle& e) {
    const uint32_t before = e->msgStatus;
    e->msgStatus = kStatusSending;
    if (auto tv = tableView.lock()) tv->reloadData();
    auto weak = weakBox();
    auto done = [weak, e, before](const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (err && err->succeed()) {
            s->removeEntry(e);
            return;
        }
        TDXHUD::showWithText(err ? err->errDesc() : std::string());
        // The entry is back where it was, marked failed, so it can be sent again.
        e->msgStatus = before | kStatusFailed;
        if (auto tv = s->tableView.lock()) tv->reloadData();
    };
    if (e->circleType == TDXDataMsgCircle::kCircleLike ||
        e->circleType == TDXDataMsgCircle::kCircleTouch)
        TDXLAPIMsg::msgReSendAction(e, done);
    else
        TDXLAPIMsg::msgSendOther(e, e->circleType, {}, done);
}

void TDXVCCircleBox::deleteEntry(const TDXCircle& e) {
    auto weak = weakBox();
    TDXLAPIMsg::msgSendBoxClean(e, [weak, e](const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!err || !err->succeed()) {
            TDXHUD::showWithText(err ? err->errDesc() : std::string());
            return;
        }
        tellFeeds(e);
        s->removeEntry(e);
    });
}

void TDXVCCircleBox::btnClicked() {
    if (!canClean_) return;
    auto weak = weakBox();
    TDXAlertView::alertWithTitle(std::string("确定清空发件箱吗?"),
                                 std::vector<std::string>{"取消", "确定"}, [weak](int64_t i, bool) {
                                     auto s = weak.lock();
                                     if (!s || i != 1) return;
                                     TDXAlertView::dismissWhileComfirm(true);
                                     s->cleanBox();
                                 });
}

void TDXVCCircleBox::cleanBox() {
    auto weak = weakBox();
    TDXLAPIMsg::msgSendBoxClean(nullptr, [weak](const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (!err || !err->succeed()) {
            TDXHUD::showWithText(err ? err->errDesc() : std::string());
            return;
        }
        for (auto& e : circlesOf(s->mArrData)) tellFeeds(e);
        s->mArrData->clear();
        if (auto tv = s->tableView.lock()) tv->reloadData();
        s->canClean_ = false;
        TDXNavigationItem::setItemWithTarget(s->navigationItem(), false, nullptr, std::nullopt,
                                             std::nullopt);
    });
}

void TDXVCCircleBox::tellFeeds(const TDXCircle& e) {
    auto& center = pf::NotificationCenter::defaultCenter();
    if (e->circleType == TDXDataMsgCircle::kCircleMain) {
        center.post("kNotification_CircleDelete", nullptr, {{kNotificationObject, std::any(e)}});
    } else if (e->circleType == TDXDataMsgCircle::kCircleComment) {
        e->isDel = true;
        e->msgType = 2;
        e->msgCodeDel = e->msgCode;
        center.post("Notification_MSG_Circle", nullptr, {{kNotificationObject, std::any(e)}});
    }
}

void TDXVCCircleBox::cleanSelf() {
    scanMsg.reset();
}
