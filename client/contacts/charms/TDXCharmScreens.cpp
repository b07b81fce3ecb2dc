#include "client/contacts/charms/TDXCharmScreens.h"

#include "client/contacts/charms/TDXVCFriendsHeat.h"
#include "client/contacts/charms/TDXVCSachet.h"
#include "client/contacts/charms/TDXVCSachetDetail.h"
#include "client/contacts/charms/TDXVCSachetGift.h"
#include "client/contacts/charms/TDXVCSachetShow.h"
#include "client/contacts/charms/TDXVCSachetStatistic.h"

namespace TDXCharmScreens {

void registerScreens() {
    TDXVCSachet::registerScreens();
    TDXVCSachetDetail::registerScreens();
    TDXVCSachetGift::registerScreens();
    TDXVCSachetShow::registerScreens();
    TDXVCSachetStatistic::registerScreens();
    TDXVCFriendsHeat::registerScreens();
}

}  // namespace TDXCharmScreens
