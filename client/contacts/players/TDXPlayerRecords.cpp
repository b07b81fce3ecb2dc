#include "client/contacts/players/TDXPlayerRecords.h"

#include <algorithm>
#include <array>

#include "client/contacts/players/TDXPlayerTags.h"
#include "client/core/TDXTLV.h"

using namespace player_tags;

namespace {

// The record's bytes copied into a zeroed buffer of its size: shorter data reads 0 for the
// missing bytes, longer data is cut.
template <size_t N>
std::array<uint8_t, N> playerFixedCopy(const TDXSharedBytes& data) {
    std::array<uint8_t, N> raw{};
    if (data) std::copy_n(data->begin(), std::min(data->size(), N), raw.begin());
    return raw;
}

TDXSharedBytes playerBytesOf(TDXTLV& t, uint16_t tag) {
    auto v = t.seekData(tag);
    return v ? std::make_shared<const TDXBytes>(std::move(*v)) : nullptr;
}

}  // namespace

void TDXDataPhoto::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t(tlv->data());
    photoCode = t.seekLargeInt(kTagPicture);
    sign = t.seekString(kTagSignature);
    thumbData = playerBytesOf(t, kTagThumb);
    mediaData = playerBytesOf(t, kTagMedium);
    rawData = playerBytesOf(t, kTagRaw);
}

void TDXDataFishRank::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv || tlv->data().empty()) return;
    const TDXBytes& body = tlv->data();
    aryData.emplace();
    for (size_t i = 0; i < kEntries && (i + 1) * kEntrySize <= body.size(); ++i) {
        TDXPacked p(body);
        auto e = TDXData::init<TDXDataFishRankEx>();
        e->code = p.u64(i * kEntrySize);
        e->updataTime = p.u32(i * kEntrySize + 8);
        e->value = p.u32(i * kEntrySize + 12);
        if (e->code != 0) aryData->push_back(e);
    }
}

void TDXDataRankItem::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    itemTopper = p.u64(0);
    itemUp = p.u32(8);
    itemEnvelop = p.u32(12);
    itemSelf = p.u32(16);
    itemTop = p.u32(20);
    if (data->size() != kOwnSize) itemWho = p.u64(24);
}

void TDXDataFiveRank::setRankType(int8_t type) {
    struct Texts {
        const char *type, *unit, *unit1, *element, *desc;
    };
    static constexpr std::array<Texts, 5> kTexts = {{
        {"体力", "步", "步数", "火", "体力榜：当日好友步数的排行"},
        {"魅力", "克", "克数", "土", "魅力榜：当日从好友得到鱼总数排行"},
        {"运气", "点", "点数", "水", "运气榜：当日好友运气的排行"},
        {"福气", "克", "克数", "木", "福气榜：当日好友Pombi被抚摸得鱼总数排行"},
        {"豪气", "克", "克数", "金", "豪气榜：当日好友鱼数支出总数排行"},
    }};
    rankType_ = type;
    if (type < 0 || type >= static_cast<int8_t>(kTexts.size())) {
        strRankType = strRankUnit = strRankUnit1 = strElement = strRankDesc = {};
        return;
    }
    const auto& t = kTexts[static_cast<size_t>(type)];
    strRankType = t.type;
    strRankUnit = t.unit;
    strRankUnit1 = t.unit1;
    strElement = t.element;
    strRankDesc = t.desc;
}

void TDXDataFiveRankUp::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    TDXTLV t(data ? std::span<const uint8_t>(*data) : std::span<const uint8_t>());
    upRankTime = t.seekLargeInt(kTagSeasonTime);
    upSender = t.seekLargeInt(kTagSender);
    upReceiver = t.seekLargeInt(kTagReceiver);
    upTime = t.seekInt(kTagTime);
    upRankType = static_cast<int8_t>(t.seekByte(kTagRankType));
    static constexpr std::array<const char*, 5> kNames = {"体力榜", "魅力榜", "运气榜", "福气榜",
                                                          "豪气榜"};
    upRankName = upRankType >= 0 && upRankType < 5 ? kNames[static_cast<size_t>(upRankType)] : "";
}

void TDXDataOperatorRole::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    const auto raw = playerFixedCopy<kSize>(data);
    TDXPacked p(raw);
    rolePlayerCode = p.u64(0);
    const uint32_t flags = p.u32(8);
    roleLevel = (flags >> 1) & 0x7;
    roleType = (flags >> 16) & 0xFFFF;
    roleCreateDate = p.u32(16);
    roleExpireDate = p.u32(20);
    roleLink = p.u64(24);
}

void TDXDataLicense::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    const auto raw = playerFixedCopy<kSize>(data);
    TDXPacked p(raw);
    licenseCode = p.u64(0);
    const uint64_t flags = p.u64(8);
    licenseClass = static_cast<int64_t>((flags >> 1) & 0x1F);
    licenseLevel = static_cast<int64_t>((flags >> 6) & 0x3F);
    licenseUse = static_cast<uint32_t>((flags >> 12) & 0x3);
    licenseMaster = static_cast<uint32_t>((flags >> 14) & 0x3);
    licenseStatus = static_cast<uint32_t>((flags >> 16) & 0x3);
    licenseExpireTime = static_cast<uint32_t>(flags >> 32);
    licenseTidemar = p.u64(16);
    licenseHead = p.u64(24);
    licenseWork = licenseHead;
    licenseSuperManager = p.u64(32);
}

void TDXDataRoles::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    const auto raw = playerFixedCopy<kSize>(data);
    TDXPacked p(raw);
    roleCode = p.u64(0);
    roleNum = p.u16(10);
    expireDate = p.u32(12);
}
