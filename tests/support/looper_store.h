// Runs test code with a user's message store on its looper's thread, where the store's writers
// and its group syncs run; reading or writing the store from the test thread races them.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include "engine/grive/grive_message.h"
#include "engine/main/engine_looper.h"

// False when the looper or its store is missing or does not answer within ten seconds.
inline bool On_Looper(uint64_t code, const std::function<void(GTDMessage&)>& fn) {
    CEngLooper* looper = CEngLooper::Find_Looper(code);
    if (!looper) return false;
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> ran = done->get_future();
    CEngLooper::Answer_To_Looper(
        0, 0,
        [done, code, fn](uint32_t, CEngRetPacket*, void*) {
            CEngLooper* l = CEngLooper::Find_Looper(code);
            GTDMessage* store = l ? l->m_pMessage : nullptr;
            if (store) fn(*store);
            done->set_value(store != nullptr);
            CEngRspData none;
            none.m_bPost = 0;
            return none;
        },
        code, looper->Generation(), 0, nullptr, 0);
    return ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready && ran.get();
}
