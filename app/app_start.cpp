#include "app/app_start.h"

#include "client/account/TDXLAPILogin.h"
#include "client/account/ui/TDXAccountScreens.h"
#include "client/contacts/charms/TDXCharmScreens.h"
#include "client/contacts/install/TDXFriendHooks.h"
#include "client/contacts/players/TDXPlayerHooks.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/profile/TDXVCFriendsBattle.h"
#include "client/contacts/profile/TDXVCFriendsModule.h"
#include "client/contacts/screens/TDXFriendsScreens.h"
#include "client/contacts/seals/TDXSealScreens.h"
#include "client/feeds/centre/TDXCentreDiaryScreens.h"
#include "client/feeds/centre/TDXCentreScreens.h"
#include "client/feeds/centre/TDXVCenterNewAlert.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXCirclePostScreens.h"
#include "client/feeds/circle/TDXCircleShareScreens.h"
#include "client/feeds/circle/TDXVCCircleShare.h"
#include "client/feeds/zone/TDXVCZoneFriend.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/TDXMediaScreens.h"
#include "client/media/library/TDXLibraryHooks.h"
#include "client/media/video/TDXVideoScreens.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/input/TDXFaceBoard.h"
#include "client/messages/input/TDXVCChatFishSetting.h"
#include "client/messages/input/VoicePlayer.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/rooms/ui/TDXRoomMessageSources.h"
#include "client/rooms/ui/TDXVCChatSetting.h"
#include "client/settings/TDXSettingsScreens.h"
#include "client/shell/pages/TDXVFeatureWindow.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/wallet/TDXWalletScreens.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/chain/chain_main.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/home/home_main.h"
#include "engine/cate/honor/honor_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/phone/phone_main.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/product/product_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/cate/room/room_main.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/cate/tower/tower_main.h"
#include "engine/cate/weel/weel_main.h"
#include "engine/cate/work/work_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/transmit/transmit_engine.h"

namespace TDXAppStart {

namespace {

// The one place where the engine's modules are installed, before the engine starts.
void installEngineModules() {
    Transmit_Install();
    Public_Install();
    Product_Install();
    Photo_Install();
    Timer_Install();
    Account_Install();
    Msg_Install();
    Room_Install();
    Chain_Install();
    Weel_Install();
    Work_Install();
    Tower_Install();
    Player_Install();
    Friend_Install();
    Phone_Install();
    Home_Install();
    Honor_Install();
    GTD_Install_Engine_Hooks();
}

}  // namespace

void install() {
    installEngineModules();
    TDXThemeConfig::sharedInstance();
    TDXFoundationSetup::applyThemeToDisplayTexts();
    TDXFoundationSetup::installDisplayTextSources();
    TDXFoundationSetup::installCommandSources();
    TDXFoundationSetup::installExpressionSources();
    TDXAccountScreens::install();
    TDXLAPILogin::installForShell();
    TDXVCWeb::registerScreens();
    TDXVFeatureWindow::installForShell();
    TDXMsgRouter::install();
    TDXVCChat::registerScreens();
    TDXVCZoneFriend::registerScreens();
    TDXCirclePages::registerScreens();
    TDXCircleShareScreens::registerScreens();
    TDXWebShareHooks::shared().sendToCircle =
        [](pf::UINavigationController& nav, const TDXWebShareHooks::LinkCard& card, uint8_t zone) {
            TDXVCCircleShare::openLink(nav,
                                       {card.urlLink, card.urlTitle, card.urlFrom, card.paperCode,
                                        card.entityCode, card.webType},
                                       zone);
        };
    TDXCentreScreens::registerScreens();
    TDXCirclePostScreens::registerScreens();
    TDXVideoScreens::registerScreens();
    TDXVCChatSetting::registerScreens();
    TDXSettingsScreens::registerScreens();
    TDXVCChatFishSetting::registerScreens();
    TDXMediaScreens::registerScreens();
    TDXLibraryHooks::install();
    TDXCharmScreens::registerScreens();
    TDXSealScreens::registerScreens();
    TDXVCFriendsModule::registerScreens();
    TDXVCFriendsBattle::registerScreens();
    TDXFaceBoard::installForInputBar();
    VoicePlayer::installForChat();
    TDXVCMessage::install();
    TDXVCMessage::sources().newbieCard = [](std::function<void()> confirm) {
        return std::static_pointer_cast<pf::UIView>(
            TDXVCenterNewAlert::alertWithConfirmBlock(std::move(confirm)));
    };
    TDXRoomMessageSources::install();
    TDXFriendHooks::install();
    TDXPlayerHooks::install();
    TDXFriendsScreens::install();
    TDXPlayerScreens::install();
    TDXWalletScreens::registerScreens();
    TDXCentreDiaryScreens::registerScreens();
}

}  // namespace TDXAppStart
