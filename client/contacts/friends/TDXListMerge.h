// How the friend screens fold the several answers of one list request into what they show:
// by the records' identity code, never by replacing the list, so that the server's answer after
// the device's brings new friends in and renamed ones up to date without repeating anyone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/TDXDataError.h"
#include "engine/bridge/TDEngineNames.h"

namespace TDXListMerge {

enum class Known { Replace, Keep };

// Merges `incoming` into `list` in answer order: a record whose code is already listed takes
// that place (Replace) or is dropped (Keep); others are appended. Records repeated within the
// answer count once. Returns whether the list changed.
// REQUIRES: `code` maps a record to its identity.
template <class T, class Incoming, class Code>
bool merge(std::vector<std::shared_ptr<T>>& list, const Incoming& incoming, Code code,
           Known known) {
    bool changed = false;
    for (const auto& rec : incoming) {
        if (!rec) continue;
        const uint64_t c = code(*rec);
        auto at = list.end();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (*it && code(**it) == c) {
                at = it;
                break;
            }
        if (at == list.end()) {
            list.push_back(rec);
            changed = true;
        } else if (known == Known::Replace && *at != rec) {
            *at = rec;
            changed = true;
        }
    }
    return changed;
}

// Whether an answer is the last of its request: a failure, or any status but the intermediate
// ones that announce more answers.
inline bool isFinalAnswer(const TDXDataError& e) {
    return e.errStatus < static_cast<int32_t>(kStatusMore) ||
           e.errStatus > static_cast<int32_t>(kStatusLocal);
}

}  // namespace TDXListMerge
