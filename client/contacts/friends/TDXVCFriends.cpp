#include "client/contacts/friends/TDXVCFriends.h"

#include <algorithm>

#include "client/contacts/friends/TDXFriendSearchOverlay.h"
#include "client/contacts/friends/TDXGroupTriangle.h"
#include "client/contacts/friends/TDXListMerge.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVButton.h"
#include "platform/base/notification.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::bigScreen;
using TDXFriendsData::screenWidth;
using TDXFriendsData::theme;

namespace {

constexpr const char* kCellReuse = "cell_reuse";
constexpr double kSectionBand = 22;

// Hands the search overlay's questions to the screen; the overlay holds it weakly, the screen
// strongly.

}  // namespace

void TDXVCFriends::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCFriends>(); });
}

std::weak_ptr<TDXVCFriends> TDXVCFriends::me() {
    return std::static_pointer_cast<TDXVCFriends>(sharedController());
}

void TDXVCFriends::viewDidLoad() {
    TDXViewController::viewDidLoad();
    segment_ = customSegment();
    Nav::setNewTitleView(navigationItem(), segment_);
    setup();
    setupData();
    auto weak = me();
    for (const char* name : {"friend_group_had_changed", "Notification_Player_Changed"})
        pf::NotificationCenter::defaultCenter().addObserver(
            name, nullptr,
            [weak](const pf::Notification&) {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->setupData();
            },
            this);
}

std::shared_ptr<pf::UIView> TDXVCFriends::customSegment() {
    auto box = std::make_shared<pf::UIView>(pf::CGRect{0, 0, 160, 30});
    box->layer().cornerRadius = 8;
    box->layer().borderWidth = 1;
    box->layer().borderColor = theme().color_ffffff();
    box->setClipsToBounds(true);
    const std::pair<const char*, int64_t> parts[] = {{"全部", kTagAll}, {"分组", kTagGroups}};
    double x = 0;
    for (auto [title, tag] : parts) {
        auto b = std::make_shared<pf::UIButton>(pf::CGRect{x, 0, 80, 30});
        b->setTag(tag);
        b->setTitle(std::string(title), pf::UIControlStateNormal);
        b->setTitleColor(theme().color_ffffff(), pf::UIControlStateNormal);
        b->setTitleColor(theme().color_Title(), pf::UIControlStateSelected);
        b->setBackgroundImage(TDXImageDraw::imageWithColor(theme().color_Title(), {0, 0, 80, 30}),
                              pf::UIControlStateHighlighted);
        b->setBackgroundImage(TDXImageDraw::imageWithColor(theme().color_ffffff(), {0, 0, 80, 30}),
                              pf::UIControlStateSelected);
        b->setSelected(tag == kTagAll);
        auto weak = me();
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock()) s->buttonClicked(c);
        });
        box->addSubview(b);
        x += 80;
    }
    return box;
}

void TDXVCFriends::setup() {
    auto self = std::static_pointer_cast<TDXVCFriends>(sharedController());
    // Below the navigation bar.
    const pf::CGRect b = view()->bounds();
    const double top = TDXSearchDisplay::kTopBand;
    table_ = std::make_shared<pf::UITableView>(
        pf::CGRect{0, top, b.size.width, std::max(0.0, b.size.height - top)});
    table_->setBackgroundColor(pf::UIColor::clearColor());
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->scrollsToTop = true;
    table_->rowHeight = TDXFriendsData::cellHeight();
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    header_ = customHeader();
    table_->setTableHeaderView(header_);
    table_->setTableFooterView(customFooter());
    attachEmptyDataSet(*table_);
    view()->addSubview(table_);
    searchDelegate_ = std::make_shared<TDXFriendSearchOverlay<TDXVCFriends>>(
        me(), TDXFriendSearchOverlay<TDXVCFriends>::Look{&TDXFriendsData::cellHeight,
                                                         "没有搜索到好友哦...", nullptr});
    searchDisplay_ = TDXSearchDisplay::initWithSearchBar(searchBar_, self);
    searchDisplay_->delegate = searchDelegate_;
    searchDisplay_->setIsShortLook(true);
}

std::shared_ptr<pf::UIView> TDXVCFriends::customHeader() {
    const double w = screenWidth();
    auto header = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 139});
    header->setBackgroundColor(theme().color_Bg_Search());
    searchBar_ = std::make_shared<pf::UISearchBar>(pf::CGRect{0, 0, w, 44});
    header->addSubview(searchBar_);
    auto panel = std::make_shared<pf::UIView>(pf::CGRect{0, 44, w, 95});
    panel->setBackgroundColor(theme().color_ffffff());
    header->addSubview(panel);
    const struct {
        const char* title;
        const char* image;
        int64_t tag;
        double x;
    } entries[] = {{"新友", "ic_yuyou_new_friend", kTagNewFriends, w / 4 - 30},
                   {"鱼符", "ic_yuyou_sign_yufu", kTagCharms, 3 * w / 4 - 30}};
    for (const auto& e : entries) {
        auto b = std::make_shared<TDXVButton>(
            pf::CGRect{e.x, 66.5, 60, 60}, 2,
            std::map<std::string, std::string>{{"title", e.title}, {"img_nor", e.image}});
        b->setTag(e.tag);
        b->setBackgroundImage(
            TDXImageDraw::imageWithColor(theme().color_Separate(), {0, 0, 60, 60}),
            pf::UIControlStateHighlighted);
        b->layer().cornerRadius = 3;
        b->setClipsToBounds(true);
        auto weak = me();
        b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            if (auto s = weak.lock()) s->buttonClicked(c);
        });
        header->addSubview(b);
    }
    return header;
}

std::shared_ptr<pf::UIView> TDXVCFriends::customFooter() {
    const double w = screenWidth();
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, bigScreen() ? 46.0 : 43.0});
    footer->setBackgroundColor(pf::UIColor::clearColor());
    labelCount_ = std::make_shared<pf::UILabel>(pf::CGRect{0, 13, w, 17});
    labelCount_->setTextAlignment(pf::NSTextAlignment::Center);
    labelCount_->setFont(theme().font_Content());
    labelCount_->setTextColor(theme().color_999999());
    footer->addSubview(labelCount_);
    updateCount();
    return footer;
}

void TDXVCFriends::updateCount() {
    if (!labelCount_) return;
    // The number goes in as an argument: names never become part of a format.
    labelCount_->setText("共有" + std::to_string(friends_.size()) + "位好友");
}

void TDXVCFriends::setupData() {
    filtered_.clear();
    friends_.clear();
    groups_.clear();
    setCanUpdateUI(true);
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::string("数据加载中..."));
    const uint64_t load = ++load_;
    auto weak = me();
    TDXLAPIFriends::friendGetListFromServer(
        0, [weak, load](const TDXFriendList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || s->load_ != load) return;
            s->friendsAnswered(list, e);
        });
    TDXLAPIFriends::friendGetAllGroupsGetType(
        kFriendGetLocalThenServer,
        [weak, load](const TDXFriendGroupList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || s->load_ != load) return;
            s->groupsAnswered(list, e);
        });
}

void TDXVCFriends::friendsAnswered(const std::vector<TDXFriendPtr>& list,
                                   const TDXDataErrorPtr& e) {
    // The spinner waits for the last answer, or a failure; the device's answer comes first.
    if (!e || !e->succeed()) {
        TDXHUD::dismiss();
        TDXHUD::showWithText(e ? e->errDesc() : std::string());
        return;
    }
    if (TDXListMerge::isFinalAnswer(*e)) TDXHUD::dismiss();
    if (TDXListMerge::merge(friends_, list, TDXFriendsData::codeOf, TDXListMerge::Known::Replace))
        shouldReload = true;
    search_.prepareKeys(TDXFriendsData::namesOf(friends_));
    if (currentType_ == 0) {
        shouldReload = false;
        table_->reloadData();
        updateCount();
    }
}

void TDXVCFriends::groupsAnswered(const std::vector<TDXFriendGroupPtr>& list,
                                  const TDXDataErrorPtr&) {
    TDXListMerge::merge(groups_, list, TDXFriendsData::groupCodeOf, TDXListMerge::Known::Keep);
    if (currentType_ == 1) table_->reloadData();
}

void TDXVCFriends::setCanUpdateUI(bool on) {
    canUpdateUI_ = on;
    if (on && shouldReload && table_) {
        shouldReload = false;
        table_->reloadData();
    }
}

void TDXVCFriends::setCurrentType(int32_t type) {
    currentType_ = type;
    table_->setTableFooterView(type == 0 ? customFooter() : std::make_shared<pf::UIView>());
    showEmptyView = type == 0 ? friends_.empty() : groups_.empty();
}

void TDXVCFriends::setRightItem() {
    auto weak = me();
    if (currentType_ == 1)
        Nav::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto s = weak.lock()) s->rightItemClicked();
            },
            std::nullopt, std::string("ic_navi_setting_group"));
    else
        Nav::setItemWithTarget(navigationItem(), false, nullptr, std::nullopt, std::nullopt);
}

void TDXVCFriends::rightItemClicked() {
    if (auto* nav = aNavigationController(*this))
        nav->pushViewController(TDXScreenRegistry::create("TDXVCFriendsGroup"), true);
}

void TDXVCFriends::buttonClicked(pf::UIControl& sender) {
    const int64_t tag = sender.tag();
    auto* nav = aNavigationController(*this);
    if (tag == kTagNewFriends) {
        if (nav) nav->pushViewController(TDXScreenRegistry::create("TDXVCFriendsNew"), true);
    } else if (tag == kTagCharms) {
        auto vc = TDXScreenRegistry::create("TDXVCSachet");
        if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
            auto copy = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
            for (auto& f : friends_) copy->push_back(f);
            base->mArrData = copy;
        }
        if (nav) nav->pushViewController(vc, true);
    } else if (tag == kTagAll || tag == kTagGroups) {
        if (sender.isSelected()) return;
        sender.setSelected(true);
        if (auto* parent = sender.superview())
            if (auto* other = parent->viewWithTag(tag == kTagAll ? kTagGroups : kTagAll))
                if (auto* c = dynamic_cast<pf::UIControl*>(other)) c->setSelected(false);
        setCurrentType(tag == kTagAll ? 0 : 1);
        table_->reloadData();
        setRightItem();
    } else {
        const int64_t at = tag - kTagGroupBase - 1;
        if (at < 0 || static_cast<size_t>(at) >= groups_.size()) return;
        auto& g = *groups_[static_cast<size_t>(at)];
        g.statusOpen = !g.statusOpen;
        if (auto* img = dynamic_cast<pf::UIImageView*>(sender.viewWithTag(kTagTriangle)))
            img->setImage(imageWithGroupStatus(g.statusOpen));
        table_->reloadSections({tag - kTagGroupBase}, pf::UITableViewRowAnimation::Automatic);
    }
}

TDXFriendPtr TDXVCFriends::getFriendWithCode(uint64_t code) const {
    for (auto& f : friends_)
        if (TDXFriendsData::codeOf(*f) == code) return f;
    return nullptr;
}

TDXFriendGroupPtr TDXVCFriends::getGroupWithCode(uint64_t code) const {
    for (auto& g : groups_)
        if (TDXFriendsData::groupCodeOf(*g) == code) return g;
    return nullptr;
}

// ---- the list table ----

int64_t TDXVCFriends::numberOfSections(pf::UITableView&) {
    return currentType_ == 0 ? 1 : 1 + static_cast<int64_t>(groups_.size());
}

int64_t TDXVCFriends::numberOfRows(pf::UITableView&, int64_t section) {
    if (currentType_ == 0) return static_cast<int64_t>(friends_.size());
    if (section <= 0 || static_cast<size_t>(section) > groups_.size()) return 0;
    const auto& g = *groups_[static_cast<size_t>(section - 1)];
    return g.statusOpen ? static_cast<int64_t>(g.friends.size()) : 0;
}

TDXFriendPtr TDXVCFriends::friendAt(pf::NSIndexPath ip) const {
    if (currentType_ == 0)
        return ip.row >= 0 && static_cast<size_t>(ip.row) < friends_.size()
                   ? friends_[static_cast<size_t>(ip.row)]
                   : nullptr;
    if (ip.section <= 0 || static_cast<size_t>(ip.section) > groups_.size()) return nullptr;
    const auto& members = groups_[static_cast<size_t>(ip.section - 1)]->friends;
    return ip.row >= 0 && static_cast<size_t>(ip.row) < members.size()
               ? members[static_cast<size_t>(ip.row)]
               : nullptr;
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriends::cellForRow(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    const int64_t rows = numberOfRows(tv, ip.section);
    return TDXFriendsData::friendCell(tv, kCellReuse, friendAt(ip), ip.row + 1 == rows);
}

pf::CGFloat TDXVCFriends::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXFriendsData::cellHeight();
}

pf::CGFloat TDXVCFriends::heightForHeader(pf::UITableView&, int64_t section) {
    if (currentType_ == 0 || section == 0) return kSectionBand;
    return bigScreen() ? 53 : 50;
}

std::shared_ptr<pf::UIView> TDXVCFriends::viewForHeader(pf::UITableView& tv, int64_t section) {
    const double w = screenWidth();
    if (currentType_ == 0 || section == 0) {
        auto band = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, kSectionBand});
        band->setBackgroundColor(theme().color_Section());
        return band;
    }
    if (static_cast<size_t>(section) > groups_.size()) return nullptr;
    const auto& g = *groups_[static_cast<size_t>(section - 1)];
    const double h = bigScreen() ? 53 : 50;
    auto b = std::make_shared<pf::UIButton>(pf::CGRect{0, 0, w, h});
    b->setBackgroundColor(theme().color_ffffff());
    b->setTag(section + kTagGroupBase);
    auto weak = me();
    b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
        if (auto s = weak.lock()) s->buttonClicked(c);
    });
    auto name = std::make_shared<pf::UILabel>(pf::CGRect{40, 16, 180, 18});
    name->setText(g.groupName);
    name->setTextColor(theme().color_Title());
    name->setFont(theme().font_Title());
    b->addSubview(name);
    auto tri = std::make_shared<pf::UIImageView>(pf::CGRect{15, 20, 10, 10});
    tri->setTag(kTagTriangle);
    tri->setImage(imageWithGroupStatus(g.statusOpen));
    b->addSubview(tri);
    b->layer().addSublayer(lineWithFrame({0, bigScreen() ? 52.5 : 49.5, w, 0.5}));
    return b;
}

void TDXVCFriends::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (searchDisplay_) searchDisplay_->setHidden(true);
    openFriend(friendAt(ip));
}

void TDXVCFriends::openFriend(const TDXFriendPtr& f) {
    if (!f) return;
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        base->aData = f;
        if (!base->mDicParam) base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["playerCode"] = TDXFriendsData::codeOf(*f);
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

std::shared_ptr<pf::NSAttributedString> TDXVCFriends::titleForEmptyDataSet(pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = theme().font_Content();
    a.foregroundColor = theme().color_999999();
    return std::make_shared<pf::NSAttributedString>(
        currentType_ == 0 ? std::string("您暂时还没有好友哦...")
                          : std::string("暂无分组\n您可以通过分组来管理好友哦"),
        a);
}

// ---- search ----

void TDXVCFriends::searchBar(const std::optional<std::string>& text,
                             const std::optional<std::string>& key) {
    filtered_.clear();
    const bool noText = !text || text->empty(), noKey = !key || key->empty();
    if (noText && noKey) {
        filtered_ = friends_;
        return;
    }
    for (auto& f : friends_)
        if (search_.matchesFriendsList(TDXFriendsData::nameOf(*f), text, key))
            filtered_.push_back(f);
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriends::resultCell(pf::UITableView& tv,
                                                              pf::NSIndexPath ip) {
    TDXFriendPtr f = ip.row >= 0 && static_cast<size_t>(ip.row) < filtered_.size()
                         ? filtered_[static_cast<size_t>(ip.row)]
                         : nullptr;
    return TDXFriendsData::friendCell(tv, kCellReuse, f,
                                      static_cast<size_t>(ip.row) + 1 == filtered_.size());
}

void TDXVCFriends::resultSelected(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (searchDisplay_) searchDisplay_->setHidden(true);
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < filtered_.size())
        openFriend(filtered_[static_cast<size_t>(ip.row)]);
}

void TDXVCFriends::cleanSelf() {
    if (hadCleaned()) return;
    groups_.clear();
    friends_.clear();
    filtered_.clear();
    if (searchBar_) {
        searchBar_->resignFirstResponder();
        searchBar_->delegate.reset();
    }
    searchBar_.reset();
    if (searchDisplay_) searchDisplay_->cleanSelf();
    searchDisplay_.reset();
    searchDelegate_.reset();
    if (table_) {
        table_->dataSource.reset();
        table_->setDelegate(nullptr);
        table_->removeFromSuperview();
    }
    table_.reset();
    if (labelCount_) labelCount_->removeFromSuperview();
    labelCount_.reset();
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}
