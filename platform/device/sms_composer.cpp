#include "platform/device/sms_composer.h"

#include <mutex>

namespace pf {

namespace {
std::mutex g_lock;
SMSComposer::Handler g_handler;
std::vector<SMSMessage> g_sent;
}  // namespace

void SMSComposer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> g(g_lock);
    g_handler = std::move(handler);
}

bool SMSComposer::canSendText() {
    std::lock_guard<std::mutex> g(g_lock);
    return static_cast<bool>(g_handler);
}

MessageComposeResult SMSComposer::send(const SMSMessage& message) {
    Handler h;
    {
        std::lock_guard<std::mutex> g(g_lock);
        h = g_handler;
    }
    if (!h) return MessageComposeResult::Failed;
    const auto r = h(message);
    std::lock_guard<std::mutex> g(g_lock);
    g_sent.push_back(message);
    return r;
}

std::vector<SMSMessage> SMSComposer::sent() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_sent;
}

void SMSComposer::reset() {
    std::lock_guard<std::mutex> g(g_lock);
    g_handler = nullptr;
    g_sent.clear();
}

}  // namespace pf
