#include "client/contacts/charms/TDXVCSachet.h"

#include <cstdio>

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/contacts/charms/TDXVCSachetDetail.h"
#include "client/contacts/charms/TDXVCSachetStatistic.h"
#include "client/contacts/charms/TDXVSachetCell.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr const char* kSachetReuse = "cellIdentifier";
}  // namespace

void TDXVCSachet::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCSachet>(); });
}

void TDXVCSachet::viewDidLoad() {
    TDXVCSegmented::viewDidLoad();
    std::weak_ptr<TDXVCSachet> weak = std::dynamic_pointer_cast<TDXVCSachet>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->clickRightNav();
        },
        std::nullopt, "ic_navi_detail");
    navTitle = "鱼符";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCSachet::setup() {
    setArrSegment({"鱼缘", "鱼邻", "鱼伴", "鱼亲"});
    restSegIndex();
    setupTable();
    showEmptyView = true;
}

void TDXVCSachet::setupTable() {
    for (int i = 0; i < 4; ++i) setupTableView();
}

void TDXVCSachet::setupTableView() {
    if (segIndex < 0 || segIndex >= 4) return;
    const double w = pf::UIScreen::mainScreen().bounds().size.width;
    auto* area = scrollVContent();
    const auto b = area ? area->bounds() : pf::CGRect();
    auto t =
        std::make_shared<pf::UITableView>(pf::CGRect(w * segIndex, 0, b.size.width, b.size.height));
    t->setBackgroundColor(pf::UIColor::clearColor());
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto self = std::dynamic_pointer_cast<TDXVCSachet>(sharedController());
    t->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    t->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    attachEmptyDataSet(*t);
    addScrollVContent(t);
    tables_[static_cast<size_t>(segIndex)] = t;
    ++segIndex;
}

pf::UITableView* TDXVCSachet::table(int page) const {
    return page >= 0 && page < 4 ? tables_[static_cast<size_t>(page)].lock().get() : nullptr;
}

int TDXVCSachet::pageOf(pf::UITableView& tv) const {
    for (int i = 0; i < 4; ++i)
        if (table(i) == &tv) return i;
    return -1;
}

void TDXVCSachet::setupData() {
    for (auto& l : lists) l.clear();
    loading_ = true;
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCSachet> weak = std::dynamic_pointer_cast<TDXVCSachet>(sharedController());
    TDXLAPIFriends::friendGetListWithSign(
        0, [weak](const TDXFriendList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            s->fileAnswer(list, e);
        });
}

void TDXVCSachet::fileAnswer(const TDXFriendList& list, const TDXDataErrorPtr& e) {
    // The device's friends come first as intermediate answers; the server's answer (or a
    // failure) is the last, so the indicator stops then even when no friend came.
    const bool intermediate = e->errStatus == kStatusLocal ||
                              e->errStatus == kStatusTransportMore || e->errStatus == kStatusMore;
    if (!intermediate || !e->succeed()) {
        loading_ = false;
        TDXNavigationItem::setLoading(navigationItem(), false);
    }
    for (const auto& f : list) {
        if (!f || !f->dataRecord) continue;
        if (auto tier = TDXCharmNames::heatTier(f->dataRecord->hot))
            lists[static_cast<size_t>(*tier)].push_back(f);
    }
    for (int i = 0; i < 4; ++i)
        if (auto* t = table(i)) t->reloadData();
}

void TDXVCSachet::clickRightNav() {
    std::fprintf(stderr, "贴符详情跳转\n");
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<TDXVCSachetStatistic>(), true);
}

int64_t TDXVCSachet::numberOfRows(pf::UITableView& tv, int64_t) {
    const int p = pageOf(tv);
    return p < 0 ? 0 : static_cast<int64_t>(lists[static_cast<size_t>(p)].size());
}

std::shared_ptr<pf::UITableViewCell> TDXVCSachet::cellForRow(pf::UITableView& tv,
                                                             pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXVSachetCell>(kSachetReuse);
    if (!cell) cell = TDXVSachetCell::make(kSachetReuse);
    const int p = pageOf(tv);
    if (p < 0) return cell;
    const auto& list = lists[static_cast<size_t>(p)];
    const auto index = static_cast<size_t>(ip.row);
    if (index < list.size()) cell->setupData(list[index], index + 1 == list.size());
    return cell;
}

pf::CGFloat TDXVCSachet::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVSachetCell::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCSachet::viewForHeader(pf::UITableView&, int64_t) {
    return std::make_shared<pf::UIView>();
}

void TDXVCSachet::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const int p = pageOf(tv);
    if (p < 0) return;
    const auto& list = lists[static_cast<size_t>(p)];
    const auto index = static_cast<size_t>(ip.row);
    if (index >= list.size()) return;
    auto detail = std::make_shared<TDXVCSachetDetail>();
    detail->setDataFriend(list[index]);
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}

void TDXVCSachet::cleanSelf() {
    if (hadCleaned()) return;
    for (auto& w : tables_) {
        if (auto t = w.lock()) {
            t->dataSource.reset();
            t->setDelegate(nullptr);
        }
        w.reset();
    }
    for (auto& l : lists) l.clear();
    TDXVCSegmented::cleanSelf();
}
