#include "client/rooms/ui/TDXVCRoom.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

// Hands the search overlay's questions to the list; the overlay holds it weakly.
class TDXVCRoomSearch : public TDXSearchDisplayDelegate {
public:
    explicit TDXVCRoomSearch(std::weak_ptr<TDXVCRoom> vc) : vc_(std::move(vc)) {}
    unsigned searchForms() const override { return kSearchPlain; }
    void searchTextDidChange(pf::UISearchBar&, const std::optional<std::string>& text) override {
        if (auto v = vc_.lock()) v->filter(text.value_or(""));
    }
    std::optional<int64_t> numberOfSections(pf::UITableView&) override { return 1; }
    std::optional<int64_t> numberOfRows(pf::UITableView&, int64_t) override {
        auto v = vc_.lock();
        return v ? std::optional<int64_t>(static_cast<int64_t>(v->filtered.size())) : std::nullopt;
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& t,
                                                    pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? v->cellForRow(t, ip) : nullptr;
    }
    std::optional<double> heightForRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? std::optional<double>(v->heightForRow(t, ip)) : std::nullopt;
    }
    std::optional<double> heightForHeader(pf::UITableView&, int64_t) override { return 0; }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->didSelectRow(t, ip);
    }

private:
    std::weak_ptr<TDXVCRoom> vc_;
};

namespace {

// Room kinds with their own section, in section order; everything else is "其它群", last.
constexpr std::array<std::pair<uint16_t, const char*>, 12> kKinds = {{{1, "个人群"},
                                                                      {2, "鱼工群"},
                                                                      {3, "鱼客群"},
                                                                      {4, "吃货群"},
                                                                      {5, "高尔夫群"},
                                                                      {6, "学校群"},
                                                                      {7, "任务群"},
                                                                      {8, "桌子群"},
                                                                      {9, "龙舟群"},
                                                                      {10, "社区活动群"},
                                                                      {11, "拉力赛群"},
                                                                      {16, "工作群"}}};

}  // namespace

std::string roomSectionTitle(uint16_t kind) {
    for (const auto& [k, title] : kKinds)
        if (k == kind) return title;
    return "其它群";
}

std::vector<TDXRoomSection> roomSections(const std::vector<std::shared_ptr<TDXDataRoom>>& rooms) {
    std::vector<TDXRoomSection> all(kKinds.size() + 1);
    for (size_t i = 0; i < kKinds.size(); ++i) all[i].title = kKinds[i].second;
    all.back().title = "其它群";
    for (const auto& r : rooms) {
        size_t at = kKinds.size();
        for (size_t i = 0; i < kKinds.size(); ++i)
            if (kKinds[i].first == r->roomType()) at = i;
        all[at].rooms.push_back(r);
    }
    std::vector<TDXRoomSection> out;
    for (auto& s : all)
        if (!s.rooms.empty()) out.push_back(std::move(s));
    return out;
}

TDXVCRoom::WorkerRoleSource& TDXVCRoom::workerRole() {
    static WorkerRoleSource source;
    return source;
}

void TDXVCRoom::checkOnlooker(const std::shared_ptr<TDXDataRoom>& room) {
    auto& source = workerRole();
    if (!source) return;
    std::weak_ptr<TDXVCRoom> weak = me();
    const uint64_t entity = room->entityCode();
    source(entity, [weak, entity](std::optional<uint16_t> roleEx) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !roleEx) return;
        for (size_t i = 0; i < s->sections.size(); ++i)
            for (size_t j = 0; j < s->sections[i].rooms.size(); ++j) {
                const auto& r = s->sections[i].rooms[j];
                if (r->entityCode() != entity) continue;
                if (r->roleEx == *roleEx) return;
                r->roleEx = *roleEx;
                if (s->tableView_)
                    s->tableView_->reloadRows(
                        {pf::NSIndexPath{static_cast<int64_t>(i), static_cast<int64_t>(j)}},
                        pf::UITableViewRowAnimation::None);
                return;
            }
    });
}

void TDXVCRoom::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCRoom>(); });
}

void TDXVCRoom::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setup();
    setupData();
    showEmptyView = true;
}

void TDXVCRoom::setup() {
    navTitle = "群组";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    tableView_ = std::make_shared<pf::UITableView>(view()->bounds());
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->setBackgroundColor(pf::UIColor::clearColor());
    tableView_->delaysContentTouches = false;
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    attachEmptyDataSet(*tableView_);
    searchBar_ =
        std::make_shared<pf::UISearchBar>(pf::CGRect(0, 0, view()->bounds().size.width, 44));
    tableView_->setTableHeaderView(searchBar_);
    view()->addSubview(tableView_);
    // The bar waits just out of view until the list is pulled down.
    tableView_->setContentOffset({0, 44});
    searchDelegate_ = std::make_shared<TDXVCRoomSearch>(self);
    searchDisp_ = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisp_->delegate = searchDelegate_;
}

void TDXVCRoom::setupData() {
    rooms.clear();
    sections.clear();
    filtered.clear();
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCRoom> weak = me();
    TDXLAPIRoom::roomListWithType(kRoomGetLocalThenServer, 0,
                                  [weak](TDXRoomList list, const TDXDataErrorPtr& e) {
                                      auto s = weak.lock();
                                      if (!s || s->hadCleaned()) return;
                                      const bool server = e->isCallbackFromServer();
                                      if (e->succeed() && list && !list->empty()) {
                                          bool added = false;
                                          for (const auto& r : *list) {
                                              // The server's list adds only what is not shown yet.
                                              if (server && s->getRoomWithCode(r->code)) continue;
                                              s->rooms.push_back(r);
                                              added = true;
                                          }
                                          if (added) s->setupDataRoom();
                                      }
                                      if (server)
                                          TDXNavigationItem::setLoading(s->navigationItem(), false);
                                  });
}

void TDXVCRoom::setupDataRoom() {
    if (rooms.empty()) return;
    sections = roomSections(rooms);
    if (tableView_) tableView_->reloadData();
}

std::shared_ptr<TDXDataRoom> TDXVCRoom::getRoomWithCode(uint64_t code) const {
    for (const auto& s : sections)
        for (const auto& r : s.rooms)
            if (r->code == code) return r;
    return nullptr;
}

void TDXVCRoom::filter(const std::string& text) {
    filtered.clear();
    if (text.empty()) return;
    for (const auto& r : rooms) {
        const std::string name = r->roomNameText()->showText();
        if (!name.empty() && TDXMessageSearch::matchesAssistant(text, name)) filtered.push_back(r);
    }
}

std::shared_ptr<pf::NSAttributedString> TDXVCRoom::titleForEmptyDataSet(pf::UIScrollView&) {
    return std::make_shared<pf::NSAttributedString>(emptyTitleText());
}

void TDXVCRoom::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    searchBar_.reset();
    if (searchDisp_) searchDisp_->cleanSelf();
    searchDisp_.reset();
    searchDelegate_.reset();
    sections.clear();
    rooms.clear();
    filtered.clear();
    TDXViewController::cleanSelf();
}

int64_t TDXVCRoom::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCRoom::numberOfRows(pf::UITableView&, int64_t section) {
    return section >= 0 && section < static_cast<int64_t>(sections.size())
               ? static_cast<int64_t>(sections[section].rooms.size())
               : 0;
}

bool TDXVCRoom::isSearchTable(pf::UITableView& tv) const {
    return &tv != tableView_.get();
}

pf::CGFloat TDXVCRoom::heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    const bool search = isSearchTable(tv);
    if (search && (ip.row < 0 || ip.row >= static_cast<int64_t>(filtered.size())))
        return TDXTableViewCellOne::getCellHeight();
    const auto& room = search ? filtered[ip.row] : sections[ip.section].rooms[ip.row];
    return room->roomType() == kRoomKindEntity ? TDXTableViewCellTwo::getCellHeight()
                                               : TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCRoom::viewForHeader(pf::UITableView& tv, int64_t section) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto label = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, tv.bounds().size.width, 36));
    label->setBackgroundColor(view()->backgroundColor());
    label->setTextColor(theme.color_Content());
    label->setText("   " + sections[section].title);
    return label;
}

void TDXVCRoom::complete(const std::shared_ptr<TDXDataRoom>& room) {
    room->isPulled = true;
    ++roomRequests_;
    std::weak_ptr<TDXVCRoom> weak = me();
    TDXLAPIRoom::roomWithCode(
        room->code, kRoomGetLocalElseServer, [weak, room](TDXRoomPtr got, const TDXDataErrorPtr&) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!got) {
                // Asked again the next time the row shows.
                room->isPulled = false;
                return;
            }
            // The answer belongs to the room of its code, which may
            // no longer be the one this request started for.
            auto target = got->code == room->code ? room : s->getRoomWithCode(got->code);
            if (!target) return;
            target->updateWithTlv(got->tlvData.get());
            if (got->roleType()) target->setRoleType(got->roleType());
            if (s->tableView_) s->tableView_->reloadData();
        });
}

std::shared_ptr<TDXTableViewCellOne> TDXVCRoom::roomCell(pf::UITableView& tv, bool staff) {
    const char* identifier = staff ? "cellIdentifierRoomSpe" : "cellIdentifierRoom";
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOne>(tv.dequeueReusableCell(identifier));
    if (cell) return cell;
    if (!staff)
        return TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, identifier);
    auto two = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
        pf::UITableViewCellStyle::Default, identifier);
    two->txtVSecond()->setHidden(true);
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double h = TDXTableViewCellTwo::getCellHeight();
    const double x = TDXBundle::mainScreenScale() > 2.0 ? 67 : 64;
    auto badge = std::make_shared<pf::UILabel>(pf::CGRect(x, h - 12 - 15, 40, 15));
    badge->setText("旁观");
    badge->setFont(theme.font_10());
    badge->setTextColor(theme.color_Btn_Orange());
    badge->setTextAlignment(pf::NSTextAlignment::Center);
    badge->layer().borderColor = theme.color_Btn_Orange();
    badge->layer().borderWidth = theme.height_Separate();
    badge->layer().cornerRadius = 3;
    badge->setTag(kOnlookerBadgeTag);
    badge->setHidden(true);
    two->contentView()->addSubview(badge);
    return two;
}

std::shared_ptr<pf::UITableViewCell> TDXVCRoom::cellForRow(pf::UITableView& tv,
                                                           pf::NSIndexPath ip) {
    const bool search = isSearchTable(tv);
    if (search && (ip.row < 0 || ip.row >= static_cast<int64_t>(filtered.size())))
        return std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default, "");
    const auto& room = search ? filtered[ip.row] : sections[ip.section].rooms[ip.row];
    const bool staff = room->roomType() == kRoomKindEntity;
    auto cell = roomCell(tv, staff);
    cell->setFrame(pf::CGRect(0, 0, tv.bounds().size.width, heightForRow(tv, ip)));
    cell->setHideTopSeparate(ip.row != 0);
    if (staff) {
        if (auto* badge = cell->contentView()->viewWithTag(kOnlookerBadgeTag))
            badge->setHidden(room->roleEx != kRoomRoleExOnlooker);
        if (room->roleEx == kRoomRoleExOnlooker) checkOnlooker(room);
    }
    if (!room->isPulled) {
        complete(room);
    }
    cell->txtVTitle()->redrawViewWithTDXDataText(room->roomNameText());
    setImageDataText(*cell->imgVIcon(), room->roomNameText());
    cell->labRightDesc()->setText(room->memberCount() ? std::to_string(room->memberCount())
                                                      : std::string());
    return cell;
}

void TDXVCRoom::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const bool search = isSearchTable(tv);
    if (search && (ip.row < 0 || ip.row >= static_cast<int64_t>(filtered.size()))) return;
    auto room = search ? filtered[ip.row] : sections[ip.section].rooms[ip.row];
    if (search && searchDisp_) searchDisp_->setHidden(true);
    auto chat = std::make_shared<TDXVCChat>();
    chat->receiver = room;
    chat->receiverCode = room->code;
    chat->navTitle = room->roomName();
    UIHelper::pushToMessageController(chat);
}
