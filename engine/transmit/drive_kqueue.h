// The event loop of the TCP transport: readiness registrations with a context
// each, a wake-up that ends the loop, and a periodic check the owner supplies.
#pragma once

#include <cstdint>

#include "platform/net/poller.h"

enum : short { TD_FILTER_READ = -1, TD_FILTER_WRITE = -2 };

class CEngineContex {
public:
    virtual void OnEvent(short filter) = 0;
    virtual ~CEngineContex() = default;
};

class Drive_KQueue {
public:
    explicit Drive_KQueue(int connections);
    virtual ~Drive_KQueue();
    Drive_KQueue(const Drive_KQueue&) = delete;
    Drive_KQueue& operator=(const Drive_KQueue&) = delete;

    // The periodic check, at least 21 seconds apart.
    virtual void Check() = 0;

    // Each returns true when the registration failed.
    bool Add(int fd, short filter, CEngineContex* context);
    bool Del(int fd, short filter);
    // Dispatches events until Wake(); `seconds` bounds each wait.
    void Wait(int seconds);
    void Wake();

private:
    pf::Poller m_poller;
    int m_nCapacity;
    uint32_t m_nLastCheck;
};
