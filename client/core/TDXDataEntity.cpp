#include "client/core/TDXDataEntity.h"

#include <algorithm>

#include "client/core/TDXDataText.h"
#include "engine/bridge/TDEngineNames.h"

void TDXDataEntity::setDefaultValue() {
    comType_ = 0;
    spotType_ = kSpotUnknown;
}

void TDXDataEntity::readBrief(std::span<const uint8_t> brief) {
    // Anything past the layout is ignored; missing bytes read as zero.
    TDXPacked p(brief.first(std::min(brief.size(), kBriefSize)));
    entityCode = p.u64(0);
    comType_ = p.u8(32) >> 4;
    compAuth = p.u8(32) & 15;
    spotType_ = p.u8(33);
    name = p.text(44, 60);
    std::string seals;
    for (size_t k = 0; k < 8; ++k) {
        if (k) seals += ",";
        seals += std::to_string(p.u8(34 + k));
    }
    sealString = seals;
}

void TDXDataEntity::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (data) readBrief(*data);
}

void TDXDataEntity::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& t = *tlvData;
    entityCode = t.seekLargeInt(_Tag_EntityCode);
    comType_ = t.seekByte(_Tag_Type);
    bossCode = t.seekLargeInt(_Tag_Account);
    phone = t.seekString(_Tag_Phone);
    paperCode = t.seekLargeInt(_Tag_Paper);
    longitude = static_cast<int32_t>(t.seekInt(_Tag_Longitude));
    latitude = static_cast<int32_t>(t.seekInt(_Tag_Latitude));
    address = t.seekString(_Tag_Address);
    sale = t.seekString(_Tag_Sale);
    nesw = t.seekString(_Tag_Nesw);
    product = t.seekString(_Tag_Product);
    job = t.seekString(_Tag_Job);
    url = t.seekString(_Tag_Url);
    reginCode = t.seekLargeInt(_Tag_Code);
    right = t.seekInt(_Tag_Rights);
}

void TDXDataEntity::completeFromPulled() {
    if (!nameText_ || !nameText_->dataPulled) return;
    const TDXData& pulled = *nameText_->dataPulled;
    if (pulled.tlvData) {
        if (auto brief = pulled.tlvData->seekData(_Tag_Entity))
            updateWithData(std::make_shared<const TDXBytes>(std::move(*brief)));
    } else if (pulled.aData && &pulled != this) {
        // The name pull may hand back an entity record, which keeps the brief itself.
        updateWithData(pulled.aData);
    }
}

uint8_t TDXDataEntity::comType() {
    if (comType_ == 0) completeFromPulled();
    return comType_;
}

uint8_t TDXDataEntity::spotType() {
    if (spotType_ == kSpotUnknown) completeFromPulled();
    return spotType_;
}

std::shared_ptr<TDXDataText> TDXDataEntity::nameText() {
    if (!nameText_) {
        nameText_ = TDXDataText::init();
        nameText_->addCodeCompany(entityCode, "");
    }
    return nameText_;
}

const std::string& TDXDataEntity::comTypeImg() {
    if (!comTypeImg_) comTypeImg_ = getCompanyIconImg(comType(), false);
    return *comTypeImg_;
}

std::string TDXDataEntity::getCompanyIconImg(uint8_t kind, bool isText) {
    struct Kind {
        const char* icon;
        const char* label;
    };
    static constexpr Kind kKinds[] = {
        {"ic_work_personal", "[个人]"}, {"ic_work_comp", "[企业]"},
        {"ic_work_yigong", "[义工]"},   {"ic_work_gongqingtuan", "[共青团]"},
        {"ic_work_gonghui", "[工会]"},  {"ic_work_police", "[警]"},
        {"ic_work_party", "[党]"},
    };
    if (kind < 1 || kind > 7) return "";
    return isText ? kKinds[kind - 1].label : kKinds[kind - 1].icon;
}
