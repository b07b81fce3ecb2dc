#include "client/settings/TDXSettingsScreens.h"

#include <memory>

#include "client/settings/TDXVCLeftPanelAboutTidemar.h"
#include "client/settings/TDXVCLeftPanelAccountSafe.h"
#include "client/settings/TDXVCLeftPanelAssociated.h"
#include "client/settings/TDXVCLeftPanelBlackList.h"
#include "client/settings/TDXVCLeftPanelChangPhone.h"
#include "client/settings/TDXVCLeftPanelChangePassword.h"
#include "client/settings/TDXVCLeftPanelFriendLink.h"
#include "client/settings/TDXVCLeftPanelGeneralSettings.h"
#include "client/settings/TDXVCLeftPanelMySeal.h"
#include "client/settings/TDXVCLeftPanelOpinion.h"
#include "client/settings/TDXVCLeftPanelPrivacy.h"
#include "client/settings/TDXVCLeftPanelRemindOfMessage.h"
#include "client/settings/TDXVCLeftPanelSelPlace.h"
#include "client/settings/TDXVCLeftPanelSetting.h"
#include "client/settings/TDXVCOwn.h"
#include "client/settings/log/TDXVCException.h"
#include "client/shell/TDXViewController.h"

namespace TDXSettingsScreens {

template <class T>
void add() {
    TDXScreenRegistry::registerClass(T::kClassName, [] { return std::make_shared<T>(); });
}

void registerScreens() {
    add<TDXVCLeftPanelBlackList>();
    add<TDXVCLeftPanelGeneralSettings>();
    add<TDXVCLeftPanelPrivacy>();
    add<TDXVCLeftPanelRemindOfMessage>();
    add<TDXVCLeftPanelMessageSettings>();
    add<TDXVCLeftPanelSetting>();
    add<TDXVCLeftPanelSelPlace>();
    add<TDXVCLeftPanelMySeal>();
    add<TDXVCOwn>();
    add<TDXVCLeftPanelAccountSafe>();
    add<TDXVCLeftPanelChangePassword>();
    add<TDXVCLeftPanelChangPhone>();
    add<TDXVCLeftPanelOpinion>();
    add<TDXVCException>();
    add<TDXVCLeftPanelAboutTidemar>();
    add<TDXVCLeftPanelFriendLink>();
    add<TDXVCLeftPanelAssociated>();
    add<TDXVCLeftPanelDeputyCode>();
    add<TDXVCLeftPanelReleAccount>();
}

}  // namespace TDXSettingsScreens
