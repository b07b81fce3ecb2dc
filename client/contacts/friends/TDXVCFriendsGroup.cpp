#include "client/contacts/friends/TDXVCFriendsGroup.h"

#include <algorithm>
#include <cmath>

#include "client/contacts/friends/TDXGroupTriangle.h"
#include "client/contacts/friends/TDXListMerge.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::bigScreen;
using TDXFriendsData::screenHeight;
using TDXFriendsData::screenWidth;
using TDXFriendsData::theme;

namespace {

const char* const kEmptyName = "分组名不能为空";

TDXPickerOpener& pickerOpener() {
    static TDXPickerOpener opener;
    return opener;
}

// The table of a screen, below the navigation bar.
std::shared_ptr<pf::UITableView> listUnderBar(pf::UIView& view) {
    const pf::CGRect b = view.bounds();
    const double top = TDXSearchDisplay::kTopBand;
    auto t = std::make_shared<pf::UITableView>(
        pf::CGRect{0, top, b.size.width, std::max(0.0, b.size.height - top)});
    t->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    return t;
}

void observe(const void* owner, const char* name, std::function<void()> action) {
    pf::NotificationCenter::defaultCenter().addObserver(
        name, nullptr, [action = std::move(action)](const pf::Notification&) { action(); }, owner);
}

void openProfile(pf::UIViewController& from, const std::shared_ptr<TDXData>& player) {
    auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) base->aData = player;
    if (auto* nav = aNavigationController(from)) nav->pushViewController(vc, true);
}

}  // namespace

void setFriendsPickerOpener(TDXPickerOpener opener) {
    pickerOpener() = std::move(opener);
}

void openFriendsPicker(pf::UIViewController& from, bool multi,
                       const std::vector<std::shared_ptr<TDXDataPlayer>>& excluded,
                       TDXPickBlock block) {
    if (pickerOpener()) {
        pickerOpener()(from, multi, excluded, std::move(block));
        return;
    }
    // Until the picker's feature is there, its stand-in screen opens and chooses nothing.
    if (auto* nav = aNavigationController(from))
        nav->pushViewController(TDXScreenRegistry::create("TDXVCSelectPlayer"), true);
}

// ---- the friend groups list ----

void TDXVCFriendsGroup::viewDidLoad() {
    TDXViewController::viewDidLoad();
    Nav::setNewTitle(navigationItem(), std::string("分组管理"));
    std::weak_ptr<TDXVCFriendsGroup> weak =
        std::static_pointer_cast<TDXVCFriendsGroup>(sharedController());
    observe(this, "friend_group_had_changed", [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->setupData();
    });
    setup();
    setupData();
}

void TDXVCFriendsGroup::setup() {
    auto self = std::static_pointer_cast<TDXVCFriendsGroup>(sharedController());
    table_ = listUnderBar(*view());
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    table_->setTableHeaderView(creatHederView4Tableview());
    view()->addSubview(table_);
}

std::shared_ptr<pf::UIView> TDXVCFriendsGroup::creatHederView4Tableview() {
    const double w = screenWidth();
    auto header = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 98});
    header->setBackgroundColor(theme().color_ffffff());
    auto add = std::make_shared<pf::UIButton>(pf::CGRect{(w - 37) / 2, 12, 37, 37});
    add->setImage(TDXImageDraw::imageWithShape(0, {37, 37}, theme().color_ffffff(),
                                               theme().color_999999(), 2, 5, 0, 2, false),
                  pf::UIControlStateNormal);
    std::weak_ptr<TDXVCFriendsGroup> weak =
        std::static_pointer_cast<TDXVCFriendsGroup>(sharedController());
    add->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->newFriendGroupClicked();
    });
    header->addSubview(add);
    auto label = std::make_shared<pf::UILabel>(
        pf::CGRect{(w - 60) / 2, 54, 60, lineHeightUsed(theme().font_13())});
    label->setText("新建分组");
    label->setTextAlignment(pf::NSTextAlignment::Center);
    label->setTextColor(theme().color_Title());
    label->setFont(theme().font_13());
    header->addSubview(label);
    const double line = theme().height_Separate();
    header->layer().addSublayer(lineWithFrame({0, 98 - line, w, line}));
    return header;
}

void TDXVCFriendsGroup::setupData() {
    Nav::setLoading(navigationItem(), true);
    groups_.clear();
    std::weak_ptr<TDXVCFriendsGroup> weak =
        std::static_pointer_cast<TDXVCFriendsGroup>(sharedController());
    TDXLAPIFriends::friendGetAllGroupsGetType(
        kFriendGetLocalThenServer,
        [weak](const TDXFriendGroupList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e || !e->succeed() || TDXListMerge::isFinalAnswer(*e))
                Nav::setLoading(s->navigationItem(), false);
            TDXListMerge::merge(s->groups_, list, TDXFriendsData::groupCodeOf,
                                TDXListMerge::Known::Keep);
            s->table_->reloadData();
        });
}

std::string TDXVCFriendsGroup::rowTitle(const TDXDataFriendGroup& g) {
    // The name is an argument of the line, never part of a format.
    return g.groupName + "(" + std::to_string(g.friends.size()) + ")";
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsGroup::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOne>("cell");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cell");
        cell->btnRight();
        cell->setHideTopSeparate(true);
        cell->setHideLeftIcon(true);
        cell->setSeparateBottomX(0.1);
        // A plain label: a group's name is shown as typed, brackets and all, never read as
        // the rich text's sticker codes.
        auto label = cell->labLeft();
        label->setTextAlignment(pf::NSTextAlignment::Left);
        label->setFont(theme().font_Title());
        label->setTextColor(theme().color_Title());
        cell->widthLeftLab = screenWidth() - 60;
    }
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < groups_.size())
        cell->labLeft()->setText(rowTitle(*groups_[static_cast<size_t>(ip.row)]));
    return cell;
}

pf::CGFloat TDXVCFriendsGroup::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

void TDXVCFriendsGroup::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= groups_.size()) return;
    auto vc = std::make_shared<TDXVCFriendsGroupSetting>();
    vc->dataFriendGroup = groups_[static_cast<size_t>(ip.row)];
    vc->isNew = false;
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCFriendsGroup::newFriendGroupClicked() {
    std::weak_ptr<TDXVCFriendsGroup> weak =
        std::static_pointer_cast<TDXVCFriendsGroup>(sharedController());
    openFriendsPicker(*this, true, {},
                      [weak](bool cancelled, const std::vector<std::shared_ptr<TDXDataPlayer>>& c) {
                          if (auto s = weak.lock(); s && !cancelled) s->pickedMembers(c);
                      });
}

void TDXVCFriendsGroup::pickedMembers(const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen) {
    auto vc = std::make_shared<TDXVCFriendsGroupSetting>();
    vc->arrSelected = chosen;
    vc->isNew = true;
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    // The settings screen takes the picker's place, so back leads to this list.
    auto stack = nav->viewControllers();
    if (!stack.empty() && stack.back().get() != this) stack.pop_back();
    stack.push_back(vc);
    nav->setViewControllers(stack, true);
}

void TDXVCFriendsGroup::cleanSelf() {
    if (hadCleaned()) return;
    if (table_) {
        table_->setDelegate(nullptr);
        table_->dataSource.reset();
        table_->removeFromSuperview();
    }
    table_.reset();
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}

// ---- the grid item ----

TDXVFriendsGroupSettingItem::TDXVFriendsGroupSettingItem(const pf::CGRect& frame)
    : pf::UIView(frame) {
    const double w = frame.size.width;
    icon_ = std::make_shared<pf::UIButton>(pf::CGRect{(w - 45) / 2, 2, 45, 45});
    icon_->layer().cornerRadius = 22;
    icon_->layer().borderWidth = 1;
    icon_->layer().borderColor = theme().color_d7d7d7();
    icon_->setClipsToBounds(true);
    icon_->setTitleColor(theme().color_d7d7d7(), pf::UIControlStateNormal);
    icon_->setTitleFont(theme().font_15());
    addSubview(icon_);
    badge_ = std::make_shared<pf::UIButton>(pf::CGRect{(w - 45) / 2 + 45 - 15, 2, 15, 15});
    badge_->setImage(TDXImageDraw::imageWithShape(1, {15, 15}, theme().color_f44336(),
                                                  theme().color_ffffff(), 2, 2, 7.5, 0.5, false),
                     pf::UIControlStateNormal);
    badge_->setHidden(true);
    addSubview(badge_);
    name_ = std::make_shared<pf::UILabel>(
        pf::CGRect{0, 2 + 45 + 4, w, lineHeightUsed(theme().font_Chat_Desc())});
    name_->setTextAlignment(pf::NSTextAlignment::Center);
    name_->setFont(theme().font_11());
    name_->setTextColor(theme().color_Title());
    addSubview(name_);
    icon_->addAction(pf::UIControlEventTouchUpInside, [this](pf::UIControl&) {
        if (auto d = delegate.lock()) d->itemClicked(*this);
    });
    badge_->addAction(pf::UIControlEventTouchUpInside, [this](pf::UIControl&) {
        if (auto d = delegate.lock()) d->itemDeleteGroupMemberClicked(*this);
    });
}

int TDXVFriendsGroupSettingItem::itemsPerRow() {
    const double s = TDXBundle::mainScreenScale();
    return std::lround(screenWidth() * s) == 1242 && std::lround(screenHeight() * s) == 2208 ? 6
                                                                                             : 5;
}

pf::CGSize TDXVFriendsGroupSettingItem::getItemSize() {
    return {screenWidth() / itemsPerRow(), kHeight};
}

void TDXVFriendsGroupSettingItem::setupData(const TDXGroupGridEntry& entry, bool deleting) {
    using Kind = TDXGroupGridEntry::Kind;
    badge_->setHidden(true);
    icon_->setEnabled(true);
    icon_->setTitle(std::string(), pf::UIControlStateNormal);
    icon_->setImage(nullptr, pf::UIControlStateNormal);
    name_->setText("");
    switch (entry.kind) {
        case Kind::Add:
        case Kind::Delete:
            icon_->setImage(TDXImageDraw::imageWithShape(
                                entry.kind == Kind::Add ? 0 : 1, {45, 45}, theme().color_ffffff(),
                                theme().color_d7d7d7(), 2, 7, 22, 1, false),
                            pf::UIControlStateNormal);
            break;
        case Kind::Back:
            icon_->setTitle(std::string("退出"), pf::UIControlStateNormal);
            break;
        case Kind::Member:
            if (entry.player) {
                auto text = entry.player->nickNameText();
                setImageDataText(*icon_, text);
                if (text) name_->setText(text->showText());
            }
            badge_->setHidden(!deleting);
            break;
    }
}

// ---- the group settings ----

std::weak_ptr<TDXVCFriendsGroupSetting> TDXVCFriendsGroupSetting::me() {
    return std::static_pointer_cast<TDXVCFriendsGroupSetting>(sharedController());
}

void TDXVCFriendsGroupSetting::viewDidLoad() {
    TDXViewController::viewDidLoad();
    auto weak = me();
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->saveGroupName();
        },
        std::nullopt, std::string("ic_navi_finish"));
    if (aNavigationController(*this))
        Nav::setBackItemWithTarget(
            navigationItem(),
            [weak] {
                if (auto s = weak.lock()) s->askToLeave();
            },
            std::nullopt);
    view()->setBackgroundColor(theme().color_Bg_VC());
    Nav::setNewTitle(navigationItem(), std::string(isNew ? "保存到分组" : "编辑分组"));
    name_ = !isNew && dataFriendGroup ? dataFriendGroup->groupName : std::string();
    setup();
    setupData();
}

void TDXVCFriendsGroupSetting::setup() {
    auto self = std::static_pointer_cast<TDXVCFriendsGroupSetting>(sharedController());
    table_ = listUnderBar(*view());
    table_->setBackgroundColor(theme().color_Bg_VC());
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    table_->setTableHeaderView(customHeader());
    table_->setTableFooterView(customFooter());
    view()->addSubview(table_);
}

std::shared_ptr<pf::UIView> TDXVCFriendsGroupSetting::customHeader() {
    const double w = screenWidth();
    const double band = bigScreen() ? 46 : 43;
    auto header = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 115});
    auto title = std::make_shared<pf::UILabel>(pf::CGRect{12, 12, 200, 18});
    title->setText("分组名称");
    title->setFont(theme().font_15());
    title->setTextColor(theme().color_Content());
    header->addSubview(title);
    auto white = std::make_shared<pf::UIView>(pf::CGRect{0, 36, w, band});
    white->setBackgroundColor(theme().color_ffffff());
    header->addSubview(white);
    input_ = TDXVTextLimitInput::initWithFrame(
        pf::CGRect{5, (band - lineHeightUsed(theme().font_15())) / 2, w - 12,
                   lineHeightUsed(theme().font_15())},
        0);
    input_->setPlaceholder("请输入分组名称");
    input_->setMaxLength(8);
    input_->setText(name_);
    input_->setDelegate(std::static_pointer_cast<TDXVLimitTextFieldDelegate>(
        std::static_pointer_cast<TDXVCFriendsGroupSetting>(sharedController())));
    white->addSubview(input_);
    auto members = std::make_shared<pf::UILabel>(pf::CGRect{12, 36 + band + 12, 100, 18});
    members->setText("成员");
    members->setFont(theme().font_15());
    members->setTextColor(theme().color_Content());
    header->addSubview(members);
    header->setFrame({0, 0, w, 36 + band + 36});
    return header;
}

std::shared_ptr<pf::UIView> TDXVCFriendsGroupSetting::customFooter() {
    const double w = screenWidth();
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 90});
    deleteButton_ = std::make_shared<pf::UIButton>(pf::CGRect{12, 28, w - 24, 40});
    deleteButton_->setTitle(std::string("删除分组"), pf::UIControlStateNormal);
    deleteButton_->setTitleColor(theme().color_ffffff(), pf::UIControlStateNormal);
    deleteButton_->setTitleFont(theme().font_15());
    customStyleWithColor(*deleteButton_, theme().color_f44336(), 3);
    deleteButton_->setHidden(isNew);
    auto weak = me();
    deleteButton_->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->deleteFriendGroup();
    });
    footer->addSubview(deleteButton_);
    return footer;
}

void TDXVCFriendsGroupSetting::setupData() {
    removed_.clear();
    grid_.clear();
    if (isNew) {
        for (auto& p : arrSelected) grid_.push_back({TDXGroupGridEntry::Kind::Member, p});
    } else if (dataFriendGroup) {
        for (auto& f : dataFriendGroup->friends)
            grid_.push_back({TDXGroupGridEntry::Kind::Member, f});
    }
    updateOpr();
}

std::vector<std::shared_ptr<TDXDataPlayer>> TDXVCFriendsGroupSetting::members() const {
    std::vector<std::shared_ptr<TDXDataPlayer>> out;
    for (auto& e : grid_)
        if (e.kind == TDXGroupGridEntry::Kind::Member) out.push_back(e.player);
    return out;
}

void TDXVCFriendsGroupSetting::updateOpr() {
    using Kind = TDXGroupGridEntry::Kind;
    std::erase_if(grid_, [](const TDXGroupGridEntry& e) { return e.kind != Kind::Member; });
    if (deleting_) {
        grid_.push_back({Kind::Back, nullptr});
    } else {
        const bool any = !grid_.empty();
        grid_.push_back({Kind::Add, nullptr});
        if (any) grid_.push_back({Kind::Delete, nullptr});
    }
    updataCollection();
}

double TDXVCFriendsGroupSetting::gridHeight() const {
    const int perRow = TDXVFriendsGroupSettingItem::itemsPerRow();
    const size_t rows = (grid_.size() + perRow - 1) / perRow;
    return static_cast<double>(rows) * TDXVFriendsGroupSettingItem::kHeight;
}

void TDXVCFriendsGroupSetting::updataCollection() {
    const double w = screenWidth();
    if (!gridView_) {
        gridView_ = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 0});
        gridView_->setBackgroundColor(theme().color_ffffff());
    }
    for (auto v : std::vector<std::shared_ptr<pf::UIView>>(gridView_->subviews()))
        v->removeFromSuperview();
    gridView_->setFrame({0, 0, w, gridHeight()});
    const pf::CGSize size = TDXVFriendsGroupSettingItem::getItemSize();
    const int perRow = TDXVFriendsGroupSettingItem::itemsPerRow();
    auto self = std::static_pointer_cast<TDXVFriendsGroupSettingItemDelegate>(
        std::static_pointer_cast<TDXVCFriendsGroupSetting>(sharedController()));
    for (size_t i = 0; i < grid_.size(); ++i) {
        auto item = std::make_shared<TDXVFriendsGroupSettingItem>(
            pf::CGRect{static_cast<double>(i % perRow) * size.width,
                       static_cast<double>(i / perRow) * size.height, size.width, size.height});
        item->index = i;
        item->delegate = self;
        item->setupData(grid_[i], deleting_);
        gridView_->addSubview(item);
    }
    if (table_) table_->reloadData();
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsGroupSetting::cellForRow(pf::UITableView& tv,
                                                                          pf::NSIndexPath) {
    auto cell = tv.dequeueReusableCell("groupSetting");
    if (!cell) {
        cell = std::make_shared<pf::UITableViewCell>(pf::UITableViewCellStyle::Default,
                                                     "groupSetting");
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    }
    if (gridView_ && gridView_->superview() != cell->contentView())
        cell->contentView()->addSubview(gridView_);
    return cell;
}

pf::CGFloat TDXVCFriendsGroupSetting::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return gridHeight();
}

void TDXVCFriendsGroupSetting::scrollViewDidScroll(pf::UIScrollView&) {
    if (input_) input_->setIsBecomFirstResponder(false);
}

void TDXVCFriendsGroupSetting::itemClicked(TDXVFriendsGroupSettingItem& item) {
    tapEntry(item.index);
}

void TDXVCFriendsGroupSetting::itemDeleteGroupMemberClicked(TDXVFriendsGroupSettingItem& item) {
    removeEntry(item.index);
}

void TDXVCFriendsGroupSetting::tapEntry(size_t index) {
    if (index >= grid_.size()) return;
    const TDXGroupGridEntry e = grid_[index];
    switch (e.kind) {
        case TDXGroupGridEntry::Kind::Add: {
            auto weak = me();
            openFriendsPicker(
                *this, true, members(),
                [weak](bool cancelled, const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen) {
                    auto s = weak.lock();
                    if (!s || cancelled) return;
                    s->addMembers(chosen);
                    // Closing the picker after a choice is the opener's part.
                    if (auto* nav = aNavigationController(*s);
                        nav && nav->topViewController().get() != s.get()) {
                        ::cleanSelf(*nav->topViewController());
                        nav->popToViewController(s.get(), true);
                    }
                });
            break;
        }
        case TDXGroupGridEntry::Kind::Delete:
            deleting_ = true;
            updateOpr();
            break;
        case TDXGroupGridEntry::Kind::Back:
            deleting_ = false;
            updateOpr();
            break;
        case TDXGroupGridEntry::Kind::Member:
            if (deleting_)
                removeEntry(index);
            else
                openProfile(*this, e.player);
            break;
    }
}

void TDXVCFriendsGroupSetting::addMembers(
    const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen) {
    for (auto& p : chosen) {
        if (!p) continue;
        added_.push_back(p);
        grid_.insert(std::find_if(grid_.begin(), grid_.end(),
                                  [](const TDXGroupGridEntry& e) {
                                      return e.kind != TDXGroupGridEntry::Kind::Member;
                                  }),
                     TDXGroupGridEntry{TDXGroupGridEntry::Kind::Member, p});
    }
    deleting_ = false;
    updateOpr();
}

void TDXVCFriendsGroupSetting::removeEntry(size_t index) {
    if (index >= grid_.size() || grid_[index].kind != TDXGroupGridEntry::Kind::Member) return;
    auto p = grid_[index].player;
    removed_.push_back(p);
    std::erase_if(arrSelected, [&](const std::shared_ptr<TDXDataPlayer>& s) {
        return s && p && s->playerCode == p->playerCode;
    });
    grid_.erase(grid_.begin() + static_cast<std::ptrdiff_t>(index));
    // With the last member gone, only the add item remains.
    if (grid_.size() == 1 && grid_[0].kind == TDXGroupGridEntry::Kind::Back) {
        deleting_ = false;
        grid_[0].kind = TDXGroupGridEntry::Kind::Add;
    }
    updataCollection();
}

bool TDXVCFriendsGroupSetting::changed() const {
    const std::string original = dataFriendGroup ? dataFriendGroup->groupName : std::string();
    return isNew || !added_.empty() || !removed_.empty() || name_ != original;
}

void TDXVCFriendsGroupSetting::saveGroupName() {
    save(true);
}

void TDXVCFriendsGroupSetting::save(bool leaveWhenIdle) {
    if (input_) input_->setIsBecomFirstResponder(false);
    if (pending_ > 0) return;
    if (isNilOrEmpty(name_)) {
        TDXAlertView::alertWithTitle(std::string(kEmptyName), std::vector<std::string>{"确定"},
                                     [](int64_t, bool) { TDXAlertView::dismiss(); });
        return;
    }
    auto weak = me();
    auto answered = [weak](const TDXDataErrorPtr& e) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->requestAnswered(e);
    };
    failure_.clear();
    if (isNew) {
        pending_ = 1;
        TDXHUD::show();
        TDXLAPIFriends::friendGroupModify(
            kFriendGroupCreate, 0, name_, members(),
            [answered](uint64_t, uint32_t, const TDXDataErrorPtr& e) { answered(e); });
        return;
    }
    if (!dataFriendGroup) return;
    const auto code = static_cast<uint32_t>(dataFriendGroup->code);
    const bool rename = name_ != dataFriendGroup->groupName;
    pending_ = (added_.empty() ? 0 : 1) + (removed_.empty() ? 0 : 1) + (rename ? 1 : 0);
    if (pending_ == 0) {
        if (leaveWhenIdle) pullBack();
        return;
    }
    TDXHUD::show();
    if (!added_.empty())
        TDXLAPIFriends::friendSetGroup(added_, kFriendGroupAddMembers, code, answered);
    if (!removed_.empty())
        TDXLAPIFriends::friendSetGroup(removed_, kFriendGroupRemoveMembers, code, answered);
    if (rename)
        TDXLAPIFriends::friendGroupModify(
            kFriendGroupRename, code, name_, {},
            [answered](uint64_t, uint32_t, const TDXDataErrorPtr& e) { answered(e); });
}

void TDXVCFriendsGroupSetting::requestAnswered(const TDXDataErrorPtr& e) {
    if (pending_ <= 0) return;
    if ((!e || !e->succeed()) && failure_.empty())
        failure_ = e ? e->errDesc() : std::string("保存失败");
    if (--pending_ > 0) return;
    TDXHUD::dismiss();
    if (!failure_.empty()) {
        TDXHUD::showWithText(failure_);
        return;
    }
    // Saved: what was sent is no longer a change of this visit.
    added_.clear();
    removed_.clear();
    if (dataFriendGroup) dataFriendGroup->groupName = name_;
    updateVC();
}

void TDXVCFriendsGroupSetting::askToLeave() {
    if (input_) input_->setIsBecomFirstResponder(false);
    if (!changed()) {
        pullBack();
        return;
    }
    auto weak = me();
    TDXAlertView::alertWithTitle(std::string("是否保存本次编辑"),
                                 std::vector<std::string>{"不保存", "保存"},
                                 [weak](int64_t index, bool) {
                                     TDXAlertView::dismiss();
                                     auto s = weak.lock();
                                     if (!s) return;
                                     if (index == 0)
                                         s->pullBack();
                                     else if (index == 1)
                                         s->save(false);
                                 });
}

void TDXVCFriendsGroupSetting::deleteFriendGroup() {
    auto weak = me();
    TDXAlertView::alertWithTitle(
        std::string("分组中的联系人不会被删除,是否\n\n删除分组"),
        std::vector<std::string>{"取消", "删除"}, [weak](int64_t index, bool) {
            if (index != 1) return;
            TDXAlertView::dismiss();
            auto s = weak.lock();
            if (!s || !s->dataFriendGroup) return;
            TDXHUD::show();
            TDXLAPIFriends::friendGroupModify(
                kFriendGroupDelete, static_cast<uint32_t>(s->dataFriendGroup->code), "", {},
                [weak](uint64_t, uint32_t, const TDXDataErrorPtr& e) {
                    auto s = weak.lock();
                    if (!s || s->hadCleaned()) return;
                    TDXHUD::dismiss();
                    if (!e || !e->succeed()) {
                        TDXHUD::showWithType(TDXHUD::TypeFailure, e ? e->errDesc() : std::string());
                        return;
                    }
                    s->updateVC();
                });
        });
}

void TDXVCFriendsGroupSetting::updateVC() {
    postNotification("friend_group_had_changed");
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    std::shared_ptr<pf::UIViewController> list;
    for (auto& vc : nav->viewControllers())
        if (dynamic_cast<TDXVCFriendsGroup*>(vc.get())) list = vc;
    cleanSelf();
    if (list)
        nav->popToViewController(list.get(), true);
    else
        nav->popViewController(true);
}

void TDXVCFriendsGroupSetting::cleanSelf() {
    if (hadCleaned()) return;
    if (gridView_) gridView_->removeFromSuperview();
    gridView_.reset();
    dataFriendGroup.reset();
    removed_.clear();
    added_.clear();
    if (input_) input_->setDelegate(nullptr);
    input_.reset();
    if (table_) {
        table_->setDelegate(nullptr);
        table_->dataSource.reset();
    }
    TDXViewController::cleanSelf();
}

// ---- the contact group screen ----

void TDXVCContactGroup::viewDidLoad() {
    TDXViewController::viewDidLoad();
    Nav::setNewTitle(navigationItem(), std::string("分组"));
    std::weak_ptr<TDXVCContactGroup> weak =
        std::static_pointer_cast<TDXVCContactGroup>(sharedController());
    Nav::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->modifyGroup();
        },
        std::nullopt, std::string("ic_navi_setting_group"));
    setup();
    setupData();
    observe(this, "friend_group_had_changed", [weak] {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->setupData();
    });
}

void TDXVCContactGroup::setup() {
    auto self = std::static_pointer_cast<TDXVCContactGroup>(sharedController());
    table_ = listUnderBar(*view());
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(table_);
}

void TDXVCContactGroup::setupData() {
    groups_.clear();
    Nav::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCContactGroup> weak =
        std::static_pointer_cast<TDXVCContactGroup>(sharedController());
    TDXLAPIFriends::friendGetAllGroupsGetType(
        kFriendGetLocalThenServer,
        [weak](const TDXFriendGroupList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e || !e->succeed() || TDXListMerge::isFinalAnswer(*e))
                Nav::setLoading(s->navigationItem(), false);
            TDXListMerge::merge(s->groups_, list, TDXFriendsData::groupCodeOf,
                                TDXListMerge::Known::Keep);
            // The placeholder shows over a table without groups.
            s->showEmptyView = s->groups_.empty();
            if (s->groups_.empty())
                s->attachEmptyDataSet(*s->table_);
            else
                s->table_->emptyDataSetSource.reset();
            s->table_->reloadData();
        });
}

void TDXVCContactGroup::modifyGroup() {
    if (auto* nav = aNavigationController(*this))
        nav->pushViewController(TDXScreenRegistry::create(TDXVCFriendsGroup::kClassName), true);
}

int64_t TDXVCContactGroup::numberOfRows(pf::UITableView&, int64_t section) {
    if (section < 0 || static_cast<size_t>(section) >= groups_.size()) return 0;
    const auto& g = *groups_[static_cast<size_t>(section)];
    return g.statusOpen ? static_cast<int64_t>(g.friends.size()) : 0;
}

pf::CGFloat TDXVCContactGroup::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return bigScreen() ? 68 : 65;
}

pf::CGFloat TDXVCContactGroup::heightForHeader(pf::UITableView&, int64_t) {
    return bigScreen() ? 46 : 43;
}

std::shared_ptr<pf::UIView> TDXVCContactGroup::viewForHeader(pf::UITableView&, int64_t section) {
    if (section < 0 || static_cast<size_t>(section) >= groups_.size()) return nullptr;
    const auto& g = *groups_[static_cast<size_t>(section)];
    const double w = screenWidth(), h = bigScreen() ? 46 : 43;
    auto b = std::make_shared<pf::UIButton>(pf::CGRect{0, 0, w, h});
    b->setBackgroundColor(theme().color_ffffff());
    b->setTag(kTagHeaderBase + section);
    std::weak_ptr<TDXVCContactGroup> weak =
        std::static_pointer_cast<TDXVCContactGroup>(sharedController());
    b->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
        if (auto s = weak.lock()) s->buttonClicked(c);
    });
    auto name = std::make_shared<pf::UILabel>(pf::CGRect{40, 12.5, 180, 18});
    name->setText(g.groupName);
    name->setTextColor(theme().color_Title());
    name->setFont(theme().font_Title());
    b->addSubview(name);
    b->layer().addSublayer(lineWithFrame({0, 0, w, 0.5}));
    if (static_cast<size_t>(section) + 1 == groups_.size() && !g.statusOpen)
        b->layer().addSublayer(lineWithFrame({0, h - 0.5, w, 0.5}));
    auto tri = std::make_shared<pf::UIImageView>(pf::CGRect{15, 16.5, 10, 10});
    tri->setTag(kTagTriangle);
    tri->setImage(imageWithGroupStatus(g.statusOpen));
    b->addSubview(tri);
    return b;
}

void TDXVCContactGroup::buttonClicked(pf::UIControl& sender) {
    const int64_t section = sender.tag() - kTagHeaderBase;
    if (section < 0 || static_cast<size_t>(section) >= groups_.size()) return;
    auto& g = *groups_[static_cast<size_t>(section)];
    g.statusOpen = !g.statusOpen;
    table_->reloadSections({section}, pf::UITableViewRowAnimation::Automatic);
}

std::shared_ptr<pf::UITableViewCell> TDXVCContactGroup::cellForRow(pf::UITableView& tv,
                                                                   pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOne>("cellIdentifier");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->setHeightCell(bigScreen() ? 68 : 65);
    }
    if (ip.section < 0 || static_cast<size_t>(ip.section) >= groups_.size()) return cell;
    const auto& members = groups_[static_cast<size_t>(ip.section)]->friends;
    if (ip.row < 0 || static_cast<size_t>(ip.row) >= members.size()) return cell;
    auto& f = *members[static_cast<size_t>(ip.row)];
    auto name = f.noteNameText();
    setImageDataText(*cell->imgVIcon(), name);
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    cell->txtVSecond()->redrawViewWithTDXDataText(f.signText());
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(static_cast<size_t>(ip.row) + 1 == members.size() ? 0.1 : 0);
    return cell;
}

void TDXVCContactGroup::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.section < 0 || static_cast<size_t>(ip.section) >= groups_.size()) return;
    const auto& members = groups_[static_cast<size_t>(ip.section)]->friends;
    if (ip.row >= 0 && static_cast<size_t>(ip.row) < members.size())
        openProfile(*this, members[static_cast<size_t>(ip.row)]);
}

std::shared_ptr<pf::NSAttributedString> TDXVCContactGroup::titleForEmptyDataSet(pf::UIScrollView&) {
    pf::TextAttributes a;
    a.font = theme().font_Content();
    a.foregroundColor = theme().color_999999();
    return std::make_shared<pf::NSAttributedString>(
        std::string("暂无分组\n您可以通过分组来管理好友哦"), a);
}

void TDXVCContactGroup::cleanSelf() {
    if (hadCleaned()) return;
    pf::NotificationCenter::defaultCenter().removeObserversOf(this);
    TDXViewController::cleanSelf();
}
