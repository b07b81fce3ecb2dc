#include "client/feeds/brush/TDXBrushLandRecords.h"

#include <optional>

#include "client/feeds/brush/TDXBrushBlock.h"
#include "client/feeds/brush/TDXBrushTags.h"

using brush_block::bitsOf;
using brush_block::fullBlock;
using namespace brush_tags;

namespace {

std::shared_ptr<TDXDataBrushLand> landWithCode(uint64_t code) {
    auto land = TDXData::init<TDXDataBrushLand>();
    land->landCode = code;
    return land;
}

template <class R>
std::shared_ptr<R> blockOf(TDXTLV& t, uint16_t tag) {
    auto v = t.seekData(tag);
    return v ? TDXData::initWithData<R>(*v) : nullptr;
}

}  // namespace

void TDXDataTidemarGeography::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    const uint64_t w = TDXPacked(raw).u64(0);
    geographyNation = bitsOf(w, 42, 50);
    geographyProvince = bitsOf(w, 34, 41);
    geographyCity = bitsOf(w, 24, 33);
    geographyCounty = bitsOf(w, 16, 23);
    geographyTown = bitsOf(w, 8, 15);
    geographyContry = bitsOf(w, 0, 7);
}

void TDXDataLandLink::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    linkHouse = p.u32(0);
    linkEntity = p.u32(4);
    linkClub = p.u32(8);
    linkRoom = p.u32(12);
    linkPlayer = p.u32(16);
    linkProduct = p.u32(20);
    linkPaper = p.u32(24);
}

void TDXDataLandNeighbor::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    mArrNeighborNorth.clear();
    mArrNeighborSouth.clear();
    mArrNeighborEast.clear();
    mArrNeighborWest.clear();
    mArrNeighborAll.clear();
    struct Direction {
        size_t offset;
        Lands* lands;
    };
    const Direction order[] = {{48, &mArrNeighborEast},
                               {72, &mArrNeighborWest},
                               {0, &mArrNeighborNorth},
                               {24, &mArrNeighborSouth}};
    for (size_t i = 0; i < 3; ++i) {
        for (const auto& d : order) {
            const uint64_t code = p.u64(d.offset + 8 * i);
            if (code == 0) continue;
            auto land = landWithCode(code);
            d.lands->push_back(land);
            mArrNeighborAll.push_back(land);
        }
    }
}

void TDXDataLandTopic::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    topicCode = p.u64(0);
    const uint32_t flags = p.u32(8);
    topicType = static_cast<uint32_t>(bitsOf(flags, 1, 3));
    topicSubmit = static_cast<uint32_t>(bitsOf(flags, 4, 4));
    topicPolice = static_cast<uint32_t>(bitsOf(flags, 5, 5));
    topicPass = static_cast<uint32_t>(bitsOf(flags, 6, 6));
    topicSelect = p.u32(12);
    topicDesc = p.text(16, kDescWidth);
}

std::shared_ptr<TDXDataLandTopic> TDXDataLandTopic::withCode(uint64_t code) {
    auto topic = TDXData::init<TDXDataLandTopic>();
    topic->topicCode = code;
    return topic;
}

void TDXDataLandEntity::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    entityCode = p.u64(0);
    const uint32_t w = p.u32(8);
    entityCount = static_cast<uint32_t>(bitsOf(w, 1, 20));
    entitySize = static_cast<uint32_t>(bitsOf(w, 21, 27));
    entitySerial = p.u32(12);
    entityPaper = p.u64(16);
    mArrEntityRuning.clear();
    for (size_t k = 0; k < 4; ++k) mArrEntityRuning.push_back(static_cast<int8_t>(p.u8(24 + k)));
    entityFishOut = p.u32(28);
    entityUpdateTime = p.u32(32);
    entityCreateTime = p.u32(36);
    entityLongitude = static_cast<int32_t>(p.u32(40));
    entityLatitude = static_cast<int32_t>(p.u32(44));
    entityFishCount = p.u32(48);
    entityStock = p.u32(52);
}

void TDXDataLandThings::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    const auto raw = fullBlock<kSize>(*data);
    TDXPacked p(raw);
    thingsCode = p.u64(0);
    const uint32_t w = p.u32(8);
    thingsFish = static_cast<uint32_t>(bitsOf(w, 1, 1));
    thingsSize = static_cast<uint32_t>(bitsOf(w, 2, 9));
    thingsSalt = static_cast<uint32_t>(bitsOf(w, 10, 10));
    thingsScale = static_cast<uint32_t>(bitsOf(w, 11, 13));
    thingsClass = static_cast<uint32_t>(bitsOf(w, 14, 18));
    thingsLongitude = static_cast<int32_t>(p.u32(16));
    thingsLatitude = static_cast<int32_t>(p.u32(20));
    const uint32_t hobby = p.u32(24);
    thingsHobbyType = hobby & 0xFFFF;
    thingsHobbySub = hobby >> 16;
    thingsCreateTime = p.u32(28);
    thingsHouse = p.u64(40);
    thingsLeft = p.u32(52);
    thingsOdd = p.u32(56);
}

void TDXDataBrushLand::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlv) return;
    TDXTLV t(tlv->data());
    if (auto g = blockOf<TDXDataTidemarGeography>(t, kTagCode)) dataGeography = g;
    if (auto l = blockOf<TDXDataLandLink>(t, kTagLink)) dataLink = l;
    if (auto n = blockOf<TDXDataLandNeighbor>(t, kTagNeighbor)) dataNeighbor = n;
    if (t.seekTag(kTagLongitude)) landLongitude = t.getAsInt();
    if (t.seekTag(kTagLatitude)) landLatitude = t.getAsInt();
    if (t.seekTag(kTagParentCode)) landParentCode = t.getAsLargeInt();
    if (t.seekTag(kTagUrl)) landStrUrl = t.getAsStringEx().value_or("");
    if (t.seekTag(kTagTopic)) {
        auto topics = std::make_shared<std::vector<std::shared_ptr<TDXDataLandTopic>>>();
        for (bool ok = true; ok; ok = t.nextTLV())
            topics->push_back(TDXData::initWithData<TDXDataLandTopic>(t.currentValue()));
        mArrLandTopics = topics;
    }
    if (auto e = blockOf<TDXDataLandEntity>(t, kTagEntity)) dataEntity = e;
    if (auto th = blockOf<TDXDataLandThings>(t, kTagThings)) dataThings = th;
    if (t.seekTag(kTagFromServer)) callFromServer = t.getAsByte() != 0;
}
