#include "client/feeds/centre/TDXVCZoneBarbFeed.h"

#include <algorithm>
#include <any>
#include <map>
#include <string>
#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"

using namespace pf;

namespace {

constexpr uint8_t kRankClass = 20;
constexpr uint8_t kTypePraise = 34;
constexpr uint32_t kFirstCount = 100;
// Operations of the ranking and praise commands.
constexpr uint32_t kRankLatest = 0, kRankDelete = 1;
constexpr uint8_t kUpReceived = 2, kUpDelete = 4;
constexpr uint32_t kOmenRefresh = 1;

}  // namespace

void TDXVCZoneBarbFeed::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCZoneBarbFeed>(); });
}

int64_t TDXVCZoneBarbFeed::pageOfPraisedRank(int8_t upRankType) {
    // The pager shows the five rankings in rank-type order, so a praised ranking's page is its
    // type: a charm praise opens the charm page, a luck praise the luck page.
    return upRankType >= 0 && upRankType <= 4 ? upRankType : 0;
}

void TDXVCZoneBarbFeed::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The first card starts below the navigation bar, not under it.
    edgesForExtendedLayout = UIRectEdgeNone;
    if (!session) session = std::dynamic_pointer_cast<TDXDataSession>(aData);
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("排行榜"));
    std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->actionToRefreshFeed();
        },
        std::nullopt, std::string("ic_center_refresh"));
    setupUI();
    setupData();
    auto& nc = NotificationCenter::defaultCenter();
    observers_.push_back(nc.addObserver(
        "Notification_MSG_Session", nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->handleSessionChanged(n);
        },
        this));
    observers_.push_back(nc.addObserver(
        "Notification_MSG_System", nullptr,
        [weak](const Notification& n) {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->handleMessage(n);
        },
        this));
}

void TDXVCZoneBarbFeed::setupUI() {
    tableView = std::make_shared<UITableView>(view()->bounds());
    tableView->setBackgroundColor(UIColor::clearColor());
    tableView->separatorStyle = UITableViewCellSeparatorStyle::None;
    tableView->delaysContentTouches = false;
    tableView->alwaysBounceHorizontal = false;
    tableView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                   UIViewAutoresizingFlexibleHeight);
    auto self = me();
    tableView->dataSource = std::static_pointer_cast<UITableViewDataSource>(self);
    tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    view()->addSubview(tableView);
}

void TDXVCZoneBarbFeed::setupData() {
    // The rows are merged after each of the first two answers, whichever comes first.
    pendingFirstLoads_ = 2;
    std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
    auto done = [weak] {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (s->pendingFirstLoads_-- > 0) s->sortData();
    };
    TDXLAPIPlayer::playerGetFiveRankWithParam(
        kRankLatest, kFirstCount, 0,
        [weak, done](const TDXLAPIPlayer::FiveRankDays& days) {
            if (auto s = weak.lock(); s && !s->hadCleaned())
                // The answer is newest first; the list keeps the oldest first.
                for (const auto& g : days)
                    if (!g.empty() && g.front()) s->mArrDataRank.insert(s->mArrDataRank.begin(), g);
            done();
        },
        [done](const std::string&) { done(); });
    TDXLAPIPlayer::playerGetFiveRankUpParam(
        kUpReceived, 0, 0, 0,
        [weak, done](const std::vector<std::shared_ptr<TDXDataFiveRankUp>>& ups) {
            if (auto s = weak.lock(); s && !s->hadCleaned())
                for (const auto& u : ups)
                    if (u) s->mArrDataUp.insert(s->mArrDataUp.begin(), u);
            done();
        },
        [done](const std::string&) { done(); });
}

void TDXVCZoneBarbFeed::sortData() {
    mArrMsgData.clear();
    for (const auto& g : mArrDataRank) mArrMsgData.push_back(Row{g, nullptr});
    for (const auto& u : mArrDataUp) insertData(u);
    reloadDataWithAnimated(false);
}

void TDXVCZoneBarbFeed::insertData(const std::shared_ptr<TDXDataFiveRankUp>& up) {
    if (!up) return;
    const uint64_t t = up->upTime;
    auto at = std::find_if(mArrMsgData.begin(), mArrMsgData.end(), [&](const Row& r) {
        if (r.isRank()) return t <= r.rank.front()->rankTime;
        return r.up != up && r.up && up->upTime <= r.up->upTime;
    });
    mArrMsgData.insert(at, Row{{}, up});
}

void TDXVCZoneBarbFeed::reloadDataWithAnimated(bool animated) {
    if (!tableView) return;
    tableView->reloadData();
    tableView->layoutIfNeeded();
    const double visible = tableView->bounds().size.height;
    const double content = tableView->contentSize().height + tableView->contentInset().bottom;
    if (isScrolling || content <= visible || mArrMsgData.empty()) return;
    tableView->scrollToRow(NSIndexPath::forRow(static_cast<int64_t>(mArrMsgData.size()) - 1, 0),
                           UITableViewScrollPosition::Bottom, animated);
}

void TDXVCZoneBarbFeed::getLatestRankData() {
    std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
    auto endLoading = [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned())
            TDXNavigationItem::setLoading(s->navigationItem(), false);
    };
    TDXLAPIPlayer::playerGetFiveRankWithParam(
        kRankLatest, 1, 0,
        [weak, endLoading](const TDXLAPIPlayer::FiveRankDays& days) {
            endLoading();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || days.empty() || days.front().empty() ||
                !days.front().front())
                return;
            const auto& g = days.front();
            // Every system message asks again; a ranking already shown is not added twice.
            const uint64_t time = g.front()->rankTime;
            for (const auto& shown : s->mArrDataRank)
                if (shown.front()->rankTime == time) return;
            s->mArrDataRank.push_back(g);
            s->mArrMsgData.push_back(Row{g, nullptr});
            s->reloadDataWithAnimated(true);
        },
        [endLoading](const std::string&) { endLoading(); });
}

void TDXVCZoneBarbFeed::actionToRefreshFeed() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
    TDXLAPIPlayer::playerGetOmenUpWithParam(
        kOmenRefresh, 0, 0, 0, [weak](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e || !e->succeed()) {
                TDXHUD::showWithText(std::string("刷新失败"));
                TDXNavigationItem::setLoading(s->navigationItem(), false);
                return;
            }
            // The spinner runs on until the refreshed ranking arrives as a system message.
            TDXHUD::showWithText(std::string("刷新成功"));
        });
}

void TDXVCZoneBarbFeed::handleSessionChanged(const Notification& n) {
    auto s = notificationObject<std::shared_ptr<TDXDataSession>>(n);
    if (s && *s && (*s)->msgClass() == kRankClass) session = *s;
}

void TDXVCZoneBarbFeed::handleMessage(const Notification& n) {
    std::shared_ptr<TDXDataMsg> msg;
    bool any = false;
    if (auto single = notificationObject<TDXMsg>(n)) {
        any = true;
        if (std::dynamic_pointer_cast<TDXDataMsgSysRank>(*single)) msg = *single;
    } else if (auto list = notificationObject<std::vector<std::any>>(n)) {
        any = true;
        if (!list->empty())
            if (auto* first = std::any_cast<TDXMsg>(&list->front())) msg = *first;
    } else if (n.userInfo.count(kNotificationObject)) {
        any = true;
    }
    if (!any) return;
    if (msg && msg->msgClass == kRankClass && msg->msgType == kTypePraise) {
        std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
        TDXLAPIPlayer::playerGetFiveRankUpParam(
            kUpReceived, 0, 0, 0,
            [weak](const std::vector<std::shared_ptr<TDXDataFiveRankUp>>& ups) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                std::shared_ptr<TDXDataFiveRankUp> latest;
                for (const auto& u : ups)
                    if (u && (!latest || u->upTime > latest->upTime)) latest = u;
                if (!latest) return;
                s->mArrMsgData.push_back(Row{{}, latest});
                s->mArrDataUp.push_back(latest);
                s->reloadDataWithAnimated(true);
            },
            [](const std::string& err) { TDXHUD::showWithText(err); });
        return;
    }
    TDXNavigationItem::setLoading(navigationItem(), false);
    getLatestRankData();
}

std::shared_ptr<UITableViewCell> TDXVCZoneBarbFeed::cellForRow(UITableView& tv, NSIndexPath ip) {
    const Row& row = mArrMsgData.at(static_cast<size_t>(ip.row));
    if (row.isRank()) {
        auto cell = TDXVZoneBarbFeedRank::cellForTableView(tv);
        cell->setFrame(CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
        cell->setupData(row.rank);
        return cell;
    }
    auto cell = TDXVZoneBarbFeedPraise::cellForTableView(tv);
    cell->setFrame(CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->setupUpData(row.up);
    return cell;
}

CGFloat TDXVCZoneBarbFeed::heightForRow(UITableView&, NSIndexPath ip) {
    const Row& row = mArrMsgData.at(static_cast<size_t>(ip.row));
    return row.isRank() ? TDXVZoneBarbFeedRank::getCellHeightWithData(row.rank)
                        : TDXVZoneBarbFeedPraise::getCellHeight();
}

std::optional<size_t> TDXVCZoneBarbFeed::rowOf(const UITableViewCell& cell) const {
    if (!tableView) return std::nullopt;
    auto ip = tableView->indexPathForCell(&cell);
    if (!ip || ip->row < 0 || static_cast<size_t>(ip->row) >= mArrMsgData.size())
        return std::nullopt;
    return static_cast<size_t>(ip->row);
}

void TDXVCZoneBarbFeed::openRankPager(const TDXFiveRankGroup& group, int64_t page) {
    auto vc = TDXScreenRegistry::create(kRankPager);
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{kParamGroup, group}, {kParamIndex, page}});
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCZoneBarbFeed::openPlayer(uint64_t code) {
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"playerCode", code}});
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCZoneBarbFeed::feedRankCellDidClicked(TDXVZoneBarbFeedRank& cell) {
    if (auto r = rowOf(cell); r && mArrMsgData[*r].isRank()) openRankPager(mArrMsgData[*r].rank, 0);
}

void TDXVCZoneBarbFeed::feedRankCellDidClickedIndex(TDXVZoneBarbFeedRank& cell, int64_t index) {
    if (auto r = rowOf(cell); r && mArrMsgData[*r].isRank())
        openRankPager(mArrMsgData[*r].rank, index);
}

void TDXVCZoneBarbFeed::feedRankCellDidClickedPlayerIndex(TDXVZoneBarbFeedRank& cell,
                                                          int64_t index) {
    auto r = rowOf(cell);
    if (!r || !mArrMsgData[*r].isRank()) return;
    const auto& g = mArrMsgData[*r].rank;
    if (index < 0 || static_cast<size_t>(index) >= g.size() || !g[size_t(index)]) return;
    const auto& self = g[static_cast<size_t>(index)]->rankSelf;
    if (self) openPlayer(self->itemTopper);
}

void TDXVCZoneBarbFeed::feedPraiseCellDidClickedPlayer(TDXVZoneBarbFeedPraise& cell) {
    if (auto r = rowOf(cell); r && mArrMsgData[*r].up) openPlayer(mArrMsgData[*r].up->upSender);
}

void TDXVCZoneBarbFeed::feedPraiseCellDidClicked(TDXVZoneBarbFeedPraise& cell) {
    auto r = rowOf(cell);
    if (!r || !mArrMsgData[*r].up) return;
    if (mArrDataRank.empty()) {
        TDXHUD::showWithText(std::string("请先刷新排行榜数据"));
        return;
    }
    openRankPager(mArrDataRank.back(), pageOfPraisedRank(mArrMsgData[*r].up->upRankType));
}

void TDXVCZoneBarbFeed::feedRankCellDidClickedToDelete(TDXVZoneBarbFeedRank& cell) {
    if (auto r = rowOf(cell)) confirmDelete(mArrMsgData[*r]);
}

void TDXVCZoneBarbFeed::feedPraiseCellDidClickedToDelete(TDXVZoneBarbFeedPraise& cell) {
    if (auto r = rowOf(cell)) confirmDelete(mArrMsgData[*r]);
}

void TDXVCZoneBarbFeed::confirmDelete(const Row& row) {
    std::weak_ptr<TDXVCZoneBarbFeed> weak = me();
    // The row is found again by its record when the answer comes: rows may have moved meanwhile.
    const void* identity = row.identity();
    const bool isRank = row.isRank();
    const uint64_t rankTime = isRank ? row.rank.front()->rankTime : 0;
    const uint32_t upTime = row.up ? row.up->upTime : 0;
    const uint64_t upSender = row.up ? row.up->upSender : 0;
    auto keep = isRank ? std::shared_ptr<const void>(row.rank.front())
                       : std::shared_ptr<const void>(row.up);
    TDXAlertView::actionSheetWithTitle(
        std::string(), std::vector<std::string>{"删除", "取消"},
        [weak, identity, keep, isRank, rankTime, upTime, upSender](int64_t index, bool) {
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (!s || s->hadCleaned() || index != 0) return;
            auto failed = [](const std::string& err) { TDXHUD::showWithText(err); };
            auto removed = [weak, identity, keep] {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->removeRow(identity);
            };
            if (isRank)
                TDXLAPIPlayer::playerGetFiveRankWithParam(
                    kRankDelete, 1, rankTime,
                    [removed](const TDXLAPIPlayer::FiveRankDays&) { removed(); }, failed);
            else
                TDXLAPIPlayer::playerGetFiveRankUpParam(
                    kUpDelete, upTime, upSender, 0,
                    [removed](const std::vector<std::shared_ptr<TDXDataFiveRankUp>>&) {
                        removed();
                    },
                    failed);
        });
}

void TDXVCZoneBarbFeed::removeRow(const void* identity) {
    auto it = std::find_if(mArrMsgData.begin(), mArrMsgData.end(),
                           [identity](const Row& r) { return r.identity() == identity; });
    if (it == mArrMsgData.end()) return;
    const auto index = static_cast<int64_t>(it - mArrMsgData.begin());
    mArrMsgData.erase(it);
    if (!tableView) return;
    tableView->beginUpdates();
    tableView->deleteRows({NSIndexPath::forRow(index, 0)}, UITableViewRowAnimation::Fade);
    tableView->endUpdates();
}

void TDXVCZoneBarbFeed::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView) {
        tableView->dataSource.reset();
        tableView->setDelegate(nullptr);
        tableView->removeFromSuperview();
        tableView.reset();
    }
    auto& nc = NotificationCenter::defaultCenter();
    for (auto t : observers_) nc.removeObserver(t);
    observers_.clear();
    if (session) postNotification("Notification_CleanUnread", session->targetCode);
    TDXViewController::cleanSelf();
}
