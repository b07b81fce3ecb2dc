#include "client/messages/tab/TDXVCNoticeList.h"

#include <algorithm>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

namespace Nav = TDXNavigationItem;

namespace {

constexpr const char* kCellUniverse = "cellIdentifier";
constexpr uint8_t kPageOf50 = 1;

bool testMode() {
    return TDXThemeConfig::sharedInstance().runingMode() == 0;
}

}  // namespace

TDXNoticeSources& TDXVCNoticeList::sources() {
    static TDXNoticeSources s;
    return s;
}

void TDXVCNoticeList::observe(
    const std::string& name,
    std::function<void(TDXVCNoticeList&, const pf::Notification&)> handler) {
    auto weak = weakAs<TDXVCNoticeList>();
    pf::NotificationCenter::defaultCenter().addObserver(
        name, nullptr,
        [weak, handler](const pf::Notification& n) {
            if (auto s = weak.lock()) handler(*s, n);
        },
        this);
}

uint8_t TDXVCNoticeList::sessionClass() const {
    return dataSession ? dataSession->msgClass() : 0;
}

uint64_t TDXVCNoticeList::sessionCode() const {
    return dataSession ? dataSession->targetCode : 0;
}

void TDXVCNoticeList::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (!dataSession) dataSession = std::dynamic_pointer_cast<TDXDataSession>(aData);
    auto title = dataSession ? dataSession->sessionName()->showText() : navTitle;
    Nav::setNewTitle(navigationItem(), title);
    view()->setBackgroundColor(tdxw::theme().color_Bg_VC());
    auto weak = weakAs<TDXVCNoticeList>();
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->navBtnClicked();
        },
        std::nullopt, std::string("ic_navi_delete"));
    setup();
    setupData();
    observe("Notification_MSG_System", &TDXVCNoticeList::handleMessage);
    observe("Notification_MSG_Session", &TDXVCNoticeList::handleSessionChanged);
    observe("kNotification_Msg_Changed",
            [](TDXVCNoticeList& s, const pf::Notification& n) { s.handleMessageChanged(n); });
}

void TDXVCNoticeList::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    // A screen pushed from a row may have answered its notice.
    if (tableView_) tableView_->reloadData();
}

void TDXVCNoticeList::setup() {
    auto me = std::static_pointer_cast<TDXVCNoticeList>(sharedController());
    // Below the navigation bar, as the tab's own list.
    const pf::CGRect b = view()->bounds();
    const double top = TDXSearchDisplay::kTopBand;
    tableView_ = std::make_shared<pf::UITableView>(
        pf::CGRect(0, top, b.size.width, std::max(0.0, b.size.height - top)),
        pf::UITableViewStyle::Plain);
    tableView_->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                                    pf::UIViewAutoresizingFlexibleHeight);
    tableView_->delaysContentTouches = false;
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    view()->addSubview(tableView_);
    auto weak = weakAs<TDXVCNoticeList>();
    header_ = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock(); s && s->header_) s->loadNewData(*s->header_);
    });
    if (auto* l = header_->stateLabel()) l->setHidden(true);
    header_->installIn(*tableView_);
    footer_ = TDXRefreshFooter::footerWithRefreshingAction([weak] {
        if (auto s = weak.lock(); s && s->footer_) s->loadNewData(*s->footer_);
    });
    if (auto* l = footer_->stateLabel()) l->setHidden(true);
    footer_->installIn(*tableView_);
    showEmptyView = true;
    attachEmptyDataSet(*tableView_);
}

void TDXVCNoticeList::setupData() {
    mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    dummies_.clear();
    reload();
    // The page itself arrives as "Notification_MSG_System"; the answer only reports.
    auto weak = weakAs<TDXVCNoticeList>();
    TDXLAPIMsg::msgRecord(sessionCode(), nullptr, kPageOf50, true,
                          [weak](const TDXDataErrorPtr& e) {
                              auto s = weak.lock();
                              if (!s || s->hadCleaned()) return;
                              if (e && !e->succeed())
                                  TDXHUD::showWithText(e->errDesc());
                              else
                                  s->firstPageAnswered();
                          });
}

void TDXVCNoticeList::reload() {
    if (tableView_) tableView_->reloadData();
}

TDXMsg TDXVCNoticeList::msgAt(int64_t row) const {
    if (!mArrData || row < 0 || row >= static_cast<int64_t>(mArrData->size())) return nullptr;
    return std::dynamic_pointer_cast<TDXDataMsg>((*mArrData)[row]);
}

void TDXVCNoticeList::updateMsg(const TDXMsg& msg) {
    if (!msg || !mArrData || dropsMsg(*msg)) return;
    if (msg->isDummy()) {
        dummies_.push_back(msg);
        return;
    }
    auto record = TDXDataMsg::parseSystemMsg(msg);
    if (!record || dropsMsg(*record)) return;
    for (auto& d : *mArrData) {
        auto m = std::dynamic_pointer_cast<TDXDataMsg>(d);
        if (m && m->isEqualMsg(*record)) {
            m->updateWithTlv(record->tlvData.get());
            reload();
            return;
        }
    }
    const uint64_t t = record->msgTimeMicro();
    auto at = std::count_if(mArrData->begin(), mArrData->end(), [t](const auto& d) {
        auto m = std::dynamic_pointer_cast<TDXDataMsg>(d);
        return m && m->msgTimeMicro() > t;
    });
    mArrData->insert(mArrData->begin() + at, record);
    reload();
}

void TDXVCNoticeList::handleMessage(const pf::Notification& n) {
    if (hadCleaned()) return;
    const uint8_t kind = sessionClass();
    if (auto single = notificationObject<TDXMsg>(n)) {
        if (*single && (*single)->msgClass == kind && takesSingle(**single)) updateMsg(*single);
        return;
    }
    auto list = notificationObject<std::vector<std::any>>(n);
    if (!list || list->empty()) return;
    auto* first = std::any_cast<TDXMsg>(&list->front());
    if (!first || !*first || (*first)->msgClass != kind) return;
    updateMsg(*first);
    auto* batch = std::any_cast<std::shared_ptr<TDXTLV>>(&list->back());
    if (!batch || !*batch) return;
    TDXTLV t((*batch)->data());
    for (bool f = t.seekTag(TDXMsgTag::kRecord); f; f = t.nextTLV()) {
        auto bytes = t.getAsData();
        if (!bytes) continue;
        TDXTLV one;
        one.addTagWithData(TDXMsgTag::kRecord, *bytes);
        updateMsg(TDXDataMsg::initWithTlv(&one));
    }
}

void TDXVCNoticeList::handleSessionChanged(const pf::Notification& n) {
    auto s = notificationObject<std::shared_ptr<TDXDataSession>>(n);
    if (!s || !*s || hadCleaned()) return;
    if ((*s)->msgClass() == sessionClass()) setupData();
}

void TDXVCNoticeList::loadNewData(TDXRefreshComponent& sender) {
    if (loading_) return;
    // A footer with no more data offers no further page.
    if (&sender == footer_.get() && footer_->state() == TDXRefreshComponent::NoMoreData) return;
    loading_ = true;
    auto weak = weakAs<TDXVCNoticeList>();
    if (&sender == footer_.get()) {
        if (!footer_->isRefreshing()) footer_->beginRefreshing();
        TDXMsg oldest = mArrData && !mArrData->empty() ? msgAt(mArrData->size() - 1) : nullptr;
        TDXLAPIMsg::msgRecord(
            sessionCode(), oldest, kPageOf50, true, [weak](const TDXDataErrorPtr&) {
                UIHelper::delayDoingWithAsyc(1.0, nullptr, [weak](std::shared_ptr<void>) {
                    auto s = weak.lock();
                    if (!s) return;
                    s->loading_ = false;
                    if (s->footer_) s->pageAnswered(*s->footer_);
                });
            });
        return;
    }
    if (dummies_.empty()) {
        if (header_) header_->endRefreshing();
        loading_ = false;
        return;
    }
    auto gap = dummies_.front();
    dummies_.erase(dummies_.begin());
    TDXLAPIMsg::msgRecordChatDummy(gap, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s) return;
        s->loading_ = false;
        if (e && !e->succeed() && testMode()) TDXHUD::showWithText(e->errDesc());
        if (s->header_) s->header_->endRefreshing();
    });
}

void TDXVCNoticeList::navBtnClicked() {
    auto weak = weakAs<TDXVCNoticeList>();
    TDXAlertView::alertWithTitle(
        std::string("确认清除所有消息吗?"), std::nullopt, [weak](int64_t, bool cancel) {
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (cancel || !s) return;
            TDXLAPIMsg::msgRecordClean(s->sessionCode(),
                                       [weak](uint32_t, const TDXDataErrorPtr& e) {
                                           auto s = weak.lock();
                                           if (!s) return;
                                           if (e && !e->succeed()) {
                                               TDXHUD::showWithText(e->errDesc());
                                               return;
                                           }
                                           TDXHUD::showWithText(std::string("清理完成"));
                                           if (s->mArrData) s->mArrData->clear();
                                           s->reload();
                                           // Nothing is left to clear from here.
                                           s->navigationItem().setRightBarButtonItem(nullptr);
                                       });
        });
}

void TDXVCNoticeList::markHandled(TDXDataMsg& msg, uint8_t valueType) {
    msg.flagOperated = 1;
    msg.updateExtend(TDXMsgTag::kOperated, int64_t{1}, valueType);
}

void TDXVCNoticeList::reloadCellOf(const TDXDataMsg& msg) {
    if (!tableView_ || !mArrData) return;
    for (size_t i = 0; i < mArrData->size(); ++i)
        if ((*mArrData)[i].get() == &msg) {
            tableView_->reloadRows({{0, static_cast<int64_t>(i)}},
                                   pf::UITableViewRowAnimation::None);
            return;
        }
    reload();
}

void TDXVCNoticeList::msgCellNeedReload(TDXVMsgUniverseCell& cell) {
    if (!tableView_) return;
    if (auto ip = tableView_->indexPathForCell(&cell))
        tableView_->reloadRows({*ip}, pf::UITableViewRowAnimation::None);
    else
        reload();
}

int64_t TDXVCNoticeList::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(msgCount());
}

std::shared_ptr<pf::UITableViewCell> TDXVCNoticeList::cellForMsg(pf::UITableView& tv,
                                                                 const TDXMsg& msg) {
    auto cell = tv.dequeue<TDXVMsgUniverseCell>(kCellUniverse);
    if (!cell) {
        cell = TDXVMsgUniverseCell::initWithStyle(pf::UITableViewCellStyle::Default, kCellUniverse);
        auto me = std::static_pointer_cast<TDXVCNoticeList>(sharedController());
        cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me);
        cell->delegateRefresh = std::static_pointer_cast<TDXVMsgUniverseCellDelegate>(me);
    }
    cell->setupData(msg);
    return cell;
}

double TDXVCNoticeList::heightForMsg(const TDXMsg& msg) {
    return TDXVMsgUniverseCell::getCellHeight(msg);
}

std::shared_ptr<pf::UITableViewCell> TDXVCNoticeList::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    auto msg = msgAt(ip.row);
    // A row beyond the list (while it is being replaced) stays empty.
    if (!msg) return std::make_shared<pf::UITableViewCell>();
    return cellForMsg(tv, msg);
}

pf::CGFloat TDXVCNoticeList::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    auto msg = msgAt(ip.row);
    return msg ? heightForMsg(msg) : 0;
}

void TDXVCNoticeList::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto msg = msgAt(ip.row);
    if (!msg) return;
    selectMsg(msg, dynamic_cast<TDXTableViewCell*>(tv.cellForRow(ip).get()));
}

void TDXVCNoticeList::selectMsg(const TDXMsg&, TDXTableViewCell* cell) {
    if (cell) cellElementClicked(*cell);
}

void TDXVCNoticeList::pushScreen(const std::shared_ptr<pf::UIViewController>& vc) {
    if (auto* nav = navigationController(); nav && vc) nav->pushViewController(vc, true);
}

void TDXVCNoticeList::pushNamed(const std::string& cls, std::map<std::string, std::any> params) {
    auto vc = TDXScreenRegistry::create(cls);
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
    pushScreen(vc);
}

std::shared_ptr<pf::UIView> TDXVCNoticeList::giftView(const std::shared_ptr<TDXDataText>& fishIcon,
                                                      const std::shared_ptr<TDXDataText>& text) {
    auto& theme = tdxw::theme();
    text->numberOfline = 0;
    TDXRichTextView::sizeOfTDXDataText(*text, 246);
    const double h = text->heightUsed;
    auto view = std::make_shared<pf::UIView>(pf::CGRect(0, 0, 270, h + 81));
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(112.5, 12, 45, 45));
    if (fishIcon) setImageDataText(*icon, fishIcon);
    view->addSubview(icon);
    auto rich = std::make_shared<TDXRichTextView>();
    rich->font = theme.font_Content();
    rich->textColor = theme.color_Content();
    rich->textAlignment = 1;
    rich->setRFrame({12, 69, 246, h});
    rich->redrawViewWithTDXDataText(text);
    view->addSubview(rich);
    return view;
}

void TDXVCNoticeList::cleanSelf() {
    if (hadCleaned()) return;
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    postNotification("Notification_CleanUnread", sessionCode());
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}
