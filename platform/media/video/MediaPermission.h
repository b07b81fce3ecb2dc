// A permission the user grants or refuses (photo library, camera): its state, and a request
// whose answer may arrive at any later time, or never if the asker has gone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace pf {

enum class AVAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class MediaPermission {
public:
    using Status = AVAuthorizationStatus;
    using Handler = std::function<void(Status)>;
    using Prompt = std::function<void(std::function<void(bool granted)> answer)>;

    Status status() const { return status_; }
    void setStatus(Status s) { status_ = s; }
    // Asking while NotDetermined runs the prompt once for all who ask meanwhile; each
    // handler gets the answer on the main queue. When already decided, the handler gets the
    // status on the main queue too. Only the first answer counts; an answer that arrives after
    // this object is gone is dropped.
    void request(Handler handler);
    // The desktop has no system prompt: by default asking grants. Tests script it.
    void setPrompt(Prompt prompt) { prompt_ = std::move(prompt); }

private:
    Status status_ = Status::NotDetermined;
    Prompt prompt_;
    bool asking_ = false;
    std::vector<Handler> waiting_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pf
