// What a zone does with the app's other notifications: a red dot of its zone, a post deleted
// elsewhere, its tab chosen again, and a player whose name changed.
#include <algorithm>
#include <any>
#include <vector>

#include "client/contacts/TDXPlayerChanged.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXSmallRecords.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/shell/TDXShellNotifications.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

using namespace pf;

namespace {
const std::any* objectOf(const Notification& n) {
    auto it = n.userInfo.find(kNotificationObject);
    return it == n.userInfo.end() ? nullptr : &it->second;
}
}  // namespace

void TDXVCZone::handleReddotChanged(const Notification& n) {
    const auto* obj = objectOf(n);
    const auto* dot = obj ? std::any_cast<std::shared_ptr<TDXKeyValue>>(obj) : nullptr;
    if (dot && *dot && (*dot)->circleType == zoneType) getUnReadCount();
}

void TDXVCZone::handleCircleDelete(const Notification& n) {
    const auto* obj = objectOf(n);
    const auto* post = obj ? std::any_cast<TDXCircle>(obj) : nullptr;
    if (!post || !*post || !feed) return;
    // A player's page shows friends-zone posts too, so its deletions reach the friends zone.
    const bool mine =
        (*post)->zoneType == zoneType || ((*post)->zoneType == TDXDataMsgCircle::kZonePerson &&
                                          zoneType == TDXDataMsgCircle::kZoneFriend);
    if (mine) feed->deelPrepared(*post, TDXZoneFeed::kOprDelete);
}

void TDXVCZone::handleTabChanged(const Notification& n) {
    const auto* obj = objectOf(n);
    const auto* item = obj ? std::any_cast<std::shared_ptr<UITabBarItem>>(obj) : nullptr;
    if (!item || !*item || *item != tabBarItem() || !feed) return;
    if (!feed->hasNewDiary && feed->newMsgCode == 0) return;
    const bool empty = feed->withList([](std::vector<TDXCircle>& list) { return list.empty(); });
    if (!empty) {
        feed->isAction = true;
        feed->withList([](std::vector<TDXCircle>& list) {
            std::stable_sort(list.begin(), list.end(), [](const TDXCircle& a, const TDXCircle& b) {
                return a->msgTimeMicro() > b->msgTimeMicro();
            });
        });
        reloadTable();
        if (feed->newMsgCode != 0)
            if (auto tv = tableView.lock()) tv->setContentOffset(CGPoint{0, 0}, false);
        feed->isAction = false;
    }
    feed->hasNewDiary = false;
    feed->newMsgCode = 0;
}

void TDXVCZone::handlePlayerInfoChanged(const Notification& n) {
    const uint64_t code = TDXPlayerChanged::read(n).code;
    if (!code || !feed) return;
    // Only the newest post is looked at: the one whose header a name change is most likely on.
    auto first = postAt(0);
    if (!first || first->msgSender != code) return;
    if (auto name = first->msgSenderName()) name->removeAllText();
    first->isClean = false;
    feed->deelPrepared(first, TDXZoneFeed::kOprUpdate, true);
}
