#include "client/messages/tab/TDXVCMessage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <unordered_set>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/tab/TDXVCMessageNotice.h"
#include "client/messages/tab/TDXVCMessageSystem.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "client/messages/tab/TDXVWelcome.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/tabbar/TDXLModeTab.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/date.h"
#include "platform/dispatch/dispatch.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

namespace Nav = TDXNavigationItem;

// Hands the search overlay's questions to the screen; the overlay holds it weakly, the
// screen strongly.
class TDXVCMessageSearchDelegate : public TDXSearchDisplayDelegate {
public:
    explicit TDXVCMessageSearchDelegate(std::weak_ptr<TDXVCMessage> vc) : vc_(std::move(vc)) {}
    unsigned searchForms() const override { return kSearchBlock; }
    void displayWillShow(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillShow();
    }
    void displayWillHide(TDXSearchDisplay&, pf::UISearchBar&) override {
        if (auto v = vc_.lock()) v->displayWillHide();
    }
    void searchTextDidChange(pf::UISearchBar&, const std::optional<std::string>& text,
                             Completion done) override {
        if (auto v = vc_.lock())
            v->searchTextDidChange(text, std::move(done));
        else if (done)
            done(true, {});
    }
    std::optional<int64_t> numberOfSections(pf::UITableView&) override {
        auto v = vc_.lock();
        return v ? std::optional<int64_t>(v->searchSections()) : std::nullopt;
    }
    std::optional<int64_t> numberOfRows(pf::UITableView&, int64_t section) override {
        auto v = vc_.lock();
        return v ? std::optional<int64_t>(v->searchRows(section)) : std::nullopt;
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& t,
                                                    pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? v->searchCell(t, ip) : nullptr;
    }
    std::optional<double> heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return TDXTableViewCellTwo::getCellHeight();
    }
    std::optional<double> heightForHeader(pf::UITableView&, int64_t) override {
        auto v = vc_.lock();
        return v ? std::optional<double>(v->searchHeaderHeight()) : std::nullopt;
    }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override {
        auto v = vc_.lock();
        return v ? v->searchHeader(section) : nullptr;
    }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->searchSelect(t, ip);
    }
    std::shared_ptr<pf::UIView> emptyCustomView() override {
        auto v = vc_.lock();
        return v ? v->customViewForEmptyDisplay() : nullptr;
    }

private:
    std::weak_ptr<TDXVCMessage> vc_;
};

namespace {

constexpr const char* kCellSession = "cellIdentifier";
constexpr const char* kCellStatus = "cellIdentifierError";
constexpr const char* kCellResult = "cellIdentifierSeccion";
constexpr uint8_t kTypePerson = 0, kTypeRoom = 5, kTypeSystem = 31;
constexpr uint8_t kKindDiary = 14, kKindBarb = 19, kKindNewbie = 23, kKindAssistant = 102;
constexpr uint16_t kTagDesktopLogin = 0x2AA;
constexpr uint8_t kOprTop = 1, kOprRead = 3, kOprDelete = 128;
const char* const kFailText = "本地操作如果有错那就神了：";

TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}

std::shared_ptr<TDXDataAccount> account() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

bool offline() {
    return TDXClientEnv::isOffline();
}

void failHud(const TDXDataErrorPtr& e) {
    if (theme().runingMode() == 0 && e) TDXHUD::showWithText(kFailText + e->errDesc());
}

}  // namespace

TDXMessageTabSources& TDXVCMessage::sources() {
    static TDXMessageTabSources s;
    return s;
}

void TDXVCMessage::install() {
    TDXScreenRegistry::registerClass("TDXVCMessage",
                                     [] { return std::make_shared<TDXVCMessage>(); });
    AppDelegate::startChatHandler() = &TDXVCMessage::handlePickedPlayers;
    // The lists its system sessions open.
    TDXVCMessageSystem::install();
    TDXVCMessageNotice::install();
}

// ---- life cycle ----

void TDXVCMessage::observe(const std::string& name,
                           std::function<void(TDXVCMessage&, const pf::Notification&)> handler) {
    auto weak = weakMe();
    pf::NotificationCenter::defaultCenter().addObserver(
        name, nullptr,
        [weak, handler](const pf::Notification& n) {
            if (auto s = weak.lock()) handler(*s, n);
        },
        this);
}

void TDXVCMessage::viewDidLoad() {
    TDXViewController::viewDidLoad();
    auto weak = weakMe();
    if (vcType == kTypeTab) {
        Nav::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto s = weak.lock()) s->btnClicked(0);
            },
            std::nullopt, std::string("ic_navi_more"));
        std::string title = navTitle;
        if (auto* item = dynamic_cast<TDXUITabBarItem*>(tabBarItem().get()); item && item->mode)
            title = item->mode->title();
        navTitle = title;
        Nav::setNewTitle(navigationItem(), title);
        observe("Notification_Network_Changed", &TDXVCMessage::handleNetworkChanged);
        observe("Notification_CleanUnread_Barb",
                [](TDXVCMessage& s, const pf::Notification&) { s.handleCleanUnreadBarb(); });
        observe("Notification_AppActive_Changed", &TDXVCMessage::handleAppActiveChanged);
        observe("Notification_QRLoginChanged", &TDXVCMessage::handleQRLoginChanged);
        setupStatic();
        setupCache();
        if (auto a = account(); a && a->isFirstTime) {
            TDXAlertView::alertWithView(TDXVWelcome::make(), [](int64_t, bool) {});
        }
    } else {
        Nav::setNewTitle(navigationItem(), navTitle);
    }
    setup();
    observe("Notification_CleanUnread", &TDXVCMessage::handleCleanUnread);
    observe("Notification_Room_Changed", &TDXVCMessage::handleElementChanged);
    observe("Notification_Player_Changed", &TDXVCMessage::handleElementChanged);
    observe("Notification_MSG_Session", &TDXVCMessage::handleSessionChanged);
    observe("Notification_ChatNoticeChanged", &TDXVCMessage::handleNoticeChanged);
    setupData();
    isFree = true;
}

void TDXVCMessage::setup() {
    auto me = std::static_pointer_cast<TDXVCMessage>(sharedController());
    const pf::CGRect b = view()->bounds();
    // Below the navigation bar, and above the tab bar in the tab's own list.
    const double top = TDXSearchDisplay::kTopBand;
    const double bottom = vcType == kTypeTab ? 49 : 0;
    tableView_ = std::make_shared<pf::UITableView>(
        pf::CGRect(0, top, b.size.width, std::max(0.0, b.size.height - top - bottom)));
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    tableView_->delaysContentTouches = false;
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    searchBar_ = std::make_shared<pf::UISearchBar>(pf::CGRect(0, 0, b.size.width, 44));
    tableView_->setTableHeaderView(searchBar_);
    view()->addSubview(tableView_);
    tableView_->setContentOffset({0, 44});
    searchDelegate_ = std::make_shared<TDXVCMessageSearchDelegate>(weakMe());
    searchDisp_ = TDXSearchDisplay::initWithSearchBar(searchBar_, me);
    searchDisp_->delegate = searchDelegate_;
    searchDisp_->isHideWhenCellSelected = true;
}

std::shared_ptr<TDXDataSession> TDXVCMessage::makeStatusRow(const std::string& name, uint32_t top,
                                                            uint64_t code,
                                                            const std::string& icon) {
    auto s = TDXData::init<TDXDataSession>();
    s->isError = true;
    s->isDel = true;
    s->top = top;
    s->targetCode = code;
    s->name = name;
    s->imgIcon = icon;
    return s;
}

void TDXVCMessage::setupData() {
    rows_ = std::make_shared<std::vector<TDXSessionPtr>>();
    prepared_.clear();
    queued_.clear();
    filtered_.clear();
    auto weak = weakMe();
    if (vcType != kTypeTab) {
        TDXLAPIMsg::msgRecordSession(1, nullptr);
        return;
    }
    // Codes no real session can have: the load time in microseconds.
    const uint64_t base = static_cast<uint64_t>(TDXClientEnv::deviceTimeMicro());
    dataError = makeStatusRow("报告大王，网络被鱼吃了~", kTopError, base, "ic_info_exception");
    dataError->setSessionDesc(std::string("检查网络"));
    dataStatus =
        makeStatusRow("WindowsVelto已登录", kTopDesktop, base + 1, "ic_loginex_qrcode_pc_off");
    dataStatus->setSessionDesc(std::string());
    dataTrace = makeStatusRow("轨迹状态显示", kTopTrace, base + 2, "ic_session_status_trace");
    dataTrace->setSessionDesc(std::string());
    TDXLAPIMsg::msgRecordSession(0, [](const TDXDataErrorPtr& e) {
        if (e && !e->succeed()) TDXHUD::showWithText(e->errDesc());
    });
    sessionFamily = TDXData::init<TDXDataSession>();
    if (auto a = account()) sessionFamily->targetCode = a->familyCode;
}

void TDXVCMessage::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (vcType == kTypeTab) reOrderSession();
}

void TDXVCMessage::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    if (vcType == kTypeTab) {
        handleTask();
        refreshMission();
    }
    if (vcType == kTypeTab && !hasPullStatic) {
        // The caches hold each friend and room once, so loading them again only refreshes.
        hasPullStatic = true;
        setupCache();
    }
    isActived = true;
    if (!timer_) scheduleMerge(0.1);
}

void TDXVCMessage::viewDidDisappear(bool animated) {
    TDXViewController::viewDidDisappear(animated);
    isActived = false;
}

void TDXVCMessage::cleanSelf() {
    if (hadCleaned()) return;
    cleaned_ = true;
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    if (vcType == kTypeAssistant)
        if (auto parent = session.lock())
            postNotification("Notification_CleanUnread", parent->targetCode);
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    if (searchDisp_) searchDisp_->cleanSelf();
    searchDisp_.reset();
    searchDelegate_.reset();
    prepared_.clear();
    queued_.clear();
    filtered_.clear();
    search_ = {};
    {
        std::lock_guard<std::mutex> g(cacheLock_);
        friends_.clear();
        rooms_.clear();
        other_.clear();
    }
    dataError.reset();
    TDXViewController::cleanSelf();
}

// ---- the session list ----

std::vector<TDXSessionPtr>::iterator TDXVCMessage::findQueued(const TDXDataSession& s) {
    // The initial load queues every session once; the code set spares it a scan per push.
    if (!queued_.count(s.targetCode)) return prepared_.end();
    return std::find_if(prepared_.begin(), prepared_.end(),
                        [&](const TDXSessionPtr& p) { return p->isEqualSession(s); });
}

int64_t TDXVCMessage::indexOf(const TDXDataSession& s) const {
    for (size_t i = 0; i < rows_->size(); ++i)
        if ((*rows_)[i]->isEqualSession(s)) return static_cast<int64_t>(i);
    return -1;
}

bool TDXVCMessage::errorRowShown() const {
    return dataError && !rows_->empty() && rows_->front() == dataError;
}

void TDXVCMessage::reload() {
    ++reloads_;
    if (tableView_) tableView_->reloadData();
}

void TDXVCMessage::handleSessionChanged(const pf::Notification& n) {
    auto* obj = notificationObject<std::shared_ptr<TDXDataSession>>(n);
    if (!obj || !*obj) return;
    const auto& s = *obj;
    if (vcType == kTypeTab ? s->level != 0 : (s->level == 0 || session.expired())) return;
    updateSession(s);
}

void TDXVCMessage::updateSession(const TDXSessionPtr& s) {
    if (!s) return;
    if (auto q = findQueued(*s); q != prepared_.end()) {
        queued_.erase(queued_.find((*q)->targetCode));
        prepared_.erase(q);
    }
    const int64_t at = indexOf(*s);
    if (at < 0) {
        if (s->isDel) return;
        deelPrepared(s, kOprInsert);
        if (s->unreadCount) deelVoice(s);
        return;
    }
    auto row = (*rows_)[at];
    const bool pinChanged = (row->top == 0) != (s->top == 0);
    if (row != s) row->updateSelf(*s);
    if (row != s) row->top = s->top;
    if (pinChanged && isActived && !row->isDel) {
        isAction = true;
        if (row->top != 0) {
            rows_->erase(rows_->begin() + at);
            const int64_t to = errorRowShown() ? 1 : 0;
            rows_->insert(rows_->begin() + to, row);
            moveRowAnimated(at, to);
        } else {
            backPositionWithLasttime(row, at);
        }
        updateTopLine();
        isAction = false;
        return;
    }
    deelPrepared(row, row->isDel ? kOprRemove : kOprUpdate);
    if (!row->isDel && row->unreadCount) deelVoice(row);
}

void TDXVCMessage::deelPrepared(const TDXSessionPtr& s, uint8_t oprType) {
    s->oprType = oprType;
    if (auto q = findQueued(*s); q != prepared_.end()) {
        if (!(*q)->isDel) *q = s;
    } else {
        prepared_.push_back(s);
        queued_.insert(s->targetCode);
    }
    if (oprType == kOprRemove) mergePrepared();
}

void TDXVCMessage::scheduleMerge(double seconds) {
    if (timer_) timer_->invalidate();
    auto weak = weakMe();
    timer_ = pf::Timer::scheduled(
        pf::fromSeconds(seconds), true,
        [weak](pf::Timer&) {
            if (auto s = weak.lock()) s->mergePrepared();
        },
        pf::TimerMode::Common);
}

void TDXVCMessage::mergePrepared() {
    if (offline() || cleaned_) return;
    if (prepared_.empty() || !isFree || isAction) {
        deelCacheInfo();
        return;
    }
    if (timer_) timer_->invalidate();
    timer_.reset();

    // One batch takes every queued change of its kind, so a burst (the initial load pushes every
    // session one by one) costs one table reload instead of one per handful of sessions.
    auto snapshot = prepared_;
    std::stable_sort(
        snapshot.begin(), snapshot.end(),
        [](const TDXSessionPtr& a, const TDXSessionPtr& b) { return a->time() > b->time(); });
    std::unordered_set<uint64_t> shown;
    shown.reserve(rows_->size());
    for (const auto& r : *rows_) shown.insert(r->targetCode);
    std::vector<TDXSessionPtr> removals, inserts, updates;
    for (const auto& p : snapshot) {
        if (p->oprType == kOprRemove) {
            removals.push_back(p);
        } else if (p->oprType == kOprInsert && removals.empty()) {
            (shown.count(p->targetCode) ? updates : inserts).push_back(p);
        } else if (p->oprType == kOprUpdate && removals.empty() && inserts.empty()) {
            updates.push_back(p);
        }
    }
    std::unordered_set<const TDXDataSession*> merged;
    if (!removals.empty()) {
        std::unordered_set<uint64_t> gone;
        for (const auto& r : removals) {
            gone.insert(r->targetCode);
            merged.insert(r.get());
        }
        std::erase_if(*rows_, [&](const TDXSessionPtr& r) { return gone.count(r->targetCode); });
    } else if (!inserts.empty()) {
        // Each unpinned session goes before the first plain row that is not newer; taken
        // newest first, one walk over the rows places them all.
        std::vector<TDXSessionPtr> next;
        next.reserve(rows_->size() + inserts.size());
        std::vector<TDXSessionPtr> pinned, plain;
        TDXSessionPtr error;
        for (const auto& s : inserts) {
            merged.insert(s.get());
            if (s == dataError)
                error = s;
            else if (s->top != 0)
                pinned.push_back(s);
            else
                plain.push_back(s);
        }
        for (const auto& s : updates) merged.insert(s.get());
        if (error) next.push_back(error);
        size_t i = 0;
        if (!error && errorRowShown()) next.push_back((*rows_)[i++]);
        // Pinned ones go to the top, the most recently pinned first, as a re-sort would put them.
        std::stable_sort(
            pinned.begin(), pinned.end(),
            [](const TDXSessionPtr& a, const TDXSessionPtr& b) { return a->top > b->top; });
        next.insert(next.end(), pinned.begin(), pinned.end());
        size_t k = 0;
        for (; i < rows_->size(); ++i) {
            auto& r = (*rows_)[i];
            if (!r->isError && r->top == 0)
                while (k < plain.size() && r->time() <= plain[k]->time())
                    next.push_back(plain[k++]);
            next.push_back(r);
        }
        while (k < plain.size()) next.push_back(plain[k++]);
        *rows_ = std::move(next);
    } else {
        for (const auto& s : updates) merged.insert(s.get());
    }
    std::erase_if(prepared_, [&](const TDXSessionPtr& p) { return merged.count(p.get()); });
    queued_.clear();
    for (const auto& p : prepared_) queued_.insert(p->targetCode);
    reload();
    deelTabNotification();
    scheduleMerge(prepared_.empty() ? 1.0 : 0.5);
    deelCacheInfo();
}

void TDXVCMessage::reOrderSession() {
    if (rows_->empty()) return;
    isAction = true;
    auto sorted = std::make_shared<std::vector<TDXSessionPtr>>(*rows_);
    std::stable_sort(sorted->begin(), sorted->end(),
                     [](const TDXSessionPtr& a, const TDXSessionPtr& b) {
                         if (a->top != b->top) return a->top > b->top;
                         return a->time() > b->time();
                     });
    rows_ = sorted;
    reload();
    isAction = false;
}

void TDXVCMessage::backPositionWithLasttime(const TDXSessionPtr& s, int64_t row) {
    const int64_t count = static_cast<int64_t>(rows_->size());
    if (row < 0 || row >= count) {
        std::fprintf(stderr, "index怎么出错了:%d %s\n", static_cast<int>(row),
                     s ? s->sessionName()->showText().c_str() : "");
        return;
    }
    for (int64_t i = row + 1; i < count; ++i) {
        auto& r = (*rows_)[i];
        if (r->isError || r->top != 0) continue;
        if (r == s) {
            moveRowAnimated(row, row);
            return;
        }
        if (s->time() >= r->time()) {
            // S lands just above the first unpinned row it is not older than.
            rows_->insert(rows_->begin() + i, s);
            rows_->erase(rows_->begin() + row);
            moveRowAnimated(row, i - 1);
            return;
        }
        if (i == count - 1) {
            rows_->erase(rows_->begin() + row);
            rows_->push_back(s);
            moveRowAnimated(row, count - 1);
            return;
        }
    }
}

void TDXVCMessage::moveRowAnimated(int64_t from, int64_t to) {
    if (!tableView_) return;
    tableView_->moveRow({0, from}, {0, to});
    // The moved cell keeps what it showed: its pin mark, dot and pin button change with it.
    auto* cell = dynamic_cast<TDXVMessageCell*>(tableView_->cellForRow({0, to}).get());
    if (!cell || to < 0 || to >= static_cast<int64_t>(rows_->size())) return;
    const auto& s = (*rows_)[to];
    if (cell->session() != s) return;
    cell->updateTop();
    cell->updateBadge();
    cell->setRightButtons(swipeButtons(*s));
}

void TDXVCMessage::updateTopLine() {
    if (!tableView_) return;
    const int64_t first = errorRowShown() ? 1 : 0;
    const int64_t last = static_cast<int64_t>(rows_->size()) - 1;
    for (auto& c : tableView_->visibleCells()) {
        auto* cell = dynamic_cast<TDXVMessageCell*>(c.get());
        if (!cell) continue;
        auto ip = tableView_->indexPathForCell(cell);
        if (!ip) continue;
        cell->setHideTopSeparate(ip->row != first);
        cell->setSeparateBottomX(ip->row == last ? 0.1 : 0);
    }
}

void TDXVCMessage::deelTabNotification() {
    bool unread = false;
    for (auto& s : prepared_) unread = unread || s->unreadCount != 0;
    for (auto& s : *rows_) unread = unread || (!s->isError && s->unreadCount != 0);
    pf::UIViewController* holder = navigationController();
    auto item = std::dynamic_pointer_cast<TDXUITabBarItem>(
        holder && holder->tabBarItem() ? holder->tabBarItem() : tabBarItem());
    if (!item) return;
    item->hasNew = unread;
    item->updateBadge();
}

void TDXVCMessage::deelVoice(const TDXSessionPtr& s) {
    const uint64_t now = static_cast<uint64_t>(TDXClientEnv::deviceTimeMicro() / 1000000);
    if (now < lastSoundTime + 4) return;
    if (auto m = s->msg(); m && m->isSendBySelf()) return;
    if (auto* nav = navigationController(); nav && nav->viewControllers().size() >= 2) {
        auto* top = dynamic_cast<TDXVCMessage*>(nav->topViewController().get());
        if (!top || top->vcType != kTypeTab) return;
    }
    reOrderSession();
    auto a = account();
    if (!a) return;
    bool ring = a->enableSound != 0, shake = a->enableVibrate != 0;
    if (a->enableNight) {
        std::time_t t = static_cast<std::time_t>(now);
        std::tm local{};
        localtime_r(&t, &local);
        if (local.tm_hour >= 22 || local.tm_hour <= 7) ring = shake = false;
    }
    if ((!ring && !shake) || !s->isVoice()) return;
    lastSoundTime = now;
    if (ring) {
        if (playRing)
            playRing();
        else
            UIHelper::playSoundWithName("ring_msg_received", "m4r");
    }
    if (shake) {
        if (playShake)
            playShake();
        else
            UIHelper::playShake(1);
    }
}

void TDXVCMessage::handleCleanUnread(const pf::Notification& n) {
    auto* code = notificationObject<uint64_t>(n);
    if (!code || *code == 0) return;
    for (auto& s : *rows_)
        if (s->targetCode == *code && s->unreadCount) {
            cleanUnread(s);
            return;
        }
}

void TDXVCMessage::handleElementChanged(const pf::Notification& n) {
    if (auto* dic = notificationObject<std::map<std::string, std::any>>(n)) {
        auto del = dic->find("delete");
        auto code = dic->find("code");
        const bool* isDel = del == dic->end() ? nullptr : std::any_cast<bool>(&del->second);
        const uint64_t* c = code == dic->end() ? nullptr : std::any_cast<uint64_t>(&code->second);
        if (!isDel || !*isDel || !c || *c == 0) return;
        for (auto& s : *rows_)
            if (s->targetCode == *c) {
                deelPrepared(s, kOprRemove);
                return;
            }
        return;
    }
    auto* code = notificationObject<uint64_t>(n);
    if (!code || *code == 0) return;
    for (auto& s : *rows_)
        if (s->targetCode == *code) {
            s->resetSessionName();
            deelPrepared(s, kOprUpdate);
            return;
        }
}

void TDXVCMessage::handleAppActiveChanged(const pf::Notification& n) {
    auto* dic = notificationObject<std::map<std::string, std::any>>(n);
    if (!dic) return;
    auto it = dic->find("isEnterBack");
    const bool* back = it == dic->end() ? nullptr : std::any_cast<bool>(&it->second);
    if (!back) return;
    if (*back)
        TDXLModeAddress::saveAddress();
    else
        reOrderSession();
}

void TDXVCMessage::handleNoticeChanged(const pf::Notification& n) {
    uint64_t code = 0;
    if (auto* room = notificationObject<std::shared_ptr<TDXDataRoom>>(n); room && *room)
        code = (*room)->code;
    else if (auto* player = notificationObject<std::shared_ptr<TDXDataPlayer>>(n);
             player && *player)
        code = (*player)->playerCode;
    else if (auto* c = notificationObject<uint64_t>(n))
        code = *c;
    if (code == 0) return;
    // Forgetting what the row knew of its muting makes its cell ask the friend or the room
    // again when the update redraws it.
    for (auto& s : *rows_)
        if (s->targetCode == code) {
            s->friendHidesWarning.reset();
            s->roomMsgNotice.reset();
            s->roomType.reset();
            deelPrepared(s, kOprUpdate);
            return;
        }
}

// ---- taps, swipes and the add menu ----

void TDXVCMessage::pushScreen(const std::shared_ptr<pf::UIViewController>& vc) {
    if (auto* nav = navigationController(); nav && vc) nav->pushViewController(vc, true);
}

void TDXVCMessage::openChat(const std::string& title, uint64_t code, const TDXSessionPtr& s) {
    // The chat screen is reached by name; it reads its receiver from the parameters.
    auto vc = TDXScreenRegistry::create("TDXVCChat");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        base->navTitle = title;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["receiverCode"] = code;
        auto a = account();
        (*base->mDicParam)["isFimaly"] = a && a->familyCode != 0 && a->familyCode == code;
        if (s) {
            (*base->mDicParam)["session"] = s;
            base->aData = s;
        }
    }
    pushScreen(vc);
}

void TDXVCMessage::selectSession(const TDXSessionPtr& s) {
    if (!s) return;
    if (s->isError) {
        if (s == dataStatus) {
            auto vc = TDXScreenRegistry::create("TDXVCLoginEx");
            presentViewController(vc, true);
        } else if (s == dataError) {
            UIHelper::jumpToSettingPageWithPrefs("prefs:root=Setting");
        }
        return;
    }
    const uint8_t type = s->sessionType();
    if (type == kTypePerson || type == kTypeRoom) {
        openChat(s->sessionName()->showText(), s->targetCode, s);
        return;
    }
    if (type != kTypeSystem) return;
    const uint8_t kind = s->msgClass();
    auto named = [&](const char* cls) {
        auto vc = TDXScreenRegistry::create(cls);
        if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
            base->aData = s;
            base->navTitle = s->sessionName()->showText();
        }
        pushScreen(vc);
    };
    switch (kind) {
        case 1:
        case 2:
        case 3:
        case 6:
        case 10:
        case 18:
        case 33:
        case 202:
            named("TDXVCMessageNotice");
            break;
        case 5:
        case 12:
        case 27:
        case 28:
        case 30:
        case 200:
            named("TDXVCMessageSystem");
            break;
        case 4:
        case 21:
            named("TDXVCRecommendation");
            break;
        case kKindDiary:
            named("TDXVCDiary");
            break;
        case kKindBarb:
            named("TDXVCZoneBarb");
            break;
        case 20:
            named("TDXVCZoneBarbFeed");
            break;
        case 24:
            named("TDXVCZoneBrushMsg");
            break;
        case kKindNewbie: {
            auto weak = weakMe();
            std::weak_ptr<TDXDataSession> ws = s;
            if (sources().newbieCard) {
                auto card = sources().newbieCard([weak, ws] {
                    TDXAlertView::dismiss();
                    auto me = weak.lock();
                    auto s = ws.lock();
                    if (me && s) me->cleanUnread(s);
                });
                if (card) {
                    TDXAlertView::alertWithView(card, [](int64_t, bool) {});
                    break;
                }
            }
            TDXAlertView::alertWithTitle(s->sessionName()->showText(), "新手礼包已送达，快去领取吧",
                                         std::vector<std::string>{"确定"},
                                         [weak, ws](int64_t, bool cancel) {
                                             TDXAlertView::dismiss();
                                             auto me = weak.lock();
                                             auto s = ws.lock();
                                             if (!cancel && me && s) me->cleanUnread(s);
                                         });
            break;
        }
        case kKindAssistant: {
            auto vc = std::make_shared<TDXVCMessage>();
            vc->vcType = kTypeAssistant;
            vc->session = s;
            vc->navTitle = s->sessionName()->showText();
            pushScreen(vc);
            break;
        }
        default:
            break;
    }
}

void TDXVCMessage::cleanUnread(const TDXSessionPtr& s) {
    if (!s) return;
    auto weak = weakMe();
    std::weak_ptr<TDXDataSession> ws = s;
    TDXLAPIMsg::msgSessionOpr(kOprRead, s->targetCode,
                              [weak, ws](int64_t, const TDXDataErrorPtr& e) {
                                  auto me = weak.lock();
                                  auto s = ws.lock();
                                  if (!me || !s) return;
                                  if (!e || !e->succeed()) return failHud(e);
                                  s->unreadCount = 0;
                                  me->deelPrepared(s, kOprUpdate);
                              });
}

void TDXVCMessage::handleCleanUnreadBarb() {
    for (auto& s : *rows_) {
        if (s->isError || s->sessionType() != kTypeSystem || s->msgClass() != kKindBarb) continue;
        if (s->unreadCount) cleanUnread(s);
        if (s->top) TDXLAPIMsg::msgSessionOpr(kOprTop, s->targetCode, nullptr);
        return;
    }
}

std::vector<std::shared_ptr<pf::UIButton>> TDXVCMessage::swipeButtons(
    const TDXDataSession& s) const {
    auto& t = theme();
    auto pin = TDXSwipeTableCell::buttonWithTitle(
        "", imageWithFileName(s.top ? "ic_session_top_back" : "ic_session_top"), t.color_999999(),
        60);
    auto a = account();
    const bool family = a && a->familyCode != 0 && s.targetCode == a->familyCode;
    const bool diary = s.sessionType() == kTypeSystem && s.msgClass() == kKindDiary;
    if (family || diary) return {pin};
    auto del = TDXSwipeTableCell::buttonWithTitle("", imageWithFileName("ic_session_delete"),
                                                  t.color_Badge(), 60);
    return {del, pin};
}

bool TDXVCMessage::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                              Direction direction) {
    if (direction != RightToLeft || !tableView_) return false;
    auto ip = tableView_->indexPathForCell(&cell);
    auto* row = dynamic_cast<TDXVMessageCell*>(&cell);
    auto s = row ? row->session() : nullptr;
    if (!ip || !s) return false;
    isAction = true;
    auto weak = weakMe();
    std::weak_ptr<TDXDataSession> ws = s;
    if (index == 0 && cell.rightButtons().size() == 2) {
        TDXLAPIMsg::msgSessionOpr(
            kOprDelete, s->targetCode, [weak, ws](int64_t, const TDXDataErrorPtr& e) {
                auto me = weak.lock();
                if (!me) return;
                me->isAction = false;
                if (!e || !e->succeed()) return failHud(e);
                auto s = ws.lock();
                const int64_t at = s ? me->indexOf(*s) : -1;
                if (at < 0) return;
                me->rows_->erase(me->rows_->begin() + at);
                if (me->tableView_)
                    me->tableView_->deleteRows({{0, at}}, pf::UITableViewRowAnimation::Left);
                me->deelTabNotification();
            });
        return false;
    }
    cell.setSwipeOpen(false, false);
    TDXLAPIMsg::msgSessionOpr(kOprTop, s->targetCode, [weak](int64_t, const TDXDataErrorPtr& e) {
        auto me = weak.lock();
        if (!me) return;
        me->isAction = false;
        if (!e || !e->succeed()) failHud(e);
    });
    return false;
}

std::vector<std::string> TDXVCMessage::menuTitles() const {
    std::vector<std::string> titles = {"发起聊天", "添加好友", "扫一扫", "好友", "鱼传Fenot"};
    auto is = issuer();
    if (is && is->hideBarb) titles.pop_back();
    return titles;
}

void TDXVCMessage::btnClicked(int64_t tag) {
    if (tag != 0) return;
    auto titles = menuTitles();
    std::vector<std::string> images = {"ic_drop_chat", "ic_drop_player_invite", "ic_drop_scan",
                                       "ic_drop_player", "ic_drop_barb"};
    images.resize(titles.size());
    auto me = std::static_pointer_cast<TDXVCMessage>(sharedController());
    TDXHUD::menuDropWithItems(TDXMenuDropItem::itemsWithTitles(titles, images), 2,
                              std::static_pointer_cast<TDXMenuDropDelegate>(me));
}

void TDXVCMessage::menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) {
    static const char* const screens[] = {"TDXVCSelectPlayer", "TDXVCAddFriends", "TDXVCScan",
                                          "TDXVCContact", "TDXVCZoneBarb"};
    if (row < 0 || row >= static_cast<int64_t>(menuTitles().size())) return;
    auto vc = TDXScreenRegistry::create(screens[row]);
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()); base && row == 0) {
        auto weak = weakMe();
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["isMulti"] = true;
        (*base->mDicParam)["operation"] =
            TDXPickPlayers([weak](const std::vector<uint64_t>& players, bool cancelled) {
                if (weak.lock() && !cancelled) handlePickedPlayers(players);
            });
    }
    pushScreen(vc);
}

void TDXVCMessage::handlePickedPlayers(const std::vector<uint64_t>& players) {
    if (players.empty()) return;
    if (players.size() == 1) {
        auto vc = TDXScreenRegistry::create("TDXVCChat");
        if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["receiverCode"] = players.front();
        }
        UIHelper::pushToMessageController(vc);
        return;
    }
    TDXHUD::showWithType(3, std::string("正在发出邀请..."));
    auto a = account();
    const uint64_t own = a ? a->accountCode() : 0;
    auto me = own ? TDXDataText::initWithCode(own, "") : nullptr;
    if (me && me->needPullText()) {
        me->pullDataWithConfig(
            [players](bool, const std::shared_ptr<TDXDataText>&) { createRoom(players); });
        return;
    }
    createRoom(players);
}

void TDXVCMessage::createRoom(const std::vector<uint64_t>& players) {
    auto& src = sources();
    if (!src.roomCreate || !src.roomInvite) {
        TDXHUD::dismiss();
        return;
    }
    auto a = account();
    const uint64_t own = a ? a->accountCode() : 0;
    const std::string nick = own ? TDXDataText::initWithCode(own, "")->showText() : "";
    char name[256];
    std::snprintf(name, sizeof name, "%s的群", nick.c_str());
    src.roomCreate(name, [players](uint64_t room, const std::string& err) {
        if (room == 0) {
            TDXHUD::showWithText(err);
            return;
        }
        sources().roomInvite(room, players, [room](bool ok, const std::string& err) {
            if (!ok) {
                TDXHUD::showWithText(err);
                return;
            }
            TDXHUD::showWithText(std::string("建群成功并发出邀请"));
            auto vc = TDXScreenRegistry::create("TDXVCChat");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                (*base->mDicParam)["receiverCode"] = room;
            }
            UIHelper::pushToMessageController(vc);
        });
    });
}

// ---- status rows and tasks ----

void TDXVCMessage::setStatusRow(const TDXSessionPtr& row, bool shown) {
    if (!row) return;
    row->isDel = !shown;
    updateSession(row);
}

void TDXVCMessage::handleNetworkChanged(const pf::Notification& n) {
    auto* state = notificationObject<int>(n);
    if (!state) return;
    const int N = *state;
    std::fprintf(stderr, "检测网络：%d，%s\n", N,
                 N == 0   ? "没网络"
                 : N == 1 ? "网络正常"
                          : "检测网络中");
    if (N == 0) setStatusRow(dataError, true);
    if (N == 1) setStatusRow(dataError, false);
    Nav::setNewTitle(navigationItem(), N == 1 ? navTitle : std::string("连接中..."));
    Nav::setLoading(navigationItem(), N != 1);
}

void TDXVCMessage::handleQRLoginChanged(const pf::Notification& n) {
    auto* tlv = notificationObject<std::shared_ptr<TDXTLV>>(n);
    if (!tlv || !*tlv || !dataStatus) return;
    const bool on = (*tlv)->seekByte(kTagDesktopLogin) != 0;
    dataStatus->name = on ? "WindowsVelto已登录" : "WindowsVelto已退出";
    dataStatus->resetSessionName();
    setStatusRow(dataStatus, on);
}

void TDXVCMessage::handleTask() {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings) return;
    const auto now = static_cast<std::time_t>(TDXClientEnv::deviceTimeMicro() / 1000000);
    const auto lastDay = static_cast<std::time_t>(settings->lastTaskDailyCheekTime);
    std::tm a{}, b{};
    localtime_r(&lastDay, &a);
    localtime_r(&now, &b);
    // Stamped before the task runs: a task that fails waits for its next period.
    if (a.tm_year != b.tm_year || a.tm_yday != b.tm_yday) {
        settings->lastTaskDailyCheekTime = static_cast<uint32_t>(now);
        settings->save();
        handleTaskDaily();
    }
    if (now - static_cast<std::time_t>(settings->lastTaskHourCheekTime) >= 2 * 3600) {
        settings->lastTaskHourCheekTime = static_cast<uint32_t>(now);
        settings->save();
        handleTaskHour();
    }
}

void TDXVCMessage::handleTaskDaily() {
    auto& src = sources();
    auto a = account();
    if (a && a->isFirstTime && src.reportLocation) {
        src.reportLocation([](bool ok, const std::string& err) {
            if (theme().runingMode() == 0)
                TDXHUD::showWithText(ok ? std::string("上传位置成功") : err);
        });
    }
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings || settings->hasAskContacts || !src.addressBook) return;
    auto weak = weakMe();
    src.addressBook([weak](size_t count) {
        auto me = weak.lock();
        // An unreadable or empty book asks nothing; the question waits for the next day.
        if (!me || count == 0) return;
        auto is = me->issuer();
        char text[256];
        std::snprintf(text, sizeof text, "上传通讯录后，系统可以为你推荐使用%s的通讯录好友哟",
                      is ? is->nameApp.c_str() : "");
        TDXAlertView::alertWithTitle(std::string("是否上传通讯录？"), std::string(text),
                                     std::nullopt, [](int64_t, bool cancel) {
                                         auto settings = TDXAppSettings::sharedInstance();
                                         if (settings) {
                                             if (!cancel) settings->hasUpdateContact = true;
                                             settings->hasAskContacts = true;
                                             settings->save();
                                         }
                                         if (!cancel && sources().uploadPhoneBook)
                                             sources().uploadPhoneBook();
                                         TDXAlertView::dismiss();
                                     });
    });
}

void TDXVCMessage::handleTaskHour() {
    TDXLModeAddress::updatePlacemark();
    checkNewVersion();
    TDXLAPIPublic::getServerTime([](int64_t offset) {
        if (auto settings = TDXAppSettings::sharedInstance()) settings->setTimeServerSpan(offset);
        if (offset != 0)
            std::fprintf(stderr, "当前时间与服务器时间差：%lld\n", static_cast<long long>(offset));
    });
}

void TDXVCMessage::refreshMission() {
    if (!dataTrace) return;
    auto& src = sources();
    const auto room = src.traceRoom ? src.traceRoom() : std::nullopt;
    if (room) {
        auto text = TDXDataText::initWithText("有轨迹正在");
        text->addCode(*room, "", tdxColorFromColor(theme().color_16a8ef()));
        text->addText("进行");
        dataTrace->name = text->showText();
        dataTrace->resetSessionName();
    }
    setStatusRow(dataTrace, room.has_value());
}

void TDXVCMessage::checkUnfinishedTrace() {
    auto settings = TDXAppSettings::sharedInstance();
    if (!settings || settings->cacheTraceRoom == 0) return;
    const uint64_t room = settings->cacheTraceRoom;
    // Asked once, whatever the answer.
    settings->cacheTraceRoom = 0;
    settings->save();
    auto text = TDXDataText::init();
    char line[128];
    std::snprintf(line, sizeof line, "亲，您 %s 在 ",
                  TDXDate::date2StringWithInterval(settings->cacheTerminateTime, true).c_str());
    text->addText(line);
    text->addCode(room, "", tdxColorFromColor(theme().color_16a8ef()));
    text->addText(" 有未结束的轨迹任务！");
    auto weak = weakMe();
    TDXAlertView::alertWithDataText(
        text, std::vector<std::string>{"取消", "查看"}, [weak, room](int64_t index, bool cancel) {
            TDXAlertView::dismiss();
            auto me = weak.lock();
            if (!me || cancel || index != 1) return;
            // The mission map finds the room and its mission.
            auto vc = TDXScreenRegistry::create("TDXMissionMap");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                (*base->mDicParam)["roomCode"] = room;
                if (auto a = account()) (*base->mDicParam)["playerCode"] = a->accountCode();
            }
            me->pushScreen(vc);
        });
}

void TDXVCMessage::setupStatic() {
    UIHelper::delayDoingWithAsyc(2.0, nullptr, [](std::shared_ptr<void>) {
        TDXLAPIPublic::uploadLog(
            [](const TDXDataErrorPtr&) { std::fprintf(stderr, "崩溃日志上传\n"); });
        TDXLModeAddress::loadAddress();
    });
}

bool TDXVCMessage::openDownloadAddress(const std::string& url) {
    return UIHelper::openDownloadAddress(url);
}

void TDXVCMessage::checkNewVersion() {
    auto& src = sources();
    if (!src.newVersion) return;
    auto weak = weakMe();
    src.newVersion([weak](std::shared_ptr<TDXDataVersion> v) {
        auto me = weak.lock();
        auto settings = TDXAppSettings::sharedInstance();
        if (!me || !v || !settings) return;
        auto& t = theme();
        if (v->versionNow <= t.versionNum() || offline()) {
            settings->versionStatus = 0;
            settings->save();
            return;
        }
        const bool force = v->versionStart > t.versionNum();
        const std::time_t last = static_cast<std::time_t>(settings->lastTaskDailyCheekTime);
        const std::time_t now = static_cast<std::time_t>(TDXClientEnv::deviceTimeMicro() / 1000000);
        std::tm a{}, b{};
        localtime_r(&last, &a);
        localtime_r(&now, &b);
        const bool checkedToday = a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
        if (!force && settings->isVersionIgnore && settings->versionStatus != 0 && checkedToday)
            return;
        if (settings->versionStatus == 0) {
            settings->versionStatus = 1;
            settings->save();
        }
        std::vector<std::string> buttons = {"更新"};
        if (!force) buttons.insert(buttons.begin(), "忽略");
        TDXAlertView::alertWithTitle(std::string("发现新版本 ") + v->versionNew(), buttons,
                                     [weak, force](int64_t index, bool cancel) {
                                         auto settings = TDXAppSettings::sharedInstance();
                                         const bool update = !cancel && index == (force ? 0 : 1);
                                         if (update) {
                                             auto me = weak.lock();
                                             auto is = me ? me->issuer() : nullptr;
                                             const std::string url =
                                                 theme().isInhouse() && is
                                                     ? is->urlDownload
                                                     : TDXBuildSettings::shared().appStorePage;
                                             openDownloadAddress(url);
                                             return;
                                         }
                                         if (settings) {
                                             settings->isVersionIgnore = true;
                                             settings->save();
                                         }
                                         TDXAlertView::dismiss();
                                     });
    });
}

// ---- search and its caches ----

size_t TDXVCMessage::friendCacheSize() {
    std::lock_guard<std::mutex> g(cacheLock_);
    return friends_.size();
}

size_t TDXVCMessage::roomCacheSize() {
    std::lock_guard<std::mutex> g(cacheLock_);
    return rooms_.size();
}

void TDXVCMessage::setupCache() {
    if (vcType != kTypeTab) return;
    checkUnfinishedTrace();
    friendCountdown_ = 3;
    loadCacheNames(0);
}

void TDXVCMessage::loadCacheNames(size_t step) {
    static const uint8_t kinds[] = {1, 3, 5, 6, 0, 4, 2};
    auto& src = sources();
    if (cleaned_) return;
    if (step >= std::size(kinds) || !src.cachedNames) return loadCacheRooms();
    auto weak = weakMe();
    src.cachedNames(kinds[step], [weak, step](std::vector<TDXPartion> parts) {
        auto me = weak.lock();
        if (!me || me->cleaned_) return;
        {
            std::lock_guard<std::mutex> g(me->cacheLock_);
            for (auto& p : parts) {
                if (!p) continue;
                auto known = std::find_if(me->other_.begin(), me->other_.end(), [&](auto& o) {
                    return o->code == p->code && o->type == p->type &&
                           o->elementCode == p->elementCode;
                });
                if (known == me->other_.end()) me->other_.push_back(p);
            }
        }
        me->loadCacheNames(step + 1);
    });
}

void TDXVCMessage::loadCacheRooms() {
    auto& src = sources();
    if (!src.rooms) return loadCacheFriends();
    auto weak = weakMe();
    src.rooms([weak](std::vector<TDXSearchRoom> rooms) {
        auto me = weak.lock();
        if (!me || me->cleaned_) return;
        {
            std::lock_guard<std::mutex> g(me->cacheLock_);
            for (auto& r : rooms) me->rooms_.add(r.code, std::move(r));
        }
        me->loadCacheFriends();
    });
}

void TDXVCMessage::loadCacheFriends() {
    auto& src = sources();
    if (!src.friends) {
        hasPullingCache_ = true;
        return;
    }
    auto weak = weakMe();
    src.friends([weak](std::vector<TDXSearchFriend> friends, bool ok) {
        auto me = weak.lock();
        if (!me || me->cleaned_) return;
        {
            std::lock_guard<std::mutex> g(me->cacheLock_);
            for (auto& f : friends) me->friends_.add(f.playerCode, std::move(f));
        }
        if (--me->friendCountdown_ <= 0 || !ok) me->hasPullingCache_ = true;
    });
}

void TDXVCMessage::deelCacheInfo() {
    if (!hasPullingCache_ || offline() || cleaned_) return;
    bool idle = false;
    if (!isPullCache_.compare_exchange_strong(idle, true)) return;
    auto weak = weakMe();
    const auto mode = pf::UIScreen::mainScreen().currentMode().size;
    const bool large =
        (mode.width == 750 && mode.height == 1334) || (mode.width == 1242 && mode.height == 2208);
    const bool well = TDXClientEnv::isNetworkWell();
    const size_t batch = large ? (well ? 100 : 50) : (well ? 20 : 10);
    pf::globalQueue()->async([weak, batch] {
        auto me = weak.lock();
        if (!me) return;
        me->cacheStep(batch);
        // The screen is let go on the main queue, never on this one.
        pf::mainQueue()->async([me = std::move(me)] {});
    });
}

void TDXVCMessage::cacheStep(size_t batch) {
    // Whatever ends the step, the flag goes down with it, so the next tick can run again.
    struct Clear {
        std::atomic<bool>& flag;
        ~Clear() { flag = false; }
    } clear{isPullCache_};
    if (cleaned_ || offline()) return;
    std::vector<TDXPartion> pending;
    {
        std::lock_guard<std::mutex> g(cacheLock_);
        for (auto& room : rooms_.items()) {
            if (room.memberIndex || room.members.empty()) continue;
            room.memberIndex = room.members;
            return;  // one room a step
        }
        for (auto& p : other_) {
            if (pending.size() >= batch) break;
            if (p->isChecked || (p->textDecode && !p->textDecode->empty())) continue;
            p->isChecked = true;
            pending.push_back(p);
        }
    }
    if (pending.empty()) {
        hasPullingCache_ = false;
        return;
    }
    pf::mainQueue()->async([pending = std::move(pending)] {
        auto text = TDXDataText::init();
        for (auto& p : pending) text->addTextPartion(p);
        if (text->needPullText())
            text->pullDataWithConfig([](bool, const std::shared_ptr<TDXDataText>&) {
                std::fprintf(stderr, "缓存数据拉取回来了\n");
            });
    });
}

TDXSearchSnapshot TDXVCMessage::searchSnapshot() {
    TDXSearchSnapshot snap;
    snap.highlight = tdxColorFromColor(theme().color_16a8ef());
    snap.memberShown = static_cast<int>(pf::UIScreen::mainScreen().scale());
    bool familyAmongRows = false;
    const uint64_t family = sessionFamily ? sessionFamily->targetCode : 0;
    for (auto& s : *rows_) {
        if (s->isError) continue;
        TDXSearchRow r;
        r.session = s;
        r.targetCode = s->targetCode;
        r.name = s->sessionName()->showText();
        r.desc = s->txtDesc()->showNoPlaceText();
        familyAmongRows = familyAmongRows || (family != 0 && s->targetCode == family);
        snap.rows.push_back(std::move(r));
    }
    if (!familyAmongRows && family != 0) {
        TDXSearchRow r;
        r.session = sessionFamily;
        r.targetCode = family;
        r.name = sessionFamily->sessionName()->showText();
        snap.family = std::move(r);
    }
    std::lock_guard<std::mutex> g(cacheLock_);
    snap.friends = friends_.items();
    snap.rooms = rooms_.items();
    return snap;
}

void TDXVCMessage::searchTextDidChange(const std::optional<std::string>& text,
                                       TDXSearchDisplayDelegate::Completion done) {
    const uint64_t sequence = ++searchSequence_;
    const std::string t = text.value_or(std::string());
    if (t.empty()) {
        filtered_.clear();
        search_ = {};
        if (done) done(true, {});
        return;
    }
    auto weak = weakMe();
    if (vcType != kTypeTab) {
        std::vector<std::pair<TDXSessionPtr, std::string>> names;
        for (auto& s : *rows_) names.emplace_back(s, s->sessionName()->showText());
        pf::globalQueue()->async([weak, sequence, t, names = std::move(names), done]() mutable {
            std::vector<TDXSessionPtr> found;
            for (auto& [s, name] : names)
                if (TDXMessageSearch::matchesAssistant(t, name)) found.push_back(s);
            // Every session reference goes back to the main queue with the answer.
            pf::mainQueue()->async(
                [weak, sequence, found = std::move(found), names = std::move(names), done] {
                    auto me = weak.lock();
                    if (me && sequence == me->searchSequence_) me->filtered_ = found;
                    if (done) done(true, {});
                });
        });
        return;
    }
    // Copied here, matched there, published back here: no cell's text is read off this queue.
    auto snap = std::make_shared<const TDXSearchSnapshot>(searchSnapshot());
    pf::globalQueue()->async([weak, sequence, t, snap, done]() mutable {
        auto groups = std::make_shared<TDXSearchGroups>(TDXMessageSearch::searchTab(t, *snap));
        // The copy and the results are released on the main queue, never here.
        pf::mainQueue()->async(
            [weak, sequence, groups = std::move(groups), snap = std::move(snap), done] {
                auto me = weak.lock();
                if (me && sequence == me->searchSequence_) me->search_ = std::move(*groups);
                if (done) done(true, {});
            });
    });
}

void TDXVCMessage::displayWillShow() {
    isFree = false;
}

void TDXVCMessage::displayWillHide() {
    isFree = true;
}

int64_t TDXVCMessage::searchSections() const {
    if (vcType != kTypeTab) return 1;
    return static_cast<int64_t>(search_.groups.size());
}

int64_t TDXVCMessage::searchRows(int64_t section) const {
    if (vcType != kTypeTab) return section == 0 ? static_cast<int64_t>(filtered_.size()) : 0;
    if (section < 0 || section >= static_cast<int64_t>(search_.groups.size())) return 0;
    return static_cast<int64_t>(search_.groups[section].size());
}

double TDXVCMessage::searchHeaderHeight() const {
    return vcType == kTypeTab && !search_.groups.empty() ? 36 : 0;
}

std::shared_ptr<pf::UIView> TDXVCMessage::searchHeader(int64_t section) {
    if (vcType != kTypeTab || section < 0 || section >= static_cast<int64_t>(search_.titles.size()))
        return nullptr;
    auto& t = theme();
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, view()->bounds().size.width, 36));
    lab->setBackgroundColor(view()->backgroundColor());
    lab->setTextColor(t.color_Section_Text());
    lab->setFont(t.font_Section());
    lab->setText(search_.titles[section]);
    return lab;
}

std::shared_ptr<pf::UITableViewCell> TDXVCMessage::searchCell(pf::UITableView& table,
                                                              pf::NSIndexPath ip) {
    if (vcType != kTypeTab) {
        if (ip.row < 0 || ip.row >= static_cast<int64_t>(filtered_.size())) return nullptr;
        return sessionCell(table, filtered_[ip.row], false);
    }
    if (ip.section < 0 || ip.section >= static_cast<int64_t>(search_.groups.size())) return nullptr;
    auto& g = search_.groups[ip.section];
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(g.size())) return nullptr;
    return resultCell(table, g[ip.row]);
}

void TDXVCMessage::searchSelect(pf::UITableView& table, pf::NSIndexPath ip) {
    table.deselectRow(ip, true);
    if (vcType != kTypeTab) {
        if (ip.row >= 0 && ip.row < static_cast<int64_t>(filtered_.size()))
            selectSession(filtered_[ip.row]);
        return;
    }
    if (ip.section < 0 || ip.section >= static_cast<int64_t>(search_.groups.size())) return;
    auto& g = search_.groups[ip.section];
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(g.size())) return;
    const TDXSearchResult r = g[ip.row];
    if (r.kind == TDXSearchResult::kSession)
        selectSession(r.session);
    else
        openChat(r.plainName, r.code, nullptr);
}

std::shared_ptr<pf::UIView> TDXVCMessage::customViewForEmptyDisplay() {
    auto& t = theme();
    const double w = view()->bounds().size.width;
    auto holder = std::make_shared<pf::UIView>(pf::CGRect(0, 0, w, 60));
    auto lab = std::make_shared<pf::UILabel>(pf::CGRect((w - 180) / 2, 30, 180, 30));
    lab->setText("搜索更多内容");
    lab->setTextAlignment(pf::NSTextAlignment::Center);
    lab->setFont(t.font_17());
    lab->setTextColor(t.color_ff9800());
    holder->addSubview(lab);
    return holder;
}

// ---- table ----

std::shared_ptr<pf::UITableViewCell> TDXVCMessage::statusCell(pf::UITableView& tv,
                                                              const TDXSessionPtr& s) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(kCellStatus));
    auto& t = theme();
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kCellStatus);
        cell->setHideBottomSeparate(true);
        cell->setBackgroundColor(t.color_eeeeee());
        cell->contentView()->setBackgroundColor(t.color_eeeeee());
        auto title = cell->txtVTitle();
        title->font = t.font_Content();
        title->textColor = t.color_999999();
        cell->labRightDesc();
    }
    cell->data = s;
    cell->imgVIcon()->setImage(imageWithFileName(s->imgIcon));
    cell->txtVTitle()->redrawViewWithTDXDataText(s->sessionName());
    auto desc = s->sessionDesc().value_or(std::string());
    cell->labRightDesc()->setText(desc);
    return cell;
}

std::shared_ptr<pf::UITableViewCell> TDXVCMessage::sessionCell(pf::UITableView& tv,
                                                               const TDXSessionPtr& s, bool swipe) {
    auto cell = std::dynamic_pointer_cast<TDXVMessageCell>(tv.dequeueReusableCell(kCellSession));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVMessageCell>(
            pf::UITableViewCellStyle::Default, kCellSession);
    }
    if (swipe) {
        cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(
            std::static_pointer_cast<TDXVCMessage>(sharedController()));
        cell->setRightButtons(swipeButtons(*s));
    } else {
        cell->delegate.reset();
        cell->setRightButtons({});
    }
    cell->setupData(s);
    return cell;
}

std::shared_ptr<pf::UITableViewCell> TDXVCMessage::resultCell(pf::UITableView& tv,
                                                              const TDXSearchResult& r) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell(kCellResult));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, kCellResult);
    auto icon =
        r.kind == TDXSearchResult::kSession && r.session ? r.session->sessionName() : r.iconText;
    if (icon) setImageDataText(*cell->imgVIcon(), icon);
    cell->txtVTitle()->redrawViewWithTDXDataText(r.txtSearch);
    cell->txtVSecond()->redrawViewWithTDXDataText(r.txtSearchDesc);
    return cell;
}

int64_t TDXVCMessage::numberOfSections(pf::UITableView&) {
    return 1;
}

int64_t TDXVCMessage::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(rows_->size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCMessage::cellForRow(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(rows_->size())) return nullptr;
    auto s = (*rows_)[ip.row];
    if (s->isError) return statusCell(tv, s);
    auto cell = sessionCell(tv, s, true);
    auto* msgCell = static_cast<TDXVMessageCell*>(cell.get());
    msgCell->setHideTopSeparate(ip.row != (errorRowShown() ? 1 : 0));
    msgCell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(rows_->size()) ? 0.1 : 0);
    return cell;
}

pf::CGFloat TDXVCMessage::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(rows_->size()) && (*rows_)[ip.row]->isError)
        return TDXTableViewCellOneSmall::getCellHeight();
    return TDXVMessageCell::getCellHeight();
}

void TDXVCMessage::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(rows_->size()))
        selectSession((*rows_)[ip.row]);
}

void TDXVCMessage::scrollViewWillBeginDragging(pf::UIScrollView& sv) {
    if (&sv == tableView_.get()) isFree = false;
}

void TDXVCMessage::scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) {
    if (&sv == tableView_.get() && !willDecelerate) isFree = true;
}

void TDXVCMessage::scrollViewDidEndDecelerating(pf::UIScrollView& sv) {
    if (&sv == tableView_.get()) isFree = true;
}
