// The notification centre: observers register for a name (optionally only from
// one sender) and are called synchronously on whichever thread posts.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pf {

using UserInfo = std::map<std::string, std::any>;

struct Notification {
    std::string name;
    const void* sender = nullptr;  // identity only, never dereferenced
    UserInfo userInfo;

    // The user-info value under `key`, or nullptr when missing or of another type.
    template <class T>
    const T* info(const std::string& key) const {
        auto it = userInfo.find(key);
        return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
    }
};

using ObserverToken = uint64_t;

class NotificationCenter {
public:
    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    using Block = std::function<void(const Notification&)>;

    // Calls `block` for every post of `name` whose sender is `sender`, or for
    // every sender when `sender` is nullptr. `owner` (optional) groups observers
    // for removeObserversOf. An observer added during a delivery first hears the
    // next post.
    ObserverToken addObserver(const std::string& name, const void* sender, Block block,
                              const void* owner = nullptr);

    // After either call returns on the delivering thread the observer is not
    // called again, not even later in a delivery under way. Removal from another
    // thread cannot interrupt a call that has already begun.
    void removeObserver(ObserverToken token);
    void removeObserversOf(const void* owner);

    // Delivers to the matching observers in the order they were added, on the
    // calling thread. Observers may post, add or remove observers re-entrantly.
    void post(const Notification& notification);
    void post(const std::string& name, const void* sender = nullptr, UserInfo userInfo = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
