#include "client/contacts/seals/TDXSealScreens.h"

#include "client/contacts/seals/TDXVCFriendsSign.h"
#include "client/contacts/seals/TDXVCFriendsSignBag.h"

namespace TDXSealScreens {

void registerScreens() {
    TDXVCFriendsSign::registerScreens();
    TDXVCFriendsSignBag::registerScreens();
}

}  // namespace TDXSealScreens
