// The small records the player command class builds besides the player record: a player's
// icon (photo) record, the fish-rank record of an issuer or entity, the daily-ranking records,
// and the role, licence and seal-income records.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/TDXDataOmen.h"
#include "client/core/TDXData.h"

// A player's or element's picture answer: the picture sizes that came and the signature.
class TDXDataPhoto : public TDXDataKind<TDXDataPhoto> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    uint64_t photoCode = 0;  // the stored picture's code (tag 262)
    std::string sign;        // tag 259
    TDXSharedBytes thumbData, mediaData, rawData;
};

// The fish-rank record of an issuer (a player's home edition) or an entity (a merchant); the
// screens that show it read its TLV.
class TDXDataFishRankEx : public TDXDataKind<TDXDataFishRankEx> {
public:
    uint64_t code = 0;
    uint32_t updataTime = 0;
    uint32_t value = 0;
};

class TDXDataFishRank : public TDXDataKind<TDXDataFishRank> {
public:
    static constexpr size_t kEntrySize = 16;
    static constexpr size_t kEntries = 4;
    // The body is up to four 16-byte entries (code, time, value); entries with a code of 0 and
    // a trailing partial entry are skipped.
    void updateWithTlv(const TDXTLV* tlv) override;
    void setIsEntity(bool entity) { isEntity = entity; }
    bool isEntity = false;
    // None when the record came without a body.
    std::optional<std::vector<std::shared_ptr<TDXDataFishRankEx>>> aryData;
};

// One fish-seal income message of the user.
class TDXDataSeal : public TDXDataKind<TDXDataSeal> {};

// One entry of a daily ranking, from a packed record of 24 bytes (the user's own entry) or 32
// bytes (a list entry with the player's code).
class TDXDataRankItem : public TDXDataKind<TDXDataRankItem> {
public:
    static constexpr size_t kOwnSize = 24;
    static constexpr size_t kListSize = 32;
    // A 24-byte record sets the first five fields and leaves itemWho as it was.
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t itemTopper = 0;
    uint32_t itemUp = 0;
    uint32_t itemEnvelop = 0;
    uint32_t itemSelf = 0;
    uint32_t itemTop = 0;
    uint64_t itemWho = 0;
    // Kept by the client.
    uint32_t itemIndex = 0;
    int8_t itemRankType = 0;
    bool itemBeUp = false;
    bool itemBeUpTemp = false;
    uint64_t rankTime = 0;
};

// One of the five daily friend rankings of one day.
class TDXDataFiveRank : public TDXDataKind<TDXDataFiveRank> {
public:
    int8_t rankType() const { return rankType_; }
    // Stores the type and sets the five texts (all empty for a type outside 0..4).
    void setRankType(int8_t type);

    uint32_t rankDay = 0;
    uint64_t rankTime = 0;
    uint64_t rankFrom = 0;
    uint32_t rankAverage = 0;
    uint32_t rankIndex = 0;
    std::shared_ptr<TDXDataRankItem> rankSelf;
    std::vector<std::shared_ptr<TDXDataRankItem>> mArrRank;
    std::string strRankType, strRankUnit, strRankUnit1, strElement, strRankDesc;
    std::shared_ptr<TDXDataOmen> dataOmen;

private:
    int8_t rankType_ = 0;
};

// One praise given on a daily ranking, read from a TLV buffer.
class TDXDataFiveRankUp : public TDXDataKind<TDXDataFiveRankUp> {
public:
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t upRankTime = 0;
    uint64_t upSender = 0;
    uint64_t upReceiver = 0;
    uint32_t upTime = 0;
    int8_t upRankType = 0;
    // "体力榜" .. "豪气榜"; empty for a type outside 0..4.
    std::string upRankName;
};

// A work role a merchant has granted to a player (32 packed bytes).
class TDXDataOperatorRole : public TDXDataKind<TDXDataOperatorRole> {
public:
    static constexpr size_t kSize = 32;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t rolePlayerCode = 0;
    uint32_t roleLevel = 0;
    int64_t roleType = 0;
    uint32_t roleCreateDate = 0;
    uint32_t roleExpireDate = 0;
    uint64_t roleLink = 0;
};

// A fish certificate tied to a merchant element (64 packed bytes).
class TDXDataLicense : public TDXDataKind<TDXDataLicense> {
public:
    static constexpr size_t kSize = 64;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t licenseCode = 0;
    int64_t licenseClass = 0;
    int64_t licenseLevel = 0;
    uint32_t licenseUse = 0;
    uint32_t licenseMaster = 0;
    uint32_t licenseStatus = 0;
    uint32_t licenseExpireTime = 0;
    uint64_t licenseTidemar = 0;
    uint64_t licenseHead = 0;
    uint64_t licenseWork = 0;
    uint64_t licenseSuperManager = 0;
};

// One system role of the user (16 packed bytes).
class TDXDataRoles : public TDXDataKind<TDXDataRoles> {
public:
    static constexpr size_t kSize = 16;
    void updateWithData(const TDXSharedBytes& data) override;

    uint64_t roleCode = 0;
    uint16_t roleNum = 0;
    uint32_t expireDate = 0;
};
