// A small cache of decoded library pictures shared by a browser's pages and its prefetch:
// safe from several threads, keeps the most recently stored ones up to a count.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace pf {
class UIImage;
}

class TDXPhotoCache {
public:
    explicit TDXPhotoCache(size_t countLimit) : limit_(countLimit) {}

    std::shared_ptr<pf::UIImage> objectForKey(const std::string& key) const {
        std::lock_guard lock(mutex_);
        for (auto& [k, v] : entries_)
            if (k == key) return v;
        return nullptr;
    }
    void setObject(std::shared_ptr<pf::UIImage> image, const std::string& key) {
        std::lock_guard lock(mutex_);
        entries_.remove_if([&](const auto& e) { return e.first == key; });
        entries_.emplace_back(key, std::move(image));
        while (entries_.size() > limit_) entries_.pop_front();
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    size_t limit_;
    std::list<std::pair<std::string, std::shared_ptr<pf::UIImage>>> entries_;
};
