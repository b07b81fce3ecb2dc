#include "platform/media/video/MediaPermission.h"

#include <utility>

#include "platform/dispatch/queue.h"

namespace pf {

void MediaPermission::request(Handler handler) {
    if (status_ != Status::NotDetermined) {
        if (handler) mainQueue()->async([handler, s = status_] { handler(s); });
        return;
    }
    if (handler) waiting_.push_back(std::move(handler));
    if (asking_) return;
    asking_ = true;
    std::weak_ptr<int> alive = life_;
    auto answer = [this, alive](bool granted) {
        if (alive.expired() || !asking_) return;
        asking_ = false;
        status_ = granted ? Status::Authorized : Status::Denied;
        for (auto& h : std::exchange(waiting_, {}))
            mainQueue()->async([h = std::move(h), s = status_] { h(s); });
    };
    if (prompt_) {
        prompt_(answer);
    } else {
        answer(true);
    }
}

}  // namespace pf
