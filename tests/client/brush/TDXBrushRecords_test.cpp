// The land, brush and judge records read from their packed blocks: field positions and bit
// ranges, the full-length rule for blocks cut short, the derived texts of a found party, the
// send-fish grams and coordinates through signed integers.
#include "client/feeds/brush/TDXBrushRecords.h"

#include <gtest/gtest.h>

#include <limits>

#include "RoomFixture.h"
#include "client/feeds/brush/TDXBrushLandRecords.h"
#include "client/feeds/brush/TDXBrushTags.h"
#include "client/feeds/brush/TDXJudgeRecords.h"
#include "client/messages/model/TDXDataMsg.h"

using namespace brush_tags;

namespace {

// An element code of the given type field (bits 34-38).
uint64_t codeOfType(uint64_t type, uint64_t serial = 77) {
    return (type << 34) | (serial << 18);
}

TDXBytes block(size_t size) {
    return TDXBytes(size, 0);
}

TDXBytes topicBlock(uint64_t code, uint32_t flags, const std::string& desc) {
    TDXBytes b = block(TDXDataLandTopic::kSize);
    putLE(b, 0, code);
    putLE(b, 8, flags);
    std::copy(desc.begin(), desc.end(), b.begin() + 16);
    return b;
}

TDXBytes waterBlock(uint64_t code, uint32_t sex, std::array<uint64_t, 3> codes) {
    TDXBytes b = block(TDXDataWaveWater::kSize);
    putLE(b, 0, code);
    putLE(b, 8, uint64_t{sex} << 28 | uint64_t{1} << 30);
    for (size_t k = 0; k < 3; ++k) putLE(b, 40 + 8 * k, codes[k]);
    return b;
}

template <class R>
std::shared_ptr<R> judgeOf(const TDXBytes& element) {
    return TDXData::initWithTlv<R>(std::span<const uint8_t>(element));
}

template <class R>
std::shared_ptr<R> judgeAnswerOf(const TDXBytes& element) {
    TDXTLV t;
    t.addTagWithData(kTagList, element);
    return TDXData::initWithTlv<R>(&t);
}

class BrushRecordTest : public RoomTest {};

TEST_F(BrushRecordTest, LandAnswerReadsItsBlocksAndKeepsTopicsUnsetWithoutAny) {
    TDXTLV plain;
    plain.addTagWithInt(kTagLongitude, 121473700);
    auto bare = TDXData::initWithTlv<TDXDataBrushLand>(&plain);
    EXPECT_EQ(bare->landLongitude, 121473700u);
    EXPECT_EQ(bare->mArrLandTopics, nullptr);

    TDXTLV t;
    TDXBytes geo = block(8);
    putLE(geo, 0, (uint64_t{1} << 42) | (uint64_t{1} << 34));
    t.addTagWithData(kTagCode, geo);
    TDXBytes neighbor = block(TDXDataLandNeighbor::kSize);
    putLE(neighbor, 80, uint64_t{0xBEEF});  // west, index 1
    t.addTagWithData(kTagNeighbor, neighbor);
    for (uint64_t code : {3, 1, 2}) t.addTagWithData(kTagTopic, topicBlock(code, 0x7E, "abc"));
    t.addTagWithByte(kTagFromServer, 1);
    auto land = TDXData::initWithTlv<TDXDataBrushLand>(&t);

    EXPECT_EQ(land->dataGeography->geographyNation, 1u);
    EXPECT_EQ(land->dataGeography->geographyProvince, 1u);
    EXPECT_EQ(land->dataGeography->geographyCity, 0u);
    EXPECT_EQ(land->dataGeography->geographyContry, 0u);
    ASSERT_EQ(land->dataNeighbor->mArrNeighborWest.size(), 1u);
    EXPECT_EQ(land->dataNeighbor->mArrNeighborWest[0]->landCode, 0xBEEFu);
    EXPECT_EQ(land->dataNeighbor->mArrNeighborAll.size(), 1u);
    EXPECT_TRUE(land->dataNeighbor->mArrNeighborNorth.empty());
    EXPECT_TRUE(land->dataNeighbor->mArrNeighborEast.empty());
    EXPECT_TRUE(land->dataNeighbor->mArrNeighborSouth.empty());
    ASSERT_TRUE(land->mArrLandTopics);
    ASSERT_EQ(land->mArrLandTopics->size(), 3u);
    EXPECT_EQ((*land->mArrLandTopics)[0]->topicCode, 3u);
    EXPECT_EQ((*land->mArrLandTopics)[2]->topicCode, 2u);
    const auto& topic = *(*land->mArrLandTopics)[1];
    EXPECT_EQ(topic.topicDesc, "abc");
    EXPECT_EQ(topic.topicType, 7u);
    EXPECT_EQ(topic.topicSubmit + topic.topicPolice + topic.topicPass, 3u);
    EXPECT_TRUE(land->callFromServer);
}

TEST_F(BrushRecordTest, NeighboursAreListedIndexByIndexEastWestNorthSouth) {
    TDXBytes b = block(TDXDataLandNeighbor::kSize);
    putLE(b, 0, uint64_t{10});   // north 0
    putLE(b, 24, uint64_t{20});  // south 0
    putLE(b, 56, uint64_t{31});  // east 1
    putLE(b, 72, uint64_t{40});  // west 0
    auto n = TDXData::initWithData<TDXDataLandNeighbor>(b);
    std::vector<uint64_t> all;
    for (const auto& land : n->mArrNeighborAll) all.push_back(land->landCode);
    EXPECT_EQ(all, (std::vector<uint64_t>{40, 10, 20, 31}));
}

TEST_F(BrushRecordTest, ABlockCutShortReadsAsZerosNeverAsAPartialRecord) {
    // Each record gets a block one byte short of its layout whose bytes are all set.
    TDXBytes link(TDXDataLandLink::kSize - 1, 0xFF);
    auto l = TDXData::initWithData<TDXDataLandLink>(link);
    EXPECT_EQ(l->linkHouse + l->linkEntity + l->linkPaper, 0u);
    auto fullLink = TDXData::initWithData<TDXDataLandLink>(TDXBytes(TDXDataLandLink::kSize, 1));
    EXPECT_EQ(fullLink->linkPaper, 0x01010101u);

    auto topic = TDXData::initWithData<TDXDataLandTopic>(TDXBytes(63, 0x41));
    EXPECT_EQ(topic->topicCode, 0u);
    EXPECT_EQ(topic->topicDesc, "");
    auto entity = TDXData::initWithData<TDXDataLandEntity>(TDXBytes(63, 0xFF));
    EXPECT_EQ(entity->entityCode, 0u);
    EXPECT_EQ(entity->entityStock, 0u);
    auto things = TDXData::initWithData<TDXDataLandThings>(TDXBytes(59, 0xFF));
    EXPECT_EQ(things->thingsOdd, 0u);
    EXPECT_EQ(things->thingsLongitude, 0);
    auto geo = TDXData::initWithData<TDXDataTidemarGeography>(TDXBytes(7, 0xFF));
    EXPECT_EQ(geo->geographyContry, 0u);

    auto water = TDXData::initWithData<TDXDataWaveWater>(TDXBytes(63, 0xFF));
    EXPECT_EQ(water->waterCode, 0u);
    EXPECT_EQ(water->waterType, 0u);
    EXPECT_TRUE(water->mArrWaterTopics.empty());
    EXPECT_EQ(water->imgFishOrCard, "");

    auto report = judgeOf<TDXDataReportLists>(TDXBytes(12, 0xFF));
    EXPECT_EQ(report->code, 0u);
    EXPECT_EQ(report->fish, 0u);
    auto job = judgeOf<TDXDataGetjobHistory>(TDXBytes(31, 0xFF));
    EXPECT_EQ(job->token, 0u);
    auto police = judgeAnswerOf<TDXDataMyPoliceInfo>(TDXBytes(71, 0xFF));
    EXPECT_EQ(police->level, 0u);
    EXPECT_EQ(police->policeCode, 0u);
    auto detail = judgeAnswerOf<TDXDataBeportedDetail>(TDXBytes(63, 0xFF));
    EXPECT_EQ(detail->messageCode, 0u);

    // Longer blocks read their layout and ignore the rest.
    TDXBytes longer = topicBlock(9, 0, "x");
    longer.resize(80, 0x55);
    EXPECT_EQ(TDXData::initWithData<TDXDataLandTopic>(longer)->topicCode, 9u);
}

TEST_F(BrushRecordTest, WaterKindFollowsItsCodeType) {
    auto person = TDXData::initWithData<TDXDataWaveWater>(waterBlock(codeOfType(0), 2, {5, 0, 9}));
    EXPECT_EQ(person->waterCodeType, 0u);
    EXPECT_EQ(person->waterType, 2u);
    EXPECT_TRUE(person->waterHasPhoto);
    ASSERT_EQ(person->mArrWaterTopics.size(), 2u);
    EXPECT_EQ(person->mArrWaterTopics[0]->topicCode, 5u);
    EXPECT_EQ(person->mArrWaterTopics[1]->topicCode, 9u);
    EXPECT_EQ(person->imgFishOrCard, "ic_brush_fish");
    const auto name = person->dataTextName()->showText();
    EXPECT_EQ(name.substr(name.size() - std::string("[女]").size()), "[女]");

    auto card = TDXData::init<TDXDataWaveWater>();
    card->waterPaperCode = 444;
    card->updateWithData(std::make_shared<const TDXBytes>(waterBlock(codeOfType(2), 0, {0, 1, 1})));
    EXPECT_EQ(card->waterCodeType, 1u);
    EXPECT_EQ(card->waterPaperCode, 444u);
    EXPECT_EQ(card->waterType, 3u);
    EXPECT_EQ(card->imgFishOrCard, "ic_brush_card");

    auto other = TDXData::initWithData<TDXDataWaveWater>(waterBlock(codeOfType(5), 1, {5, 6, 7}));
    EXPECT_EQ(other->waterCodeType, 2u);
    EXPECT_EQ(other->waterType, 0u);
    EXPECT_TRUE(other->mArrWaterTopics.empty());
    EXPECT_EQ(other->imgFishOrCard, "");
}

TEST_F(BrushRecordTest, DistanceTextIsBuiltOnceAndRoundsKilometres) {
    const struct {
        double metres;
        const char* text;
    } cases[] = {{0, "0m"},     {999.9, "999m"}, {1000, "1km"},
                 {1499, "1km"}, {1500, "2km"},   {25300, "25km"}};
    for (const auto& c : cases) EXPECT_EQ(TDXDataWaveWater::distanceText(c.metres), c.text);

    auto water = TDXData::init<TDXDataWaveWater>();
    water->waterDistance = 1500;
    EXPECT_EQ(water->strWaterDistance(), "2km");
    water->waterDistance = 10;
    EXPECT_EQ(water->strWaterDistance(), "2km");
}

TEST_F(BrushRecordTest, StatusFollowsTheAttachedMessage) {
    auto water = TDXData::init<TDXDataWaveWater>();
    EXPECT_EQ(water->waterStatus(), 0u);
    auto msg = TDXData::init<TDXDataMsg>();
    water->dataMsg = msg;
    msg->flagOperated = 1;
    EXPECT_EQ(water->waterStatus(), 1u);
    msg->flagOperated = 0;
    EXPECT_EQ(water->waterStatus(), 0u);
}

TEST_F(BrushRecordTest, PhotoSlotHidesWhenEmptyAndNamesItsStandIn) {
    TDXDataBrushPhoto slot;
    slot.setPhotoCode(0);
    EXPECT_TRUE(slot.needHide);
    slot.setPhotoCode(12);
    EXPECT_FALSE(slot.needHide);
    const std::pair<int64_t, const char*> names[] = {{0, ""},
                                                     {1, ""},
                                                     {2, "ic_brush_pic_failure"},
                                                     {3, "ic_brush_pic_loading"},
                                                     {4, "ic_brush_pic_none"}};
    for (const auto& [status, name] : names) {
        slot.photoStatus = status;
        EXPECT_EQ(slot.imageName(), name);
    }
}

TEST_F(BrushRecordTest, FilterShowsOnlyTheKindsOfItsSetFlags) {
    auto of = [](uint8_t type) {
        TDXDataWaveWater w;
        w.waterType = type;
        return w;
    };
    TDXDataWaveWaterParam none;
    EXPECT_TRUE(none.shows(of(0)));
    TDXDataWaveWaterParam women;
    women.noFemale = true;
    EXPECT_TRUE(women.shows(of(2)));
    EXPECT_FALSE(women.shows(of(1)));
    EXPECT_FALSE(women.shows(of(3)));
}

TEST_F(BrushRecordTest, FishGramsSaturateBeforeTheRangeCheck) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const struct {
        const char* text;
        int32_t grams;
    } parsed[] = {{"", 0},
                  {"abc", 0},
                  {" 12abc", 12},
                  {"+7", 7},
                  {"-5", -5},
                  {"4294967306", kMax},
                  {"99999999999999999999999999", kMax},
                  {"-99999999999", std::numeric_limits<int32_t>::min()}};
    for (const auto& c : parsed) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(brushParseFishGrams(c.text), c.grams);
    }
    EXPECT_EQ(brushCheckFishGrams("0", 10, 1000), "请输入送鱼克数");
    EXPECT_EQ(brushCheckFishGrams("abc", 10, 1000), "请输入送鱼克数");
    EXPECT_EQ(brushCheckFishGrams("9", 10, 1000), "一次可送鱼10~1000克");
    EXPECT_EQ(brushCheckFishGrams("-50", 10, 1000), "一次可送鱼10~1000克");
    // 2^32 + 10 would wrap to 10 grams in an unbounded parse.
    EXPECT_EQ(brushCheckFishGrams("4294967306", 10, 1000), "一次可送鱼10~1000克");
    EXPECT_EQ(brushCheckFishGrams("1000", 10, 1000), std::nullopt);
}

TEST_F(BrushRecordTest, CoordinatesGoThroughSignedIntegers) {
    EXPECT_EQ(brushCoordinateMicro(-122.4194), -122419400);
    EXPECT_EQ(brushCoordinateMicro(121.4737), 121473700);
    EXPECT_EQ(brushCoordinateMicro(1e10), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(brushCoordinateMicro(std::numeric_limits<double>::quiet_NaN()), 0);
    // One degree of latitude on the equator, either side of the prime meridian.
    EXPECT_NEAR(brushDistanceMetres(-500000, 0, 500000, 0), 111319.5, 1);
}

TEST_F(BrushRecordTest, JudgeBitFieldsLandInTheirOwnProperties) {
    TDXBytes r = block(32);
    putLE(r, 8, uint32_t{(1u << 13) | (1u << 15) | (1u << 16) | (1u << 17)});
    auto report = judgeOf<TDXDataReportLists>(r);
    EXPECT_EQ(report->type, 5u);
    EXPECT_EQ(report->ext + report->fish + report->reportClass + report->re, 0u);

    TDXBytes d = block(32);
    putLE(d, 8, uint32_t{1u << 20});
    auto reported = judgeOf<TDXDataReportedLists>(d);
    EXPECT_EQ(reported->dispose, 1u);
    EXPECT_EQ(reported->count + reported->appeal + reported->reportClass + reported->re, 0u);

    TDXBytes j = block(32);
    putLE(j, 0, uint64_t{0xABCDEF});
    putLE(j, 8, uint32_t{(3u << 1) | (2u << 8)});
    putLE(j, 16, uint32_t{4242});
    auto job = judgeOf<TDXDataGetjobHistory>(j);
    EXPECT_EQ(job->code, 0xABCDEFu);
    EXPECT_EQ(job->judge, 3u);
    EXPECT_EQ(job->final, 2u);
    EXPECT_EQ(job->token, 4242u);

    TDXBytes p = block(72);
    putLE(p, 8, uint16_t{9});
    putLE(p, 10, uint16_t{0x000A});
    putLE(p, 68, uint32_t{77});
    auto police = judgeAnswerOf<TDXDataMyPoliceInfo>(p);
    EXPECT_EQ(police->judgeClass, 9u);
    EXPECT_EQ(police->level, 2u);
    EXPECT_EQ(police->re, 1u);
    EXPECT_EQ(police->reportPoint, 77u);

    TDXTLV noList;
    noList.addTagWithInt(kTagType, 1);
    auto empty = TDXData::initWithTlv<TDXDataMyPoliceInfo>(&noList);
    EXPECT_EQ(empty->level + empty->judgeClass, 0u);
}

}  // namespace
