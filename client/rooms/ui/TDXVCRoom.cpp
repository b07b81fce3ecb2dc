#include "client/rooms/ui/TDXVCRoom.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UILabel.h"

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
    view()->addSubview(tableView_);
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

pf::CGFloat TDXVCRoom::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return sections[ip.section].rooms[ip.row]->roomType() == kRoomKindEntity
               ? TDXTableViewCellTwo::getCellHeight()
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

std::shared_ptr<pf::UITableViewCell> TDXVCRoom::cellForRow(pf::UITableView& tv,
                                                           pf::NSIndexPath ip) {
    const auto& room = sections[ip.section].rooms[ip.row];
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOne>(
        tv.dequeueReusableCell("cellIdentifierRoom"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cellIdentifierRoom");
    cell->setFrame(pf::CGRect(0, 0, tv.bounds().size.width, heightForRow(tv, ip)));
    cell->setHideTopSeparate(ip.row != 0);
    if (!room->isPulled) {
        complete(room);
    }
    cell->txtVTitle()->redrawViewWithTDXDataText(room->roomNameText());
    cell->labRightDesc()->setText(room->memberCount() ? std::to_string(room->memberCount())
                                                      : std::string());
    return cell;
}

void TDXVCRoom::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto room = sections[ip.section].rooms[ip.row];
    auto chat = std::make_shared<TDXVCChat>();
    chat->receiver = room;
    chat->receiverCode = room->code;
    chat->navTitle = room->roomName();
    UIHelper::pushToMessageController(chat);
}
