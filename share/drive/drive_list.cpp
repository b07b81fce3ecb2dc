#include "share/drive/drive_list.h"

#include <cassert>

CTDList::Queue::Queue() : alloc(32, 64) {}

CTDList::Node* CTDList::Queue::append(void* data, Node* main) {
    Node* n = static_cast<Node*>(alloc.Malloc(sizeof(Node)));
    if (!n) return nullptr;
    n->data = data;
    n->main = main;
    n->rear = nullptr;
    n->front = m_pRear;
    if (m_pRear)
        m_pRear->rear = n;
    else
        m_pFront = n;
    m_pRear = n;
    ++m_nCount;
    return n;
}

CTDList::Node* CTDList::Queue::insertBefore(Node* at, void* data) {
    Node* n = static_cast<Node*>(alloc.Malloc(sizeof(Node)));
    if (!n) return nullptr;
    n->data = data;
    n->main = nullptr;
    n->rear = at;
    n->front = at->front;
    if (at->front)
        at->front->rear = n;
    else
        m_pFront = n;
    at->front = n;
    ++m_nCount;
    return n;
}

void CTDList::Queue::unlink(Node* n) {
    assert(m_nCount && "m_nCount");
    if (n->front)
        n->front->rear = n->rear;
    else
        m_pFront = n->rear;
    if (n->rear)
        n->rear->front = n->front;
    else
        m_pRear = n->front;
    --m_nCount;
    alloc.Free(n);
}

CTDList::CTDList(uint32_t hashCount) : m_nHashCount(hashCount) {
    if (hashCount) m_ppBuckets = new Queue*[hashCount]();
}

CTDList::~CTDList() {
    while (m_main.m_pFront) m_main.unlink(m_main.m_pFront);
    if (m_ppBuckets) {
        for (uint32_t i = 0; i < m_nHashCount; ++i) {
            Queue* q = m_ppBuckets[i];
            if (!q) continue;
            while (q->m_pFront) q->unlink(q->m_pFront);
            delete q;
        }
        delete[] m_ppBuckets;
    }
}

void CTDList::linkBucket(Node* mainNode) {
    if (!m_ppBuckets) return;
    uint32_t index = hash(mainNode->data);
    assert(index < m_nHashCount && "index < m_nHashCount");
    Queue*& q = m_ppBuckets[index];
    if (!q) q = new Queue;
    q->append(mainNode->data, mainNode);
}

void* CTDList::push(void* data) {
    assert(data && "data");
    Node* n = m_main.append(data, nullptr);
    if (!n) return nullptr;
    ++m_nPush;
    if (m_main.m_nCount > m_nMax) m_nMax = m_main.m_nCount;
    linkBucket(n);
    return n;
}

void* CTDList::push(void* data, Func order) {
    assert(order && "func");
    if (!m_main.m_pFront) return CTDList::push(data);
    Node* at = m_main.m_pFront;
    while (at && !order(at->data, data)) at = at->rear;
    if (!at) return CTDList::push(data);
    Node* n = m_main.insertBefore(at, data);
    if (!n) return nullptr;
    ++m_nPush;
    if (m_main.m_nCount > m_nMax) m_nMax = m_main.m_nCount;
    linkBucket(n);
    return n;
}

// Removes a main node and its bucket node; returns its data.
void* CTDList::takeNode(Node* mainNode) {
    void* data = mainNode->data;
    if (m_ppBuckets) {
        uint32_t index = hash(data);
        assert(index < m_nHashCount && "index < m_nHashCount");
        Queue* q = m_ppBuckets[index];
        assert(q && "pQueue");
        Node* b = q->m_pFront;
        while (b && b->main != mainNode) b = b->rear;
        assert(b && "pNode");
        if (b) q->unlink(b);
    }
    if (m_pCur == mainNode) m_pCur = nullptr;
    if (m_pNext == mainNode) m_pNext = m_nDir == 0 ? mainNode->rear : mainNode->front;
    m_main.unlink(mainNode);
    return data;
}

void* CTDList::pop() {
    if (!m_main.m_pFront) return nullptr;
    ++m_nPop;
    return takeNode(m_main.m_pFront);
}

CTDList::Node* CTDList::findNode(void* key) {
    if (m_ppBuckets) {
        uint32_t index = hash(key);
        assert(index < m_nHashCount && "index < m_nHashCount");
        Queue* q = m_ppBuckets[index];
        if (!q) return nullptr;
        for (Node* b = q->m_pFront; b; b = b->rear)
            if (equal(key, b->data)) return b->main;
        return nullptr;
    }
    for (Node* n = m_main.m_pFront; n; n = n->rear)
        if (equal(key, n->data)) return n;
    return nullptr;
}

void* CTDList::remove(void* key) {
    Node* n = findNode(key);
    return n ? takeNode(n) : nullptr;
}

void* CTDList::find(void* key) {
    Node* n = findNode(key);
    return n ? n->data : nullptr;
}

void* CTDList::find_best(Func better) {
    if (!better || !m_main.m_pFront) return nullptr;
    void* front = m_main.m_pFront->data;
    for (Node* n = m_main.m_pFront->rear; n; n = n->rear)
        if (better(front, n->data)) return n->data;
    return front;
}

void* CTDList::begin(int direction) {
    m_nDir = direction;
    m_pCur = direction == 0 ? m_main.m_pFront : m_main.m_pRear;
    if (!m_pCur) {
        m_pNext = nullptr;
        return nullptr;
    }
    m_pNext = direction == 0 ? m_pCur->rear : m_pCur->front;
    return m_pCur->data;
}

void* CTDList::next() {
    m_pCur = m_pNext;
    if (!m_pCur) return nullptr;
    m_pNext = m_nDir == 0 ? m_pCur->rear : m_pCur->front;
    return m_pCur->data;
}

void CTDList::del() {
    if (!m_pCur) return;
    Node* n = m_pCur;
    m_pCur = nullptr;
    takeNode(n);
}

uint64_t CTDList::count() {
    return m_main.m_nCount;
}

CTDListEx::CTDListEx(uint32_t hashCount) : CTDList(hashCount), m_event(true, false) {}

CTDListEx::~CTDListEx() = default;

// The event stays set while the queue holds anything (it is reset only under
// the lock, when the queue becomes empty), so only the first push wakes anyone.
// The wake comes after the lock is let go: a woken reader that runs at once
// must not find the lock still held and sleep again. A late wake after the
// reader emptied the queue is only a spurious one.
void* CTDListEx::push(void* data) {
    bool wasEmpty;
    void* r;
    {
        CTDAutoLock g(m_mutex);
        wasEmpty = CTDList::count() == 0;
        r = CTDList::push(data);
    }
    if (wasEmpty) m_event.Set();
    return r;
}

void* CTDListEx::push(void* data, Func order) {
    bool wasEmpty;
    void* r;
    {
        CTDAutoLock g(m_mutex);
        wasEmpty = CTDList::count() == 0;
        r = CTDList::push(data, order);
    }
    if (wasEmpty) m_event.Set();
    return r;
}

void* CTDListEx::pop() {
    CTDAutoLock g(m_mutex);
    void* r = CTDList::pop();
    // Reset under the lock so a push between our pop and the reset cannot be lost.
    if (CTDList::count() == 0 && !m_nQuit) m_event.Reset();
    return r;
}

void* CTDListEx::remove(void* key) {
    CTDAutoLock g(m_mutex);
    void* r = CTDList::remove(key);
    if (CTDList::count() == 0 && !m_nQuit) m_event.Reset();
    return r;
}

void* CTDListEx::find(void* key) {
    CTDAutoLock g(m_mutex);
    return CTDList::find(key);
}

void* CTDListEx::find_best(Func better) {
    CTDAutoLock g(m_mutex);
    return CTDList::find_best(better);
}

void CTDListEx::del() {
    CTDList::del();
    if (CTDList::count() == 0 && !m_nQuit) m_event.Reset();
}

uint64_t CTDListEx::count() {
    CTDAutoLock g(m_mutex);
    return CTDList::count();
}

bool CTDListEx::Wait(int ms) {
    int r = ms < 0 ? m_event.Wait() : m_event.Wait(static_cast<uint32_t>(ms));
    return r >= 0;
}

void CTDListEx::Quit() {
    m_nQuit = 1;
    m_event.Set();
}
