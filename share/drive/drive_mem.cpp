#include "share/drive/drive_mem.h"

#include <cstdlib>
#include <cstring>

void* Drive_Malloc(size_t size) {
    return std::malloc(size ? size : 1);
}

void* Drive_Calloc(size_t size) {
    return std::calloc(1, size ? size : 1);
}

void Drive_Free(void* p) {
    std::free(p);
}

void* Drive_Realloc(void* p, size_t old, size_t size) {
    if (p && old >= size) return p;
    void* n = Drive_Malloc(size);
    if (!n) return nullptr;
    if (p) {
        std::memcpy(n, p, old);
        Drive_Free(p);
    }
    return n;
}

void* Drive_Realloc_Zero(void* p, size_t old, size_t size) {
    if (p && old >= size) return p;
    void* n = Drive_Calloc(size);
    if (!n) return nullptr;
    if (p) {
        std::memcpy(n, p, old);
        Drive_Free(p);
    }
    return n;
}

CTDMalloc::CTDMalloc(int blockSize, int maxCached)
    : m_nBlockSize(blockSize), m_nMaxCached(maxCached) {}

CTDMalloc::~CTDMalloc() {
    // Cached blocks go back to the system; blocks still handed out belong to their users.
    while (m_pFront) {
        Head* h = m_pFront;
        m_pFront = h->next;
        std::free(h);
    }
}

void* CTDMalloc::Malloc(size_t size) {
    Head* h;
    if (size <= static_cast<size_t>(m_nBlockSize) && m_pFront) {
        h = m_pFront;
        m_pFront = h->next;
        if (!m_pFront) m_pRear = nullptr;
        --m_nCached;
    } else {
        size_t body =
            size <= static_cast<size_t>(m_nBlockSize) ? static_cast<size_t>(m_nBlockSize) : size;
        h = static_cast<Head*>(std::malloc(body + sizeof(Head)));
        if (!h) return nullptr;
        h->size = static_cast<uint32_t>(body);
        ++m_nHeld;
    }
    h->prev = h->next = nullptr;
    return h + 1;
}

void CTDMalloc::Free(void* p) {
    if (!p) return;
    Head* h = static_cast<Head*>(p) - 1;
    if (h->size <= static_cast<uint32_t>(m_nBlockSize) &&
        m_nCached < static_cast<uint32_t>(m_nMaxCached)) {
        h->next = nullptr;
        h->prev = m_pRear;
        if (m_pRear)
            m_pRear->next = h;
        else
            m_pFront = h;
        m_pRear = h;
        ++m_nCached;
        return;
    }
    --m_nHeld;
    std::free(h);
}
