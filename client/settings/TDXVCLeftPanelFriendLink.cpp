#include "client/settings/TDXVCLeftPanelFriendLink.h"

#include <any>
#include <map>
#include <memory>
#include <string>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataError.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kLinkCellId = "cellReuse";

uint64_t ownCode() {
    auto app = AppDelegate::shared();
    auto acc = app ? app->loginAccount() : nullptr;
    return acc && acc->account ? acc->account->accountCode : 0;
}

}  // namespace

TDXVCLeftPanelFriendLink::TDXVCLeftPanelFriendLink() {
    // The first section header starts below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
}

void TDXVCLeftPanelFriendLink::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "友情链接";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    setup();
    setupData();
}

void TDXVCLeftPanelFriendLink::setup() {
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto me = std::static_pointer_cast<TDXVCLeftPanelFriendLink>(sharedController());
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    view()->addSubview(table);
    tableView_ = table;
}

void TDXVCLeftPanelFriendLink::setupData() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelFriendLink> weak =
        std::static_pointer_cast<TDXVCLeftPanelFriendLink>(sharedController());
    TDXLAPIPlayer::getIssuerAndEntityWithCode(
        ownCode(), [weak](const TDXLAPIPlayer::FishRankList& list, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (!e || !e->succeed()) {
                TDXHUD::showWithText(e ? e->errDesc() : std::string());
                return;
            }
            s->sections = list;
            if (auto* t = s->tableView()) t->reloadData();
        });
}

void TDXVCLeftPanelFriendLink::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}

int64_t TDXVCLeftPanelFriendLink::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCLeftPanelFriendLink::numberOfRows(pf::UITableView&, int64_t section) {
    const auto& r = sections[static_cast<size_t>(section)];
    return r ? static_cast<int64_t>(r->aryData.size()) : 0;
}

uint64_t TDXVCLeftPanelFriendLink::codeAt(pf::NSIndexPath ip) const {
    const auto& r = sections[static_cast<size_t>(ip.section)];
    return r->aryData[static_cast<size_t>(ip.row)]->code;
}

pf::CGFloat TDXVCLeftPanelFriendLink::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOne::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCLeftPanelFriendLink::viewForHeader(pf::UITableView&,
                                                                    int64_t section) {
    const double w = TDXBundle::mainScreenBounds().width;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, 36}});
    v->setBackgroundColor(theme.color_Section());
    auto l = std::make_shared<pf::UILabel>(pf::CGRect{{12, section == 4 ? 8.0 : 13.0}, {w, 15}});
    l->setFont(theme.font_Section());
    l->setTextColor(theme.color_999999());
    l->setText(section == 0 ? "发行方" : "优秀商户");
    v->addSubview(l);
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelFriendLink::cellForRow(pf::UITableView& tv,
                                                                          pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOne>(tv.dequeueReusableCell(kLinkCellId));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, kLinkCellId);
    const double w = TDXBundle::mainScreenBounds().width;
    cell->setFrame(pf::CGRect{{0, 0}, {w, heightForRow(tv, ip)}});
    cell->btnRight();
    auto entity = TDXData::init<TDXDataEntity>();
    entity->entityCode = codeAt(ip);
    auto name = entity->nameText();
    cell->txtVTitle()->redrawViewWithTDXDataText(name);
    setImageDataText(*cell->imgVIcon(), name);
    return cell;
}

void TDXVCLeftPanelFriendLink::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto vc = TDXScreenRegistry::create("TDXVCDetailEntity");
    if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
        auto entity = TDXData::init<TDXDataEntity>();
        entity->entityCode = codeAt(ip);
        base->aData = entity;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"type", 0}, {"entityCode", entity->entityCode}});
    }
    if (auto* nav = navigationController()) nav->pushViewController(vc, true);
}
