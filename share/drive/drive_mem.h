// Engine buffer functions and the small-block allocator behind list nodes.
// A block from Drive_Malloc/Calloc/Realloc is released only with Drive_Free.
#pragma once

#include <cstddef>
#include <cstdint>

void* Drive_Malloc(size_t size);
void* Drive_Calloc(size_t size);
void Drive_Free(void* p);
// Returns p itself when old >= size; otherwise a new block holding the old
// bytes. On failure returns null and leaves p untouched.
void* Drive_Realloc(void* p, size_t old, size_t size);
// As Drive_Realloc, with the bytes past the old ones zeroed.
void* Drive_Realloc_Zero(void* p, size_t old, size_t size);

// Fixed-size block cache: blocks up to the block size are kept on a FIFO free
// list (at most `maxCached`) instead of going back to the system.
class CTDMalloc {
public:
    CTDMalloc(int blockSize, int maxCached);
    virtual ~CTDMalloc();
    CTDMalloc(const CTDMalloc&) = delete;
    CTDMalloc& operator=(const CTDMalloc&) = delete;

    void* Malloc(size_t size);
    void Free(void* p);

    uint32_t Held() const { return m_nHeld; }
    uint32_t Cached() const { return m_nCached; }

private:
    struct Head {
        Head* prev;
        Head* next;
        uint32_t size;
        uint32_t pad;
    };
    static_assert(sizeof(Head) == 24, "block header is 24 bytes");

    int m_nBlockSize;
    int m_nMaxCached;
    Head* m_pFront = nullptr;
    Head* m_pRear = nullptr;
    uint32_t m_nHeld = 0;
    uint32_t m_nCached = 0;
};
