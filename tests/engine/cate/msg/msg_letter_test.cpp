#include <gtest/gtest.h>

#include "engine/grive/grive_message.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_task.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgLetterTest : public MsgPeerTest {
protected:
    // A fish letter (class 19, type 32) as a circle item to `to`, about the post `related`.
    static CDriveTLV Letter(uint64_t to, uint64_t related, uint64_t sendId) {
        CDriveTLV t;
        t.AddTLV(kTagMsg_Targets, &to, 8);
        t.AddLargeInt(kTagMsg_SendId, sendId);
        t.AddChar(kTagMsg_Class, 19);
        t.AddChar(kTagMsg_Type, 32);
        t.AddInt(kTagMsg_Circle, 3);
        t.AddLargeInt(kTagMsg_Related, related);
        t.AddInt(kTagMsg_LetterArg, 7);
        CDriveTLV ext;
        ext.AddString(kTagMsg_Text, "a letter");
        t.AddTLV(kTagMsg_Ext, ext.GetBuf(), ext.GetLen());
        return t;
    }
    // The stored record an event 52 carries.
    static std::string Record_Of(const MsgEvent& e) {
        std::string outer = e.Records().empty() ? std::string() : e.Records().front();
        CDriveTLV t(reinterpret_cast<const unsigned char*>(outer.data()),
                    static_cast<int>(outer.size()));
        uint32_t n = 0;
        const unsigned char* v = t.SeekData(kTagMsg_Record, &n);
        return v ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
    }
    bool Wait_Letter(uint64_t sendId, uint32_t status, std::string* out) {
        MsgEvent e;
        bool ok = Wait_Event(
            kNotify_Circle,
            [&](const MsgEvent& ev) {
                std::string rec = Record_Of(ev);
                return Rec64(rec, 48) == sendId &&
                       Rec_Ext(rec).SeekInt(kTagMsg_MsgStatus) == status;
            },
            &e);
        if (ok && out) *out = Record_Of(e);
        return ok;
    }

    static constexpr uint64_t kPost = 1'700'000'000ull | (77ull << 32);
};

// Both commands that send letters take the barb road, never the post request.
TEST_F(MsgLetterTest, ALetterGoesAsABarbAndKeepsTheCodeTheServerNamesAsOneInteger) {
    Login_And_Open("velto2026", velto);
    const uint64_t base = 1'700'000'600'000'000ull;
    const uint32_t commands[] = {_Cmd_Msg_Set_Letter, _Cmd_Msg_Barb_Read};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint64_t id = base + i * 10;
        CDriveTLV t = Letter(marlo, kPost, id);
        EXPECT_EQ(Cmd(commands[i], velto, &t).status, 0u);
        std::string sent;
        ASSERT_TRUE(Wait_Letter(id, kMsgSent, &sent));
        EXPECT_EQ(Rec64(sent, 40), marlo);
        auto barbs = circles->Barbs(marlo);
        ASSERT_EQ(barbs.size(), i + 1);
        EXPECT_EQ(barbs[i].from, velto);
        EXPECT_EQ(barbs[i].related, kPost);
        EXPECT_EQ(barbs[i].arg, 7u);
        EXPECT_EQ(barbs[i].sendId, id);
        EXPECT_EQ(Rec64(sent, 0), barbs[i].code);
        EXPECT_EQ(Rec64(sent, 8) & kFlagLocalBits, 0u);
        EXPECT_EQ(Rec_Text(sent), "a letter");
    }
    EXPECT_EQ(Count(_Ins_Fish_Ins_Barb), 2);
    EXPECT_EQ(Count(_Ins_Chat_Set_Rank), 0);
}

TEST_F(MsgLetterTest, ARefusedLetterIsAnsweredWithTheRefusalAndNotKept) {
    Login_And_Open("velto2026", velto);
    circles->Refuse_Actions(80);
    const uint64_t id = 1'700'000'700'000'000ull;
    CDriveTLV t = Letter(marlo, kPost, id);
    EXPECT_EQ(Cmd(_Cmd_Msg_Barb_Read, velto, &t).status, 80u);
    EXPECT_TRUE(circles->Barbs(marlo).empty());
    // A letter the server did not take is not kept on the device.
    for (const MsgEvent& e : Channel_Events(kNotify_Circle)) EXPECT_NE(Rec64(Record_Of(e), 48), id);
}

// The direct form carries the command's own tags to the barb request unchanged.
TEST_F(MsgLetterTest, TheDirectFormSendsTheBarbToTheNamedCircle) {
    Login_And_Open("velto2026", velto);
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Relate, marlo);
    t.AddLargeInt(kTagMsg_Code, kPost);
    t.AddInt(kTagMsg_LetterArg, 3);
    t.AddLargeInt(kTagMsg_LetterSendId, 42);
    Answer a = Cmd(_Cmd_Msg_Barb_Read | kCmdServerBit, velto, &t);
    EXPECT_EQ(a.status, 0u);
    auto barbs = circles->Barbs(marlo);
    ASSERT_EQ(barbs.size(), 1u);
    EXPECT_EQ(barbs[0].arg, 3u);
    EXPECT_EQ(barbs[0].sendId, 42u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(kTagMsg_Code), barbs[0].code);
}

}  // namespace
