#include "engine/grive/grive_engine.h"

#include "engine/grive/grive_boat.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_task.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_keychain.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"

namespace {

void Post_To_Looper(void* pLooper, uint32_t nCmd) {
    if (pLooper) static_cast<CEngLooper*>(pLooper)->Post_Cmd(nCmd, nullptr, 0);
}

}  // namespace

void GTD_Install_Engine_Hooks() {
    GTDPublic::Set_Device_Key_Provider(
        [](GTDPublic::Device_Key& k) { return TDKeyChainManager::deviceKey(k.data()); });
    GTDTask::Set_Poster(&Post_To_Looper);
    CEngStoreHooks hooks = Engine_Store_Hooks();
    hooks.open_shared = [] { GTD_Open_Shared(g_nEngineMode); };
    hooks.close_shared = [] { GTD_Close_Shared(); };
    auto openUser = hooks.open_user;
    auto closeUser = hooks.close_user;
    // A user's stores open in the order message, user, task, boat and close the other way round.
    hooks.open_user = [openUser](CEngLooper& looper, uint64_t code) {
        if (openUser) openUser(looper, code);
        if (!looper.m_pMessage) looper.m_pMessage = GTDMessage_Open(&looper, code);
        if (!looper.m_pUser) looper.m_pUser = GTDUser_Open(&looper, code);
        if (!looper.m_pTask) looper.m_pTask = new GTDTask(&looper, code);
        if (!looper.m_pBoat) looper.m_pBoat = GTDBoat_Open(&looper, code);
    };
    hooks.close_user = [closeUser](CEngLooper& looper) {
        GTDBoat_Close(looper.m_pBoat);
        looper.m_pBoat = nullptr;
        delete looper.m_pTask;
        looper.m_pTask = nullptr;
        GTDUser_Close(looper.m_pUser);
        looper.m_pUser = nullptr;
        GTDMessage_Close(looper.m_pMessage);
        looper.m_pMessage = nullptr;
        if (closeUser) closeUser(looper);
    };
    auto syncUser = hooks.sync_user;
    hooks.sync_user = [syncUser](CEngLooper& looper) {
        if (syncUser) syncUser(looper);
        if (looper.m_pMessage) looper.m_pMessage->Sync_Group();
    };
    auto selectSetting = hooks.select_setting;
    hooks.select_setting = [selectSetting](CEngLooper& looper, uint32_t key, uint32_t& value) {
        if (looper.m_pUser) {
            CDriveTLV stored;
            if (looper.m_pUser->Get_Setting(key, &stored)) {
                value = static_cast<uint32_t>(looper.m_pUser->Select_Setting(key));
                return 1;
            }
        }
        return selectSetting ? selectSetting(looper, key, value) : 0;
    };
    Engine_Set_Store_Hooks(std::move(hooks));
}
