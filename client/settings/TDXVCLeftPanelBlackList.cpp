#include "client/settings/TDXVCLeftPanelBlackList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"

namespace {

constexpr uint32_t kFriendSettingBlack = 8;
constexpr uint8_t kFiveElementPlayers = 2;

}  // namespace

void TDXVCLeftPanelBlackList::viewDidLoad() {
    TDXVCLeftPanelRoot::viewDidLoad();
    setup();
    setupData();
}

void TDXVCLeftPanelBlackList::setup() {
    navTitle = "黑名单";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    attachEmptyDataSet(*tableViewRoot());
}

void TDXVCLeftPanelBlackList::setupData() {
    TDXNavigationItem::setLoading(navigationItem(), true);
    std::weak_ptr<TDXVCLeftPanelBlackList> weak = me();
    TDXLAPIFriends::friendGetBlackList([weak](const TDXFriendList& list, const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        TDXNavigationItem::setLoading(s->navigationItem(), false);
        if (!e->succeed()) return;
        s->friends = list;
        std::vector<uint64_t> codes;
        for (const auto& f : list)
            if (f) codes.push_back(f->playerCode);
        // Fills the names' cache for the rows; the answer itself is not drawn.
        if (!codes.empty())
            TDXLAPIPublic::get5ElementInfo(codes, kFiveElementPlayers, [](auto, const auto&) {});
        s->showEmptyView = s->friends.empty();
        s->tableViewRoot()->reloadData();
    });
}

int64_t TDXVCLeftPanelBlackList::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(friends.size());
}

pf::CGFloat TDXVCLeftPanelBlackList::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXTableViewCellTwo::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCLeftPanelBlackList::cellForRow(pf::UITableView& tv,
                                                                         pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXTableViewCellTwo>(tv.dequeueReusableCell("black"));
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            pf::UITableViewCellStyle::Default, "black");
        cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(me());
        auto& theme = TDXThemeConfig::sharedInstance();
        cell->setRightButtons(
            {TDXSwipeTableCell::buttonWithTitle("", imageWithFileName("ic_session_delete"),
                                                theme.color_Badge(), kSwipeWidth),
             TDXSwipeTableCell::buttonWithTitle("",
                                                imageWithFileName("ic_settings_removeBlackList"),
                                                theme.color_999999(), kSwipeWidth)});
    }
    const auto& f = friends[static_cast<size_t>(ip.row)];
    cell->setFrame(pf::CGRect{{0, 0}, {tv.bounds().size.width, heightForRow(tv, ip)}});
    cell->data = f;
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row + 1 == static_cast<int64_t>(friends.size()) ? 0.5 : 0);
    cell->txtVTitle()->redrawViewWithTDXDataText(f->nickNameText());
    if (auto note = f->noteNameText()) setImageDataText(*cell->imgVIcon(), note);
    cell->txtVSecond()->redrawViewWithTDXDataText(f->signText());
    return cell;
}

void TDXVCLeftPanelBlackList::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    auto screen = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(screen.get()))
        base->aData = friends[static_cast<size_t>(ip.row)];
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(screen, true);
}

bool TDXVCLeftPanelBlackList::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                                         Direction direction) {
    if (direction != RightToLeft) return true;
    auto ip = tableViewRoot()->indexPathForCell(&cell);
    if (!ip || ip->row < 0 || ip->row >= static_cast<int64_t>(friends.size())) return true;
    auto f = friends[static_cast<size_t>(ip->row)];
    auto name = f->nickNameText();
    const std::string shown = name ? name->showText() : std::string();
    const std::string title =
        index == 0 ? "你确认要删除“" + shown + "”吗？" : "你确认要将“" + shown + "”移除黑名单吗？";
    std::weak_ptr<TDXVCLeftPanelBlackList> weak = me();
    TDXAlertView::alertWithTitle(title, std::nullopt, [weak, f, index](int64_t, bool isCancel) {
        TDXAlertView::dismiss();
        auto s = weak.lock();
        if (!s || s->hadCleaned() || isCancel) return;
        if (index == 0)
            s->deleteFriend(f);
        else
            s->removeFromBlackList(f);
    });
    TDXAlertView::touchDismiss(true);
    return true;
}

void TDXVCLeftPanelBlackList::deleteFriend(const TDXFriendPtr& aFriend) {
    TDXHUD::show();
    std::weak_ptr<TDXVCLeftPanelBlackList> weak = me();
    TDXLAPIFriends::friendDelete(aFriend->playerCode, [weak, aFriend](const TDXDataErrorPtr& e) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->removed(aFriend, e);
    });
}

void TDXVCLeftPanelBlackList::removeFromBlackList(const TDXFriendPtr& aFriend) {
    auto setting = TDXData::init<TDXDataFriendSetting>();
    setting->blackFriend = 0;
    TDXHUD::show();
    std::weak_ptr<TDXVCLeftPanelBlackList> weak = me();
    TDXLAPIFriends::friendSetting(aFriend, kFriendSettingBlack, setting,
                                  [weak, aFriend](const TDXDataErrorPtr& e) {
                                      if (auto s = weak.lock(); s && !s->hadCleaned())
                                          s->removed(aFriend, e);
                                  });
}

void TDXVCLeftPanelBlackList::removed(const TDXFriendPtr& aFriend, const TDXDataErrorPtr& e) {
    if (!e->succeed()) {
        TDXHUD::showWithText(e->errDesc());
        return;
    }
    TDXHUD::dismiss();
    std::erase(friends, aFriend);
    showEmptyView = friends.empty();
    tableViewRoot()->reloadData();
}
