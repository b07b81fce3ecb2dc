#include "engine/grive/grive_engine.h"

#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_task.h"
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
    GTDPublic::Set_Device_Key_Provider([](GTDPublic::Device_Key& k) { return TDKeyChainManager::deviceKey(k.data()); });
    GTDTask::Set_Poster(&Post_To_Looper);
    CEngStoreHooks hooks = Engine_Store_Hooks();
    hooks.open_shared = [] { GTD_Open_Shared(g_nEngineMode); };
    hooks.close_shared = [] { GTD_Close_Shared(); };
    auto openUser = hooks.open_user;
    auto closeUser = hooks.close_user;
    hooks.open_user = [openUser](CEngLooper& looper, uint64_t code) {
        if (openUser) openUser(looper, code);
        if (!looper.m_pTask) looper.m_pTask = new GTDTask(&looper, code);
    };
    hooks.close_user = [closeUser](CEngLooper& looper) {
        if (closeUser) closeUser(looper);
        delete looper.m_pTask;
        looper.m_pTask = nullptr;
    };
    Engine_Set_Store_Hooks(std::move(hooks));
}
