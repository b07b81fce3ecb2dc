// An entity: organisation, company, merchant, police unit or party branch. Read from the
// engine's 104-byte entity brief (tag 50 of a brief record) or from a TLV body of entity
// information; many screens also fill it field by field.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/core/TDXData.h"

class TDXDataText;

class TDXDataEntity : public TDXDataKind<TDXDataEntity> {
public:
    static constexpr size_t kBriefSize = 104;
    static constexpr uint8_t kSpotUnknown = 200;

    void setDefaultValue() override;
    // The brief: code, kind, spot type, seals and name. Other fields keep their values.
    void updateWithData(const TDXSharedBytes& data) override;
    // Entity information: every field it carries is overwritten, absent tags give 0 or "".
    void updateWithTlv(const TDXTLV* tlv) override;

    // While unknown (0 and 200), first completed from the brief the name text pulled.
    uint8_t comType();
    void setComType(uint8_t v) { comType_ = v; }
    uint8_t spotType();
    void setSpotType(uint8_t v) { spotType_ = v; }
    // A display text of the entity code that resolves name and icon by itself; made once.
    std::shared_ptr<TDXDataText> nameText();
    void setNameText(std::shared_ptr<TDXDataText> t) { nameText_ = std::move(t); }
    // Icon name of the kind, stored on first read.
    const std::string& comTypeImg();

    // Icon name of an organisation kind, or with `isText` its bracketed label; "" for others.
    static std::string getCompanyIconImg(uint8_t comType, bool isText);
    // Position name at `role` in the edition's list for the kind; nullopt outside the list.
    static std::optional<std::string> getWorkRoleName(uint16_t role, uint8_t comType);

    uint8_t compAuth = 0;
    bool canClock = false;
    uint8_t sType = 0;
    bool isShowBoat = false;
    uint16_t roleWork = 0;
    int32_t longitude = 0, latitude = 0;
    uint32_t right = 0;
    uint64_t entityCode = 0;
    std::string name;
    std::string sign;
    uint64_t bossCode = 0;
    uint64_t reginCode = 0;
    std::string phone;
    uint64_t paperCode = 0;
    std::string address, sale, nesw, product, job, url;
    uint64_t linkCode = 0;
    std::optional<std::string> sealString;
    std::shared_ptr<TDXData> honorCredit;

private:
    void readBrief(std::span<const uint8_t> brief);
    // Fills kind and spot type from the brief of the pulled name record, when there is one.
    void completeFromPulled();

    uint8_t comType_ = 0;
    uint8_t spotType_ = kSpotUnknown;
    std::shared_ptr<TDXDataText> nameText_;
    std::optional<std::string> comTypeImg_;
};
