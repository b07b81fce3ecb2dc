// Rankings, roles, licences and seals: the daily rankings parsed from their nested days, the
// praise and role requests, and the packed role and licence records.
#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

TDXBytes ownEntry(uint32_t self) {
    TDXBytes b;
    putLE<uint64_t>(b, 0, 0x1000000007);
    putLE<uint32_t>(b, 16, self);
    b.resize(24);
    return b;
}

TDXBytes listEntry(uint64_t who, uint32_t self) {
    TDXBytes b;
    putLE<uint32_t>(b, 16, self);
    putLE<uint64_t>(b, 24, who);
    return b;
}

TDXBytes dayOf(int ownCount) {
    TDXTLV day;
    day.addTagWithLargeInt(656, 1765843200);
    day.addTagWithInt(662, 20251216);
    TDXBytes places;
    for (uint32_t k = 0; k < 5; ++k) putLE<uint32_t>(places, k * 4, k);
    day.addTagWithData(647, places);
    TDXBytes own;
    for (int k = 0; k < ownCount; ++k) {
        auto e = ownEntry(100 + uint32_t(k));
        own.insert(own.end(), e.begin(), e.end());
    }
    own.push_back(0xEE);  // a broken tail is ignored
    day.addTagWithData(696, own);
    TDXBytes charm = listEntry(0x1000000002, 5);
    auto second = listEntry(0x1000000003, 4);
    charm.insert(charm.end(), second.begin(), second.end());
    charm.resize(70, 0);  // two whole records and six stray bytes
    day.addTagWithData(652, charm);
    return day.data();
}

TEST(FiveRanks, DaysBecomeFiveRankingsWithTheUsersEntries) {
    TDXTLV answer;
    answer.addTagWithData(697, dayOf(3));
    answer.addTagWithData(697, dayOf(5));
    auto days = TDXLAPIPlayer::fiveRankDaysWithTLV(&answer, 0x1000000001);
    ASSERT_EQ(days.size(), 2u);
    const auto& first = days[0];
    ASSERT_EQ(first.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(first[size_t(k)]->rankType(), k);
        EXPECT_EQ(first[size_t(k)]->rankIndex, uint32_t(k + 1));
        EXPECT_EQ(first[size_t(k)]->rankDay, 20251216u);
        EXPECT_EQ(first[size_t(k)]->rankAverage, 0u);  // no averages: zeros
    }
    ASSERT_TRUE(first[2]->rankSelf);
    EXPECT_EQ(first[2]->rankSelf->itemSelf, 102u);
    EXPECT_EQ(first[2]->rankSelf->itemWho, 0x1000000001u);
    EXPECT_EQ(first[2]->rankSelf->itemIndex, 3u);
    EXPECT_FALSE(first[3]->rankSelf);
    EXPECT_FALSE(first[4]->rankSelf);
    EXPECT_EQ(first[1]->strRankType, "魅力");
    ASSERT_EQ(first[1]->mArrRank.size(), 2u);
    EXPECT_EQ(first[1]->mArrRank[1]->itemIndex, 2u);
    EXPECT_EQ(first[1]->mArrRank[1]->itemWho, 0x1000000003u);
    EXPECT_TRUE(first[0]->mArrRank.empty());
    ASSERT_TRUE(days[1][4]->rankSelf);

    TDXTLV none;
    EXPECT_TRUE(TDXLAPIPlayer::fiveRankDaysWithTLV(&none, 1).empty());
}

TEST(FiveRanks, RecordTextsAndPraises) {
    auto r = TDXData::init<TDXDataFiveRank>();
    r->setRankType(3);
    EXPECT_EQ(r->strRankDesc, "福气榜：当日好友Pombi被抚摸得鱼总数排行");
    r->setRankType(7);
    EXPECT_EQ(r->strRankType, "");
    EXPECT_EQ(r->strRankDesc, "");

    TDXTLV up;
    up.addTagWithLargeInt(32778, 0x1000000002);
    up.addTagWithByte(662, 4);
    auto praise = TDXData::initWithData<TDXDataFiveRankUp>(up.data());
    EXPECT_EQ(praise->upSender, 0x1000000002u);
    EXPECT_EQ(praise->upRankName, "豪气榜");
    TDXTLV bad;
    bad.addTagWithByte(662, 7);
    EXPECT_EQ(TDXData::initWithData<TDXDataFiveRankUp>(bad.data())->upRankName, "");

    // A 24-byte entry keeps the player it had.
    auto item = TDXData::init<TDXDataRankItem>();
    item->itemWho = 9;
    item->updateWithData(std::make_shared<const TDXBytes>(ownEntry(1)));
    EXPECT_EQ(item->itemWho, 9u);
}

TEST(RolesAndLicences, PackedRecordsReadTheirBits) {
    TDXBytes role;
    putLE<uint64_t>(role, 0, 0x1000000002);
    putLE<uint32_t>(role, 8, (9u << 16) | (5u << 1));
    putLE<uint32_t>(role, 16, 1700000000);
    role.resize(20);
    auto r = TDXData::initWithData<TDXDataOperatorRole>(role);
    EXPECT_EQ(r->roleType, 9);
    EXPECT_EQ(r->roleLevel, 5u);
    EXPECT_EQ(r->roleCreateDate, 1700000000u);
    EXPECT_EQ(r->roleExpireDate, 0u);
    EXPECT_EQ(r->roleLink, 0u);

    TDXBytes lic;
    const uint64_t flags =
        (1ull << 1) | (1ull << 6) | (1ull << 7) | (0xFull << 12) | (1ull << 17) | (94ull << 32);
    putLE<uint64_t>(lic, 8, flags);
    putLE<uint64_t>(lic, 24, 0x77);
    lic.resize(80, 0xFF);  // longer than the record: cut
    auto l = TDXData::initWithData<TDXDataLicense>(lic);
    EXPECT_EQ(l->licenseClass, 1);
    EXPECT_EQ(l->licenseLevel, 3);
    EXPECT_EQ(l->licenseUse, 3u);
    EXPECT_EQ(l->licenseMaster, 3u);
    EXPECT_EQ(l->licenseStatus, 2u);
    EXPECT_EQ(l->licenseExpireTime, 94u);
    EXPECT_EQ(l->licenseWork, 0x77u);

    TDXBytes sys;
    putLE<uint64_t>(sys, 0, 0x42);
    putLE<uint16_t>(sys, 10, 3);
    putLE<uint32_t>(sys, 12, 1800000000);
    auto s = TDXData::initWithData<TDXDataRoles>(sys);
    EXPECT_EQ(s->roleNum, 3u);
    EXPECT_EQ(s->expireDate, 1800000000u);
}

TEST(RolesAndLicences, RoleFilter) {
    const struct {
        int64_t asked, type;
        bool kept;
    } cases[] = {{44, 9, true},   {44, 1, false}, {147, 47, false}, {147, 50, true},
                 {4096, 0, true}, {12, 12, true}, {12, 13, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TDXLAPIPlayer::operatorRoleMatches(c.asked, c.type), c.kept)
            << c.asked << "/" << c.type;
}

class RankApiTest : public RoomTest {};

TEST_F(RankApiTest, RankingRequestsSendOnlyTheirParamsTags) {
    TDXLAPIPlayer::playerGetOmenUpWithParam(1, 0x1000000002, 3, 99, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{739}));
    TDXLAPIPlayer::playerGetOmenUpWithParam(0, 0x1000000002, 3, 99, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{739, 1536, 656, 662}));
    TDXLAPIPlayer::playerGetFiveRankUpParam(0, 99, 5, 2, nullptr, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{656, 35104}));
    TDXLAPIPlayer::playerGetFiveRankUpParam(4, 99, 5, 2, nullptr, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{656, 35104, 32778}));
    TDXLAPIPlayer::playerGetFiveRankWithParam(0, 7, 0, nullptr, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{35104, 706}));
    TDXLAPIPlayer::playerGetStepCountWithCode(0x1000000002, nullptr, nullptr);
    EXPECT_EQ(tagsOf(world.posted.back().tlv), (std::vector<uint16_t>{739, 51, 35104}));
}

TEST_F(RankApiTest, ListsAreEmptyNotMissingAndFailuresGiveTheText) {
    world.script(_Cmd_Chat_GetSealMsg, {{0, {}}});
    std::optional<std::vector<std::shared_ptr<TDXDataSeal>>> seals;
    TDXLAPIPlayer::playerGetSelalList(
        [&](const auto& list, const TDXDataErrorPtr&) { seals = list; });
    world.runUntilIdle();
    ASSERT_TRUE(seals);
    EXPECT_TRUE(seals->empty());

    world.script(_Cmd_Player_Get_MyBusinessList, {{0x10067, {}}});
    std::string failed;
    bool succeeded = false;
    TDXLAPIPlayer::playerGetOperatorRoleWithDataType(
        1, 4096, [&](const auto&) { succeeded = true; }, [&](const std::string& t) { failed = t; });
    world.runUntilIdle();
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(failed.empty());

    TDXTLV omen;
    TDXBytes zodiac;
    putLE<uint32_t>(zodiac, 0, 7);  // one of twelve: the rest read as zero
    omen.addTagWithData(696, zodiac);
    omen.addTagWithInt(812, 4);
    world.script(_Cmd_Player_Get_OmenRank, {{0, omen.data()}});
    std::vector<uint32_t> gotZodiac, gotSex, gotElement;
    bool hadOmen = true;
    TDXLAPIPlayer::playerGetOmenRankWithCode(
        0x1000000002,
        [&](const auto& o, const auto& z, const auto&, const auto& e, const auto& s) {
            hadOmen = o != nullptr;
            gotZodiac = z;
            gotElement = e;
            gotSex = s;
        },
        nullptr);
    world.runUntilIdle();
    EXPECT_FALSE(hadOmen);
    ASSERT_EQ(gotZodiac.size(), 12u);
    EXPECT_EQ(gotZodiac[0], 7u);
    EXPECT_EQ(gotZodiac[11], 0u);
    EXPECT_TRUE(gotElement.empty());
    EXPECT_EQ(gotSex, (std::vector<uint32_t>{4}));
}

}  // namespace
