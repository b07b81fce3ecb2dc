// The network check: resolves the service's web host at start, on every
// network-type report and every 5 s while down; keeps the network-down flag,
// empties the resolution cache and reports each result to the client.
#pragma once

#include <functional>

#include "share/drive/drive_lock.h"
#include "share/drive/drive_thread.h"

class CDriveTLV;

class CNetCheckTask : public Drive_Chread {
public:
    CNetCheckTask();
    void Run() override;
    int Stop() override;
    void Wake() { m_event.Set(); }

    // Receives the event TLV (tag 1281: 1 usable, 0 not) for the message channel (kind 107).
    static void Set_Reporter(std::function<void(const CDriveTLV&)> reporter);

private:
    CTDEvent m_event;
};
