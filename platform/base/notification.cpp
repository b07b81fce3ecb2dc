#include "platform/base/notification.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace pf {

// Named, not in an anonymous namespace: Impl holds it, and gcc would warn of that
// once the unity build includes this file into another.
struct NotificationObserver {
    ObserverToken token = 0;
    const void* sender = nullptr;
    const void* owner = nullptr;
    NotificationCenter::Block block;
    std::atomic<bool> alive{true};
};

struct NotificationCenter::Impl {
    std::mutex mutex;
    ObserverToken nextToken = 1;
    std::unordered_map<std::string, std::vector<std::shared_ptr<NotificationObserver>>> byName;
    std::unordered_map<ObserverToken, std::string> nameOfToken;

    // REQUIRES: mutex held.
    void drop(ObserverToken token) {
        auto t = nameOfToken.find(token);
        if (t == nameOfToken.end()) return;
        auto list = byName.find(t->second);
        if (list != byName.end()) {
            auto& v = list->second;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if ((*it)->token == token) {
                    (*it)->alive.store(false);
                    v.erase(it);
                    break;
                }
            }
            if (v.empty()) byName.erase(list);
        }
        nameOfToken.erase(t);
    }
};

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

ObserverToken NotificationCenter::addObserver(const std::string& name, const void* sender,
                                              Block block, const void* owner) {
    auto obs = std::make_shared<NotificationObserver>();
    obs->sender = sender;
    obs->owner = owner;
    obs->block = std::move(block);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    obs->token = impl_->nextToken++;
    impl_->byName[name].push_back(obs);
    impl_->nameOfToken.emplace(obs->token, name);
    return obs->token;
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->drop(token);
}

void NotificationCenter::removeObserversOf(const void* owner) {
    if (!owner) return;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<ObserverToken> tokens;
    for (auto& [name, list] : impl_->byName) {
        for (auto& obs : list) {
            if (obs->owner == owner) tokens.push_back(obs->token);
        }
    }
    for (ObserverToken t : tokens) impl_->drop(t);
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<NotificationObserver>> targets;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        auto it = impl_->byName.find(notification.name);
        if (it == impl_->byName.end()) return;
        targets = it->second;
    }
    // The snapshot keeps each observer's block alive while it runs, even when the
    // block removes its own observer.
    for (const auto& obs : targets) {
        if (!obs->alive.load()) continue;
        if (obs->sender && obs->sender != notification.sender) continue;
        obs->block(notification);
    }
}

void NotificationCenter::post(const std::string& name, const void* sender, UserInfo userInfo) {
    post(Notification{name, sender, std::move(userInfo)});
}

}  // namespace pf
