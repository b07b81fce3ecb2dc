// The shared media store (message media bodies by MD5, eight tables) and photo store.
// Sync policy: media every commit (the bodies of own messages on their way out); photos at
// checkpoints (server data).
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gable/gable_media.h"
#include "engine/grive/grive_base.h"

// GTDMedia keeps a current table between calls: callers hold GTD_Media_Lock (grive_shared.h)
// across each find-or-insert and the calls that use its result.
class GTDMedia : public GTDBase {
public:
    explicit GTDMedia(void* pOwner);
    ~GTDMedia() override;

    void Select_Table(uint32_t n);
    int Find_Media(const uint8_t* pTag);
    int Find_Media_Code(const Media_Key* pKey);
    int Insert_Media(uint64_t nCode, const uint8_t* pTag);
    uint32_t Load_Media(int nPart);
    uint32_t Get_Media(const Media_Key* pKey, int nPart, uint32_t* pPartial);
    int Check_Media(int) { return 1; }
    void Media_Clear_OverTime(uint32_t nAge);
    Gable_Media* Current() { return m_pMedia; }

private:
    Gable_Media* m_pMedia = nullptr;
    Gable_Media* m_aTable[8];
};

// Photos by code in three sizes; each call is complete in itself and takes the cell mutex.
class GTDPhoto : public GTDBase {
public:
    explicit GTDPhoto(void* pOwner);
    ~GTDPhoto() override;

    using Photo_Callback = std::function<void(const Cecord_Photo*, const void*, uint32_t)>;
    int Set_Photo(uint64_t nCode, int nSlot, const void* data, int32_t nLen);
    int Set_Start_Photo(uint64_t nCode, int nSlot, uint32_t nMark, const void* data, int32_t nLen);
    uint32_t Get_Photo(uint64_t nCode, int nSlot, const Photo_Callback& callback);
    uint32_t Get_Start_Photo(uint64_t nCode, int nSlot, const Photo_Callback& callback);
    uint32_t Get_Start_Photo_Mark(uint64_t nCode);
    int Delete_Photo(uint64_t nCode);
    uint32_t Delete_Photo_OverTime(uint32_t nAge);
    int Clear_Step(int) { return 0; }

private:
    Gable_Photo* m_pPhoto;
};
