// The diary book against a scripted engine: its command's answer, the loading spinner that
// always stops, the paper rows of today, the new-member filter, the fortune line and the head.
#include "client/feeds/centre/TDXVCDiary.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXCode.h"
#include "client/feeds/centre/TDXLAPIDiary.h"
#include "client/shell/TDXShellNotifications.h"
#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_bytes.h"
#include "tests/client/centre/diary/CentreFixture.h"
#include "tests/client/core/FakeEngine.h"

namespace {

constexpr uint64_t kIssuer = 0x100000000000001ull;  // 16 digits
constexpr uint64_t kEntityA = 0x100000000000002ull;
constexpr uint64_t kEntityB = 0x100000000000003ull;

// Four 16-byte entries (code, time, value) in one value; `bytes` cuts it short.
TDXBytes ranking(const std::vector<uint64_t>& codes, size_t bytes = 64) {
    TDXBytes v(64, 0);
    for (size_t i = 0; i < codes.size() && i < 4; ++i) {
        TD_Put64(v.data() + 16 * i, codes[i]);
        TD_Put32(v.data() + 16 * i + 12, uint32_t(i + 1));
    }
    v.resize(bytes);
    return v;
}

TDXBytes dailyAnswer(uint32_t days, uint32_t room, uint32_t tank, uint32_t added,
                     const TDXBytes* issuers, const TDXBytes* entities) {
    TDXTLV t;
    t.addTagWithInt(0x83, days);
    t.addTagWithInt(0x2BA, room);
    t.addTagWithInt(0x29D, tank);
    t.addTagWithInt(0x294, added);
    if (issuers) t.addTagWithData(0x32F, *issuers);
    if (entities) t.addTagWithData(0x32, *entities);
    return t.data();
}

class DiaryTest : public CentreTest {
protected:
    // The scripted engine installs itself in the client environment the base has just reset.
    void SetUp() override {
        CentreTest::SetUp();
        w = std::make_unique<fake::World>();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
    }
    void pump() {
        for (int i = 0; i < 6; ++i) {
            world().runUntilIdle();
            driver->runUntilIdle();
        }
    }
    void open() {
        diary = std::make_shared<TDXVCDiary>();
        auto s = std::make_shared<TDXDataSession>();
        s->targetCode = TDXCode::getSessionTargetCode(14);
        diary->aData = s;
        driver->showRoot(std::make_shared<pf::UINavigationController>(diary));
        pump();
    }
    void TearDown() override {
        if (diary) diary->cleanSelf();
        diary.reset();
        w.reset();
        CentreTest::TearDown();
    }
    static TDXMsg systemMsg(uint8_t msgClass, uint8_t type, std::vector<uint64_t> members = {}) {
        auto m = TDXDataMsg::init();
        m->msgClass = msgClass;
        m->msgType = type;
        for (uint64_t c : members) {
            auto e = std::make_shared<TDXDataFishRankEx>();
            e->code = c;
            m->mArrObject.push_back(e);
        }
        return m;
    }
    static std::shared_ptr<TDXDataPaper> paper(uint64_t entity, const char* name) {
        auto p = std::make_shared<TDXDataPaper>();
        p->entityCode = entity;
        p->paperName = name;
        return p;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& r : diary->rows) out.push_back(r.title);
        return out;
    }

    fake::World& world() { return *w; }
    std::unique_ptr<fake::World> w;
    std::shared_ptr<TDXVCDiary> diary;
};

TEST_F(DiaryTest, TheDiaryCommandReadsItsFiguresAndBothEntityLists) {
    struct Case {
        const char* name;
        int32_t status;
        TDXBytes answer;
        int32_t days, room, tank;
        bool added;
        std::vector<uint64_t> issuers, entities;
    };
    const TDXBytes full = ranking({kIssuer, 0, kEntityA});
    // A value of one entry only: the missing slots read as empty.
    const TDXBytes cut = ranking({kEntityB}, 16);
    const Case cases[] = {
        {"both lists",
         0,
         dailyAnswer(12, 300, 4, 2, &full, &cut),
         12,
         300,
         4,
         true,
         {kIssuer, kEntityA},
         {kEntityB}},
        {"no lists", 0, dailyAnswer(1, 0, 0, 0, nullptr, nullptr), 1, 0, 0, false, {}, {}},
        {"failure", 0x10067, {}, 0, 0, 0, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().script(_Cmd_Fish_Ins_GetDaily, {{c.status, c.answer, 0}});
        bool called = false;
        TDXLAPIDiary::diaryInfo([&](int32_t days, int32_t room, int32_t tank, bool added,
                                    const TDXLAPIDiary::Entries& issuers,
                                    const TDXLAPIDiary::Entries& entities,
                                    const TDXDataErrorPtr& e) {
            called = true;
            EXPECT_EQ(bool(e && e->succeed()), c.status == 0);
            EXPECT_EQ(days, c.days);
            EXPECT_EQ(room, c.room);
            EXPECT_EQ(tank, c.tank);
            EXPECT_EQ(added, c.added);
            std::vector<uint64_t> got;
            for (auto& x : issuers) got.push_back(x->code);
            EXPECT_EQ(got, c.issuers);
            got.clear();
            for (auto& x : entities) got.push_back(x->code);
            EXPECT_EQ(got, c.entities);
        });
        world().runUntilIdle();
        EXPECT_TRUE(called);
        ASSERT_FALSE(world().posted.empty());
        EXPECT_EQ(world().posted.back().cmd, _Cmd_Fish_Ins_GetDaily);
    }
}

TEST_F(DiaryTest, TheSpinnerStopsWhenThePapersFailAndWhenTheDiaryFails) {
    // Papers are not scripted: every paper request fails, and each failure still counts.
    const TDXBytes entities = ranking({kEntityA});
    world().script(_Cmd_Fish_Ins_GetDaily,
                   {{0, dailyAnswer(30, 1200, 3, 0, nullptr, &entities), 0}});
    open();
    EXPECT_FALSE(diary->isLoading());
    EXPECT_EQ(diary->paperPullCount, 0);
    ASSERT_TRUE(diary->defaultEntity);
    EXPECT_EQ(diary->defaultEntity->code, kEntityA);
    EXPECT_EQ(diary->tableview()->numberOfSections(), 1);
    EXPECT_EQ(diary->labJoinDate()->text(), "30天");
    // A late answer of the refresh cannot take the counter below 0.
    diary->methodUpdataPaper();
    pump();
    EXPECT_EQ(diary->paperPullCount, 0);
    EXPECT_FALSE(diary->isLoading());
    snapshot("centre_diary");
    diary->cleanSelf();

    // The diary command fails: nothing else would end the loading, so its failure does.
    world().script(_Cmd_Fish_Ins_GetDaily, {{0x10067, {}, 0}});
    open();
    EXPECT_FALSE(diary->isLoading());
    EXPECT_EQ(diary->labJoinDate()->text(), "");
}

TEST_F(DiaryTest, TodaysPaperReplacesTheRowOfItsEntityAtTheTop) {
    open();
    diary->rows.push_back(
        {TDXVCDiary::kTitlePaper, paper(kEntityA, "旧报"), nullptr, false, nullptr});
    diary->rows.push_back(
        {TDXVCDiary::kTitlePaper, paper(kEntityB, "乙报"), nullptr, false, nullptr});
    diary->rows.push_back(
        {TDXVCDiary::kTitlePaper, paper(kEntityA, "又旧"), nullptr, false, nullptr});
    postNotification("Notification_Note_Paper", paper(kEntityA, "今日新报"));
    pump();
    ASSERT_EQ(diary->rows.size(), 2u);
    EXPECT_EQ(diary->rows[0].paper->paperName, "今日新报");
    EXPECT_TRUE(diary->rows[0].red);
    EXPECT_EQ(diary->rows[1].paper->entityCode, kEntityB);
    EXPECT_EQ(diary->tableview()->numberOfSections(), 2);

    // Seven news rows: six show.
    for (int i = 0; i < 5; ++i)
        diary->rows.push_back({TDXVCDiary::kTitleScan, nullptr,
                               std::make_shared<TDXDataFishRankEx>(), true, nullptr});
    diary->tableview()->reloadData();
    EXPECT_EQ(diary->tableview()->numberOfRows(0), 6);
    snapshot("centre_diary_news");
}

TEST_F(DiaryTest, NewMembersAreFilteredIntoANewListAndOtherSessionsAreIgnored) {
    open();
    const uint64_t shortCode = 123456789;  // fewer than 15 digits
    const uint64_t fresh = 0x100000000000009ull;
    // With no related entity yet, no code is dropped.
    postNotification("Notification_MSG_System", systemMsg(14, 32, {shortCode}));
    pump();
    ASSERT_EQ(diary->rows.size(), 1u);
    EXPECT_EQ(diary->rows[0].title, TDXVCDiary::kTitleMember);
    // Now short codes and codes already related are dropped.
    postNotification("Notification_MSG_System",
                     systemMsg(14, 32, {shortCode, fresh, shortCode, fresh + 1}));
    pump();
    ASSERT_EQ(diary->rows.size(), 3u);
    EXPECT_EQ(diary->rows[1].content->code, fresh);
    EXPECT_EQ(diary->rows[2].content->code, fresh + 1);
    postNotification("Notification_MSG_System", systemMsg(14, 32, {fresh}));
    pump();
    EXPECT_EQ(diary->rows.size(), 3u);

    // Another session's message, and the issuer and first-scan rows.
    postNotification("Notification_MSG_System", systemMsg(15, 35));
    pump();
    EXPECT_EQ(diary->rows.size(), 3u);
    std::vector<std::any> list = {systemMsg(14, 35), systemMsg(14, 34)};
    postNotification("Notification_MSG_System", list);
    pump();
    EXPECT_EQ(titles().back(), TDXVCDiary::kTitleScan);
}

TEST_F(DiaryTest, TheFortuneLineTakesTheStrongestAndWeakestAndTheEarliestOfEqualValues) {
    std::vector<uint32_t> animals(12, 0), signs(12, 0);
    animals[4] = 9;
    signs[0] = 3;
    struct Case {
        std::vector<uint32_t> element;
        const char* line;
    };
    const Case cases[] = {
        {{3, 9, 1, 9, 5}, "今日你五行木旺，缺水，属于龙，白羊座"},
        {{4, 4, 4, 4, 4}, "今日你五行金旺，缺金，属于龙，白羊座"},
        {{}, "今日你五行金旺，缺金，属于龙，白羊座"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDXVCDiary::fortuneLine(c.element, animals, signs), c.line);
    EXPECT_EQ(TDXVCDiary::fortuneLine({}, {}, {}), "今日你五行金旺，缺金，属于鼠，白羊座");
}

TEST_F(DiaryTest, ASecondTearDownPostsNoSecondUnreadClear) {
    open();
    diary->methodUpDataDays(0);
    EXPECT_EQ(diary->labJoinDate()->text(), "0天");
    int posted = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_CleanUnread", nullptr, [&](const pf::Notification&) { ++posted; });
    diary->cleanSelf();
    diary->cleanSelf();
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
}

}  // namespace
