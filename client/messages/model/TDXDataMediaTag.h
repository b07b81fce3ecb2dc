// A stored picture, voice or video that belongs to no chat message (photo walls, profile and
// community pictures): its record of at most 32 bytes with the MD5 text beside it, the state of
// a pull of it, and its conversion into a message attachment sized for a feed or a chat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXData.h"
#include "client/messages/model/TDXDataMedia.h"

class TDXDataMediaTag : public TDXDataKind<TDXDataMediaTag> {
public:
    // Longer records are read as their first 32 bytes, shorter ones as if zero-filled.
    static constexpr size_t kRecordSize = 32;
    static std::shared_ptr<TDXDataMediaTag> initWithData(std::span<const uint8_t> bytes) {
        return TDXData::initWithData<TDXDataMediaTag>(bytes);
    }
    // A pull progress notice of the engine: the pull state only, named by MD5, pull tag and
    // owner in its item TLV 0x8908.
    static std::shared_ptr<TDXDataMediaTag> initWithProgress(const TDXTLV& notice);
    void updateWithData(const TDXSharedBytes& data) override;

    // Nothing is pending: idle, complete, or received while the progress is partial.
    bool isPulled() const;
    // An attachment with display sizes: a feed's 108-216 box, else the chat's.
    std::shared_ptr<TDXDataMedia> transforToMedia(uint8_t isCircle) const;
    // The record fields parsed again, with MD5, pull tag and owner; the pull state starts idle.
    std::shared_ptr<TDXDataMediaTag> copyTag() const;

    uint64_t code = 0;
    uint32_t thumb = 0, media = 0, raw = 0;
    int8_t mediaClass = 0;
    uint32_t type = 0, time = 0, size = 0;
    uint8_t height = 0, width = 0;
    std::string mD5_32;
    uint8_t pullTag = 0;
    uint64_t otherCode = 0;
    uint32_t progress = 0;
    uint32_t receiveStatus = 0;
    uint8_t mediaFlag = 0;
    TDXSharedBytes mediaData;
};
