#include "engine/transmit/drive_kqueue.h"

#include <vector>

#include "engine/transmit/transmit_env.h"

namespace {

constexpr uint32_t kCheckEverySec = 21;

pf::PollFilter toPoll(short filter) {
    return filter == TD_FILTER_WRITE ? pf::PollFilter::Write : pf::PollFilter::Read;
}

}  // namespace

Drive_KQueue::Drive_KQueue(int connections)
    : m_nCapacity(connections + 2), m_nLastCheck(Trans_Now_Sec()) {
    if (!m_poller.valid()) TRANS_LOG("创建KQueue失败!");
}

Drive_KQueue::~Drive_KQueue() = default;

bool Drive_KQueue::Add(int fd, short filter, CEngineContex* context) {
    return !m_poller.add(fd, toPoll(filter), context);
}

bool Drive_KQueue::Del(int fd, short filter) {
    return !m_poller.del(fd, toPoll(filter));
}

void Drive_KQueue::Wake() {
    m_poller.wake();
}

void Drive_KQueue::Wait(int seconds) {
    std::vector<pf::PollEvent> events;
    events.reserve(static_cast<size_t>(m_nCapacity));
    for (;;) {
        int n = m_poller.wait(events, Trans_Block_Ms(seconds * 1000));
        if (n < 0) {
            if (!m_poller.valid()) return;
            continue;
        }
        uint32_t now = Trans_Now_Sec();
        if (now - m_nLastCheck >= kCheckEverySec) {
            Check();
            m_nLastCheck = now;
        }
        for (const pf::PollEvent& ev : events) {
            if (ev.woken) return;
            // An earlier handler of this batch may have closed or replaced the descriptor.
            if (!m_poller.registered(ev.fd, ev.filter, ev.context)) continue;
            static_cast<CEngineContex*>(ev.context)
                ->OnEvent(ev.filter == pf::PollFilter::Write ? TD_FILTER_WRITE : TD_FILTER_READ);
        }
    }
}
