#include "engine/grive/grive_media.h"

#include "share/drive/drive_cell.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"

GTDMedia::GTDMedia(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("media", 0, 0, kGTD_Cell_Version, Drive_Sync::kEach);
    m_pCell[0]->Set_Cache_Code(0);
    for (int i = 0; i < 8; ++i) m_aTable[i] = new Gable_Media(m_pCell[0], i);
}

GTDMedia::~GTDMedia() {
    for (Gable_Media* t : m_aTable) delete t;
}

void GTDMedia::Select_Table(uint32_t n) {
    DRIVE_LOG("nIndex = %d\n", static_cast<int>(n & 7));
    m_pMedia = m_aTable[n & 7];
}

int GTDMedia::Find_Media(const uint8_t* pTag) {
    if (!pTag) return 0;
    Select_Table(pTag[0]);
    return m_pMedia->Find_Tag(pTag);
}

int GTDMedia::Find_Media_Code(const Media_Key* pKey) {
    if (!pKey) return 0;
    uint32_t n = static_cast<uint32_t>((pKey->nCode >> 18) & 0xFFFF);
    DRIVE_LOG("nMD5 = %d\n", static_cast<int>(n));
    Select_Table(n);
    return m_pMedia->Find_Code(pKey);
}

int GTDMedia::Insert_Media(uint64_t nCode, const uint8_t* pTag) {
    if (!pTag) return 0;
    Select_Table(pTag[0]);
    return m_pMedia->Insert_Media(nCode, pTag);
}

uint32_t GTDMedia::Load_Media(int nPart) {
    if (!m_pMedia) {
        DRIVE_LOG("m_pMedia＝ NULL\n");
        return 0;
    }
    return m_pMedia->Load_Data(nPart);
}

uint32_t GTDMedia::Get_Media(const Media_Key* pKey, int nPart, uint32_t* pPartial) {
    if (!Find_Media_Code(pKey)) {
        DRIVE_LOG("本地检查不到有此md5的图片\n");
        return 0;
    }
    Media_Part* p = Gable_Media::Part(m_pMedia->Cur(), nPart);
    if (!p) return 0;
    switch (p->nState & 3u) {
        case 1:
            DRIVE_LOG("本地有，且下载完全");
            return m_pMedia->Load_Data(nPart);
        case 2: {
            uint32_t n = m_pMedia->Load_Data(nPart);
            if (pPartial) *pPartial = n;
            DRIVE_LOG("本地有，但没下载完全,只下载了：nSize = %d", static_cast<int>(n));
            return 0;
        }
        default:
            return 0;
    }
}

void GTDMedia::Media_Clear_OverTime(uint32_t nAge) {
    if (nAge == 0) nAge = 86400;
    uint32_t now = Drive_Now_Sec();
    for (uint32_t i = 0; i < 8; ++i) {
        Select_Table(i);
        m_pMedia->Clear_OverTime([&](int stage, Cecord_Media* r, uint32_t) {
            if (stage == 1)
                return static_cast<int64_t>(now) - static_cast<int64_t>(r->nAccess) > nAge ? 2 : 0;
            m_pMedia->Delete_Media();
            return 0;
        });
    }
}

GTDPhoto::GTDPhoto(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("photo", 0, 0, kGTD_Cell_Version);
    m_pPhoto = new Gable_Photo(m_pCell[0], 0);
}

GTDPhoto::~GTDPhoto() {
    delete m_pPhoto;
}

int GTDPhoto::Set_Photo(uint64_t nCode, int nSlot, const void* data, int32_t nLen) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Set_Photo(nCode, nSlot, 0, data, nLen);
}

int GTDPhoto::Set_Start_Photo(uint64_t nCode, int nSlot, uint32_t nMark, const void* data,
                              int32_t nLen) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Set_Photo(nCode, nSlot, nMark, data, nLen);
}

uint32_t GTDPhoto::Get_Photo(uint64_t nCode, int nSlot, const Photo_Callback& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Get_Photo(nCode, nSlot, callback);
}

uint32_t GTDPhoto::Get_Start_Photo(uint64_t nCode, int nSlot, const Photo_Callback& callback) {
    return Get_Photo(nCode, nSlot, callback);
}

uint32_t GTDPhoto::Get_Start_Photo_Mark(uint64_t nCode) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Get_Photo_Mark(nCode);
}

int GTDPhoto::Delete_Photo(uint64_t nCode) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Delete_Photo(nCode);
}

uint32_t GTDPhoto::Delete_Photo_OverTime(uint32_t nAge) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPhoto->Delete_Photo_OverTime(nAge);
}
