// The brush and judge command classes against a scripted engine: request elements in order,
// answers turned into records, several answers of one request, and the failure paths.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "client/feeds/brush/TDXBrushTags.h"
#include "client/feeds/brush/TDXLAPIBrush.h"
#include "client/feeds/brush/TDXLAPIJudge.h"
#include "engine/bridge/TDEngineNames.h"

using namespace brush_tags;

namespace {

std::shared_ptr<TDXDataLandTopic> topic(uint64_t code) {
    return TDXDataLandTopic::withCode(code);
}

TDXBytes topicBlock(uint64_t code) {
    TDXBytes b(TDXDataLandTopic::kSize, 0);
    putLE(b, 0, code);
    return b;
}

TDXBytes waterAt(uint64_t code, int32_t lonMicro, int32_t latMicro) {
    TDXBytes b(TDXDataWaveWater::kSize, 0);
    putLE(b, 0, code);
    putLE(b, 24, static_cast<uint32_t>(lonMicro));
    putLE(b, 28, static_cast<uint32_t>(latMicro));
    return b;
}

class BrushCommandTest : public RoomTest {
protected:
    std::vector<uint16_t> lastTags() const { return tagsOf(world.posted.back().tlv); }
};

TEST_F(BrushCommandTest, StartSendsTopicsOnlyWhenThereAreAnyAndAlwaysTheSexFlags) {
    TDXDataBrushStartParam param;
    param.paramLongitude = 1;
    param.paramLatitude = 2;
    param.paramLandCode = 3;
    TDXLAPIBrush::brushStartWithParam(param, nullptr, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Wave_Trip_Wind);
    EXPECT_EQ(lastTags(),
              (std::vector<uint16_t>{kTagLongitude, kTagLatitude, kTagLandCode, kTagSexFilter}));
    EXPECT_EQ(*lastPosted().seekData(kTagSexFilter), (TDXBytes{0, 0}));

    param.mArrTopic = {topic(0x0102), topic(0x0A0B)};
    param.noFemale = true;
    TDXLAPIBrush::brushStartWithParam(param, nullptr, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{kTagLongitude, kTagLatitude, kTagLandCode,
                                                 kTagTopic, kTagSexFilter}));
    EXPECT_EQ(*lastPosted().seekData(kTagTopic),
              (TDXBytes{2, 1, 0, 0, 0, 0, 0, 0, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*lastPosted().seekData(kTagSexFilter), (TDXBytes{0, 1}));
}

TEST_F(BrushCommandTest, TopicAndFishRequestsCarryTheirParams) {
    TDXDataBrushTopicParam t;
    t.paramLandCode = 9;
    t.paramType = 1;
    t.paramDesc = "钓友";
    TDXLAPIBrush::brushSetTopicWithParam(t, nullptr, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{kTagLandCode, kTagType, kTagDesc}));
    t.paramCode = 5;
    TDXLAPIBrush::brushSetTopicWithParam(t, nullptr, nullptr);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{kTagLandCode, kTagType, kTagDesc, kTagCode}));

    TDXDataBrushFishParam f;
    f.paramReciverCode = 0x77;
    f.paramFishWeight = 300;
    TDXLAPIBrush::brushSendFishWithParam(f, nullptr, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Wave_Trip_Fish);
    EXPECT_EQ(lastTags(), (std::vector<uint16_t>{kTagFishNumber, kTagCode, kTagFishWeight, kTagDesc,
                                                 kTagDistance, kTagSendID}));
    EXPECT_EQ(lastPosted().seekInt(kTagFishWeight), 300u);
}

TEST_F(BrushCommandTest, LandRequestAddsAnElementOnlyForItsExactLoadType) {
    const auto topics = std::vector{topic(1)};
    const struct {
        int32_t loadType;
        TDXLAPIBrush::Topics topics;
        std::vector<uint16_t> extra;
    } cases[] = {
        {kBrushLoadAll, topics, {}},        {kBrushLoadNeighbor, topics, {}},
        {kBrushLoadTopics, {}, {}},         {kBrushLoadTopics, topics, {kTagTopic}},
        {kBrushLoadExtend, {}, {kTagCode}}, {kBrushLoadMerchant, {}, {kTagExtendCode}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loadType);
        TDXLAPIBrush::brushGetLoadWithLandCode(42, 7, c.topics, c.loadType, kBrushLandServer,
                                               nullptr, nullptr);
        std::vector<uint16_t> want = {kTagLandCode, kTagType, kTagRequestType};
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(lastTags(), want);
    }
}

TEST_F(BrushCommandTest, LandAnswerTakesTheAskedCodeAndNarrowsToTheAskedTopics) {
    TDXTLV answer;
    for (uint64_t code : {1, 2, 3}) answer.addTagWithData(kTagTopic, topicBlock(code));
    world.script(_Cmd_Acct_Land_Get_Load, {{0, answer.data()}});
    std::shared_ptr<TDXDataBrushLand> land;
    TDXLAPIBrush::brushGetLoadWithLandCode(
        42, 0, {topic(3), topic(1), topic(3), topic(8)}, kBrushLoadTopics,
        kBrushLandLocalElseServer, [&](const std::shared_ptr<TDXDataBrushLand>& l) { land = l; },
        nullptr);
    world.runUntilIdle();
    ASSERT_TRUE(land);
    EXPECT_EQ(land->landCode, 42u);
    std::vector<uint64_t> codes;
    for (const auto& t : *land->mArrLandTopics) codes.push_back(t->topicCode);
    EXPECT_EQ(codes, (std::vector<uint64_t>{1, 3, 3}));

    TDXLAPIBrush::brushGetLoadWithLandCode(
        43, 0, {topic(9)}, kBrushLoadTopics, kBrushLandServer,
        [&](const std::shared_ptr<TDXDataBrushLand>& l) { land = l; }, nullptr);
    world.runUntilIdle();
    ASSERT_TRUE(land->mArrLandTopics);
    EXPECT_TRUE(land->mArrLandTopics->empty());

    world.script(_Cmd_Acct_Land_Get_Load, {{80, {}}});
    std::string failure;
    TDXLAPIBrush::brushGetLoadWithLandCode(44, 0, {}, kBrushLoadAll, kBrushLandServer, nullptr,
                                           [&](const std::string& text) { failure = text; });
    world.runUntilIdle();
    EXPECT_EQ(failure, "land还没注册");
}

TEST_F(BrushCommandTest, WavesAreSortedByDistanceFromASignedPosition) {
    // West of Greenwich: the wire carries the longitudes as unsigned words.
    TDXTLV inner;
    inner.addTagWithData(kTagWater, waterAt(1, -2000000, 51000000));
    inner.addTagWithData(kTagWater, waterAt(2, -1000000, 51000000));
    inner.addTagWithData(kTagWater, waterAt(3, -1000000, 51000000));
    TDXTLV answer;
    answer.addTagWithData(kTagList, inner.data());
    world.script(_Cmd_Wave_Trip_Water, {{0, answer.data()}});

    std::vector<std::shared_ptr<TDXDataWaveWater>> waters;
    TDXLAPIBrush::brushGetWaterListsWithParam(
        nullptr, TDXBrushCoordinate{51.0, -1.0},
        [&](std::vector<std::shared_ptr<TDXDataWaveWater>> w) { waters = std::move(w); }, nullptr);
    EXPECT_TRUE(lastTags().empty());
    world.runUntilIdle();
    ASSERT_EQ(waters.size(), 3u);
    EXPECT_EQ(waters[0]->waterCode, 2u);
    EXPECT_EQ(waters[1]->waterCode, 3u);
    EXPECT_DOUBLE_EQ(waters[0]->waterDistance, 0);
    EXPECT_EQ(waters[2]->waterCode, 1u);
    EXPECT_NEAR(waters[2]->waterDistance, 70000, 1000);

    // Without a fix nothing is measured and the answer's order stands.
    TDXDataWaveWaterParam filter;
    filter.noEntity = true;
    TDXLAPIBrush::brushGetWaterListsWithParam(
        &filter, std::nullopt,
        [&](std::vector<std::shared_ptr<TDXDataWaveWater>> w) { waters = std::move(w); }, nullptr);
    EXPECT_EQ(*lastPosted().seekData(kTagWaterFilter), (TDXBytes{0, 0, 1}));
    world.runUntilIdle();
    EXPECT_EQ(waters[0]->waterCode, 1u);
    EXPECT_DOUBLE_EQ(waters[0]->waterDistance, 0);

    world.script(_Cmd_Wave_Trip_Water, {{0, {}}});
    bool called = false;
    TDXLAPIBrush::brushGetWaterListsWithParam(
        nullptr, std::nullopt,
        [&](std::vector<std::shared_ptr<TDXDataWaveWater>> w) {
            called = true;
            EXPECT_TRUE(w.empty());
        },
        nullptr);
    world.runUntilIdle();
    EXPECT_TRUE(called);
}

TEST_F(BrushCommandTest, PhotoWallHasNineSlotsPresentOnesByTimeThenEmptyOnes) {
    TDXBytes list(144, 0);
    putLE(list, 16 * 1, uint64_t{0x11});  // slot 1, later
    putLE(list, 16 * 1 + 8, uint64_t{900});
    putLE(list, 16 * 4, uint64_t{0x44});  // slot 4, earlier
    putLE(list, 16 * 4 + 8, uint64_t{100});
    TDXBytes longer = list;
    longer.resize(200, 0xFF);
    const struct {
        TDXBytes bytes;
        std::vector<uint32_t> order;
        std::vector<uint64_t> codes;
    } cases[] = {
        {list, {4, 1, 0, 2, 3, 5, 6, 7, 8}, {0x44, 0x11, 0, 0, 0, 0, 0, 0, 0}},
        {longer, {4, 1, 0, 2, 3, 5, 6, 7, 8}, {0x44, 0x11, 0, 0, 0, 0, 0, 0, 0}},
        // A list cut short names no photo.
        {TDXBytes(list.begin(), list.begin() + 100),
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto slots = TDXLAPIBrush::photosOfList(c.bytes);
        ASSERT_EQ(slots.size(), 9u);
        for (size_t k = 0; k < 9; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(slots[k]->photoIndex, c.order[k]);
            EXPECT_EQ(slots[k]->photoCode(), c.codes[k]);
            EXPECT_EQ(slots[k]->dlType, 0x2000u + 0x100u * c.order[k]);
            EXPECT_EQ(slots[k]->dataPhoto->dlType, slots[k]->dlType);
            EXPECT_EQ(slots[k]->photoStatus, c.codes[k] ? 0 : 4);
        }
    }

    world.script(_Cmd_Acct_Player_Get_Wave, {{0, {}}});
    size_t count = 0;
    TDXLAPIBrush::brushGetPhotosWithAccountCode(
        kSelf, [&](std::vector<std::shared_ptr<TDXDataBrushPhoto>> s) { count = s.size(); },
        nullptr);
    EXPECT_EQ(lastPosted().seekLargeInt(kTagAccount), kSelf);
    world.runUntilIdle();
    EXPECT_EQ(count, 9u);
}

TEST_F(BrushCommandTest, AcceptingFishReportsWeightKindOrExpiry) {
    TDXTLV answer;
    answer.addTagWithInt(kTagFishWeight, 250);
    answer.addTagWithInt(kTagFishNumber, 3);
    world.script(_Cmd_Fish_Trip_Accept, {{0, answer.data()}});
    uint32_t weight = 0, number = 0;
    TDXLAPIBrush::brushAcceptFishWithSenderCode(
        5, 6, 7, [&](uint32_t w, uint32_t n) { weight = w, number = n; }, nullptr);
    world.runUntilIdle();
    EXPECT_EQ(weight, 250u);
    EXPECT_EQ(number, 3u);

    const struct {
        int32_t status;
        const char* text;
        bool expired;
    } failures[] = {{564, "已过期", true}, {556, "token验证或指定赠送的对象对不上", false}};
    for (const auto& c : failures) {
        world.script(_Cmd_Fish_Trip_Accept, {{c.status, {}}});
        std::string text;
        bool expired = !c.expired;
        TDXLAPIBrush::brushAcceptFishWithSenderCode(5, 6, 7, nullptr,
                                                    [&](const std::string& t, bool e) {
                                                        text = t;
                                                        expired = e;
                                                    });
        world.runUntilIdle();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(expired, c.expired);
    }
}

TEST_F(BrushCommandTest, BrushTextsAreKeyedByCommandAndStatus) {
    auto textOf = [](int32_t cmd, int32_t status) {
        auto request = std::make_shared<TDXTLV>();
        request->setCmd(cmd);
        auto e = TDXDataError::errWithStatus(status, request);
        return TDXLAPIBrush::parseMoreError(*e);
    };
    EXPECT_EQ(textOf(_Cmd_Wave_Trip_Fish, 542), "鱼数不足");
    EXPECT_EQ(textOf(_Cmd_Acct_Land_Set_Topic_Public, 558), "标签已满");
    EXPECT_EQ(textOf(_Cmd_Wave_Trip_Fish, 564), std::nullopt);
    EXPECT_EQ(textOf(_Cmd_Wave_Trip_Wind, 517), std::nullopt);
}

class JudgeCommandTest : public RoomTest {};

TEST_F(JudgeCommandTest, DutyAndVerdictRequests) {
    TDXLAPIJudge::changeJudgeStatusWithParam(kJudgeOnDuty, TDXLAPIJudge::workClassMask({0, 3, 9}),
                                             nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Chat_Set_Police);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{kTagType, kTagWorkClass}));
    EXPECT_EQ(lastPosted().seekShort(kTagWorkClass), 9u);
    EXPECT_EQ(lastPosted().seekByte(kTagType), 1u);

    TDXDataGetjobHistory task;
    task.code = 0x5151;
    task.token = 808;
    TDXLAPIJudge::policeCheckWithTask(4, task, nullptr);
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Chat_Set_Judge);
    EXPECT_EQ(tagsOf(world.posted.back().tlv),
              (std::vector<uint16_t>{kTagRequestType, kTagFlag, kTagCode, kTagToken}));
    EXPECT_EQ(lastPosted().seekByte(kTagRequestType), 4u);
    EXPECT_EQ(lastPosted().seekByte(kTagFlag), 1u);
    EXPECT_EQ(lastPosted().seekLargeInt(kTagCode), 0x5151u);
    EXPECT_EQ(lastPosted().seekInt(kTagToken), 808u);
}

TEST_F(JudgeCommandTest, AVerdictWithoutItsTaskAddressFailsWithoutPosting) {
    for (auto [code, token] : {std::pair<uint64_t, uint32_t>{0, 808}, {0x5151, 0}}) {
        TDXDataGetjobHistory task;
        task.code = code;
        task.token = token;
        const size_t before = world.posted.size();
        TDXDataErrorPtr result;
        TDXLAPIJudge::policeCheckWithTask(1, task, [&](const TDXDataErrorPtr& e) { result = e; });
        world.runUntilIdle();
        EXPECT_EQ(world.posted.size(), before);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->succeed());
        EXPECT_FALSE(result->errDesc().empty());
    }
}

TEST_F(JudgeCommandTest, ListAnswersBecomeRecordsOfTheKindAndAccumulate) {
    TDXTLV first, second;
    for (uint64_t code : {1, 2}) {
        TDXBytes b(32, 0);
        putLE(b, 0, code);
        first.addTagWithData(kTagList, b);
    }
    TDXBytes third(32, 0);
    putLE(third, 0, uint64_t{3});
    second.addTagWithData(kTagList, third);

    world.script(_Cmd_Chat_Get_List, {{0x10000, first.data()}, {0, second.data()}});
    std::vector<size_t> sizes;
    std::vector<std::shared_ptr<TDXData>> last;
    TDXLAPIJudge::downLoadListWithParam(
        kJudgeListReported, 0, 1000, 0,
        [&](const std::vector<std::shared_ptr<TDXData>>& list, const TDXDataErrorPtr&) {
            sizes.push_back(list.size());
            last = list;
        });
    EXPECT_EQ(tagsOf(world.posted.back().tlv),
              (std::vector<uint16_t>{kTagType, kTagIndex, kTagCount, kTagStatus}));
    world.runUntilIdle();
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 3}));
    ASSERT_EQ(last.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        auto r = std::dynamic_pointer_cast<TDXDataReportedLists>(last[k]);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->code, k + 1);
    }

    world.script(_Cmd_Chat_Get_List, {{0, first.data()}});
    bool empty = false;
    TDXLAPIJudge::downLoadListWithParam(4, 0, 1000, 0,
                                        [&](const std::vector<std::shared_ptr<TDXData>>& list,
                                            const TDXDataErrorPtr&) { empty = list.empty(); });
    world.runUntilIdle();
    EXPECT_TRUE(empty);
}

TEST_F(JudgeCommandTest, DetailAndPoliceFiguresComeOnlyFromAnAnswerWithTheirBlock) {
    world.script(_Cmd_Police_Ins_Reported, {{522, {}}});
    bool called = false;
    TDXLAPIJudge::downLoadBeportedDetailWithCode(
        0x5151, 808, 1000, 0,
        [&](const std::shared_ptr<TDXDataBeportedDetail>& d, const TDXDataErrorPtr& e) {
            called = true;
            EXPECT_FALSE(d);
            EXPECT_FALSE(e->succeed());
        });
    EXPECT_EQ(lastPosted().seekLargeInt(kTagCode), 0x5151u);
    EXPECT_EQ(lastPosted().seekInt(kTagToken), 808u);
    world.runUntilIdle();
    EXPECT_TRUE(called);

    TDXBytes info(72, 0);
    putLE(info, 10, uint16_t{3});
    TDXTLV answer;
    answer.addTagWithData(kTagList, info);
    world.script(_Cmd_Chat_Get_Police, {{0, answer.data()}});
    std::shared_ptr<TDXDataMyPoliceInfo> police;
    TDXLAPIJudge::getMyPoliceInfoWithBlock(
        [&](const std::shared_ptr<TDXDataMyPoliceInfo>& p, const TDXDataErrorPtr&) { police = p; });
    world.runUntilIdle();
    ASSERT_TRUE(police);
    EXPECT_EQ(TDXLAPIJudge::levelText(police->level), "三级鱼警");
}

TEST_F(JudgeCommandTest, NamesOfLevelsClassesAndVerdicts) {
    EXPECT_EQ(TDXLAPIJudge::levelText(0), "普通用户");
    EXPECT_EQ(TDXLAPIJudge::levelText(4), "");
    EXPECT_EQ(TDXLAPIJudge::workClassText(2), "Selka举报");
    EXPECT_EQ(TDXLAPIJudge::workClassText(7), "");
    EXPECT_EQ(TDXLAPIJudge::verdictText(5), "违法(暴力恐怖、违禁品等)");
    EXPECT_EQ(TDXLAPIJudge::verdictText(8), "");
}

}  // namespace
