// A size-bounded cache of shared objects, as the system's cache class: objects kept under
// keys up to a count and a total cost, the least recently used going first past either.
// Every call is safe from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

template <class Key, class Value, class Hash = std::hash<Key>>
class Cache {
public:
    using Object = std::shared_ptr<Value>;
    using EvictionHandler = std::function<void(const Key&, const Object&)>;

    Cache() = default;
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // 0 is no limit. Lowering a limit evicts at once.
    void setCountLimit(size_t n) { setLimits(n, costLimit()); }
    void setTotalCostLimit(size_t n) { setLimits(countLimit(), n); }
    size_t countLimit() const {
        std::lock_guard g(m_);
        return countLimit_;
    }
    size_t costLimit() const {
        std::lock_guard g(m_);
        return costLimit_;
    }

    // The object under `key` (null when none), which becomes the most recently used.
    Object objectForKey(const Key& key) {
        std::lock_guard g(m_);
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return it->second->object;
    }

    // Keeps `object` (a null object removes the key) and evicts what no longer fits; an
    // object that alone costs more than the limit is evicted too.
    void setObject(const Key& key, Object object, size_t cost = 0) {
        if (!object) return removeObjectForKey(key);
        std::vector<Entry> gone;
        {
            std::lock_guard g(m_);
            auto it = index_.find(key);
            if (it != index_.end()) {
                totalCost_ -= it->second->cost;
                gone.push_back(std::move(*it->second));
                order_.erase(it->second);
                index_.erase(it);
                gone.back().evicted = false;  // replaced, not evicted
            }
            order_.push_front(Entry{key, std::move(object), cost, true});
            index_.emplace(key, order_.begin());
            totalCost_ = addSaturating(totalCost_, cost);
            evictLocked(gone);
        }
        notify(gone);
    }

    void removeObjectForKey(const Key& key) {
        std::vector<Entry> gone;  // destroyed outside the lock
        std::lock_guard g(m_);
        auto it = index_.find(key);
        if (it == index_.end()) return;
        totalCost_ -= it->second->cost;
        gone.push_back(std::move(*it->second));
        order_.erase(it->second);
        index_.erase(it);
    }

    void removeAllObjects() {
        std::list<Entry> gone;
        std::lock_guard g(m_);
        gone.swap(order_);
        index_.clear();
        totalCost_ = 0;
    }

    size_t count() const {
        std::lock_guard g(m_);
        return index_.size();
    }
    size_t totalCost() const {
        std::lock_guard g(m_);
        return totalCost_;
    }

    // Told, outside the cache's lock, of every object the cache drops by itself to stay
    // within its limits (not of removals asked for, nor of replaced objects).
    void setEvictionHandler(EvictionHandler h) {
        std::lock_guard g(m_);
        onEvict_ = std::make_shared<EvictionHandler>(std::move(h));
    }

private:
    struct Entry {
        Key key;
        Object object;
        size_t cost = 0;
        bool evicted = true;
    };

    static size_t addSaturating(size_t a, size_t b) {
        return a > std::numeric_limits<size_t>::max() - b ? std::numeric_limits<size_t>::max()
                                                          : a + b;
    }

    void setLimits(size_t count, size_t cost) {
        std::vector<Entry> gone;
        {
            std::lock_guard g(m_);
            countLimit_ = count;
            costLimit_ = cost;
            evictLocked(gone);
        }
        notify(gone);
    }

    void evictLocked(std::vector<Entry>& gone) {
        while (!order_.empty() && ((countLimit_ && index_.size() > countLimit_) ||
                                   (costLimit_ && totalCost_ > costLimit_))) {
            Entry& last = order_.back();
            totalCost_ -= last.cost;
            index_.erase(last.key);
            gone.push_back(std::move(last));
            order_.pop_back();
        }
    }

    void notify(std::vector<Entry>& gone) {
        std::shared_ptr<EvictionHandler> h;
        {
            std::lock_guard g(m_);
            h = onEvict_;
        }
        if (!h || !*h) return;
        for (auto& e : gone)
            if (e.evicted) (*h)(e.key, e.object);
    }

    mutable std::mutex m_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    size_t countLimit_ = 0, costLimit_ = 0, totalCost_ = 0;
    std::shared_ptr<EvictionHandler> onEvict_;
};

}  // namespace pf
