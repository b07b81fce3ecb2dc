#include "client/settings/TDXVCOwn.h"

#include <utility>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/qr/TDXVQRCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace {

enum : uint8_t {
    kOprBasket = 1,
    kOprFriends = 4,
    kOprSettings = 8,
    kOprManage = 9,
    kOprEntry = 100
};
constexpr uint32_t kRedDotBasket = 8242;
constexpr uint8_t kWebManageCentre = 15;
constexpr double kExceptionPressSeconds = 3.0;

std::shared_ptr<TDXDataAccount> ownAccount() {
    auto app = AppDelegate::shared();
    return app ? app->loginAccount() : nullptr;
}

double ownScreenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

void TDXVCOwn::viewDidLoad() {
    TDXViewController::viewDidLoad();
    navTitle = "我";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    handleException();
    setupUI();
    setupData();
    std::weak_ptr<TDXVCOwn> weak = me();
    pf::NotificationCenter::defaultCenter().addObserver(
        kNotifyReddot, nullptr,
        [weak](const pf::Notification& n) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (auto* kv = n.info<std::shared_ptr<TDXKeyValue>>("object"))
                s->handleReddotChanged(*kv);
        },
        static_cast<TDXViewController*>(this));
}

void TDXVCOwn::handleException() {
    auto* titleView = navigationItem().titleView.get();
    auto* title = titleView ? titleView->viewWithTag(TDXNavigationItem::kTagTitle) : nullptr;
    if (!title) return;
    title->setUserInteractionEnabled(true);
    if (auto* rich = dynamic_cast<TDXRichTextView*>(title)) rich->setHandleTap(false);
    std::weak_ptr<TDXVCOwn> weak = me();
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            if (g.state() != pf::UIGestureRecognizerState::Began) return;
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->pushToException();
        });
    press->minimumPressDuration = kExceptionPressSeconds;
    title->addGestureRecognizer(press);
}

void TDXVCOwn::pushToException() {
    const bool release = TDXThemeConfig::sharedInstance().runingMode() == 0;
    std::weak_ptr<TDXVCOwn> weak = me();
    TDXAlertView::actionSheetWithTitle(
        "请选择操作项",
        {"崩溃日志", std::string("切换") + (release ? "Release" : "Debug") + "模式", "取消"},
        [weak](int64_t index, bool) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (index == 0) {
                if (auto* nav = s->navigationController())
                    nav->pushViewController(TDXScreenRegistry::create("TDXVCException"), true);
            } else if (index == 1) {
                auto& theme = TDXThemeConfig::sharedInstance();
                theme.setRuningMode(theme.runingMode() == 0 ? 1 : 0);
                if (auto app = AppDelegate::shared()) app->changeToMain();
            }
        });
}

void TDXVCOwn::viewDidAppear(bool animated) {
    TDXViewController::viewDidAppear(animated);
    reloadData();
}

void TDXVCOwn::cleanSelf() {
    if (hadCleaned()) return;
    if (auto tv = tableView_.lock()) {
        tv->dataSource.reset();
        tv->setDelegate(nullptr);
    }
    tableView_.reset();
    TDXViewController::cleanSelf();
}

void TDXVCOwn::setupUI() {
    // Rows start below the bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    auto tv = std::make_shared<pf::UITableView>(view()->bounds());
    tv->setAutoresizingMask(pf::UIViewAutoresizingFlexibleWidth |
                            pf::UIViewAutoresizingFlexibleHeight);
    auto self = me();
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    tv->delaysContentTouches = false;
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(pf::UIColor::clearColor());
    tv->setContentInset(pf::UIEdgeInsets{0, 0, 18, 0});
    view()->addSubview(tv);
    tableView_ = tv;
}

void TDXVCOwn::setupData() {
    auto iss = issuer();
    auto row = [](const std::string& title, const std::string& icon, const std::string& screen,
                  uint8_t opr) {
        auto r = TDXData::init<TDXDataCell>();
        r->title = title;
        r->hasSecondVC = true;
        r->content = imageWithFileName(icon);
        r->oprType = opr;
        if (!screen.empty()) r->classVC = [screen] { return TDXScreenRegistry::create(screen); };
        return r;
    };
    sections.clear();
    sections.push_back({row("个人资料", "ic_own_collect", "TDXVCPlayerInfo", 0)});
    std::vector<std::shared_ptr<TDXDataCell>> own;
    if (!iss || !iss->hideBasket) {
        auto basket = row("鱼仓", "ic_own_fish", "TDXVCBasket", kOprBasket);
        basket->redDotKey = kRedDotBasket;
        own.push_back(basket);
    }
    if (!iss || !iss->hideGift) own.push_back(row("Pombi", "ic_ocean_gift", "TDXVCGift", 3));
    if (!iss || !iss->hideStock) own.push_back(row("股票", "ic_own_stock", "TDXVCStock", 6));
    entries_ = TDXStandInEntries::of(kClassName);
    for (size_t i = 0; i < entries_.size(); ++i)
        own.push_back(row(entries_[i].title, entries_[i].imageName, std::string(),
                          static_cast<uint8_t>(kOprEntry + i)));
    if (!own.empty()) sections.push_back(std::move(own));
    sections.push_back({row("好友", "ic_own_friend", "TDXVCContact", kOprFriends),
                        row("群组", "ic_own_group", "TDXVCRoom", 5)});
    sections.push_back({row("管理中心", "ic_own_manage", "TDXVCWeb", kOprManage)});
    sections.push_back({row("设置", "ic_own_setting", "TDXVCLeftPanelSetting", kOprSettings)});
    if (auto tv = tableView_.lock()) tv->reloadData();
}

void TDXVCOwn::reloadData() {
    auto acc = ownAccount();
    if (!acc) return;
    outstanding_ = 1;
    TDXNavigationItem::setLoading(navigationItem(), true);
    for (auto& e : entries_)
        if (e.reload) e.reload();
    std::weak_ptr<TDXVCOwn> weak = me();
    TDXLAPIPlayer::getPlayerBasic(
        acc->accountCode(), 4, 2,
        [weak](const std::shared_ptr<TDXDataPlayer>& player, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e->succeed() && player) {
                if (auto a = ownAccount()) a->tidemarID = player->tidemarID;
                if (auto tv = s->tableView_.lock()) tv->reloadData();
            }
            s->answered();
        });
}

void TDXVCOwn::answered() {
    if (outstanding_ > 0 && --outstanding_ == 0)
        TDXNavigationItem::setLoading(navigationItem(), false);
}

void TDXVCOwn::getData(
    uint32_t key,
    const std::function<void(int64_t, int64_t, std::shared_ptr<TDXDataCell>)>& block) {
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t r = 0; r < sections[s].size(); ++r)
            if (key != 0 && sections[s][r]->redDotKey == key) {
                block(static_cast<int64_t>(s), static_cast<int64_t>(r), sections[s][r]);
                return;
            }
    block(-1, -1, nullptr);
}

void TDXVCOwn::handleReddotChanged(const std::shared_ptr<TDXKeyValue>& kv) {
    if (!kv) return;
    auto item = std::dynamic_pointer_cast<TDXUITabBarItem>(tabBarItem());
    if (!item || static_cast<uint32_t>(item->index()) != kv->tabIndex) return;
    std::weak_ptr<TDXVCOwn> weak = me();
    getData(kv->aKey, [weak, kv](int64_t section, int64_t row, std::shared_ptr<TDXDataCell> cell) {
        auto s = weak.lock();
        if (!s || !cell) return;
        if (!cell->kv()) cell->setKv(kv);
        auto bound = cell->kv();
        bound->lValue = kv->lValue;
        if (kv->isRelated) {
            bound->relateCount = kv->relateCount;
            bound->relateCode = kv->relateCode;
            bound->circleType = kv->circleType;
        }
        if (auto tv = s->tableView_.lock())
            tv->reloadRows({pf::NSIndexPath::forRow(row, section)},
                           pf::UITableViewRowAnimation::None);
    });
}

int64_t TDXVCOwn::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(sections.size());
}

int64_t TDXVCOwn::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(sections[static_cast<size_t>(section)].size());
}

pf::CGFloat TDXVCOwn::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.section == 0 ? 80 : TDXTableViewCellOneSmall::getCellHeight();
}

std::shared_ptr<pf::UIView> TDXVCOwn::viewForHeader(pf::UITableView&, int64_t) {
    auto v = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {ownScreenWidth(), 18}});
    v->setBackgroundColor(pf::UIColor::clearColor());
    return v;
}

std::shared_ptr<pf::UITableViewCell> TDXVCOwn::headerCell(pf::UITableView& tv) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell("header"));
    if (!cell)
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, "header");
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, 80}});
    cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(me());
    cell->setWidthRightOprBtn(22);
    cell->setWidthLeftIcon(60);
    cell->setHeightCell(80);
    cell->setColorRightOpr(pf::UIColor::clearColor());
    auto opr = cell->btnRightOpr();
    opr->setBackgroundColor(pf::UIColor::clearColor());
    opr->layer().borderWidth = 0;
    opr->setImage(imageWithFileName("ic_own_qr"), pf::UIControlStateNormal);
    auto acc = ownAccount();
    auto name = acc ? acc->nickNameText() : nullptr;
    if (name) {
        setImageDataText(*cell->imgVIcon(), name);
        cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithDataText(name));
    }
    auto iss = issuer();
    const std::string id = acc && !isNilOrEmpty(acc->tidemarID) ? acc->tidemarID : "未设置";
    auto second =
        TDXDataText::initWithText((iss ? iss->issuerNameTDID : std::string()) + "：" + id);
    cell->txtVSecond()->redrawViewWithTDXDataText(second);
    cell->setHideTopSeparate(false);
    cell->setSeparateBottomX(0.01);
    return cell;
}

std::shared_ptr<pf::UITableViewCell> TDXVCOwn::cellForRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    if (ip.section == 0) return headerCell(tv);
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellOneSmall>(
        tv.dequeueReusableCell("cellIdentifier"));
    const double w = ownScreenWidth();
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cellIdentifier");
        cell->setWidthLeftIcon(25);
        auto dot = std::make_shared<pf::UIView>(pf::CGRect{{w - 16, 8}, {8, 8}});
        dot->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Badge());
        dot->layer().cornerRadius = 4;
        dot->setClipsToBounds(true);
        dot->setHidden(true);
        dot->setTag(kDotTag);
        cell->contentView()->addSubview(dot);
    }
    const auto& sec = sections[static_cast<size_t>(ip.section)];
    const auto& r = sec[static_cast<size_t>(ip.row)];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    auto* dot = cell->contentView()->viewWithTag(kDotTag);
    dot->setHidden(true);
    dot->setFrame(pf::CGRect{{w - 16, 8}, {8, 8}});
    if (r->redDotKey == kRedDotBasket && r->hasNew()) dot->setHidden(false);
    auto settings = TDXAppSettings::sharedInstance();
    if (r->oprType == kOprSettings && settings && settings->versionStatus == 1) {
        dot->setHidden(false);
        dot->setFrame(
            pf::CGRect{{w - 16, (TDXTableViewCellOneSmall::getCellHeight() - 8) * 0.5}, {8, 8}});
    }
    cell->txtVTitle()->redrawViewWithTDXDataText(r->titleText());
    cell->imgVIcon()->setImage(std::static_pointer_cast<pf::UIImage>(r->content));
    cell->btnRight();
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(sec.size()) ? 0.01 : 0);
    return cell;
}

void TDXVCOwn::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    const auto& r = sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)];
    if (r->oprType >= kOprEntry && r->oprType - kOprEntry < static_cast<int>(entries_.size())) {
        entries_[r->oprType - kOprEntry].open(*this);
        return;
    }
    if (!r->classVC) {
        TDXHUD::showWithText(std::string("建设中"));
        return;
    }
    auto screen = r->classVC();
    if (auto* base = dynamic_cast<TDXViewController*>(screen.get())) {
        if (auto* web = dynamic_cast<TDXVCWeb*>(base))
            web->setWebType(kWebManageCentre);  // titles itself
        else
            base->navTitle = r->title;
    }
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(screen, true);
}

void TDXVCOwn::cellItemOperation(TDXTableViewCell&) {
    auto acc = ownAccount();
    if (!acc) return;
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = acc->accountCode();
    player->tidemarID = acc->tidemarID;
    TDXAlertView::alertWithView(TDXVQRCode::showQRCodeWithPlayer(player, false),
                                [](int64_t, bool) {});
    TDXAlertView::touchDismiss(true);
}
