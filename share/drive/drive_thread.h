// Base of every engine thread: a named POSIX thread running Run() until the
// stop flag (or its queue's quit flag) is set.
#pragma once

#include <pthread.h>

#include <atomic>
#include <string>

class Drive_Chread {
public:
    explicit Drive_Chread(std::string name = {});
    virtual ~Drive_Chread();
    Drive_Chread(const Drive_Chread&) = delete;
    Drive_Chread& operator=(const Drive_Chread&) = delete;

    virtual void Run() = 0;
    // 0 on success, else the thread-creation error.
    virtual int Start();
    // Sets the stop flag and joins; 0 when joined (or never started).
    virtual int Stop();

    bool Stopping() const { return m_bStop.load(std::memory_order_acquire); }
    bool Running() const { return m_bStarted; }
    const std::string& Name() const { return m_strName; }

    // Linux keeps at most 15 characters of a thread name.
    static std::string Cut_Name(const std::string& name);

protected:
    void SetName(std::string name) { m_strName = std::move(name); }

    std::string m_strName;
    pthread_t m_thread{};
    std::atomic<bool> m_bStop{false};
    bool m_bStarted = false;

private:
    static void* Entry(void* self);
};
