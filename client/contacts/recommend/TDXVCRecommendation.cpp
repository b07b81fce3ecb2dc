#include "client/contacts/recommend/TDXVCRecommendation.h"

#include <algorithm>
#include <any>
#include <map>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr uint8_t kClassFriends = 4;
constexpr uint8_t kTypePhoneBook = 32;
constexpr uint8_t kPageOf50 = 1;
constexpr const char* kCellFriend = "cellIdentifier";
constexpr const char* kCellRoom = "cell_reuse";
constexpr double kPopDelay = 0.5;

// The phone as the server sends it: the address book's form without its leading "+".
bool samePhone(const std::string& book, const std::string& player) {
    return !book.empty() && book.substr(1) == player;
}

uint64_t keyOf(const TDXData& o) {
    if (auto* room = dynamic_cast<const TDXDataRoom*>(&o)) return room->code;
    if (auto* player = dynamic_cast<const TDXDataPlayer*>(&o)) return player->playerCode;
    return 0;
}

}  // namespace

TDXVCRecommendation::AddressBook& TDXVCRecommendation::addressBookSource() {
    static AddressBook source;
    return source;
}

void TDXVCRecommendation::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCRecommendation>(); });
}

std::weak_ptr<TDXVCRecommendation> TDXVCRecommendation::me() {
    return std::static_pointer_cast<TDXVCRecommendation>(sharedController());
}

uint64_t TDXVCRecommendation::sessionCode() const {
    return dataSession ? dataSession->targetCode : 0;
}
uint8_t TDXVCRecommendation::sessionClass() const {
    return dataSession ? dataSession->msgClass() : 0;
}

void TDXVCRecommendation::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Openers by class name hand over the conversation as the screen's record.
    if (!dataSession) {
        dataSession = std::dynamic_pointer_cast<TDXDataSession>(aData);
        if (dataSession) isFriendRcm = dataSession->msgClass() == kClassFriends;
    }
    if (navTitle.empty()) navTitle = isFriendRcm ? "推荐好友" : "推荐群组";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
    auto weak = me();
    pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_MSG_System", nullptr,
        [weak](const pf::Notification& n) {
            if (auto s = weak.lock()) s->handleMessage(n);
        },
        this);
}

void TDXVCRecommendation::viewWillAppear(bool animated) {
    TDXViewController::viewWillAppear(animated);
    if (tableView_) tableView_->reloadData();
}

void TDXVCRecommendation::setup() {
    auto self = me().lock();
    // Below the navigation bar, as the message tab's own lists.
    const pf::CGRect b = view()->bounds();
    const double top = TDXSearchDisplay::kTopBand;
    tableView_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, top, b.size.width, std::max(0.0, b.size.height - top)},
        pf::UITableViewStyle::Plain);
    tableView_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto weak = me();
    header_ = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock()) s->loadNewData();
    });
    if (auto* l = header_->stateLabel()) l->setHidden(true);
    header_->installIn(*tableView_);
}

void TDXVCRecommendation::setupData() {
    rows_.clear();
    gaps_.clear();
    phoneBook_.clear();
    msgs_.clear();
    // The records come back as "Notification_MSG_System"; the answer itself says nothing.
    TDXLAPIMsg::msgRecord(sessionCode(), nullptr, kPageOf50, true, nullptr);
    if (!isFriendRcm || !addressBookSource()) return;
    auto weak = me();
    addressBookSource()([weak](std::vector<Contact> book) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || book.empty()) return;
        s->contacts_ = std::move(book);
        if (s->phoneBook_.empty()) return;
        // Several entries of one number: the last one names the player.
        for (auto& p : s->phoneBook_)
            for (const auto& c : s->contacts_)
                if (samePhone(c.phone, p->phone))
                    p->textDesc = TDXDataText::initWithText("手机联系人：" + c.name);
        if (s->tableView_) s->tableView_->reloadData();
    });
}

void TDXVCRecommendation::labelFromAddressBook(TDXDataPlayer& player) const {
    for (const auto& c : contacts_)
        if (samePhone(c.phone, player.phone)) {
            player.textDesc = TDXDataText::initWithText("手机联系人：" + c.name);
            return;
        }
}

// ---- messages

void TDXVCRecommendation::handleMessage(const pf::Notification& n) {
    if (hadCleaned()) return;
    if (auto single = notificationObject<std::shared_ptr<TDXDataMsg>>(n)) {
        if (*single && (*single)->msgClass == sessionClass()) updateMsg(*single);
        return;
    }
    auto list = notificationObject<std::vector<std::any>>(n);
    if (!list || list->empty()) return;
    auto* first = std::any_cast<std::shared_ptr<TDXDataMsg>>(&list->front());
    if (!first || !*first || (*first)->msgClass != sessionClass()) return;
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

void TDXVCRecommendation::updateMsg(const std::shared_ptr<TDXDataMsg>& msg) {
    if (!msg) return;
    if (msg->isDummy()) {
        gaps_.push_back(msg);
        return;
    }
    auto m = std::dynamic_pointer_cast<TDXDataMsgSysFriend>(TDXDataMsg::parseSystemMsg(msg));
    if (!m) {
        if (tableView_) tableView_->reloadData();
        return;
    }
    if (m->msgClass == kClassFriends) {
        if (m->msgType == kTypePhoneBook) {
            const uint64_t code = m->player ? m->player->playerCode : 0;
            const bool listed =
                std::any_of(phoneBook_.begin(), phoneBook_.end(),
                            [code](const auto& p) { return p->playerCode == code; });
            if (m->player && !listed) {
                labelFromAddressBook(*m->player);
                phoneBook_.push_back(m->player);
                msgs_.push_back(m);
            }
        } else {
            msgs_.push_back(m);
            for (auto& o : m->mArrPlayers)
                if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(o);
                    p && !getPlayerWithCode(p->playerCode))
                    rows_.push_back(p);
        }
        checkFriendships();
    } else if (m->msgClass == sessionClass()) {
        msgs_.push_back(m);
        for (auto& o : m->mArrPlayers)
            if (auto r = std::dynamic_pointer_cast<TDXDataRoom>(o); r && !getRoomWithCode(r->code))
                rows_.push_back(r);
    }
    if (tableView_) tableView_->reloadData();
}

// Every listed nearby player is asked again: the answers arrive in any order, each touching
// only its own player.
void TDXVCRecommendation::checkFriendships() {
    auto weak = me();
    for (auto& o : rows_) {
        auto p = std::dynamic_pointer_cast<TDXDataPlayer>(o);
        if (!p) continue;
        std::weak_ptr<TDXDataPlayer> wp = p;
        TDXLAPIFriends::playerIsMyFriend(
            p->playerCode, [weak, wp](uint8_t relation, const TDXDataErrorPtr&) {
                auto p = wp.lock();
                if (!p) return;
                p->isAdded = relation;
                auto s = weak.lock();
                if (!s || s->hadCleaned() || relation == 0 || !s->tableView_) return;
                auto it = std::find(s->rows_.begin(), s->rows_.end(), p);
                if (it == s->rows_.end()) return;
                s->tableView_->reloadRows({{1, it - s->rows_.begin()}},
                                          pf::UITableViewRowAnimation::None);
            });
    }
}

void TDXVCRecommendation::loadNewData() {
    if (gaps_.empty()) {
        if (header_) header_->endRefreshing();
        return;
    }
    auto gap = gaps_.front();
    gaps_.erase(gaps_.begin());
    auto weak = me();
    TDXLAPIMsg::msgRecordChatDummy(gap, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s) return;
        if (e && !e->succeed() && tdxw::theme().runingMode() == 0)
            TDXHUD::showWithText(e->errDesc());
        if (s->header_) s->header_->endRefreshing();
    });
}

std::shared_ptr<TDXDataPlayer> TDXVCRecommendation::getPlayerWithCode(uint64_t code) const {
    for (auto& o : rows_)
        if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(o); p && p->playerCode == code)
            return p;
    return nullptr;
}

std::shared_ptr<TDXDataRoom> TDXVCRecommendation::getRoomWithCode(uint64_t code) const {
    for (auto& o : rows_)
        if (auto r = std::dynamic_pointer_cast<TDXDataRoom>(o); r && r->code == code) return r;
    return nullptr;
}

std::shared_ptr<TDXDataMsgSysFriend> TDXVCRecommendation::getMsgWithObject(
    const std::shared_ptr<TDXData>& o) const {
    if (!o) return nullptr;
    const uint64_t key = keyOf(*o);
    for (auto& m : msgs_) {
        if (m->msgType == kTypePhoneBook && m->player && m->player->playerCode == key) return m;
        for (auto& e : m->mArrPlayers)
            if (e && keyOf(*e) == key) return m;
    }
    return nullptr;
}

// ---- table

int64_t TDXVCRecommendation::numberOfRows(pf::UITableView&, int64_t section) {
    if (isFriendRcm && section == 0) return static_cast<int64_t>(phoneBook_.size());
    return static_cast<int64_t>(rows_.size());
}

pf::CGFloat TDXVCRecommendation::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return isFriendRcm ? TDXTableViewCellTwo::getCellHeight()
                       : TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<TDXDataPlayer> TDXVCRecommendation::playerAt(pf::NSIndexPath ip) const {
    if (!isFriendRcm || ip.row < 0) return nullptr;
    const size_t row = static_cast<size_t>(ip.row);
    if (ip.section == 0) return row < phoneBook_.size() ? phoneBook_[row] : nullptr;
    return row < rows_.size() ? std::dynamic_pointer_cast<TDXDataPlayer>(rows_[row]) : nullptr;
}

std::shared_ptr<TDXDataRoom> TDXVCRecommendation::roomAt(pf::NSIndexPath ip) const {
    if (isFriendRcm || ip.row < 0 || static_cast<size_t>(ip.row) >= rows_.size()) return nullptr;
    return std::dynamic_pointer_cast<TDXDataRoom>(rows_[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<pf::UITableViewCell> TDXVCRecommendation::cellForRow(pf::UITableView& tv,
                                                                     pf::NSIndexPath ip) {
    auto& theme = tdxw::theme();
    auto self = me().lock();
    std::shared_ptr<TDXTableViewCellOne> cell;
    if (isFriendRcm) {
        cell = tv.dequeue<TDXTableViewCellTwo>(kCellFriend);
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
                pf::UITableViewCellStyle::Default, kCellFriend);
    } else {
        cell = tv.dequeue<TDXTableViewCellOne>(kCellRoom);
        if (!cell)
            cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                pf::UITableViewCellStyle::Default, kCellRoom);
    }
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(self);
    auto button = cell->btnRightOpr();
    button->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    auto style = [&](bool enabled, const char* title) {
        // The row restyles its button when it lays out, from its own colour.
        cell->setColorRightOpr(enabled ? theme.color_16a8ef() : theme.color_999999());
        button->setEnabled(enabled);
        button->setTitle(std::string(title), pf::UIControlStateNormal);
    };
    std::shared_ptr<TDXData> object;
    if (auto p = playerAt(ip)) {
        object = p;
        auto name = p->nickNameText();
        setImageDataText(*cell->imgVIcon(), name);
        cell->txtVTitle()->redrawViewWithTDXDataText(name);
        cell->txtVSecond()->redrawViewWithTDXDataText(
            p->textDesc ? p->textDesc : TDXDataText::initWithText("来自：电话本推荐"));
        if (p->isAdded == 2)
            style(true, "添加");
        else
            style(false, p->isAdded == 0 ? "已添加" : "待验证");
    } else if (auto r = roomAt(ip)) {
        object = r;
        auto name = r->roomNameText();
        setImageDataText(*cell->imgVIcon(), name);
        cell->txtVTitle()->redrawViewWithTDXDataText(name);
        if (r->flag == 0)
            style(true, "加入");
        else
            style(false, r->flag == 1 ? "已加入" : "已申请");
    }
    cell->data = getMsgWithObject(object);
    // Only the screen's first row shows its top line; each list's last row draws its bottom
    // line across the width.
    const bool firstSection = !isFriendRcm || ip.section == 0 || phoneBook_.empty();
    cell->setHideTopSeparate(!(ip.row == 0 && firstSection));
    const bool last = ip.row + 1 == numberOfRows(tv, ip.section);
    cell->setSeparateBottomX(last ? 0.1 : 0);
    cell->setNeedsLayout();
    return cell;
}

void TDXVCRecommendation::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (auto p = playerAt(ip)) {
        auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
        if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
            base->aData = p;
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["playerCode"] = p->playerCode;
        }
        if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
    } else if (auto r = roomAt(ip)) {
        openRoom(r, true);
    }
}

void TDXVCRecommendation::openRoom(const std::shared_ptr<TDXDataRoom>& room, bool chatWhenJoined) {
    if (chatWhenJoined && room->flag == 1) {
        auto vc = TDXScreenRegistry::create("TDXVCChat");
        if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
            base->aData = room;
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*base->mDicParam)["receiverCode"] = room->code;
        }
        UIHelper::pushToMessageController(vc);
        return;
    }
    auto vc = std::make_shared<TDXVCMsgApplication>();
    vc->dataSession = dataSession;
    vc->dataMsg = getMsgWithObject(room);
    TDXApplicationSources::Room r;
    r.code = room->code;
    r.flag = room->flag;
    if (auto name = room->roomNameText()) r.name = name->showText();
    vc->dataRoom = r;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCRecommendation::cellItemOperation(TDXTableViewCell& cell) {
    auto ip = tableView_ ? tableView_->indexPathForCell(&cell) : std::nullopt;
    if (!ip) return;
    if (auto p = playerAt(*ip))
        askFriend(p);
    else if (auto r = roomAt(*ip))
        openRoom(r, false);
}

// The application screen hands back the typed greeting; it leaves only once the request went.
void TDXVCRecommendation::askFriend(const std::shared_ptr<TDXDataPlayer>& player) {
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    auto apply = TDXScreenRegistry::create("TDXVCAddFriendsApply");
    std::weak_ptr<pf::UIViewController> weakApply = apply;
    auto weak = me();
    auto carrier = getMsgWithObject(player);
    const uint64_t msgCode = carrier ? carrier->msgCode : 0;
    std::function<void(const std::string&)> send = [weak, weakApply, player,
                                                    msgCode](const std::string& text) {
        auto s = weak.lock();
        if (!s) return;
        TDXLAPIFriends::friendRequest(
            player->playerCode, text, s->sessionCode(), msgCode,
            [weak, weakApply, player](const TDXDataErrorPtr& e) {
                if (!e || !e->succeed()) {
                    TDXHUD::showWithText(e ? e->errDesc() : std::string());
                    return;
                }
                TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("好友申请发送成功"));
                player->isAdded = 1;
                if (auto s = weak.lock(); s && !s->hadCleaned() && s->tableView_) {
                    auto it = std::find(s->rows_.begin(), s->rows_.end(), player);
                    if (it != s->rows_.end())
                        s->tableView_->reloadRows({{1, it - s->rows_.begin()}},
                                                  pf::UITableViewRowAnimation::None);
                    else
                        s->tableView_->reloadData();
                }
                UIHelper::delayDoingWithAsyc(
                    kPopDelay, nullptr, [weakApply](std::shared_ptr<void>) {
                        auto a = weakApply.lock();
                        if (auto* n = a ? a->navigationController() : nullptr;
                            n && n->topViewController() == a)
                            n->popViewController(true);
                    });
            });
    };
    if (auto* base = dynamic_cast<TDXViewController*>(apply.get())) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["block"] = send;
    }
    nav->pushViewController(apply, true);
}

void TDXVCRecommendation::cleanSelf() {
    if (hadCleaned()) return;
    postNotification("Notification_CleanUnread", sessionCode());
    if (tableView_) {
        tableView_->setDelegate(nullptr);
        tableView_->dataSource.reset();
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    header_.reset();
    dataSession.reset();
    msgs_.clear();
    rows_.clear();
    phoneBook_.clear();
    gaps_.clear();
    TDXViewController::cleanSelf();
}
