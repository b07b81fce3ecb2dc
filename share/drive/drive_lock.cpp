#include "share/drive/drive_lock.h"

#include "share/drive/drive_clock.h"

CTDMutex::CTDMutex() {
    pthread_mutex_init(&m_mutex, nullptr);
}
CTDMutex::~CTDMutex() {
    pthread_mutex_destroy(&m_mutex);
}
void CTDMutex::Lock() {
    pthread_mutex_lock(&m_mutex);
}
void CTDMutex::Unlock() {
    pthread_mutex_unlock(&m_mutex);
}

CTDEvent::CTDEvent(bool manualReset, bool signalled)
    : m_bSignalled(signalled), m_bManual(manualReset) {}

CTDEvent::~CTDEvent() = default;

int CTDEvent::Wait() {
    std::unique_lock<std::mutex> g(m_mutex);
    m_cond.wait(g, [this] { return m_bSignalled; });
    if (!m_bManual) m_bSignalled = false;
    return 0;
}

int CTDEvent::Wait(uint32_t ms) {
    std::unique_lock<std::mutex> g(m_mutex);
    if (!pf::waitUntil(m_cond, g, Drive_Deadline(ms), [this] { return m_bSignalled; })) return 1;
    if (!m_bManual) m_bSignalled = false;
    return 0;
}

int CTDEvent::Set() {
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_bSignalled = true;
    }
    // Signalled after the unlock, so the woken thread does not wake only to wait for the
    // mutex. Waiters test the flag under the mutex, so no wake is lost; the event outlives
    // every Set, as its owners set it only before they join their thread.
    if (m_bManual)
        m_cond.notify_all();
    else
        m_cond.notify_one();
    return 1;
}

int CTDEvent::Reset() {
    std::lock_guard<std::mutex> g(m_mutex);
    m_bSignalled = false;
    return 1;
}
