// The command class through which screens find other players: a player code by the user-visible
// ID, by account name or by phone number. Every answer arrives on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/core/TDXLAPI.h"

class TDXLAPIAddFriend : public TDXLAPI {
public:
    using CodeBlock = std::function<void(uint64_t code, const TDXDataErrorPtr& error)>;
    using PhoneBlock = std::function<void(uint64_t code, bool flag, const TDXDataErrorPtr& error)>;

    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIAddFriend>(), tlv, std::move(q), std::move(b));
    }
    static std::optional<std::string> parseMoreError(TDXDataError& e);

    // Command 305; a mainland mobile number is sent as "+86" and its 11 digits.
    static void getCodeWithID(const std::string& tidemarID, CodeBlock block);
    // Command 779.
    static void getCodeWithAccout(const std::string& account, CodeBlock block);
    // Command 5379; the flag is true when the answer's byte 679 is 0 or missing.
    static void getCodeWithPhone(const std::string& phone, PhoneBlock block);

    // The ID as command 305 carries it: a text of digits (with an optional trailing "*") that
    // reads as a mainland mobile number loses a leading 0, 86 or 17951 and the "*", and gets
    // "+86" in front; any other text is sent as it is.
    static std::string idToSend(const std::string& text);
};
