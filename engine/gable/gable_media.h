// Media bodies keyed by the MD5 of their content (up to three parts per record) and
// photos keyed by a photo code (up to three sizes), all as pooled chunks of their cell.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Media_Part {
    uint32_t nState;  // bits 0-1 state (0 absent, 1 complete, 2 partial), bits 2-31 length
    uint32_t nAddr;
};
struct Cecord_Media {
    uint64_t nCode;  // owner's code with MD5 bytes 0-1 in bits 18-33
    uint32_t
        nFlag;  // bit 0 extension; bits 2-6 sub-type, 7-11 class (3 video), 17 saved before upload
    uint32_t nExtend;
    uint32_t nCreate;
    uint32_t nAccess;
    uint8_t aZero[2];
    uint8_t aMd5Mid[6];   // MD5 bytes 2-7
    uint8_t aMd5Tail[8];  // MD5 bytes 8-15 (first word of the extension)
    Media_Part aPart1;
    Media_Part aPart0;
    Media_Part aPart2;
};
// The caller's media key; the store reads the code and the MD5 bytes only.
struct Media_Key {
    uint64_t nCode;
    uint16_t nBits;
    uint16_t nField1;
    uint32_t nField2;
    uint8_t nField3;
    uint8_t nField4;
    uint8_t aMd5Mid[6];
    uint8_t aMd5Tail[8];
};
struct Cecord_Photo {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nZero1;
    uint32_t nTime;
    uint32_t nZero2;
    uint32_t nAddr0, nLen0;
    uint32_t nAddr2, nLen2;
    uint32_t nAddr1, nLen1;
    uint8_t aZero[8];
    uint32_t nMark;
    uint32_t nZero3;
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Media, 64);
GABLE_AT(Cecord_Media, aMd5Mid, 26);
GABLE_AT(Cecord_Media, aMd5Tail, 32);
GABLE_AT(Cecord_Media, aPart1, 40);
GABLE_AT(Cecord_Media, aPart0, 48);
GABLE_AT(Cecord_Media, aPart2, 56);
GABLE_SIZE(Media_Key, 32);
GABLE_AT(Media_Key, aMd5Mid, 18);
GABLE_AT(Media_Key, aMd5Tail, 24);
GABLE_SIZE(Cecord_Photo, 64);
GABLE_AT(Cecord_Photo, nAddr0, 24);
GABLE_AT(Cecord_Photo, nAddr2, 32);
GABLE_AT(Cecord_Photo, nAddr1, 40);
GABLE_AT(Cecord_Photo, nMark, 56);

class Gable_Media : public Gable_Table<Cecord_Media> {
public:
    Gable_Media(Drive_Cell* pCell, int nType);

    int Find_Tag(const uint8_t* pTag);
    int Find_Code(const Media_Key* pKey);
    int Insert_Media(uint64_t nCode, const uint8_t* pTag);
    int Set_Data(const void* data, uint32_t nLen, int nPart);
    int Append_Data(const void* data, uint32_t nLen, int nPart, uint32_t nTotal);
    uint32_t Load_Data(int nPart);
    void Free_Buffer() { std::vector<uint8_t>().swap(m_aBuffer); }
    void Delete_Media();
    int Clear_OverTime(const std::function<int(int, Cecord_Media*, uint32_t)>& callback);
    const std::vector<uint8_t>& Buffer() const { return m_aBuffer; }
    static Media_Part* Part(Cecord_Media& r, int nPart);

    // The engine mode decides the name of video files (".mp4" in mode 4).
    static void Set_Engine_Mode(uint32_t nMode);

protected:
    void Release(Cecord_Media& r) override;

private:
    std::vector<uint8_t> m_aBuffer;
};

class Gable_Photo : public Gable_Table<Cecord_Photo> {
public:
    Gable_Photo(Drive_Cell* pCell, int nType);
    int Set_Photo(uint64_t nCode, int nSlot, uint32_t nMark, const void* data, int32_t nLen);
    uint32_t Get_Photo(
        uint64_t nCode, int nSlot,
        const std::function<void(const Cecord_Photo*, const void*, uint32_t)>& callback);
    int Delete_Photo(uint64_t nCode);
    uint32_t Delete_Photo_OverTime(uint32_t nAge);
    uint32_t Get_Photo_Mark(uint64_t nCode);

protected:
    void Release(Cecord_Photo& r) override;

private:
    std::vector<uint8_t> m_aBuffer;
};
