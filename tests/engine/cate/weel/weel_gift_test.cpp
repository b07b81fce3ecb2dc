// Fish gifts through the peer: the request each gift command sends, the temporary messages the
// conversation shows around it, and message codes that stay apart within one second.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/weel/weel_fixture.h"

namespace {

constexpr uint16_t kCodes = 0x8417, kTo = 0x123, kFrom = 0x122, kNumber = 0x2C2;
constexpr uint16_t kWait = 0x294, kState = 0x8904;

struct Shown {
    uint64_t flags = 0, receiver = 0, sendId = 0;
    uint32_t sec = 0, usec = 0;
    CDriveTLV ext;
    uint32_t Kind() const { return static_cast<uint32_t>(flags >> 56); }
    bool Local() const { return (flags >> 9) & 1; }
};

class WeelGiftTest : public WeelTest {
protected:
    // The temporary messages the client was shown, in order.
    std::vector<Shown> Shown_Msgs() {
        std::vector<Shown> out;
        for (auto& e : Events()) {
            if (e.kind != kNotify_Chat) continue;
            CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                        static_cast<int>(e.body.size()));
            uint32_t n = 0;
            const unsigned char* r = t.SeekData(_Tag_Data, &n);
            if (!r || n < 56) continue;
            Shown s;
            s.sec = TD_Get32(r);
            s.usec = TD_Get32(r + 4) & 0xFFFFF;
            s.flags = TD_Get64(r + 8);
            s.receiver = TD_Get64(r + 16);
            s.sendId = TD_Get64(r + 48);
            s.ext.SetData(r + 56, n - 56);
            out.push_back(s);
        }
        return out;
    }
    Answer Send(std::vector<uint64_t> to, uint32_t number = 0, bool wait = false) {
        CDriveTLV t;
        std::vector<uint8_t> v(8 * to.size());
        for (size_t i = 0; i < to.size(); ++i) TD_Put64(v.data() + 8 * i, to[i]);
        if (!v.empty()) t.AddTLV(kTo, v.data(), static_cast<uint32_t>(v.size()));
        t.AddLargeInt(kFrom, marlo);
        t.AddInt(kNumber, number);
        if (wait) t.AddChar(kWait, 1);
        return Cmd(_Cmd_Weel_SendFish, velto, &t);
    }
    static std::vector<uint64_t> Codes(CDriveTLV body) {
        std::string v = Value(body, kCodes);
        std::vector<uint64_t> out;
        for (size_t i = 0; i + 8 <= v.size(); i += 8)
            out.push_back(TD_Get64(reinterpret_cast<const uint8_t*>(v.data()) + i));
        return out;
    }
};

TEST_F(WeelGiftTest, SendShowsPendingThenSentMessagesPerReceiver) {
    const uint64_t third = User(3);
    ASSERT_EQ(Send({marlo, third, marlo + 0}, 173).status, 0u);
    auto req = Only(_Ins_Fish_Ins_Send);
    EXPECT_EQ(req.nCode, velto);
    auto codes = Codes(req.body);
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_LT(codes[0], codes[1]);
    EXPECT_LT(codes[1], codes[2]);
    EXPECT_EQ(codes[0] % 1000000, 0u);

    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 6u) << "three pending, then three sent";
    for (size_t i = 0; i < 6; ++i) {
        const Shown& s = shown[i];
        const bool sent = i >= 3;
        EXPECT_EQ(s.Kind(), 35u);
        EXPECT_EQ(s.sendId, codes[i % 3]);
        EXPECT_EQ(uint64_t(s.sec) * 1000000 + s.usec, codes[i % 3]);
        EXPECT_EQ(s.Local(), !sent);
        EXPECT_EQ(CDriveTLV(s.ext).SeekInt(kState), sent ? 4096u : 256u);
        EXPECT_EQ(Tags(s.ext), std::vector<uint16_t>{kState});
    }
    EXPECT_EQ(shown[1].receiver, third);
    EXPECT_EQ(weel->Gifts().size(), 3u);
}

TEST_F(WeelGiftTest, TwoGiftsInOneSecondKeepTheirOwnCodes) {
    // The manual clock stands still: both gifts are sent in the same second.
    ASSERT_EQ(Send({marlo}).status, 0u);
    ASSERT_EQ(Send({marlo}).status, 0u) << "the peer refuses a code it has seen";
    ASSERT_EQ(Send({}).status, 0u);
    auto sent = Sent(_Ins_Fish_Ins_Send);
    ASSERT_EQ(sent.size(), 3u);
    std::set<uint64_t> codes;
    for (auto& r : sent)
        for (uint64_t c : Codes(r.body)) codes.insert(c);
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_EQ(weel->Gifts().size(), 3u);
    std::set<uint64_t> shown;
    for (auto& s : Shown_Msgs()) shown.insert(s.sendId);
    EXPECT_EQ(shown, codes);
}

TEST_F(WeelGiftTest, SendAndWaitDropsTheWaitTag) {
    ASSERT_EQ(Send({marlo}, 0, true).status, 0u);
    auto req = Only(_Ins_Fish_Ins_SendWait);
    EXPECT_FALSE(CDriveTLV(req.body).SeekTLV(kWait));
    EXPECT_TRUE(Sent(_Ins_Fish_Ins_Send).empty());
    EXPECT_EQ(Shown_Msgs().back().Kind(), 32u);
}

TEST_F(WeelGiftTest, FailedSendKeepsTheCommandForARetry) {
    Reply(_Ins_Fish_Ins_Send, 574);
    EXPECT_EQ(Send({marlo}).status, 574u);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].sendId, shown[1].sendId);
    const Shown& failed = shown[1];
    EXPECT_TRUE(failed.Local());
    EXPECT_EQ(Tags(failed.ext), (std::vector<uint16_t>{0x8908, 0x891B, kState}));
    CDriveTLV ext = failed.ext;
    EXPECT_EQ(ext.SeekInt(0x891B), 574u);
    EXPECT_EQ(ext.SeekInt(kState), 8192u);
    std::string inner = Value(ext, 0x8908);
    CDriveTLV cmd(reinterpret_cast<const unsigned char*>(inner.data()),
                  static_cast<int>(inner.size()));
    EXPECT_EQ(Tags(cmd).back(), 0x8907);
    EXPECT_EQ(cmd.SeekInt(0x8907), uint32_t{_Cmd_Weel_SendFish});
    EXPECT_EQ(Codes(cmd), std::vector<uint64_t>{failed.sendId});
}

TEST_F(WeelGiftTest, SafetyFishShowsOnlyOnSuccess) {
    CDriveTLV t;
    t.AddLargeInt(kFrom, marlo);
    Reply(_Ins_Fish_Ins_SendSafty, 574);
    EXPECT_EQ(Cmd(_Cmd_Fish_Ins_SendSafty, velto, &t).status, 574u);
    EXPECT_TRUE(Shown_Msgs().empty());
    Reply(_Ins_Fish_Ins_SendSafty, 0);
    EXPECT_EQ(Cmd(_Cmd_Fish_Ins_SendSafty, velto, &t).status, 0u);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Kind(), 42u);
    EXPECT_FALSE(shown[0].Local());
}

TEST_F(WeelGiftTest, KnockTakesTheGiftOnce) {
    ASSERT_EQ(Send({marlo}, 174).status, 0u);
    ASSERT_EQ(weel->Gifts().size(), 1u);
    const uint64_t gift = weel->Gifts()[0];
    CDriveTLV t;
    t.AddLargeInt(kTagWeel_Fish, gift);
    t.AddLargeInt(kFrom, velto);
    t.AddInt(kNumber, 174);
    EXPECT_EQ(Cmd(_Cmd_Weel_KnockFish, velto, &t).status, kWeel_No_Fish) << "not its receiver";
    EXPECT_EQ(Cmd(_Cmd_Weel_KnockFish, marlo, &t).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Weel_KnockFish, marlo, &t).status, kWeel_No_Fish);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 3u) << "the gift sent, pending and sent, then one knock";
    EXPECT_EQ(shown[2].Kind(), 34u);
    EXPECT_EQ(CDriveTLV(shown[2].ext).SeekInt(0x2BA), 10u);
    EXPECT_TRUE(weel->Gifts().empty());
    auto knocks = Sent(_Ins_Fish_Ins_Knock);
    ASSERT_EQ(knocks.size(), 3u);
    EXPECT_EQ(knocks[1].nCode, gift);
}

TEST_F(WeelGiftTest, CarWashKnockGoesOutAsItsOwnRequest) {
    Reply(_Ins_Fish_Ins_CleanMoto, 0);
    CDriveTLV t;
    const uint64_t fish = Code(16, 77);
    t.AddLargeInt(kTagWeel_Fish, fish);
    t.AddLargeInt(kFrom, marlo);
    t.AddInt(kNumber, 619);
    t.AddInt(kTagWeel_Kind, 9);
    ASSERT_EQ(Cmd(_Cmd_Weel_KnockFish, velto, &t).status, 0u);
    auto req = Only(_Ins_Fish_Ins_CleanMoto);
    EXPECT_EQ(req.nCode, fish);
    EXPECT_EQ(req.nParam, 9u);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Kind(), 43u);
    CDriveTLV ext = shown[0].ext;
    EXPECT_EQ(ext.SeekInt(0x2BA), 0u) << "no weight is known for the car-wash fish";
    EXPECT_EQ(ext.SeekLargeInt(kTo), velto);
    EXPECT_EQ(ext.SeekLargeInt(kFrom), fish);
}

TEST_F(WeelGiftTest, SignUpAnswersAndMarksTheReferredMessage) {
    CDriveTLV body;
    body.AddLargeInt(0x8012, 4242);
    struct Case {
        uint32_t op;
        uint16_t status;
        size_t shown;
        bool tlv;
    } cases[] = {{1, 0, 1, true}, {2, 0, 0, true}, {1, 527, 0, false}};
    for (const Case& c : cases) {
        Reply(_Ins_Fish_Ins_SignUp, c.status, body);
        CDriveTLV t;
        t.AddLargeInt(kTagWeel_Fish, Code(16, 5));
        t.AddLargeInt(kFrom, marlo);
        t.AddLargeInt(0x8012, 99);
        t.AddInt(kTagWeel_Kind, c.op);
        size_t before = Shown_Msgs().size();
        Answer a = Cmd(_Cmd_Fish_SignUp, velto, &t);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.Tlv().SeekLargeInt(0x8012), c.tlv ? 4242u : 0u);
        auto shown = Shown_Msgs();
        ASSERT_EQ(shown.size() - before, c.shown) << c.op << "/" << c.status;
        if (c.shown) {
            EXPECT_EQ(shown.back().Kind(), 39u);
            EXPECT_EQ(CDriveTLV(shown.back().ext).SeekInt(kNumber), 175u);
        }
        CDriveTLV sent = Sent(_Ins_Fish_Ins_SignUp).back().body;
        EXPECT_FALSE(sent.SeekTLV(kTagWeel_Kind));
        EXPECT_FALSE(sent.SeekTLV(kTagWeel_Fish));
        EXPECT_EQ(Sent(_Ins_Fish_Ins_SignUp).back().nParam, c.op);
    }
}

TEST_F(WeelGiftTest, NoFishCarriesTheServersAnswerIntoTheMessage) {
    CDriveTLV body;
    body.AddLargeInt(0x8012, 777);
    Reply(_Ins_Fish_Ins_NoFish, 0, body);
    CDriveTLV t;
    t.AddLargeInt(kFrom, marlo);
    t.AddInt(kTagWeel_Kind, 3);
    Answer a = Cmd(_Cmd_Fish_NoFish, velto, &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(0x8012), 777u);
    EXPECT_EQ(Only(_Ins_Fish_Ins_NoFish).nParam, 3u);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Kind(), 36u);
    EXPECT_EQ(CDriveTLV(shown[1].ext).SeekLargeInt(0x8416), 777u);
}

TEST_F(WeelGiftTest, ArowanaThatIsGoneLeavesTheBasket) {
    std::vector<std::array<uint8_t, 96>> fish;
    for (uint64_t i = 1; i <= 3; ++i) fish.push_back(CPeerWeel::Fish(i, 1000));
    weel->Seed_Basket(velto, fish);
    CDriveTLV list = Source(kSource_Server);
    ASSERT_EQ(Cmd(_Cmd_Weel_List, velto, &list).status, 0u);
    Reply(_Ins_Fish_Ins_Move, kWeel_No_Fish);
    CDriveTLV t;
    t.AddLargeInt(kTagWeel_Fish, 2);
    t.AddInt(kTagWeel_Kind, 1);
    EXPECT_EQ(Cmd(_Cmd_Weel_FishMove, velto, &t).status, kWeel_No_Fish);
    EXPECT_EQ(Value(Only(_Ins_Fish_Ins_Move).body, kTagWeel_Fish).size(), 8u);
    Reply(_Ins_Fish_Ins_Move, 574);
    CDriveTLV other;
    other.AddLargeInt(kTagWeel_Fish, 3);
    EXPECT_EQ(Cmd(_Cmd_Weel_FishMove, velto, &other).status, 574u);
    CDriveTLV local = Source(kSource_Local);
    std::vector<uint64_t> left;
    for (auto& e : Elements(Cmd(_Cmd_Weel_List, velto, &local), kTagWeel_Record))
        left.push_back(TD_Get64(e.GetBuf()));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<uint64_t>{1, 3}));
}

TEST_F(WeelGiftTest, DiaryAnswerIsRepackedWithZeroForMissingCounts) {
    CDriveTLV body;
    body.AddInt(0x83, 7);
    body.AddInt(0x2BA, 300);
    body.AddString(0x32F, "日记");
    Reply(_Ins_Fish_Ins_GetDaily, 0, body);
    Answer a = Cmd(_Cmd_Fish_Ins_GetDaily, velto);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{0x83, 0x2BA, 0x29D, 0x294, 0x32F}));
    EXPECT_EQ(a.Tlv().SeekInt(0x29D), 0u);
    EXPECT_EQ(a.Tlv().SeekInt(0x2BA), 300u);
    Reply(_Ins_Fish_Ins_GetDaily, 574, body);
    a = Cmd(_Cmd_Fish_Ins_GetDaily, velto);
    EXPECT_EQ(a.status, 574u);
    EXPECT_EQ(a.body.size(), 0u);
}

}  // namespace
