#include "client/contacts/screens/TDXFriendsScreens.h"

#include "client/contacts/friends/TDXVCContact.h"
#include "client/contacts/friends/TDXVCFriends.h"
#include "client/contacts/friends/TDXVCFriendsEditors.h"
#include "client/contacts/friends/TDXVCFriendsGroup.h"
#include "client/contacts/friends/TDXVCFriendsHideCircle.h"
#include "client/contacts/friends/TDXVCFriendsNew.h"
#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/contacts/picture/TDXVCFriendsPicture.h"
#include "client/contacts/recommend/TDXVCRecommendation.h"

namespace TDXFriendsScreens {

namespace {

// The picker hands back its own records; the groups keep the players among them.
void openPicker(pf::UIViewController& from, bool multi,
                const std::vector<std::shared_ptr<TDXDataPlayer>>& excluded, TDXPickBlock block) {
    auto* nav = aNavigationController(from);
    if (!nav) return;
    auto picker = std::make_shared<TDXVCSelectPlayer>();
    picker->isMulti = multi;
    picker->mArrExclution = excluded;
    picker->handleOperationUsingBlock(
        [block](bool cancelled, const std::vector<std::shared_ptr<TDXData>>& records) {
            std::vector<std::shared_ptr<TDXDataPlayer>> players;
            for (auto& r : records)
                if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(r)) players.push_back(p);
            if (block) block(cancelled, players);
        });
    nav->pushViewController(picker, true);
}

}  // namespace

void install() {
    setFriendsPickerOpener(openPicker);
    TDXVCFriends::registerScreens();
    TDXVCContact::registerScreens();
    TDXVCFriendsNew::registerScreens();
    TDXVCFriendsPicture::registerScreens();
    TDXVCRecommendation::registerScreens();
    TDXScreenRegistry::registerClass(TDXVCFriendsGroup::kClassName,
                                     [] { return std::make_shared<TDXVCFriendsGroup>(); });
    TDXScreenRegistry::registerClass(TDXVCContactGroup::kClassName,
                                     [] { return std::make_shared<TDXVCContactGroup>(); });
    TDXScreenRegistry::registerClass("TDXVCFriendsRemark",
                                     [] { return std::make_shared<TDXVCFriendsRemark>(); });
    TDXScreenRegistry::registerClass("TDXVCFriendsRequest",
                                     [] { return std::make_shared<TDXVCFriendsRequest>(); });
    TDXScreenRegistry::registerClass("TDXVCFriendsHideCircle",
                                     [] { return std::make_shared<TDXVCFriendsHideCircle>(); });
}

}  // namespace TDXFriendsScreens
