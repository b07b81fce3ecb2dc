// The fish letter: a circle post of zone 20 sent to chosen receivers with fish for each. The
// record fields live on TDXDataMsgCircle; this file names the letter's states, the three ways it
// is seen, its counters and voice state, and builds, checks and sends a new letter.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/messages/model/TDXDataMsgCircle.h"

class TDXDataMedia;
class TDXDataPlayer;

class TDXFishLetter {
public:
    // The receiving user's state of a letter (`flagOperated`).
    enum State : uint8_t { kUnconfirmed = 0, kConfirmed = 1, kExpired = 2 };
    // How the user sees a letter: the sender's own copy, a received one still closed, or a
    // received one opened by confirming (or found expired).
    enum class View { Own, Closed, Opened };

    // Extension tag the letter's state is stored under after a confirmation.
    static constexpr uint16_t kTagState = 0x8B00;
    // The confirmation's answer when the letter has expired.
    static constexpr int32_t kStatusExpired = 564;
    // Grams of fish for each receiver a letter may carry.
    static constexpr uint32_t kWeightMin = 10, kWeightMax = 10000;
    // The weight a composer uses while its field is empty.
    static constexpr uint32_t kWeightDefault = 10;
    static constexpr const char* kWeightRangeText = "鱼数最少为10g/人，鱼数最多不超过10000g/人";
    // Cache key of a letter whose voice is playing; never stored.
    static constexpr const char* kVoicePlay = "kVoicePlay";

    static bool isLetter(const TDXDataMsgCircle& msg) {
        return msg.isBarb || msg.zoneType == TDXDataMsgCircle::kZoneBarb;
    }
    static View viewOf(const TDXDataMsgCircle& msg);

    // --- Reading a letter. ---
    // The first voice item; null when the letter has none.
    static TDXCircle voiceItem(TDXDataMsgCircle& msg);
    // Two voices are the same when their first voice items carry the same MD5.
    static bool sameVoice(TDXDataMsgCircle& a, TDXDataMsgCircle& b);
    static bool isVoicePlaying(const TDXDataMsgCircle& msg);
    static void setVoicePlaying(TDXDataMsgCircle& msg, bool playing);
    // The receivers' confirmations, oldest first; the comments.
    static std::vector<TDXCircle> confirmations(TDXDataMsgCircle& msg);
    static std::vector<TDXCircle> comments(TDXDataMsgCircle& msg);
    // Receivers who have not confirmed: the list less one receiver per confirmation and less
    // the user, who never confirms a letter to themself.
    static std::vector<std::shared_ptr<TDXDataPlayer>> unconfirmedReceivers(TDXDataMsgCircle& msg,
                                                                            uint64_t own);
    // The summary's count of the same: receivers - confirmations - (user among them); never
    // below 0.
    static int64_t unconfirmedCount(TDXDataMsgCircle& msg, uint64_t own);

    // Applies a confirmation's answer: confirmed on success, expired on status 564 (both also
    // stored with the record); any other failure leaves the state. Returns the new state.
    static uint8_t applyConfirmation(TDXDataMsgCircle& msg, TDXDataError& result);

    // --- Writing a letter. ---
    // A weight field's text as grams: empty is the default; digits only, no overflow, and within
    // 10..10000. Nothing for anything else.
    static std::optional<uint32_t> weightOf(const std::string& text);
    static bool weightInRange(uint64_t grams) { return grams >= kWeightMin && grams <= kWeightMax; }
    // A new letter from `from` with its composite media and no items, weight or receivers.
    static TDXCircle letter(uint64_t from);
    // An item of a letter holding `media` (a voice or a picture).
    static TDXCircle item(const std::shared_ptr<TDXDataMedia>& media);
    // The voice item of a recording: its MD5, length, size and bytes.
    static TDXCircle voiceItem(const TDXDataMedia& recording);
    static void setReceivers(TDXDataMsgCircle& msg, const std::vector<uint64_t>& codes);
    // Sends the letter now as a circle post (command 2050). REQUIRES: the main thread, so the
    // letter leaves before the screen that wrote it goes; the block hears the answer on the
    // main queue.
    static void send(const TDXCircle& letter, TDXResultBlock block);
};
