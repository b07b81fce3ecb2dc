// One row of the message tab: the conversation with a player, a room, a system kind or the own
// account. Read from the engine's 32-byte dialog record (target, list word, state word, pin time,
// ack time) and its body TLV (draft, last message).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXData.h"
#include "client/core/TDXDataText.h"
#include "client/messages/model/TDXDataMsg.h"

class TDXDataSession : public TDXDataKind<TDXDataSession> {
public:
    static constexpr size_t kHeaderSize = 32;

    static std::shared_ptr<TDXDataSession> initWithTlv(const TDXTLV* tlv) {
        return TDXData::initWithTlv<TDXDataSession>(tlv);
    }

    void setDefaultValue() override;
    void updateWithTlv(const TDXTLV* tlv) override;
    // Same row: the same target.
    bool isEqualSession(const TDXDataSession& other) const;
    // Takes the other session's record; deleted stays deleted; the description is rebuilt.
    void updateSelf(const TDXDataSession& other);

    // The last message, parsed on first use and typed by its conversation.
    TDXMsg msg();
    std::shared_ptr<TDXDataText> sessionName();
    // The name text is made again on next use (its target's name or picture changed).
    void resetSessionName() { sessionName_.reset(); }
    std::shared_ptr<TDXDataText> txtDesc();
    std::shared_ptr<TDXDataText> txtNotice() const;
    std::optional<std::string> sessionDesc();
    void setSessionDesc(std::optional<std::string> d) { sessionDesc_ = std::move(d); }
    std::string sessionTime();
    // Whether a new message of the session plays the notice sound.
    bool isVoice() const;

    bool isFile() const;
    uint8_t msgClass() const;
    uint8_t sessionType() const;
    uint32_t time();
    uint64_t msgSendID();
    uint64_t msgCode();
    uint32_t msgStatus();
    uint64_t senderCode();

    uint64_t targetCode = 0;
    uint32_t level = 0;
    bool hasMsg = false, hasCircle = false, hasGame = false, hasAT = false, hasSecret = false;
    uint32_t unreadCount = 0;
    uint32_t top = 0;
    uint64_t ackTime = 0;
    uint64_t accountCode = 0;
    uint32_t msgClassMode = 0;
    std::optional<std::string> unSendText;
    TDXMsg msgRelate;
    std::string name;
    std::string imgIcon;  // image name of a system or file-transfer session
    // What the friend and room records say about muting, set by the screens that hold them:
    // the friend hides its messages' warnings; the pulled room's notice mode.
    std::optional<bool> friendHidesWarning;
    std::optional<uint8_t> roomMsgNotice;
    // What the conversation list fetched of a room session: the room's kind (7 a task room)
    // and the level of its task's first mission.
    std::optional<uint8_t> roomType;
    std::optional<uint32_t> missionLevel;
    bool isTimeDisp = true;
    bool isError = false, isDel = false, isLock = false, isDot = false;
    int8_t delayType = 0;
    uint8_t oprType = 0;

private:
    void nameSystemKind();

    TDXMsg msg_;
    bool msgParsed_ = false;
    std::shared_ptr<TDXDataText> sessionName_, txtDesc_;
    std::optional<std::string> sessionDesc_;
};
