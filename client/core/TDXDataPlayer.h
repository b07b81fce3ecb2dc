// The player record every screen shows: the person behind an account with the name, signature,
// user-visible ID, phone, personal details, region and seals, read from the player commands'
// answers or filled by screens before a write. The friend, room-member and account records
// build on it; two player records are the same player when their codes are equal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataRegion.h"
#include "client/core/TDXDataSign.h"
#include "client/core/TDXDataText.h"

class TDXDataPlayer : public TDXDataKind<TDXDataPlayer> {
public:
    // An empty seal record made from the record's own TLV (none yet).
    void setDefaultValue() override;
    // The basic form: every personal field is overwritten (an absent tag reads as "" or 0), the
    // seal list follows tag 1287 and the seal record tag 1675 when present. A TLV whose tag 739
    // has the bit of value 2 is the account-state form: this record is left as it was, and only
    // the settings read applies such a TLV, to the logged-in account (updateAccountStateWithTlv).
    void updateWithTlv(const TDXTLV* tlv) override;
    // True when the TLV is the account-state form (tag 739 with the bit of value 2).
    static bool isAccountStateForm(const TDXTLV* tlv);
    // Reads the account-state fields (bill .. updateDate) of an account-state TLV into this
    // record. REQUIRES: this record is the logged-in account; the settings read calls it.
    void updateAccountStateWithTlv(const TDXTLV* tlv);

    const std::string& nickName() const { return nickName_; }
    // Stores the name; a name text already made is rebuilt with its icon kept.
    void setNickName(const std::string& name);
    // The player's name as a display text, made on first read from the code (with pType and
    // elementCode when pType is set) and then kept, so that a record holding only a code shows
    // that player's name and picture.
    virtual std::shared_ptr<TDXDataText> nickNameText();
    void setNickNameText(std::shared_ptr<TDXDataText> text) { nickNameText_ = std::move(text); }

    // The display text of the player's seals: a fish-seal part of the code holding the seal
    // list, made anew while unset or empty (without a list the seal cache supplies it).
    std::shared_ptr<TDXDataText> signText();
    void setSignText(std::shared_ptr<TDXDataText> text) { signText_ = std::move(text); }
    // Replaces the seal list; the seal text follows on its next read.
    void setSigns(std::vector<uint32_t> list) {
        signs = std::move(list);
        signText_.reset();
    }
    void setSigns(const std::vector<uint8_t>& list) {
        setSigns(std::vector<uint32_t>(list.begin(), list.end()));
    }

    // The region and surname entries; empty ones are made on first read.
    std::shared_ptr<TDXdataRegion> city();
    void setCity(std::shared_ptr<TDXdataRegion> region) { city_ = std::move(region); }
    std::shared_ptr<TDXDataSurname> surname();
    void setSurname(std::shared_ptr<TDXDataSurname> entry) { surname_ = std::move(entry); }

    // The index letter the player is listed under: the spelling's first letter, "#" for none.
    virtual std::string retrieval() const;

    // Same player: the same object or equal player codes, whatever record kind holds it.
    bool isEqual(const TDXDataPlayer* other) const {
        return other && (this == other || playerCode == other->playerCode);
    }
    bool isEqual(const TDXData* other) const {
        return isEqual(dynamic_cast<const TDXDataPlayer*>(other));
    }

    // "空章" .. "鱼帝章" for seal types 0..8; "" for any other.
    static std::string getSignNameWithType(uint8_t type);
    // "<word>符" of a fish-charm type and, through the out-argument, its group colour: four
    // groups of ten from 848, 864, 880 and 896. A type in a group's range without a word gives
    // "" and the colour; above 905 neither.
    static std::string getSymbolNameWithType(uint16_t type, std::optional<TDXColor>* color);

    uint64_t playerCode = 0;
    std::string nickSpell;
    std::string signature;
    std::string tidemarID;
    uint32_t birthday = 0;
    std::shared_ptr<TDXdataRegion> nation;
    std::shared_ptr<TDXdataRegion> province;
    // The region text shown on profile pages.
    std::string strRegin;
    std::string phone;
    // 0 unset, 1 male, 2 female.
    uint8_t gender = 0;
    uint8_t age = 0;
    uint8_t open = 0;
    uint32_t registerTime = 0;
    uint32_t zodiac = 0;
    uint32_t horoscope = 0;
    // State word of the list that shows the player.
    uint32_t flag = 0;
    // Listed but not choosable.
    bool selectDisabled = false;
    // Seal values (tag 1287 of the basic form; the settings read replaces the account's).
    std::vector<uint32_t> signs;

    // Account-state fields: only the logged-in account's record holds them.
    uint16_t bill = 0;
    uint8_t isHaveCar = 0;
    uint8_t isTrigger = 0;
    uint8_t isHonor = 0;
    uint16_t fishTeam = 0;
    uint16_t fishType = 0;
    // Account state; list records use it as "seals fetched" (0 until then).
    uint32_t reserved = 0;
    uint8_t single = 0;
    uint8_t waterRank = 0;
    uint8_t fishChapterState = 0;
    uint8_t fishBig = 0;
    uint8_t fishRank = 0;
    uint32_t updateDate = 0;
    std::vector<uint64_t> arrOperatorCode;
    std::vector<uint32_t> arrFishChapterCount;
    std::vector<uint16_t> arrFishSignCount;

    // Friend-add state of recommendation lists: 2 may be added, 0 added, other awaiting.
    uint8_t isAdded = 0;
    // Description line under the name in lists.
    std::shared_ptr<TDXDataText> textDesc;
    std::shared_ptr<TDXDataSign> dataSign;
    bool isFamily = false;
    // Part type of the name text; 0 a plain player part.
    uint32_t pType = 0;
    // The element (room, entity) in whose context the name is shown.
    uint64_t elementCode = 0;

private:
    std::string nickName_;
    std::shared_ptr<TDXDataText> nickNameText_;
    std::shared_ptr<TDXDataText> signText_;
    std::shared_ptr<TDXdataRegion> city_;
    std::shared_ptr<TDXDataSurname> surname_;
};
