#include "client/rooms/ui/TDXVCRoomSponsor.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/UIHelper.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"

namespace TDXRoomSponsor {

std::shared_ptr<TDXDataRoom> changeOf(uint64_t roomCode, uint64_t sponsorCode) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = roomCode;
    room->sponsorCode = sponsorCode;
    return room;
}

void announce(uint64_t sponsorCode) {
    pf::NotificationCenter::defaultCenter().post("setSponsorEntity", nullptr,
                                                 {{"object", sponsorCode}});
}

}  // namespace TDXRoomSponsor

namespace {

constexpr const char* kCellReuse = "cellReuse";

std::shared_ptr<TDXTableViewCellOne> entityCell(pf::UITableView& tv, uint64_t entityCode) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOne>(tv.dequeueReusableCell(kCellReuse));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, kCellReuse);
    cell->setFrame(pf::CGRect(0, 0, tv.bounds().size.width, TDXTableViewCellOne::getCellHeight()));
    auto entity = TDXData::init<TDXDataEntity>();
    entity->entityCode = entityCode;
    auto text = entity->nameText();
    cell->txtVTitle()->redrawViewWithTDXDataText(text);
    setImageDataText(*cell->imgVIcon(), text);
    return cell;
}

std::shared_ptr<pf::UITableView> plainTable(pf::UIView& view) {
    auto table = std::make_shared<pf::UITableView>(view.bounds());
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    return table;
}

}  // namespace

// ---- the sponsor screen ----

void TDXVCRoomSponsor::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCRoomSponsor>(); });
    TDXScreenRegistry::registerClass(TDXVCRoomSetSponsor::kClassName,
                                     [] { return std::make_shared<TDXVCRoomSetSponsor>(); });
}

void TDXVCRoomSponsor::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    std::weak_ptr<TDXVCRoomSponsor> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->navRightBtnClick();
        },
        std::nullopt, std::string("ic_navi_selCompany"));
    TDXNavigationItem::setNewTitle(navigationItem(), "赞助商家");
    setup();
}

void TDXVCRoomSponsor::setup() {
    tableView_ = plainTable(*view());
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void TDXVCRoomSponsor::navRightBtnClick() {
    auto vc = std::make_shared<TDXVCRoomSetSponsor>();
    vc->haveSponsor = true;
    vc->roomCode = roomCode;
    vc->delegate = std::static_pointer_cast<TDXVCRoomSetSponsorDelegate>(me());
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

void TDXVCRoomSponsor::setSponsorEntity(uint64_t entityCode) {
    sponsorCode = entityCode;
    if (tableView_) tableView_->reloadData();
}

pf::CGFloat TDXVCRoomSponsor::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCRoomSponsor::cellForRow(pf::UITableView& tv,
                                                                  pf::NSIndexPath) {
    auto cell = entityCell(tv, sponsorCode);
    cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(me());
    // Opaque, so the delete button waits behind the row until it is swiped open.
    cell->contentView()->setBackgroundColor(pf::UIColor::whiteColor());
    auto remove =
        TDXSwipeTableCell::buttonWithTitle("", imageWithFileName("ic_session_delete"),
                                           TDXThemeConfig::sharedInstance().color_Badge(), 60);
    cell->setRightButtons({remove});
    return cell;
}

void TDXVCRoomSponsor::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto vc = TDXScreenRegistry::create("TDXVCDetailEntity");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        auto entity = TDXData::init<TDXDataEntity>();
        entity->entityCode = sponsorCode;
        base->aData = entity;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"type", 0}});
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
}

bool TDXVCRoomSponsor::swipeTableCellTappedButton(TDXSwipeTableCell&, int64_t index,
                                                  Direction direction) {
    if (direction != RightToLeft || index != 0) return true;
    std::weak_ptr<TDXVCRoomSponsor> weak = me();
    TDXAlertView::alertWithTitle(std::string("是否删除当前赞助商家"), std::nullopt,
                                 [weak](int64_t, bool cancelled) {
                                     TDXAlertView::dismiss();
                                     auto s = weak.lock();
                                     if (!s || s->hadCleaned() || cancelled) return;
                                     s->removeSponsor();
                                 });
    TDXAlertView::touchDismiss(true);
    return true;
}

void TDXVCRoomSponsor::removeSponsor() {
    std::weak_ptr<TDXVCRoomSponsor> weak = me();
    TDXLAPIRoom::roomSetting(TDXRoomSponsor::changeOf(roomCode, 0), kRoomSetSponsor,
                             [weak](const TDXDataErrorPtr& e) {
                                 auto s = weak.lock();
                                 if (!s || s->hadCleaned()) return;
                                 if (!e->succeed()) {
                                     TDXHUD::showWithText(e->errDesc());
                                     return;
                                 }
                                 TDXRoomSponsor::announce(0);
                                 s->pullBack();
                             });
}

void TDXVCRoomSponsor::cleanSelf() {
    if (hadCleaned()) return;
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}

// ---- the choice screen ----

namespace {

class SponsorSearchBar : public pf::UISearchBarDelegate {
public:
    explicit SponsorSearchBar(std::weak_ptr<TDXVCRoomSetSponsor> vc) : vc_(std::move(vc)) {}
    void searchButtonClicked(pf::UISearchBar&) override {
        if (auto v = vc_.lock(); v && !v->hadCleaned()) v->searchBarSearchButtonClicked();
    }

private:
    std::weak_ptr<TDXVCRoomSetSponsor> vc_;
};

}  // namespace

void TDXVCRoomSetSponsor::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXNavigationItem::setNewTitle(navigationItem(), "选择赞助商家");
    setup();
}

void TDXVCRoomSetSponsor::setup() {
    tableView_ = plainTable(*view());
    auto self = me();
    tableView_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tableView_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    attachEmptyDataSet(*tableView_);
    showEmptyView = !haveSponsor;
    searchBar_ =
        std::make_shared<pf::UISearchBar>(pf::CGRect(0, 0, view()->bounds().size.width, 44));
    searchBar_->setPlaceholder("搜索商家名称");
    searchDelegate_ = std::make_shared<SponsorSearchBar>(self);
    searchBar_->delegate = searchDelegate_;
    tableView_->setTableHeaderView(searchBar_);
    view()->addSubview(tableView_);
}

std::shared_ptr<pf::NSAttributedString> TDXVCRoomSetSponsor::titleForEmptyDataSet(
    pf::UIScrollView&) {
    return std::make_shared<pf::NSAttributedString>(kEmptyTitle);
}

void TDXVCRoomSetSponsor::searchBarSearchButtonClicked() {
    view()->endEditing(true);
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCRoomSetSponsor> weak = me();
    TDXLAPIPublic::getEntityList(
        searchBar_ ? searchBar_->text() : std::string(),
        [weak](TDXList<TDXDataEntitySponsor> list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            // A search that finds nothing keeps the last results in view.
            if (!e->succeed() || !list || list->empty()) return;
            s->results.assign(list->begin(), list->end());
            if (s->tableView_) s->tableView_->reloadData();
        });
}

pf::CGFloat TDXVCRoomSetSponsor::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCRoomSetSponsor::cellForRow(pf::UITableView& tv,
                                                                     pf::NSIndexPath ip) {
    const uint64_t code = ip.row >= 0 && ip.row < static_cast<int64_t>(results.size())
                              ? results[ip.row]->entityCode
                              : 0;
    return entityCell(tv, code);
}

void TDXVCRoomSetSponsor::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    view()->endEditing(true);
    if (ip.row >= 0) choose(static_cast<size_t>(ip.row));
}

void TDXVCRoomSetSponsor::choose(size_t row) {
    if (row >= results.size()) return;
    const uint64_t entityCode = results[row]->entityCode;
    auto entity = TDXData::init<TDXDataEntity>();
    entity->entityCode = entityCode;
    auto text = TDXDataText::init();
    text->addText("是否将", 0xFF333333u);
    text->addText(entity->nameText()->showText(), 0xFF16A8EFu);
    text->addText("设置为赞助商家", 0xFF333333u);
    std::weak_ptr<TDXVCRoomSetSponsor> weak = me();
    TDXAlertView::alertWithDataText(text, std::vector<std::string>{"取消", "确定"},
                                    [weak, entityCode](int64_t, bool cancelled) {
                                        if (cancelled) return;
                                        TDXAlertView::dismiss();
                                        auto s = weak.lock();
                                        if (!s || s->hadCleaned()) return;
                                        s->setSponsor(entityCode);
                                    });
    TDXAlertView::touchDismiss(true);
}

void TDXVCRoomSetSponsor::setSponsor(uint64_t entityCode) {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCRoomSetSponsor> weak = me();
    TDXLAPIRoom::roomSetting(TDXRoomSponsor::changeOf(roomCode, entityCode), kRoomSetSponsor,
                             [weak, entityCode](const TDXDataErrorPtr& e) {
                                 auto s = weak.lock();
                                 if (!s || s->hadCleaned()) return;
                                 TDXNavigationItem::setLoading(s->navigationItem(), false);
                                 if (!e->succeed()) {
                                     TDXHUD::showWithText(e->errDesc());
                                     return;
                                 }
                                 TDXRoomSponsor::announce(entityCode);
                                 if (auto d = s->delegate.lock()) d->setSponsorEntity(entityCode);
                                 s->popVC(entityCode);
                             });
}

void TDXVCRoomSetSponsor::popVC(uint64_t entityCode) {
    std::weak_ptr<TDXVCRoomSetSponsor> weak = me();
    UIHelper::delayDoingWithAsyc(0.5, nullptr, [weak, entityCode](std::shared_ptr<void>) {
        auto s = weak.lock();
        if (!s) return;
        auto* nav = aNavigationController(*s);
        if (!nav) return;
        for (const auto& vc : nav->viewControllers())
            if (std::dynamic_pointer_cast<TDXVCRoomSponsor>(vc)) {
                nav->popToViewController(vc.get(), true);
                return;
            }
        auto sponsor = std::make_shared<TDXVCRoomSponsor>();
        sponsor->sponsorCode = entityCode;
        sponsor->roomCode = s->roomCode;
        auto stack = nav->viewControllers();
        if (!stack.empty()) stack.pop_back();
        stack.push_back(sponsor);
        nav->setViewControllers(std::move(stack), true);
    });
}

void TDXVCRoomSetSponsor::scrollViewDidScroll(pf::UIScrollView&) {
    view()->endEditing(true);
}

void TDXVCRoomSetSponsor::cleanSelf() {
    if (hadCleaned()) return;
    if (searchBar_) searchBar_->delegate.reset();
    searchBar_.reset();
    searchDelegate_.reset();
    if (tableView_) {
        tableView_->dataSource.reset();
        tableView_->setDelegate(nullptr);
        tableView_->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}
