// Mutex and event over POSIX. Event waits are timed on the engine clock.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

class CTDMutex {
public:
    CTDMutex();
    virtual ~CTDMutex();
    CTDMutex(const CTDMutex&) = delete;
    CTDMutex& operator=(const CTDMutex&) = delete;
    void Lock();
    void Unlock();

private:
    pthread_mutex_t m_mutex;
};

class CTDAutoLock {
public:
    explicit CTDAutoLock(CTDMutex& m) : m_m(m) { m_m.Lock(); }
    ~CTDAutoLock() { m_m.Unlock(); }
    CTDAutoLock(const CTDAutoLock&) = delete;
    CTDAutoLock& operator=(const CTDAutoLock&) = delete;

private:
    CTDMutex& m_m;
};

class CTDEvent {
public:
    // A manual-reset event stays signalled until Reset and wakes all waiters;
    // an auto-reset one wakes one waiter and clears itself.
    CTDEvent(bool manualReset, bool signalled);
    virtual ~CTDEvent();
    CTDEvent(const CTDEvent&) = delete;
    CTDEvent& operator=(const CTDEvent&) = delete;

    // 0 signalled.
    int Wait();
    // 0 signalled, 1 time-out. `ms` is engine time: under the manual clock the
    // wait lasts until the test moves the clock past it.
    int Wait(uint32_t ms);
    int Set();
    int Reset();

private:
    bool m_bSignalled;
    bool m_bManual;
    std::mutex m_mutex;
    std::condition_variable m_cond;
};
