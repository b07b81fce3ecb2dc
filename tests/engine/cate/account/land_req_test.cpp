// Plain land requests: what each sends, and which answers carry the server's body.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class LandReqTest : public AccountUserTest {
protected:
    const uint64_t kLand = Code(7, 99);
    static CDriveTLV Body(const char* tag, uint32_t v) {
        CDriveTLV b;
        b.AddString(1, tag);
        b.AddInt(2, v);
        return b;
    }
};

TEST_F(LandReqTest, RequestsCarryTheirTargetParameterAndBody) {
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    CDriveTLV base;
    base.AddLargeInt(_Tag_Land, Code(7, 99));
    auto with = [&](std::function<void(CDriveTLV&)> add) {
        CDriveTLV t(base);
        add(t);
        return t;
    };
    CTDCode grid;
    grid.SetServer(132);
    CTDCode test;
    test.SetServer(kServer);
    struct Case {
        uint32_t cmd, ins;
        CDriveTLV args;
        uint64_t target;
        uint32_t param;
        std::vector<uint16_t> body;
        bool tcp;
    } cases[] = {
        {0x153,
         0x100001,
         with([](CDriveTLV& t) {
             t.AddInt(_Tag_Mode, 3);
             t.AddInt(_Tag_Start, 0);
             t.AddInt(_Tag_Count, 20);
         }),
         kLand,
         3,
         {669},
         false},
        {0x154,
         0x100081,
         with([](CDriveTLV& t) {
             t.AddLargeInt(_Tag_Code, 1);
             t.AddString(_Tag_Text, "hi");
         }),
         kLand,
         0,
         {48, 290, 658},
         false},
        {0x155,
         0x100082,
         with([](CDriveTLV& t) { t.AddChar(_Tag_VerifyCode, 0); }),
         kLand,
         0,
         {48, 290},
         false},
        {0x155,
         0x100082,
         with([](CDriveTLV& t) { t.AddChar(_Tag_VerifyCode, 2); }),
         kLand,
         0,
         {48, 290, 679},
         false},
        {0x156, 0x100083, base, kLand, 0, {}, false},
        {0x157 | kServerBit, 0x100100, base, kLand, 0, {}, false},
        {0x158, 0x100002, base, kLand, 0, {}, false},
        {0x15C,
         0x3100084,
         with([](CDriveTLV& t) { t.AddInt(_Tag_Mode, 9); }),
         kLand,
         9,
         {658},
         false},
        {0x15D,
         0x100085,
         with([](CDriveTLV& t) { t.AddLargeInt(_Tag_Code, 4); }),
         kLand,
         0,
         {658, 48},
         false},
        {0x1C0,
         0x1100200,
         with([](CDriveTLV& t) {
             t.AddLargeInt(_Tag_Code, 4);
             t.AddChar(_Tag_Type, 1);
             t.AddInt(_Tag_Token, 8);
         }),
         kLand,
         0,
         {48, 662, 713},
         false},
        {0x171,
         0xC040205,
         with([](CDriveTLV& t) {
             t.AddLargeInt(_Tag_From, 0);
             t.AddInt(_Tag_Size, 1);
         }),
         User(),
         0,
         {338, 290, 710},
         false},
        {0x11A,
         0x1F8001,
         [] {
             CDriveTLV t;
             t.AddInt(_Tag_Addr, kServer);
             t.AddChar(_Tag_Type, 2);
             return t;
         }(),
         test.GetData(),
         0,
         {48, 656, 706},
         true},
        {0x1CA | kServerBit, 0x3020102, CDriveTLV(), grid.GetData(), 0, {}, false},
        {0x1CB | kServerBit,
         0x3020103,
         [] {
             CDriveTLV t;
             t.AddTLV(_Tag_Data, "grid", 4);
             return t;
         }(),
         grid.GetData(),
         0,
         {651},
         false},
    };
    size_t seen = 0;
    for (Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.cmd);
        Answer a = Cmd(c.cmd, User(), &c.args);
        EXPECT_EQ(a.status, 0u);
        std::vector<PeerRequest> all;
        for (auto& r : peer.Requests())
            if (Ins(r.nIns) != Ins(_Ins_Server_Data_Public))
                all.push_back(r);  // address lookups aside
        ASSERT_EQ(all.size(), ++seen);
        const PeerRequest& r = all.back();
        EXPECT_EQ(Ins(r.nIns), Ins(c.ins));
        EXPECT_EQ(r.nCode, c.target);
        EXPECT_EQ(r.nParam, c.param);
        EXPECT_EQ(Tags(r.body), c.body);
        EXPECT_EQ(r.bTcp, c.tcp);
    }
    // The texts: an absent topic text goes as the empty text, a given one with its NUL.
    auto topic = Sent(_Ins_Land_Set_Topic).back();
    EXPECT_EQ(Value(topic.body, 658), std::string(1, '\0'));
    EXPECT_EQ(Value(Sent(_Ins_Land_Set_Apply_EntryAsk).back().body, 658), std::string("hi", 3));
}

TEST_F(LandReqTest, AnswersCarryTheBodyOnlyWhereTheCommandTakesIt) {
    CDriveTLV land;
    land.AddLargeInt(_Tag_Land, kLand);
    CDriveTLV body = Body("x", 1);
    // Whole body on status 0, through either entry.
    Reply(_Ins_Land_Get_Link_Data, 0, body);
    EXPECT_EQ(Cmd(_Cmd_Acct_Land_Get_Link_Data, User(), &land).body,
              Bytes(body.GetBuf(), body.GetLen()));
    EXPECT_EQ(Cmd(0x153 | kServerBit, User(), &land).body, Bytes(body.GetBuf(), body.GetLen()));
    // A topic answers the body whatever the status; through the request-only entry the status
    // alone.
    Reply(_Ins_Land_Set_Topic, 12, body);
    Answer t = Cmd(_Cmd_Acct_Land_Set_Topic, User(), &land);
    EXPECT_EQ(t.status, 12u);
    EXPECT_EQ(t.body, Bytes(body.GetBuf(), body.GetLen()));
    EXPECT_TRUE(Cmd(0x15C | kServerBit, User(), &land).body.empty());
    // Poker: the body on status 0 only.
    Reply(_Ins_Land_Poker_Get, 12, body);
    EXPECT_TRUE(Cmd(_Cmd_Land_Poker_Get, User(), &land).body.empty());
    Reply(_Ins_Land_Poker_Get, 0, body);
    EXPECT_EQ(Cmd(_Cmd_Land_Poker_Get, User(), &land).body, Bytes(body.GetBuf(), body.GetLen()));
    // An entry request answers the server's entry code when it is not 0.
    CDriveTLV entry;
    entry.AddLargeInt(_Tag_Entry, 0);
    Reply(_Ins_Land_Set_Apply_EntryAsk, 0, entry);
    EXPECT_TRUE(Cmd(_Cmd_Acct_Land_Set_Apply_EntryAsk, User(), &land).body.empty());
    entry.Clear();
    entry.AddLargeInt(_Tag_Entry, 77);
    entry.AddInt(3, 3);
    Reply(_Ins_Land_Set_Apply_EntryAsk, 0, entry);
    Answer e = Cmd(_Cmd_Acct_Land_Set_Apply_EntryAsk, User(), &land);
    EXPECT_EQ(Tags(e.Tlv()), (std::vector<uint16_t>{2052}));
    EXPECT_EQ(e.Tlv().SeekLargeInt(_Tag_Entry), 77u);
    // Status only.
    Reply(_Ins_Land_Set_Verify, 0, body);
    EXPECT_TRUE(Cmd(_Cmd_Acct_Land_Set_Verify, User(), &land).body.empty());
}

}  // namespace
