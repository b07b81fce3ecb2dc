// Fish papers: the public list from the server, the device or both, the new
// and seen states, and the shapes of the paper requests.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class PaperTest : public AccountUserTest {
protected:
    // A paper element as the server sends it: a title whose first 8 bytes are
    // the paper code, a name and an image with its 8 leading bytes.
    static std::string Element(uint64_t paper, const char* name, const std::string& image) {
        std::string title(96, '\0');
        std::memcpy(title.data(), &paper, 8);
        title[28] = static_cast<char>(paper);  // the paper's order among its owner's
        title[95] = 'T';
        CDriveTLV data;
        data.AddString(_Tag_NickName, name);
        data.AddTLV(_Tag_Image, image.data(), static_cast<uint32_t>(image.size()));
        CDriveTLV e;
        e.AddTLV(_Tag_Mode, title.data(), 96);
        e.AddTLV(_Tag_Data, data.GetBuf(), data.GetLen());
        return Bytes(e.GetBuf(), e.GetLen());
    }
    void Serve_Two_Papers() {
        CDriveTLV body;
        std::string a = Element(kPaperA, "甲",
                                "HEAD8byt"
                                "picture");
        std::string b = Element(kPaperB, "乙", "HEAD8byt");
        body.AddTLV(_Tag_Record, a.data(), static_cast<uint32_t>(a.size()));
        body.AddTLV(_Tag_Record, b.data(), static_cast<uint32_t>(b.size()));
        Reply(_Ins_Paper_Get_PublicTitle, 0, body);
    }
    Answer List(uint32_t mode, uint64_t paper = 0, std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddInt(_Tag_Get_Type, mode);
        t.AddLargeInt(_Tag_Element, kOwner);
        t.AddLargeInt(_Tag_Paper, paper);
        return Cmd(_Cmd_Acct_Paper_Ins_PublicGetList, User(), &t, partial);
    }
    // (paper code, state, name, image) of each listed paper.
    struct Paper {
        uint64_t code;
        int state;
        std::string name, image;
    };
    static std::vector<Paper> Papers(const Answer& a) {
        std::vector<Paper> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(_Tag_Record); ok; ok = t.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = t.GetData(&len);
            CDriveTLV e(v, static_cast<int>(len));
            Paper p{};
            std::string title = Value(e, 739);
            EXPECT_EQ(title.size(), 96u);
            if (title.size() >= 8) std::memcpy(&p.code, title.data(), 8);
            p.state = e.SeekTLV(_Tag_State) ? e.GetChar() : -1;
            CDriveTLV data(reinterpret_cast<const unsigned char*>(Value(e, 651).data()),
                           static_cast<int>(Value(e, 651).size()));
            p.name = data.SeekString(_Tag_NickName);
            p.image = Value(data, 284);
            out.push_back(p);
        }
        return out;
    }

    const uint64_t kOwner = User(7);
    static constexpr uint64_t kPaperA = 0xA1, kPaperB = 0xB2;
};

TEST_F(PaperTest, ServerListIsReducedStoredAndThenServedFromTheDevice) {
    Serve_Two_Papers();
    Answer s = List(2);
    ASSERT_EQ(s.status, 0u);
    auto papers = Papers(s);
    ASSERT_EQ(papers.size(), 2u);
    EXPECT_EQ(papers[0].code, kPaperA);
    EXPECT_EQ(papers[0].state, 1);
    EXPECT_EQ(papers[0].name, "甲");
    EXPECT_EQ(papers[0].image, "picture");  // the server's 8 leading bytes dropped
    EXPECT_EQ(papers[1].image, "");         // an image of 8 bytes leaves the name only
    EXPECT_EQ(s.Tlv().SeekInt(_Tag_Count), 2u);
    EXPECT_EQ(s.Tlv().SeekChar(_Tag_From_Server), 1u);
    EXPECT_EQ(Only(_Ins_Paper_Get_PublicTitle).nCode, kOwner);
    EXPECT_TRUE(Only(_Ins_Paper_Get_PublicTitle).bTcp);

    // Mode 4 with papers stored: one answer from the device, no request.
    Answer local = List(4);
    EXPECT_EQ(local.status, 0u);
    EXPECT_EQ(Papers(local).size(), 2u);
    EXPECT_FALSE(local.Tlv().SeekTLV(_Tag_From_Server));
    EXPECT_EQ(Sent(_Ins_Paper_Get_PublicTitle).size(), 1u);

    // Mode 0: the stored list at once, then the server's.
    std::vector<Answer> partial;
    Answer last = List(0, 0, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(partial[0].Tlv().SeekInt(_Tag_Count), 2u);
    auto stored = Papers(partial[0]);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].name, "乙");
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().SeekChar(_Tag_From_Server), 1u);
}

TEST_F(PaperTest, SeenPaperReportsSeenTodayAndAPaperCodeSelectsOnePaper) {
    Serve_Two_Papers();
    ASSERT_EQ(List(2).status, 0u);
    CDriveTLV seen;
    seen.AddLargeInt(_Tag_Paper, kPaperA);
    EXPECT_EQ(Cmd(_Cmd_Acct_Paper_Eg_ChangeNewType, User(), &seen).status, 0u);

    Answer one = List(1, kPaperA);
    auto papers = Papers(one);
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_EQ(papers[0].code, kPaperA);
    EXPECT_EQ(papers[0].state, 2);
    // Fetched again, it keeps its seen state.
    EXPECT_EQ(Papers(List(2))[0].state, 2);
    EXPECT_EQ(Papers(List(1, kPaperB))[0].state, 1);
    // A day later it is neither new nor seen today.
    Drive_Clock_Advance_Ms(24ull * 3600 * 1000);
    EXPECT_EQ(Papers(List(1, kPaperA))[0].state, 0);
}

TEST_F(PaperTest, NothingStoredAnswers10100AndAServerFailureEndsWithItsStatus) {
    Answer none = List(1);
    EXPECT_EQ(none.status, 0x10100u);
    EXPECT_EQ(none.Tlv().SeekInt(_Tag_Count), 0u);
    EXPECT_FALSE(none.Tlv().SeekTLV(_Tag_Record));

    Reply(_Ins_Paper_Get_PublicTitle, 9);
    Answer fail = List(4);
    EXPECT_EQ(fail.status, 9u);
    EXPECT_EQ(fail.Tlv().SeekInt(_Tag_Count), 0u);
    EXPECT_EQ(fail.Tlv().SeekChar(_Tag_From_Server), 1u);
}

TEST_F(PaperTest, RequestShapes) {
    Reply(_Ins_Paper_Set_Create, 0);
    Reply(_Ins_Paper_Set_RoleCreate, 0);
    Reply(_Ins_Paper_Set_Operator, 0);
    CDriveTLV edit;
    edit.AddLargeInt(_Tag_Element, User());
    edit.AddInt(_Tag_Gift_Kind, 0x1234);
    edit.AddTLV(_Tag_Unit, "\x01\x02", 2);
    edit.AddString(_Tag_Paper_Edit, "a");
    edit.AddString(_Tag_Paper_Edit, "b");
    // Through the command entry an edit is answered at once and sent nowhere.
    EXPECT_EQ(Cmd(_Cmd_Acct_Paper_Ins_Edit, User(), &edit).status, 0u);
    EXPECT_TRUE(Sent(_Ins_Paper_Set_Create).empty());
    EXPECT_EQ(Cmd(0x191 | kServerBit, User(), &edit).status, 0u);
    EXPECT_EQ(Cmd(0x198 | kServerBit, User(), &edit).status, 0u);
    PeerRequest own = Only(_Ins_Paper_Set_Create), role = Only(_Ins_Paper_Set_RoleCreate);
    EXPECT_EQ(own.nParam, 1u);  // no paper code: a new paper
    EXPECT_EQ(own.nCode, User());
    CDriveTLV body(own.body);
    EXPECT_EQ(Tags(body), (std::vector<uint16_t>{59, 25, 1288, 762, 762}));
    EXPECT_EQ(Value(body, 25), "\x34");
    EXPECT_EQ(Value(body, 1288), std::string("\x01\x02\0\0", 4));
    EXPECT_EQ(Tags(role.body), Tags(own.body));

    CDriveTLV op;
    op.AddLargeInt(_Tag_Paper, 5);
    op.AddChar(_Tag_Rating1, 3);
    op.AddString(_Tag_Detail, "好");
    EXPECT_EQ(Cmd(_Cmd_Acct_Paper_Ins_Operator, User(), &op).status, 0u);
    CDriveTLV sent(Only(_Ins_Paper_Set_Operator).body);
    EXPECT_EQ(Tags(sent), (std::vector<uint16_t>{59, 718}));
}

}  // namespace
