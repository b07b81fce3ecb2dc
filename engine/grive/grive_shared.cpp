#include "engine/grive/grive_shared.h"

#include "engine/gable/gable_media.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "share/drive/drive_file.h"

namespace {

CTDMutex& Media_Mutex() {
    static CTDMutex m;
    return m;
}

GTDPublic* g_pPublic = nullptr;
GTDPlayer* g_pPlayer = nullptr;
GTDProduct* g_pProduct = nullptr;
GTDPhoto* g_pPhoto = nullptr;
GTDMedia* g_pMedia = nullptr;
GTDLand* g_pLand = nullptr;

}  // namespace

int GTD_Open_Shared(uint32_t nEngineMode) {
    if (g_pPublic) return 1;
    Gable_Media::Set_Engine_Mode(nEngineMode);
    g_pPublic = new GTDPublic(nullptr);
    if (nEngineMode == 2) return 1;
    g_pPlayer = new GTDPlayer(nullptr);
    g_pProduct = new GTDProduct(nullptr);
    g_pPhoto = new GTDPhoto(nullptr);
    {
        CTDAutoLock lock(Media_Mutex());
        g_pMedia = new GTDMedia(nullptr);
    }
    g_pLand = new GTDLand(nullptr);
    return 1;
}

void GTD_Close_Shared() {
    delete g_pPublic;
    g_pPublic = nullptr;
    delete g_pPlayer;
    g_pPlayer = nullptr;
    delete g_pProduct;
    g_pProduct = nullptr;
    delete g_pPhoto;
    g_pPhoto = nullptr;
    {
        CTDAutoLock lock(Media_Mutex());
        delete g_pMedia;
        g_pMedia = nullptr;
    }
    delete g_pLand;
    g_pLand = nullptr;
}

GTDPublic* GTD_Public() {
    return g_pPublic;
}
GTDPlayer* GTD_Player() {
    return g_pPlayer;
}
GTDProduct* GTD_Product() {
    return g_pProduct;
}
GTDPhoto* GTD_Photo() {
    return g_pPhoto;
}
GTDLand* GTD_Land() {
    return g_pLand;
}

GTD_Media_Lock::GTD_Media_Lock() {
    Media_Mutex().Lock();
}
GTD_Media_Lock::~GTD_Media_Lock() {
    Media_Mutex().Unlock();
}
GTDMedia* GTD_Media_Lock::Media() const {
    return g_pMedia;
}

int GTD_Reset_Media() {
    CTDAutoLock lock(Media_Mutex());
    if (!g_pMedia) return 0;
    delete g_pMedia;
    CDriveFile::Clear_Dir("tidemar2.0/data/video");
    CDriveFile::Remove("tidemar2.0/data/public/media_table.dat");
    CDriveFile::Remove("tidemar2.0/data/public/media_storage.dat");
    g_pMedia = new GTDMedia(nullptr);
    return 1;
}
