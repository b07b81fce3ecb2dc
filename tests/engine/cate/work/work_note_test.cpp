// Diary entries, comments, reviews and votes through the peer: the notes the engine builds,
// the server's say on who may act, and the notice and diary rights of a member.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkNoteTest : public WorkTest {
protected:
    // The note (tag 651) of the last diary action the peer received.
    std::string Last_Note() {
        auto acts = work->Diary_Acts(company);
        return acts.empty() ? std::string() : Value(acts.back().second, kTagWork_Item);
    }
    uint32_t Last_Ins() {
        auto acts = work->Diary_Acts(company);
        return acts.empty() ? 0 : acts.back().first;
    }
    static uint32_t U32(const std::string& s, size_t at) {
        return s.size() >= at + 4 ? TD_Get32(s.data() + at) : 0;
    }
    static uint16_t U16(const std::string& s, size_t at) {
        return s.size() >= at + 2 ? static_cast<uint16_t>(TD_Get32(s.data() + at) & 0xFFFF) : 0;
    }
};

TEST_F(WorkNoteTest, SubmittedEntriesCarryTheirSubjectAndCount) {
    struct Case {
        uint32_t lesson, count, want_count;
        uint8_t want_type;
    };
    for (const Case& c : {Case{0, 5, 5, 0}, Case{7, 0x1234567, 0x234567, 3}}) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddString(kTagWork_Item, "今天补网");
        t.AddInt(kTagWork_Type, c.lesson);
        t.AddInt(kTagWork_Count, c.count);
        Answer a = Cmd(_Cmd_Work_Diary_Submit, marlo, &t);
        ASSERT_EQ(a.status, 0u);
        EXPECT_NE(a.Tlv().SeekInt(689), 0u);
        std::string note = Last_Note();
        ASSERT_EQ(note.size(), 32u + sizeof("今天补网"));
        EXPECT_EQ(U32(note, 0), c.lesson);
        EXPECT_EQ(U32(note, 4), c.want_count);
        EXPECT_EQ(U16(note, 20), note.size());
        EXPECT_EQ(static_cast<uint8_t>(note[22]), c.want_type);
        EXPECT_STREQ(note.c_str() + 32, "今天补网");
    }
    // A stranger's entry is the server's to refuse, and the refusal reaches the client.
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    EXPECT_EQ(Cmd(_Cmd_Work_Diary_Submit, User(9), &t).status, uint32_t{CPeerWork::kNot_Member});
}

TEST_F(WorkNoteTest, CommentsAndRepliesGoToTheirInstructions) {
    auto note = [&](uint8_t flag, uint64_t replied) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddInt(kTagWork_Time, 1000);
        t.AddInt(689, 4);
        t.AddLargeInt(kTagWork_Employee, velto);
        t.AddChar(kTagWork_Flag, flag);
        t.AddLargeInt(269, marlo);
        if (replied) t.AddLargeInt(672, replied);
        t.AddString(kTagWork_Text, "好");
        return Cmd(_Cmd_Work_Diary_Note, marlo, &t);
    };
    ASSERT_EQ(note(0, 0).status, 0u);
    EXPECT_EQ(Last_Ins(), Ins(_Ins_Work_Diary_Note));
    // The reply flag chooses the instruction even when nobody is named.
    ASSERT_EQ(note(1, 0).status, 0u);
    EXPECT_EQ(Last_Ins(), Ins(_Ins_Work_Diary_Reply));
    std::string n = Last_Note();
    ASSERT_EQ(n.size(), 32u + sizeof("好"));
    EXPECT_EQ(Get64(n, 0), marlo);
    EXPECT_EQ(Get64(n, 8), 0u);
    EXPECT_EQ(U16(n, 18), 4u);
    ASSERT_EQ(note(1, velto).status, 0u);
    EXPECT_EQ(Get64(Last_Note(), 8), velto);
    CDriveTLV sent = work->Diary_Acts(company).back().second;
    EXPECT_EQ(sent.SeekInt(kTagWork_Time), 1000u);
    EXPECT_EQ(sent.SeekLargeInt(kTagWork_Employee), velto);
    EXPECT_FALSE(sent.SeekTLV(269));
}

TEST_F(WorkNoteTest, AReviewSendsTheEntrysNoteAtItsOwnLength) {
    struct Case {
        uint16_t len;
        size_t want;
    };
    for (const Case& c : {Case{40, 40}, Case{10, 32}}) {
        std::string head(32, '\0');
        head[0] = 7;
        head[20] = static_cast<char>(c.len);
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddInt(kTagWork_Time, 1000);
        t.AddInt(689, 1);
        t.AddLargeInt(kTagWork_Employee, marlo);
        t.AddTLV(kTagWork_Item, head.data(), static_cast<uint32_t>(head.size()));
        t.AddString(kTagWork_Text, "abc");
        ASSERT_EQ(Cmd(_Cmd_Work_Diary_Check, velto, &t).status, 0u);
        EXPECT_EQ(Last_Ins(), Ins(_Ins_Work_Diary_Check));
        std::string n = Last_Note();
        ASSERT_EQ(n.size(), c.want);
        EXPECT_EQ(n[0], 7);
        EXPECT_EQ(U16(n, 20), c.want);
        if (c.want == 40) {
            EXPECT_EQ(n.substr(32), std::string("abc\0\0\0\0\0", 8));
        }
    }
    // Without the entry's header the review carries no note.
    CDriveTLV bare;
    bare.AddLargeInt(kTagWork_Code, company);
    ASSERT_EQ(Cmd(_Cmd_Work_Diary_Check, velto, &bare).status, 0u);
    EXPECT_TRUE(Last_Note().empty());
}

TEST_F(WorkNoteTest, DeletionsAndVotesAnswerTheServersSay) {
    CDriveTLV del;
    del.AddLargeInt(kTagWork_Code, company);
    del.AddLargeInt(kTagWork_Employee, velto);
    del.AddInt(kTagWork_Time, 1000);
    del.AddInt(689, 2);
    Answer refused = Cmd(_Cmd_Work_Diary_Del, marlo, &del);
    EXPECT_EQ(refused.status, uint32_t{CPeerWork::kNot_Member});
    EXPECT_TRUE(refused.body.empty());
    Answer done = Cmd(_Cmd_Work_Diary_Del, velto, &del);
    EXPECT_EQ(done.status, 0u);
    EXPECT_NE(done.Tlv().SeekInt(689), 0u);
    for (uint32_t cmd : {_Cmd_Work_Vote_Merit, _Cmd_Work_Vote_Vote, _Cmd_Work_Vote_Dislike}) {
        CDriveTLV v;
        v.AddLargeInt(kTagWork_Code, company);
        v.AddLargeInt(kTagWork_Employee, marlo);
        v.AddChar(707, 2);
        EXPECT_EQ(Cmd(cmd, velto, &v).status, 0u) << std::hex << cmd;
        EXPECT_EQ(work->Diary_Acts(company).back().second.SeekChar(707), 2u);
    }
    CDriveTLV reward;
    reward.AddLargeInt(kTagWork_Entity, company);
    reward.AddLargeInt(kTagWork_Code, 300);
    reward.AddInt(kTagWork_Count, 3);
    ASSERT_EQ(Cmd(_Cmd_Work_Diary_Reward, velto, &reward).status, 0u);
    EXPECT_EQ(work->Diary_Acts(company).back().second.SeekLargeInt(kTagWork_Code), 300u);
}

TEST_F(WorkNoteTest, ANoteTooLongForItsLengthFieldIsNotSent) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddString(kTagWork_Item, std::string(65504, 'x').c_str());
    EXPECT_EQ(Cmd(_Cmd_Work_Diary_Submit, marlo, &t).status, uint32_t{kStatusFailed});
    EXPECT_TRUE(work->Diary_Acts(company).empty());
}

TEST_F(WorkNoteTest, RightsComeFromTheMembersPositionAndDepartment) {
    work->Set_Branch_Modes(company, 3, (2u << 16) | (1u << 20));
    uint64_t manager = User(3);
    work->Add_Employee(company, {manager, 3, 6, "管事"});
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Company, company);
    Answer a = Cmd(_Cmd_Work_Dairy_NoteManage, manager, &t);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV r = a.Tlv();
    EXPECT_EQ(r.SeekChar(kTagWork_Role), 1u);
    EXPECT_EQ(r.SeekInt(kTagWork_Branch), 3u);
    EXPECT_EQ(r.SeekLargeInt(kTagWork_Company), company);
    EXPECT_EQ(All(a, kTagWork_Branch_Alt).size(), 3u);
    EXPECT_EQ(r.SeekChar(809), 2u);
    EXPECT_EQ(r.SeekChar(810), 1u);
    // The owner is not of position 6; his department has no modes set.
    Answer owner = Cmd(_Cmd_Work_Dairy_NoteManage, velto, &t);
    ASSERT_EQ(owner.status, 0u);
    EXPECT_EQ(owner.Tlv().SeekChar(kTagWork_Role), 0u);
    EXPECT_EQ(owner.Tlv().SeekInt(kTagWork_Branch), 2u);
    EXPECT_EQ(owner.Tlv().SeekChar(809), 0u);
    EXPECT_EQ(Cmd(_Cmd_Work_Dairy_NoteManage, User(9), &t).status,
              uint32_t{CPeerWork::kNot_Member});
}

}  // namespace
