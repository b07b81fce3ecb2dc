// The message command class. The channel, the related-circle count and the failure texts live
// here in the command layer because the shell holds the channel open; the commands that take
// message records are defined by the message model (client/messages/api), which owns those
// records, so only code that links the message model may call them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"

class TDXDataMsg;
class TDXDataMedia;

class TDXLAPIMsg : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIMsg"; }
    static constexpr bool kMinusOneFails = true;
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIMsg>(), tlv, std::move(q), std::move(b));
    }

    // Failure texts by command and status; commands of the first table never fall through to
    // the poker table.
    static std::optional<std::string> parseMoreError(TDXDataError& e);
    static std::optional<std::string> parseGamePokerError(TDXDataError& e);

    // Registers (flag 0) or unregisters (flag 1) the message channel. The block hears every
    // answer: 0x10065 for each engine event while registered. A code other than 0 addresses
    // the command to that account instead of the logged-in one.
    static void msgRegister(uint8_t flag, TDXResultBlock block, uint64_t code = 0);
    // The number of related circle messages of a zone type (action 2 asks for the count); the
    // block gets count and code, both 0 on failure.
    static void msgRecordCircleRelatedMsg(
        uint8_t zoneType, uint8_t action,
        std::function<void(uint32_t count, uint64_t code, const TDXDataErrorPtr&)> block);

    // --- Defined by the message model. ---
    using MsgPtr = std::shared_ptr<TDXDataMsg>;

    // Sends a message by its class and type. A class-100 message is encoded, posted and
    // returned prepared as the local echo (a circle post is posted but not echoed); the other
    // routed kinds post their own command and return nothing.
    static MsgPtr msgSend(const MsgPtr& msg, TDXResultBlock block);
    // Fish gifts of class 16; types without a command answer -100 and post nothing.
    static void msgSendFish(const MsgPtr& msg, TDXResultBlock block);
    // Stores new values of extension tags of a stored message; an empty tag list sends nothing.
    static void msgUpdateExt(const MsgPtr& msg, const std::vector<uint16_t>& tags,
                             const TDXTLV& values, TDXResultBlock block);
    // Pulls a variant of a message's media (style 0 main, 1 normal, 2 raw) and writes the main
    // variant and documents to the media's file. The engine's local hit (status 1) is found.
    static void msgMediaPull(const MsgPtr& msg, const std::shared_ptr<TDXDataMedia>& media,
                             uint8_t mStyle, TDXResultBlock block);
    // Asks for a page of a conversation's history before (isOld) or after the anchor.
    static void msgRecord(uint64_t code, const MsgPtr& anchor, uint8_t type, bool isOld,
                          TDXResultBlock block);
    // Asks the server to fill the history gap a placeholder stands for.
    static void msgRecordChatDummy(const MsgPtr& dummy, TDXResultBlock block);
    // Asks the engine to push every stored session of a level (0 the main list, 1 the room
    // assistant's) over the message channel, one event each; the block (may be empty) hears
    // only the status.
    static void msgRecordSession(uint8_t entry, TDXResultBlock block);
    // One operation on the stored session of a target: 0 level, 1 toggle the pin (the engine
    // pushes the changed session), 3 clear the unread mark, 6 read the pin time, 128 delete
    // the session and its messages on this device. The block gets the pin time of tag 0x290
    // (0 when absent) and the result.
    static void msgSessionOpr(uint8_t opr, uint64_t code,
                              std::function<void(int64_t value, const TDXDataErrorPtr&)> block);
};
