#include "engine/transmit/net_check.h"

#include <netdb.h>
#include <sys/socket.h>

#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/transmit/drive_udpex.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_env.h"
#include "share/drive/drive_tlv.h"

namespace {

constexpr uint32_t kDownRetryMs = 5000;

std::mutex g_reporterLock;
std::function<void(const CDriveTLV&)>& reporter() {
    static std::function<void(const CDriveTLV&)> r;
    return r;
}

}  // namespace

CNetCheckTask::CNetCheckTask() : Drive_Chread("TidemarNetCheckTask"), m_event(false, true) {}

void CNetCheckTask::Set_Reporter(std::function<void(const CDriveTLV&)> r) {
    std::lock_guard<std::mutex> g(g_reporterLock);
    reporter() = std::move(r);
}

int CNetCheckTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    m_event.Set();
    int rc = Drive_Chread::Stop();
    // Started again later, the first check runs at once.
    m_event.Set();
    return rc;
}

void CNetCheckTask::Run() {
    while (!Stopping()) {
        int r = m_event.Wait(kDownRetryMs);
        if (r < 0 || Stopping()) return;
        if (r == 1 && !Transmit_Is_Net_Down()) continue;
        std::string host = Transmit_Get_Config().strCheckHost;
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_CANONNAME;
        addrinfo* res = nullptr;
        int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
        if (res) freeaddrinfo(res);
        bool usable = rc == 0;
        Transmit_Set_Net_Down(!usable);
        TRANS_LOG("报告网络状态:%d(error = %d)", usable ? 1 : 0, rc);
        CDriveTLV tlv;
        tlv.AddInt(_Tag_NetUsable, usable ? 1 : 0);
        {
            std::lock_guard<std::mutex> g(g_reporterLock);
            if (reporter()) reporter()(tlv);
        }
        Transmit_Clear_Cache();
    }
}
