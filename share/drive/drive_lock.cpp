#include "share/drive/drive_lock.h"

#include <errno.h>
#include <time.h>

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
    : m_bSignalled(signalled), m_bManual(manualReset) {
    if (pthread_mutex_init(&m_mutex, nullptr) != 0) return;
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    // Deadlines are measured on the monotonic clock so a wall-clock step cannot stretch a wait.
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    int rc = pthread_cond_init(&m_cond, &attr);
    pthread_condattr_destroy(&attr);
    if (rc != 0) {
        pthread_mutex_destroy(&m_mutex);
        return;
    }
    m_bInit = true;
}

CTDEvent::~CTDEvent() {
    if (!m_bInit) return;
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

int CTDEvent::WaitUntil(const timespec* deadline) {
    if (!m_bInit || pthread_mutex_lock(&m_mutex) != 0) return -1;
    int result = 0;
    while (!m_bSignalled) {
        int rc = deadline ? pthread_cond_timedwait(&m_cond, &m_mutex, deadline)
                          : pthread_cond_wait(&m_cond, &m_mutex);
        if (rc == ETIMEDOUT) {
            if (m_bSignalled) break;
            result = 1;
            break;
        }
        if (rc != 0) {
            pthread_mutex_unlock(&m_mutex);
            return -1;
        }
    }
    if (result == 0 && !m_bManual) m_bSignalled = false;
    if (pthread_mutex_unlock(&m_mutex) != 0) return -1;
    return result;
}

int CTDEvent::Wait() {
    return WaitUntil(nullptr);
}

int CTDEvent::Wait(uint32_t ms) {
    uint64_t us = Drive_Clock_Real_Us(ms);
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += static_cast<time_t>(us / 1000000u);
    ts.tv_nsec += static_cast<long>((us % 1000000u) * 1000u);
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return WaitUntil(&ts);
}

int CTDEvent::Set() {
    if (!m_bInit || pthread_mutex_lock(&m_mutex) != 0) return 0;
    m_bSignalled = true;
    pthread_mutex_unlock(&m_mutex);
    // Signalled after the unlock, so the woken thread does not wake only to wait for the
    // mutex. Waiters test the flag under the mutex, so no wake is lost; the event outlives
    // every Set, as its owners set it only before they join their thread.
    if (m_bManual)
        pthread_cond_broadcast(&m_cond);
    else
        pthread_cond_signal(&m_cond);
    return 1;
}

int CTDEvent::Reset() {
    if (!m_bInit || pthread_mutex_lock(&m_mutex) != 0) return 0;
    m_bSignalled = false;
    pthread_mutex_unlock(&m_mutex);
    return 1;
}
