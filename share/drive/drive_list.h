// Pointer list with optional hash buckets (CTDList) and its locked queue form
// with an event (CTDListEx), the input queue of every engine thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "share/drive/drive_lock.h"
#include "share/drive/drive_mem.h"

class CTDList {
public:
    // Nonzero when `a` is to be placed before / preferred over `b`.
    using Func = int (*)(void* a, void* b);

    explicit CTDList(uint32_t hashCount = 0);
    virtual ~CTDList();
    CTDList(const CTDList&) = delete;
    CTDList& operator=(const CTDList&) = delete;

    virtual uint32_t hash(void* data) { return 0; }
    virtual int equal(void* key, void* data) { return 0; }
    virtual void* push(void* data);
    // Inserts before the first element e with order(e, data) != 0.
    virtual void* push(void* data, Func order);
    virtual void* pop();
    virtual void* remove(void* key);
    virtual void* find(void* key);
    virtual void* find_best(Func better);
    // direction 0 walks from the front, anything else from the rear.
    virtual void* begin(int direction = 0);
    virtual void* next();
    virtual void del();
    virtual uint64_t count();

    uint64_t max_count() const { return m_nMax; }

protected:
    struct Node {
        Node* front;  // towards the front
        Node* rear;   // towards the rear
        Node* main;   // bucket node -> its node in the main queue
        void* data;
    };
    static_assert(sizeof(Node) == 32, "list nodes are 32 bytes");

    struct Queue {
        Queue();
        uint64_t m_nCount = 0;
        CTDMalloc alloc;
        Node* m_pRear = nullptr;
        Node* m_pFront = nullptr;
        Node* append(void* data, Node* main);
        Node* insertBefore(Node* at, void* data);
        void unlink(Node* n);
    };

    void* takeNode(Node* mainNode);
    Node* findNode(void* key);
    void linkBucket(Node* mainNode);

    Node* m_pNext = nullptr;
    Node* m_pCur = nullptr;
    int m_nDir = 0;
    Queue m_main;
    Queue** m_ppBuckets = nullptr;
    uint64_t m_nMax = 0;
    uint64_t m_nPush = 0;
    uint64_t m_nPop = 0;
    uint32_t m_nHashCount;
};

class CTDListEx : public CTDList {
public:
    explicit CTDListEx(uint32_t hashCount = 0);
    ~CTDListEx() override;

    void* push(void* data) override;
    void* push(void* data, Func order) override;
    void* pop() override;
    void* remove(void* key) override;
    void* find(void* key) override;
    void* find_best(Func better) override;
    void del() override;
    uint64_t count() override;

    // Iteration (begin/next/del) is not locked: hold the lock around it.
    void Lock() { m_mutex.Lock(); }
    void Unlock() { m_mutex.Unlock(); }
    // true when signalled or timed out, false on a wait error; ms < 0 waits without limit.
    bool Wait(int ms);
    void Quit();
    bool Quitting() const { return m_nQuit != 0; }
    void Signal() { m_event.Set(); }

protected:
    std::atomic<int32_t> m_nQuit{0};
    CTDMutex m_mutex;
    CTDEvent m_event;
};
