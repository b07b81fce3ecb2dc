// The player record as the account record, the friend notices and the person lists build on
// it: the player's element code, whether it may be added, its phone and description, its name
// with the display text drawn for it, its seals, and the list marks of the pickers. Two player
// records are the same player when their codes are equal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/core/TDXDataSign.h"
#include "client/core/TDXDataText.h"

class TDXDataPlayer : public TDXDataKind<TDXDataPlayer> {
public:
    // An empty seal record made from the record's own TLV (none yet).
    void setDefaultValue() override;
    // Keeps a copy of the TLV; the seal record follows the TLV when it carries a seal week.
    void updateWithTlv(const TDXTLV* tlv) override;

    const std::string& nickName() const { return nickName_; }
    // Drops the name text; the next read rebuilds it from the code and the new name with the
    // old text's icon.
    void setNickName(const std::string& name);
    // The player's name as a display text, made on first read from the code and then kept, so
    // that a record holding only a code shows that player's name and picture.
    virtual std::shared_ptr<TDXDataText> nickNameText();
    void setNickNameText(std::shared_ptr<TDXDataText> text) { nickNameText_ = std::move(text); }

    // The display text of the player's seals: a fish-seal part of the code holding the seal
    // list, made anew while unset or empty (without a list the seal cache supplies it).
    std::shared_ptr<TDXDataText> signText();
    void setSignText(std::shared_ptr<TDXDataText> text) { signText_ = std::move(text); }
    // Replaces the seal list; the seal text follows on its next read.
    void setSigns(std::vector<uint8_t> list) {
        signs = std::move(list);
        signText_.reset();
    }

    // The index letter the player is listed under: the spelling's first letter, "#" for none.
    virtual std::string retrieval() const;

    // Same player: the same object or equal player codes.
    bool isEqual(const TDXDataPlayer* other) const {
        return other && (this == other || playerCode == other->playerCode);
    }

    uint64_t playerCode = 0;
    // Whether the player is a friend already (0) or may be added (2).
    uint8_t isAdded = 0;
    std::string phone;
    std::shared_ptr<TDXDataText> textDesc;
    std::string nickSpell;
    // Seal types of Monday to Sunday.
    std::vector<uint8_t> signs;
    std::shared_ptr<TDXDataSign> dataSign;
    // 0 until the seals of the record were fetched.
    uint32_t reserved = 0;
    // Listed but not choosable.
    bool selectDisabled = false;

private:
    std::string nickName_;
    std::shared_ptr<TDXDataText> nickNameText_;
    std::shared_ptr<TDXDataText> signText_;
};
