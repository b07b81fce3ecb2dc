// Work messages reaching the module: membership events, likes and awards, score rankings.
#include <gtest/gtest.h>

#include "engine/main/engine_looper.h"
#include "tests/engine/cate/work/work_fixture.h"

namespace {

// Hands its command's bytes to the looper as a received message record.
class WorkPushCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.GetLen()) Looper()->Dispatch_Push(mAsk.GetBuf(), mAsk.GetLen(), 0);
    }
};

class WorkPushTest : public WorkTest {
protected:
    static constexpr uint32_t kPushModule = 29;

    void SetUp() override {
        WorkTest::SetUp();
        Engine_Register_Cate(kPushModule,
                             [](uint32_t n, CEngLooper* l) { return new WorkPushCate(n, l); });
        Login_Download(velto);
        // The branch download of the login may reach the peer after the employee download
        // the fixture waited for; Settle() counts downloads, so none may still be on its way.
        ASSERT_TRUE(peer.Wait_For([&] { return Sent(_Ins_Work_Ins_PlayerDownload).size() >= 2; }));
        CEngLooper* l = CEngLooper::Find_Looper(velto);
        ASSERT_NE(l, nullptr);
        for (int32_t cls : {18, 22}) {
            const int32_t filter[4] = {0x1300, cls, -1, 0};
            l->Register(filter);
        }
    }
    void TearDown() override {
        WorkTest::TearDown();
        Engine_Register_Cate(kPushModule, nullptr);
    }
    void Push(uint8_t cls, uint8_t type, uint32_t time, uint64_t sender, const CDriveTLV& ext) {
        std::string rec(56, '\0');
        uint64_t code = 0x500000000ull | time;
        std::memcpy(rec.data(), &code, 8);
        rec[14] = static_cast<char>(cls);
        rec[15] = static_cast<char>(type);
        std::memcpy(rec.data() + 16, &velto, 8);
        std::memcpy(rec.data() + 24, &sender, 8);
        rec.append(reinterpret_cast<const char*>(ext.GetBuf()), ext.GetLen());
        CDriveTLV raw(reinterpret_cast<const unsigned char*>(rec.data()),
                      static_cast<int>(rec.size()));
        Cmd(kPushModule << 8 | 1, velto, &raw);
    }
    // Posts made by earlier pushes have run: a later push's own post has reached the peer.
    void Settle() {
        size_t n = Sent(_Ins_Work_Ins_PlayerDownload).size();
        CDriveTLV gone;
        gone.AddLargeInt(kTagWork_Employee, Code(0, 999));
        gone.AddLargeInt(kTagWork_Entity, company);
        Push(22, 36, 1, 0, gone);
        ASSERT_TRUE(peer.Wait_For([&] { return Sent(_Ins_Work_Ins_PlayerDownload).size() > n; }));
    }
    std::vector<Event> Notices() {
        std::vector<Event> out;
        for (const Event& e : Events())
            if (e.kind == kWork_Notify_Kind) out.push_back(e);
        return out;
    }
    std::string Top_Ranking() {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Company, company);
        return Value(Cmd(_Cmd_Work_MeritRank, velto, &t).Tlv(), kTagWork_Rank);
    }
    void Ranking(uint32_t time, uint32_t entries, uint64_t first) {
        CDriveTLV ext;
        ext.AddLargeInt(33805, company);
        for (uint32_t i = 0; i < entries; ++i) {
            uint8_t e[16] = {};
            TD_Put64(e, first + i);
            TD_Put64(e + 8, 10 - i);
            ext.AddTLV(kTagWork_Rank, e, sizeof e);
        }
        Push(18, 35, time, 0, ext);
    }
};

TEST_F(WorkPushTest, AnotherMemberJoiningFetchesHimAndTheTree) {
    size_t before = Sent(_Ins_Work_Ins_PlayerDownload).size();
    CDriveTLV self;
    self.AddLargeInt(kTagWork_Employee, velto);
    self.AddLargeInt(kTagWork_Entity, company);
    Push(22, 37, 100, 0, self);
    Download(velto, kWork_Local, kDown_Branches);
    EXPECT_EQ(Sent(_Ins_Work_Ins_PlayerDownload).size(), before);
    CDriveTLV other;
    other.AddLargeInt(kTagWork_Employee, marlo);
    other.AddLargeInt(kTagWork_Entity, company);
    Push(22, 37, 101, 0, other);
    ASSERT_TRUE(
        peer.Wait_For([&] { return Sent(_Ins_Work_Ins_PlayerDownload).size() == before + 2; }));
    std::vector<uint32_t> kinds;
    for (size_t i = before; i < before + 2; ++i)
        kinds.push_back(Sent(_Ins_Work_Ins_PlayerDownload)[i].nParam);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<uint32_t>{kDown_Branches, kDown_One_Employee}));
}

TEST_F(WorkPushTest, DissolutionRemovesTheCircleAndTellsTheClient) {
    Push(18, 104, 100, 0, CDriveTLV());
    Settle();
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), std::vector<uint64_t>{company});
    Push(18, 104, 101, company, CDriveTLV());
    Settle();
    EXPECT_TRUE(Companies(Company_List(velto, kWork_Local, 0)).empty());
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Nested(notices[0].body).SeekInt(kTagWork_Notice), uint32_t{kNotice_Dissolved});
}

TEST_F(WorkPushTest, OnlyLikesAndAwardsOfSummariesReachTheClient) {
    for (uint8_t item : {1, 2, 3}) {
        CDriveTLV ext;
        ext.AddChar(kTagWork_Mode, item);
        Push(18, 34, 200 + item, marlo, ext);
    }
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    CDriveTLV n = Nested(notices[0].body);
    EXPECT_EQ(n.SeekInt(kTagWork_Notice), 34u);
    EXPECT_EQ(n.SeekChar(kTagWork_Mode), 2);
    EXPECT_EQ(n.SeekLargeInt(kTagWork_MsgCode), 0x500000000ull | 202);
}

TEST_F(WorkPushTest, ARankingIsKeptOncePerMessageTimeWithTenEntriesAtMost) {
    Ranking(1000, 12, 40);
    Settle();
    std::string top = Top_Ranking();
    ASSERT_EQ(top.size(), 48u);
    EXPECT_EQ(Get64(top), 40u);
    Ranking(1000, 3, 80);
    Ranking(999, 3, 80);
    Settle();
    EXPECT_EQ(Get64(Top_Ranking()), 40u);
    Ranking(1001, 3, 80);
    Settle();
    EXPECT_EQ(Get64(Top_Ranking()), 80u);
}

TEST_F(WorkPushTest, MalformedRecordsChangeNothing) {
    std::string junk = "\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x12\x23";
    CDriveTLV raw(reinterpret_cast<const unsigned char*>(junk.data()), 16);
    Cmd(kPushModule << 8 | 1, velto, &raw);
    CDriveTLV cut;
    cut.AddLargeInt(33805, company);
    cut.AddTLV(kTagWork_Rank, "abc", 3);
    Push(18, 35, 5000, 0, cut);
    Settle();
    EXPECT_EQ(Get64(Top_Ranking()), 0x636261u);
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), std::vector<uint64_t>{company});
}

}  // namespace
