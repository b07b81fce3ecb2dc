#include "client/settings/TDXVCLeftPanelAccountSafe.h"

#include <any>
#include <map>
#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr const char* kSafeCellId = "TDXVCLeftPanelRootCellId";
// Ask the service, not the device's copy.
constexpr uint8_t kFromServer = 2;

std::shared_ptr<TDXVCLeftPanelAccountSafe> safeScreen(TDXVCLeftPanelAccountSafe* vc) {
    return std::static_pointer_cast<TDXVCLeftPanelAccountSafe>(vc->sharedController());
}

}  // namespace

TDXVCLeftPanelAccountSafe::TDXVCLeftPanelAccountSafe() {
    // The rows start below the bar with their 18 pt gap above the first.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
}
TDXVCLeftPanelAccountSafe::~TDXVCLeftPanelAccountSafe() = default;

void TDXVCLeftPanelAccountSafe::viewDidLoad() {
    TDXViewController::viewDidLoad();
    setup();
    setupData();
    setupEng();
}

void TDXVCLeftPanelAccountSafe::setup() {
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("账号安全"));
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                               pf::UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto me = safeScreen(this);
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    view()->addSubview(table);
    tableView_ = table;
}

void TDXVCLeftPanelAccountSafe::setupData() {
    mDataInfo = {kRowPassword, kRowPhone};
    // A guest has no vice accounts to keep.
    auto app = AppDelegate::shared();
    auto acc = app ? app->loginAccount() : nullptr;
    if (acc && !acc->isVisitor) mDataInfo.push_back(kRowAssociated);
}

void TDXVCLeftPanelAccountSafe::setupEng() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelAccountSafe> weak = safeScreen(this);
    TDXLAPIPlayer::getPlayerPhone(
        kFromServer, [weak](const std::shared_ptr<TDXDataPlayer>& p, const TDXDataErrorPtr& err) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            TDXNavigationItem::setLoading(s->navigationItem(), false);
            if (err && err->succeed() && p) {
                s->player = p;
                if (auto* t = s->tableView()) t->reloadData();
                return;
            }
            TDXHUD::showWithText(std::string("获取当前手机号码失败"));
        });
}

void TDXVCLeftPanelAccountSafe::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    TDXViewController::cleanSelf();
}

pf::CGFloat TDXVCLeftPanelAccountSafe::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelAccountSafe::cellForRow(pf::UITableView& tv,
                                                                           pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(tv.dequeueReusableCell(kSafeCellId));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, kSafeCellId);
    const double w = TDXBundle::mainScreenBounds().width;
    cell->setFrame(pf::CGRect{{0, 0}, {w, heightForRow(tv, ip)}});
    const auto& title = mDataInfo[static_cast<size_t>(ip.row)];
    const bool last = ip.row + 1 == static_cast<int64_t>(mDataInfo.size());
    cell->setHideLeftIcon(true);
    cell->setSeparateBottomX(last ? 0.5 : 0);
    cell->setHideTopSeparate(ip.row != 0);
    cell->btnRight();
    cell->setWidthRightLabDesc(w / 2);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(title));
    cell->labRightDesc()->setText(title == kRowPhone && player ? player->phone : std::string());
    return cell;
}

void TDXVCLeftPanelAccountSafe::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto* nav = navigationController();
    if (!nav) return;
    const auto& title = mDataInfo[static_cast<size_t>(ip.row)];
    if (title == kRowPassword) {
        nav->pushViewController(TDXScreenRegistry::create("TDXVCLeftPanelChangePassword"), true);
    } else if (title == kRowPhone) {
        auto vc = TDXScreenRegistry::create("TDXVCLeftPanelChangPhone");
        if (auto* t = dynamic_cast<TDXViewController*>(vc.get())) {
            t->mDicParam = std::make_shared<std::map<std::string, std::any>>();
            (*t->mDicParam)["phoneNum"] = player ? player->phone : std::string();
        }
        nav->pushViewController(vc, true);
    } else if (title == kRowAssociated) {
        nav->pushViewController(TDXScreenRegistry::create("TDXVCLeftPanelAssociated"), true);
    }
}
