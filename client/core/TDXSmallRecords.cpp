#include "client/core/TDXSmallRecords.h"

#include <cstdio>

#include "client/core/TDXDataText.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"

void TDXKeyValue::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXTLV t(*data);
    aKey = t.seekInt(_Tag_Eg_Key);
    if (t.seekInt(_Tag_Mode) != 0)
        sValue = t.seekString(_Tag_Eg_Value);
    else
        lValue = t.seekLargeInt(_Tag_Eg_Value);
}

void TDXDataPaper::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& t = *tlvData;
    TDXBytes rec;
    if (t.seekTag(_Tag_Mode)) rec.assign(t.currentValue().begin(), t.currentValue().end());
    TDXPacked p(rec);
    code = p.u64(0);
    const uint32_t flags = p.u32(8);
    status = (flags >> 1) & 3;
    tranfer = (flags & (1u << 3)) == 0;
    lock = (flags >> 4) & 3;
    pay = (flags >> 6) & 3;
    fishSize = (flags >> 8) & 0xFF;
    note = (flags & (1u << 16)) == 0;
    tide = (flags >> 17) & 1;
    pool = (flags >> 18) & 1;
    timeEnd = p.u32(16);
    countRead = p.u32(20);
    createTime = p.u32(24);
    updateTime = p.u32(28);
    countReport = p.u32(48);
    countPolice = p.u32(52);
    fishOunt = p.u32(56);
    fishIn = p.u32(60);
    noteOff = p.u32(68);
    noteLen = p.u32(72);
    countBad = p.u32(76);
    countGood = p.u32(80);
    countAnswer = p.u32(84);
    noteRealLen = p.u32(88);
    TDXTLV inner(t.seekData(_Tag_Data).value_or(TDXBytes{}));
    paperName = inner.seekString(_Tag_NickName);
    dataImg = inner.seekData(_Tag_Image);
}

std::shared_ptr<pf::UIImage> TDXDataPaper::image() const {
    if (!dataImg || dataImg->empty()) return nullptr;
    return pf::UIImage::imageWithData(*dataImg);
}

std::shared_ptr<TDXDataText> TDXDataPaper::nameText() {
    if (!nameText_) {
        nameText_ = TDXDataText::initWithCode(code, paperName);
        if (dataImg) nameText_->dataIcon = std::make_shared<const TDXBytes>(*dataImg);
    }
    return nameText_;
}

void TDXData5Element::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    TDXTLV& t = *tlvData;
    if (t.seekTag(_Tag_Data)) {
        TDXPacked p(t.currentValue());
        code = p.u64(0);
        namePinyin = p.text(96, 8);
        levelFamous = p.u8(40);
        levelCredit = p.u8(41);
        const uint8_t f = p.u8(42);
        p2 = (f >> 2) & 1;
        sex = f & 3;
        isFamily = (f >> 3) & 1;
        name = p.text(44, 52);
        mArrSeal.clear();
        special = p.u8(32);
        for (int i = 0; i < 7; ++i) mArrSeal.push_back(p.u8(33 + i));
    } else if (t.seekTag(_Tag_Entity)) {
        TDXPacked p(t.currentValue());
        code = p.u64(0);
        namePinyin = p.text(96, 8);
        name = p.text(44, 52);
    } else if (t.seekTag(_Tag_Product)) {
        TDXPacked p(t.currentValue());
        code = p.u64(0);
        namePinyin = p.text(176, 8);
        name = p.text(44, 52);
    }
}

std::shared_ptr<TDXDataText> TDXData5Element::nameText() {
    if (!nameText_) nameText_ = TDXDataText::initWithCode(code, name);
    return nameText_;
}

std::string TDXData5Element::sealString() const {
    std::string s;
    for (size_t i = 0; i < mArrSeal.size(); ++i) {
        if (i) s += ",";
        s += std::to_string(mArrSeal[i]);
    }
    return s;
}

void TDXDataFishMap::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    fishType = p.u64(0);
    const uint32_t w = p.u32(8);
    version = w & 0xFF;
    fishWeight = w >> 8;
    fishWeightMax = p.u32(12);
}

uint32_t TDXDataVersion::getSendVersion(uint32_t v) {
    return ((v / 100) << 16) | (((v % 100) / 10) << 8) | (v % 10);
}

uint32_t TDXDataVersion::getCheckVersion(uint32_t packed) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u%u%u", (packed >> 16) & 0xFF, (packed >> 8) & 0xFF,
                  packed & 0xFF);
    return static_cast<uint32_t>(std::strtoul(buf, nullptr, 10));
}

void TDXDataVersion::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    pageType = p.u32(0);
    versionNow = getCheckVersion(p.u32(4));
    versionStart = getCheckVersion(p.u32(8));
    versionData = getCheckVersion(p.u32(12));
}

std::string TDXDataVersion::versionNew() const {
    char buf[48];
    if (versionNow % 10 != 0)
        std::snprintf(buf, sizeof buf, "%u.%u.%u", versionNow / 100, (versionNow % 100) / 10,
                      versionNow % 10);
    else
        std::snprintf(buf, sizeof buf, "%u.%u", versionNow / 100, (versionNow % 100) / 10);
    return buf;
}

void TDXDataRank::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    code = tlvData->seekLargeInt(_Tag_Code);
    rankData = tlvData->seekInt(_Tag_Level);
}

std::shared_ptr<TDXDataText> TDXDataRank::txtName() const {
    if (txtName_) return txtName_;
    return TDXDataText::initWithCode(code, "");
}

void TDXDataEntitySponsor::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(std::span<const uint8_t>(*data).first(std::min<size_t>(data->size(), 72)));
    entityCode = p.u64(0);
    spotType = p.u8(9);
    nameText = p.text(20, 52);
}
