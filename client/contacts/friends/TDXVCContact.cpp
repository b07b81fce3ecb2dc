#include "client/contacts/friends/TDXVCContact.h"

#include <algorithm>
#include <any>
#include <map>

#include "client/contacts/friends/TDXFriendSearchOverlay.h"
#include "client/contacts/friends/TDXListMerge.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXRefresh.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::bigScreen;
using TDXFriendsData::screenWidth;
using TDXFriendsData::theme;

namespace {

constexpr const char* kCellEntry = "cell_reuse";
constexpr const char* kCellFriend = "cellIdentifier";

double friendRowHeight() {
    return bigScreen() ? 68 : 65;
}

// A dictionary entry as a 64-bit code, whatever integer type it came as.
std::optional<uint64_t> codeIn(const std::map<std::string, std::any>& dic) {
    auto it = dic.find("code");
    if (it == dic.end()) return std::nullopt;
    const std::any& v = it->second;
    if (auto* p = std::any_cast<uint64_t>(&v)) return *p;
    if (auto* p = std::any_cast<int64_t>(&v)) return static_cast<uint64_t>(*p);
    if (auto* p = std::any_cast<uint32_t>(&v)) return *p;
    if (auto* p = std::any_cast<int>(&v)) return static_cast<uint64_t>(*p);
    return std::nullopt;
}

}  // namespace

void TDXVCContact::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCContact>(); });
}

std::weak_ptr<TDXVCContact> TDXVCContact::me() {
    return std::static_pointer_cast<TDXVCContact>(sharedController());
}

void TDXVCContact::viewDidLoad() {
    TDXViewController::viewDidLoad();
    Nav::setNewTitle(navigationItem(), std::string("好友"));
    auto weak = me();
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->rightItemClicked();
        },
        std::nullopt, std::string("ic_navi_add"));
    setup();
    setupData();
    for (const char* name : {"Notification_Player_Changed", "kNotification_Sign_Changed"})
        pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [weak](const pf::Notification& n) {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->handleNotification(n);
            },
            this);
}

void TDXVCContact::setup() {
    auto self = std::static_pointer_cast<TDXVCContact>(sharedController());
    const double w = screenWidth();
    // Below the navigation bar.
    const pf::CGRect b = view()->bounds();
    const double top = TDXSearchDisplay::kTopBand;
    table_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, top, b.size.width, std::max(0.0, b.size.height - top)});
    table_->setBackgroundColor(theme().color_Section());
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    auto header = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 44});
    header->setBackgroundColor(theme().color_ffffff());
    searchBar_ = std::make_shared<pf::UISearchBar>(pf::CGRect{0, 0, w, 44});
    header->addSubview(searchBar_);
    table_->setTableHeaderView(header);
    labelCount();
    table_->setTableFooterView(labelCount_);
    attachEmptyDataSet(*table_);
    view()->addSubview(table_);
    searchDelegate_ = std::make_shared<TDXFriendSearchOverlay<TDXVCContact>>(
        me(), TDXFriendSearchOverlay<TDXVCContact>::Look{friendRowHeight, "没有任何数据...",
                                                         &TDXVCContact::sectionHeaderView});
    searchDisplay_ = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisplay_->delegate = searchDelegate_;
    searchDisplay_->setIsShortLook(true);
    auto weak = me();
    header_ = TDXRefreshHeader::headerWithRefreshingAction([weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->setupData();
    });
    header_->installIn(*table_);
}

pf::UILabel* TDXVCContact::labelCount() {
    if (!labelCount_) {
        labelCount_ = std::make_shared<pf::UILabel>(
            pf::CGRect{0, 0, screenWidth(), bigScreen() ? 46.0 : 43.0});
        labelCount_->setTextAlignment(pf::NSTextAlignment::Center);
        labelCount_->setTextColor(theme().color_Content());
        labelCount_->setFont(theme().font_15());
        labelCount_->setHidden(true);
    }
    return labelCount_.get();
}

void TDXVCContact::setupData() {
    friends_.clear();
    filtered_.clear();
    Nav::setLoading(navigationItem(), true);
    // Each load counts its own answers; answers of an earlier load still merge.
    auto counter = std::make_shared<int>(0);
    auto weak = me();
    TDXLAPIFriends::friendGetListWithSign(
        0, [weak, counter](const TDXFriendList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (s->header_) s->header_->endRefreshing();
            s->answers_ = ++*counter;
            s->friendsAnswered(list, e);
        });
}

void TDXVCContact::friendsAnswered(const std::vector<TDXFriendPtr>& list,
                                   const TDXDataErrorPtr& e) {
    if (theme().runingMode() == 0)
        TDXHUD::showWithText("列表接口第 " + std::to_string(answers_) + " 次返回，返回人数：" +
                             std::to_string(list.size()) + "人");
    // However many answers come, the indicator stops on the last one or on a failure.
    if (!e || !e->succeed()) {
        Nav::setLoading(navigationItem(), false);
        TDXHUD::showWithText(e ? e->errDesc() : std::string());
        return;
    }
    TDXListMerge::merge(friends_, list, TDXFriendsData::codeOf, TDXListMerge::Known::Replace);
    search_.prepareKeys(TDXFriendsData::namesOf(friends_));
    if (TDXListMerge::isFinalAnswer(*e)) Nav::setLoading(navigationItem(), false);
    updateCount();
    table_->reloadData();
}

void TDXVCContact::updateCount() {
    labelCount();
    labelCount_->setHidden(friends_.empty());
    if (!friends_.empty())
        labelCount_->setText("共有" + std::to_string(friends_.size()) + "位好友");
}

void TDXVCContact::rightItemClicked() {
    if (auto* nav = aNavigationController(*this))
        nav->pushViewController(TDXScreenRegistry::create("TDXVCAddFriends"), true);
}

TDXFriendPtr TDXVCContact::getFriendWithCode(uint64_t code, int64_t* index) const {
    for (size_t i = 0; i < friends_.size(); ++i)
        if (TDXFriendsData::codeOf(*friends_[i]) == code) {
            if (index) *index = static_cast<int64_t>(i);
            return friends_[i];
        }
    return nullptr;
}

void TDXVCContact::handleNotification(const pf::Notification& n) {
    // A player change is read by what its object is: the profile page's dictionary names a
    // friend; the user's own code (a number) or anything else only redraws.
    if (n.name == "Notification_Player_Changed")
        if (auto* dic = notificationObject<std::map<std::string, std::any>>(n))
            if (auto code = codeIn(*dic)) {
                int64_t at = -1;
                if (auto f = getFriendWithCode(*code, &at)) {
                    auto del = dic->find("delete");
                    auto note = dic->find("noteName");
                    const bool* gone =
                        del == dic->end() ? nullptr : std::any_cast<bool>(&del->second);
                    const std::string* name =
                        note == dic->end() ? nullptr : std::any_cast<std::string>(&note->second);
                    if (gone && *gone) {
                        friends_.erase(friends_.begin() + at);
                        std::erase(filtered_, f);
                        updateCount();
                    } else if (name) {
                        f->setNoteName(*name);
                    }
                }
            }
    if (table_) table_->reloadData();
}

// ---- tables ----

int64_t TDXVCContact::numberOfRows(pf::UITableView&, int64_t section) {
    return section == 0 ? 2 : static_cast<int64_t>(friends_.size());
}

pf::CGFloat TDXVCContact::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.section == 0 ? (bigScreen() ? 46 : 43) : friendRowHeight();
}

std::shared_ptr<pf::UIView> TDXVCContact::sectionHeaderView() {
    auto l = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, screenWidth(), 36});
    l->setBackgroundColor(pf::UIColor::clearColor());
    l->setTextColor(theme().color_666666());
    l->setFont(theme().font_Section());
    return l;
}

std::shared_ptr<pf::UIView> TDXVCContact::viewForHeader(pf::UITableView&, int64_t) {
    return sectionHeaderView();
}

std::shared_ptr<pf::UITableViewCell> TDXVCContact::cellForRow(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    if (ip.section == 1) return friendRow(tv, friends_, ip.row);
    auto cell = tv.dequeue<TDXTableViewCellOneSmall>(kCellEntry);
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kCellEntry);
    const bool groups = ip.row == 0;
    cell->imgVIcon()->setImage(
        imageWithFileName(groups ? "ic_contact_group" : "ic_contact_phone_book"));
    cell->txtVTitle()->redrawViewWithTDXDataText(
        TDXDataText::initWithText(groups ? "分组" : "手机通讯录好友"));
    cell->setHideTopSeparate(!groups);
    cell->setSeparateTopX(groups ? 0.1 : 0);
    cell->setSeparateBottomX(groups ? 0 : 0.1);
    return cell;
}

std::shared_ptr<pf::UITableViewCell> TDXVCContact::friendRow(pf::UITableView& tv,
                                                             const std::vector<TDXFriendPtr>& list,
                                                             int64_t row) {
    auto cell = tv.dequeue<TDXTableViewCellOne>(kCellFriend);
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, kCellFriend);
        cell->setHeightCell(friendRowHeight());
    }
    if (row < 0 || static_cast<size_t>(row) >= list.size()) return cell;
    auto& f = *list[static_cast<size_t>(row)];
    auto name = f.noteNameText();
    setImageDataText(*cell->imgVIcon(), name);
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    cell->txtVSecond()->redrawViewWithTDXDataText(f.signText());
    cell->setHideTopSeparate(row != 0);
    cell->setSeparateBottomX(static_cast<size_t>(row) + 1 == list.size() ? 0.1 : 0);
    return cell;
}

void TDXVCContact::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    if (ip.section == 0) {
        if (ip.row == 0) {
            nav->pushViewController(TDXScreenRegistry::create("TDXVCContactGroup"), true);
        } else {
            auto vc = TDXScreenRegistry::create("TDXVCAddFriendsContact");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                if (!base->mDicParam)
                    base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
                (*base->mDicParam)["isFromPhoneBook"] = true;
            }
            nav->pushViewController(vc, true);
        }
        return;
    }
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= friends_.size()) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->aData = friends_[static_cast<size_t>(ip.row)];
    nav->pushViewController(vc, true);
}

std::shared_ptr<pf::NSAttributedString> TDXVCContact::titleForEmptyDataSet(pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = theme().font_Content();
    a.foregroundColor = theme().color_999999();
    return std::make_shared<pf::NSAttributedString>(std::string("您还没有好友哦..."), a);
}

// ---- search ----

void TDXVCContact::searchBar(const std::optional<std::string>& text,
                             const std::optional<std::string>& key) {
    filtered_.clear();
    const bool hasKey = key && !key->empty();
    const bool hasText = text && !text->empty();
    bool letter = false;
    // A newly chosen key (or a key with nothing typed) starts a letter search and clears the bar.
    if (hasKey && (key != shortLookHis_ || !hasText)) {
        shortLookHis_ = key;
        if (searchBar_ && hasText) searchBar_->setText("");
        letter = true;
    }
    if (!hasKey && !hasText) {
        filtered_ = friends_;
        return;
    }
    const std::string pattern = letter ? *key : text.value_or("");
    for (auto& f : friends_)
        if (search_.matchesContact(TDXFriendsData::nameOf(*f), pattern, letter))
            filtered_.push_back(f);
}

std::shared_ptr<pf::UITableViewCell> TDXVCContact::resultCell(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    return friendRow(tv, filtered_, ip.row);
}

void TDXVCContact::resultSelected(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= filtered_.size()) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
        base->aData = filtered_[static_cast<size_t>(ip.row)];
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCContact::cleanSelf() {
    if (hadCleaned()) return;
    friends_.clear();
    filtered_.clear();
    if (table_) {
        table_->dataSource.reset();
        table_->setDelegate(nullptr);
        table_->removeFromSuperview();
    }
    table_.reset();
    if (searchBar_) {
        searchBar_->delegate.reset();
        searchBar_->removeFromSuperview();
    }
    searchBar_.reset();
    if (searchDisplay_) searchDisplay_->cleanSelf();
    searchDisplay_.reset();
    searchDelegate_.reset();
    labelCount_.reset();
    header_.reset();
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}
