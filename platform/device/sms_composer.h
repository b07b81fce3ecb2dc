// The SMS composer stand-in. The desktop has no SMS: canSendText() is false and nothing is
// sent unless a handler is configured (a test or a gateway). Every message handed to a handler
// is recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

enum class MessageComposeResult { Cancelled, Sent, Failed };

struct SMSMessage {
    std::string body;
    std::vector<std::string> recipients;
};

class SMSComposer {
public:
    using Handler = std::function<MessageComposeResult(const SMSMessage&)>;
    static void setHandler(Handler handler);
    static bool canSendText();
    // Hands the message to the handler; Failed when there is none.
    static MessageComposeResult send(const SMSMessage& message);
    static std::vector<SMSMessage> sent();
    static void reset();
};

}  // namespace pf
