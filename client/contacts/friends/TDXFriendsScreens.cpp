// The friend screens by the class names other features open them with.
#include "client/contacts/friends/TDXVCContact.h"
#include "client/contacts/friends/TDXVCFriends.h"
#include "client/contacts/friends/TDXVCFriendsGroup.h"
#include "client/contacts/friends/TDXVCFriendsHideCircle.h"
#include "client/contacts/friends/TDXVCFriendsNew.h"

namespace TDXFriendsScreens {

void install() {
    TDXVCFriends::registerScreens();
    TDXVCContact::registerScreens();
    TDXVCFriendsNew::registerScreens();
    TDXScreenRegistry::registerClass(TDXVCFriendsGroup::kClassName,
                                     [] { return std::make_shared<TDXVCFriendsGroup>(); });
    TDXScreenRegistry::registerClass(TDXVCContactGroup::kClassName,
                                     [] { return std::make_shared<TDXVCContactGroup>(); });
    TDXScreenRegistry::registerClass("TDXVCFriendsHideCircle",
                                     [] { return std::make_shared<TDXVCFriendsHideCircle>(); });
}

}  // namespace TDXFriendsScreens
