// System notices: requests and replies, recommendations, purchases and the group operations
// other modules run on stored notices.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

const uint64_t kRequests = Csg_System_Code(kUser, 1);
const uint64_t kRecommend = Csg_System_Code(kUser, 4);

class SystemTest : public MsgProcTest {
protected:
    void Add_Friend(uint64_t code) {
        Cecord_Friend f{};
        f.nCode = code;
        ASSERT_EQ(1, user_->Insert_Friend(code, reinterpret_cast<const uint8_t*>(&f), 0, 1));
    }
    // The texts (0x2CE entries {0x30 sender, 0x2CE text}) of a stored notice.
    std::vector<std::string> Texts(uint64_t from, uint64_t code) {
        CDriveTLV ext = Ext_Of(Stored(from, code));
        std::vector<std::string> out;
        for (int ok = ext.SeekTLV(_Tag_Detail); ok; ok = ext.NextTLV()) {
            if (ext.GetTag() != 0x2CE) continue;
            uint32_t n = 0;
            const unsigned char* v = ext.GetData(&n);
            CDriveTLV e(v, static_cast<int>(n));
            out.emplace_back(e.SeekString(_Tag_Detail));
        }
        return out;
    }
    Csg Reply(uint32_t s, uint64_t my, uint64_t by, const char* text) {
        Csg c(Msg_Code(s), 1, 35, kPeer, kRequests);
        if (my) c.Large(0x2CF, my);
        if (by) c.Large(0x2E0, by);
        c.ext.AddString(_Tag_Detail, text);
        return c.Status(16);
    }
    // A recommendation list of codes.
    Csg Recommend(uint32_t s, uint8_t cls, uint8_t type, uint64_t sender, uint64_t from,
                  std::vector<uint64_t> codes) {
        CDriveTLV list;
        for (uint64_t c : codes) list.AddLargeInt(_Tag_Code, c);
        return Csg(Msg_Code(s), cls, type, sender, from)
            .Data(_Tag_Data, Tlv_Bytes(list))
            .Status(16);
    }
    // (code, state) of each entry of a stored recommendation list.
    std::vector<std::pair<uint64_t, int>> Entries(uint64_t from, uint64_t code) {
        CDriveTLV ext = Ext_Of(Stored(from, code));
        uint32_t n = 0;
        const unsigned char* v = ext.SeekData(_Tag_Data, &n);
        CDriveTLV list(v, static_cast<int>(n));
        std::vector<std::pair<uint64_t, int>> out;
        for (int ok = list.SeekTLV(_Tag_P1); ok; ok = list.NextTLV()) {
            uint32_t en = 0;
            const unsigned char* ev = list.GetData(&en);
            CDriveTLV e(ev, static_cast<int>(en));
            out.emplace_back(e.SeekLargeInt(_Tag_Code), e.SeekChar(_Tag_Flag));
        }
        return out;
    }
};

TEST_F(SystemTest, RepliesMergeIntoTheRequestKeepingThreeTexts) {
    Csg req(Msg_Code(100), 1, 32, kPeer, kRequests);
    req.ext.AddString(_Tag_Detail, "t0");
    req.Large(0x2E0, 77).Status(16);
    ASSERT_EQ(1u, Recv(req));
    EXPECT_EQ((std::vector<std::string>{"t0"}), Texts(kRequests, req.h.nCode));

    Clear();
    ASSERT_EQ(1u, Recv(Reply(101, req.h.nCode, 77, "t1")));
    EXPECT_TRUE(Stored(kRequests, req.h.nCode).empty());
    Record_Cessage h = Head_Of(Stored(kRequests, Msg_Code(101)));
    EXPECT_EQ(1, h.Class());
    EXPECT_EQ(32, h.Type());
    EXPECT_EQ((std::vector<std::string>{"t0", "t1"}), Texts(kRequests, Msg_Code(101)));
    // The client hears of the answered request, flagged 740 = 1.
    ASSERT_FALSE(host_.events.empty());
    CDriveTLV first(host_.events[0].tlv.data(), static_cast<int>(host_.events[0].tlv.size()));
    EXPECT_EQ(50u, host_.events[0].nKind);
    EXPECT_EQ(1, first.SeekChar(_Tag_Mark));

    ASSERT_EQ(1u, Recv(Reply(102, Msg_Code(101), 77, "t2")));
    ASSERT_EQ(1u, Recv(Reply(103, Msg_Code(102), 77, "t3")));
    EXPECT_EQ((std::vector<std::string>{"t1", "t2", "t3"}), Texts(kRequests, Msg_Code(103)));
}

TEST_F(SystemTest, ReplyFoundByItsSharedKeyOrStandingAlone) {
    ASSERT_EQ(1u, Recv(Reply(200, 0, 55, "first")));
    ASSERT_EQ(1u, Recv(Reply(201, 0, 55, "second")));
    EXPECT_TRUE(Stored(kRequests, Msg_Code(200)).empty());
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), Texts(kRequests, Msg_Code(201)));

    ASSERT_EQ(1u, Recv(Reply(202, 0, 0, "lonely")));
    EXPECT_EQ((std::vector<std::string>{"lonely"}), Texts(kRequests, Msg_Code(202)));
    EXPECT_TRUE(Logged("没有tag_my和tag_by"));
}

TEST_F(SystemTest, AcceptedRequestMarksRequestsAndLeavesRecommendations) {
    Csg req(Msg_Code(100), 1, 32, kPeer, kRequests);
    req.ext.AddString(_Tag_Detail, "hi");
    ASSERT_EQ(1u, Recv(req.Status(16)));
    ASSERT_EQ(1u, Recv(Recommend(110, 4, 34, kPeer2, kRecommend, {kPeer, kPeer2})));
    ASSERT_EQ(
        1u, Recv(Csg(Msg_Code(111), 4, 32, kUser, kRecommend).Large(_Tag_Code, kPeer2).Status(16)));
    EXPECT_EQ((std::vector<std::pair<uint64_t, int>>{{kPeer, 0}, {kPeer2, 0}}),
              Entries(kRecommend, Msg_Code(110)));

    Clear();
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(120), 1, 33, kPeer, kRequests).Status(16)));
    EXPECT_EQ(1, Ext_Of(Stored(kRequests, req.h.nCode)).SeekChar(_Tag_Flag));
    EXPECT_EQ((std::vector<std::pair<uint64_t, int>>{{kPeer2, 0}}),
              Entries(kRecommend, Msg_Code(110)));
    EXPECT_TRUE(Stored(kRecommend, Msg_Code(111)).empty());
    EXPECT_EQ(req.h.nCode, Head_Of(Events(kNotify_Chat)[0]).nCode);
}

TEST_F(SystemTest, RecommendationOfAFriendIsNotShown) {
    Add_Friend(kPeer);
    EXPECT_EQ(
        0u, Recv(Csg(Msg_Code(100), 4, 32, kPeer2, kRecommend).Large(_Tag_Code, kPeer).Status(16)));
    EXPECT_EQ(
        1u,
        Recv(Csg(Msg_Code(101), 4, 32, kPeer2, kRecommend).Large(_Tag_Code, kPeer2).Status(16)));
}

TEST_F(SystemTest, PurchaseSummaryAndRankingFlag) {
    const uint64_t buys = Csg_System_Code(kUser, 5);
    Bytes entries = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(100), 5, 36, kPeer, buys).Data(_Tag_Data, entries).Status(16)));
    CDriveTLV ext = Ext_Of(Stored(buys, Msg_Code(100)));
    EXPECT_FALSE(ext.SeekTLV(_Tag_Data));
    EXPECT_EQ(2, ext.SeekChar(_Tag_Kind));
    EXPECT_EQ(3u, ext.SeekInt(_Tag_Count));

    const uint64_t ranks = Csg_System_Code(kUser, 20);
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(101), 20, 32, kPeer, ranks).Status(16)));
    EXPECT_EQ(1, Ext_Of(Stored(ranks, Msg_Code(101))).SeekChar(_Tag_Read));
}

TEST_F(SystemTest, GroupUpdateOfRoomRequestsTouchesOnlyTheNamedRoom) {
    const uint64_t joins = Csg_System_Code(kUser, 200);
    const uint64_t roomA = Room_Code(1), roomB = Room_Code(2);
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(100), 200, 51, kPeer, joins).Large(0x800, roomA).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(101), 200, 51, kPeer, joins).Large(0x800, roomB).Status(16)));
    Clear();
    Record_Cessage h{};
    h.nFlag = (uint64_t{200} << 48) | (uint64_t{51} << 56);
    h.nSender = kPeer;
    h.nReceiver = roomA;
    TDMsgSystem(store_.get(), &h, sizeof h).Update_Cessage_Group();
    EXPECT_EQ(1, Ext_Of(Stored(joins, Msg_Code(100))).SeekChar(_Tag_Flag));
    EXPECT_FALSE(Ext_Of(Stored(joins, Msg_Code(101))).SeekTLV(_Tag_Flag));
    EXPECT_EQ(1u, Events(kNotify_Chat).size());
}

TEST_F(SystemTest, ThrowRecordsAStateForOneFriend) {
    const uint64_t lists = Csg_System_Code(kUser, 21);
    ASSERT_EQ(1u, Recv(Recommend(100, 21, 32, kPeer, lists, {kPeer, kPeer2})));
    Clear();
    TDMsgSystem temp(store_.get(), nullptr, 0);
    temp.Throw_Cessage(kPeer2, Msg_Code(100), 0, 3);
    EXPECT_TRUE(host_.events.empty());
    temp.Throw_Cessage(kPeer2, Msg_Code(100), lists, 3);
    EXPECT_EQ((std::vector<std::pair<uint64_t, int>>{{kPeer, 0}, {kPeer2, 3}}),
              Entries(lists, Msg_Code(100)));
    EXPECT_EQ(1u, Events(kNotify_Chat).size());
}

TEST_F(SystemTest, DeviceNoticesSetTheOtherTerminalFlag) {
    const uint64_t device = Csg_System_Code(kUser, 22);
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(100), 100, 65, kPeer, device).Status(16)));
    EXPECT_EQ(1u, user_->Select_Setting(kSetting_Other_Login));
    ASSERT_EQ(1u, Recv(Csg(Msg_Code(101), 100, 66, kPeer, device).Status(16)));
    EXPECT_EQ(0u, user_->Select_Setting(kSetting_Other_Login));
}

}  // namespace
