#include "client/contacts/friends/TDXVCFriendsHideCircle.h"

#include <algorithm>
#include <any>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/friends/TDXFriendsData.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"

namespace Nav = TDXNavigationItem;
using TDXFriendsData::bigScreen;
using TDXFriendsData::screenHeight;
using TDXFriendsData::screenWidth;
using TDXFriendsData::theme;

std::string TDXVCFriendsHideCircle::zoneName() const {
    auto i = issuer();
    return i ? i->issuerNameZoneFriend : std::string();
}

// The zone name is inserted as an argument: an edition's name never becomes a format.
std::string TDXVCFriendsHideCircle::rowTitle(int64_t section) const {
    return section == 0 ? "隐藏我的" + zoneName() + "动态" : "屏蔽他/她" + zoneName() + "动态";
}

std::string TDXVCFriendsHideCircle::footerText(int64_t section) const {
    return section == 0 ? "开启后，对方将无法看到您再" + zoneName() + "发布的消息"
                        : "开启后，你将无法看到对方在" + zoneName() + "发布的消息";
}

void TDXVCFriendsHideCircle::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // Opened by class name, the code comes as a parameter.
    if (mDicParam)
        if (auto it = mDicParam->find("friendCode"); it != mDicParam->end())
            if (auto* code = std::any_cast<uint64_t>(&it->second)) friendCode = *code;
    Nav::setNewTitle(navigationItem(), "隐藏" + zoneName() + "动态");
    setup();
    setupData();
}

void TDXVCFriendsHideCircle::setup() {
    auto self = std::static_pointer_cast<TDXVCFriendsHideCircle>(sharedController());
    const pf::CGRect f = view()->frame();
    const double top = TDXSearchDisplay::kTopBand + 12;
    table_ = std::make_shared<pf::UITableView>(
        pf::CGRect{f.origin.x, top, f.size.width, std::max(0.0, screenHeight() - top)});
    table_->setBackgroundColor(pf::UIColor::clearColor());
    table_->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table_->rowHeight = bigScreen() ? 46 : 43;
    table_->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(self);
    table_->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(self));
    view()->addSubview(table_);
}

void TDXVCFriendsHideCircle::setupData() {
    friend_ = TDXData::init<TDXDataFriend>();
    friend_->playerCode = friendCode;
    Nav::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCFriendsHideCircle> weak =
        std::static_pointer_cast<TDXVCFriendsHideCircle>(sharedController());
    TDXLAPIFriends::friendInfo(friend_, [weak](const TDXFriendPtr& f, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        Nav::setLoading(s->navigationItem(), false);
        if (!e || !e->succeed()) {
            TDXHUD::showWithText(e ? e->errDesc() : std::string());
            return;
        }
        if (f) s->friend_ = f;
        s->table_->reloadData();
    });
}

pf::CGFloat TDXVCFriendsHideCircle::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return bigScreen() ? 46 : 43;
}

pf::CGFloat TDXVCFriendsHideCircle::heightForFooter(pf::UITableView&, int64_t) {
    return bigScreen() ? 46 : 43;
}

std::shared_ptr<pf::UIView> TDXVCFriendsHideCircle::viewForFooter(pf::UITableView&,
                                                                  int64_t section) {
    const double w = screenWidth();
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, bigScreen() ? 46.0 : 43.0});
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{12, 0, w, 32});
    label->setFont(theme().font_Content());
    label->setTextColor(theme().color_999999());
    label->setBackgroundColor(pf::UIColor::clearColor());
    label->setText(footerText(section));
    footer->addSubview(label);
    return footer;
}

std::shared_ptr<pf::UITableViewCell> TDXVCFriendsHideCircle::cellForRow(pf::UITableView& tv,
                                                                        pf::NSIndexPath ip) {
    auto cell = tv.dequeue<TDXTableViewCellOneSmall>("cell");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOneSmall>(
            pf::UITableViewCellStyle::Default, "cell");
        cell->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(
            std::static_pointer_cast<TDXVCFriendsHideCircle>(sharedController()));
        cell->switchView();
        cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
        cell->setSeparateBottomX(1);
        cell->setHideTopSeparate(false);
        cell->setHideLeftIcon(true);
    }
    cell->setTag(kTagRowBase + ip.section);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(rowTitle(ip.section)));
    const auto& s = friend_ ? friend_->settings : nullptr;
    const bool on = s && (ip.section == 0 ? s->hideSendCycle : s->hideRecvCycle);
    cell->switchView()->setOn(on, true);
    return cell;
}

void TDXVCFriendsHideCircle::cellItemOperation(TDXTableViewCell& cell) {
    auto* one = dynamic_cast<TDXTableViewCellOne*>(&cell);
    if (!one || !friend_ || !table_) return;
    auto ip = table_->indexPathForCell(&cell);
    if (!ip) return;
    if (!friend_->settings) friend_->settings = TDXData::init<TDXDataFriendSetting>();
    const uint8_t on = one->switchView()->isOn() ? 1 : 0;
    if (ip->section == 0) {
        friend_->settings->hideSendCycle = on;
        TDXLAPIFriends::friendSetting(
            friend_, kFriendSetHideSendCycle, friend_->settings, [](const TDXDataErrorPtr& e) {
                TDXHUD::dismiss();
                if (!e || !e->succeed()) TDXHUD::showWithText(e ? e->errDesc() : std::string());
            });
    } else {
        friend_->settings->hideRecvCycle = on;
        TDXLAPIFriends::friendSetting(friend_, kFriendSetHideRecvCycle, friend_->settings,
                                      [](const TDXDataErrorPtr& e) {
                                          if (!e || !e->succeed())
                                              TDXHUD::showWithText(std::string("设置失败"));
                                      });
    }
}

void TDXVCFriendsHideCircle::cleanSelf() {
    if (hadCleaned()) return;
    if (table_) {
        table_->setDelegate(nullptr);
        table_->dataSource.reset();
    }
    table_.reset();
    friend_.reset();
    TDXViewController::cleanSelf();
}
