// Reports and the fish police: the report records kept on the device, the
// details of a report, and what the report requests send.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_report.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class PoliceTest : public AccountUserTest {
protected:
    static Record_Chat_Report Record(uint64_t code, uint64_t message) {
        Record_Chat_Report r{};
        r.nFirst = code;
        r.n8 = 0x55;
        r.nSecond = message;
        r.n24 = 0x66;
        return r;
    }
    Answer List(uint32_t kind, uint32_t extra = 0) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, kind);
        t.AddInt(_Tag_Status, extra);
        return Cmd(_Cmd_Chat_Get_List, User(), &t);
    }
    Answer Local(uint32_t kind) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, kind);
        return Cmd(_Cmd_Police_Get_RepoterCode, User(), &t);
    }
    Answer Lookup(uint32_t kind, uint64_t code, uint64_t message) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, kind);
        t.AddLargeInt(_Tag_Code, code);
        t.AddLargeInt(_Tag_MsgCode, message);
        return Cmd(_Cmd_Police_Get_AppointRepoterCode, User(), &t);
    }
    // (code, message code) pairs of a local list.
    static std::vector<std::pair<uint64_t, uint64_t>> Pairs(const Answer& a) {
        std::vector<std::pair<uint64_t, uint64_t>> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = t.GetData(&len);
            CDriveTLV e(v, static_cast<int>(len));
            out.emplace_back(e.SeekLargeInt(_Tag_Code), e.SeekLargeInt(_Tag_MsgCode));
        }
        return out;
    }
};

TEST_F(PoliceTest, ListedRecordsAreKeptByKindAndReadBack) {
    EXPECT_EQ(Local(1).status, 0x10100u);
    Record_Chat_Report first = Record(1, 10), second = Record(2, 20);
    CDriveTLV body;
    body.AddTLV(_Tag_Data, &first, sizeof first);
    body.AddTLV(_Tag_Data, &second, sizeof second);  // only the first counts
    body.AddInt(_Tag_Pull, 5);
    Reply(_Ins_Chat_Get_List, 0, body);

    Answer a = List(3, 2);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Value(a.Tlv(), 651), Bytes(&first, sizeof first));
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Pull), 5u);
    CDriveTLV sent(Only(_Ins_Chat_Get_List).body);
    EXPECT_EQ(Tags(sent), (std::vector<uint16_t>{739, 682}));
    EXPECT_EQ(Value(sent, 682), "\x02");
    EXPECT_EQ(Only(_Ins_Chat_Get_List).nParam, 3u);

    // Kind 3 lands in both tables.
    std::vector<std::pair<uint64_t, uint64_t>> one{{1, 10}};
    EXPECT_EQ(Pairs(Local(1)), one);
    EXPECT_EQ(Pairs(Local(2)), one);
    CDriveTLV whole;
    whole.AddTLV(_Tag_Data, &first, sizeof first);
    EXPECT_EQ(Lookup(1, 1, 10).body, Bytes(whole.GetBuf(), whole.GetLen()));
    EXPECT_EQ(Lookup(1, 1, 11).status, 0x10100u);
    EXPECT_EQ(Local(4).status, 0x10100u);

    // Kind 4 stores nothing and answers the count alone.
    body.Clear();
    Record_Chat_Report third = Record(3, 30);
    body.AddTLV(_Tag_Data, &third, sizeof third);
    body.AddInt(_Tag_Pull, 1);
    Reply(_Ins_Chat_Get_List, 0, body);
    Answer k4 = List(4);
    EXPECT_EQ(Tags(k4.Tlv()), (std::vector<uint16_t>{674}));
    EXPECT_EQ(Pairs(Local(1)), one);
}

TEST_F(PoliceTest, ReportDetailsAreAnsweredAndTheNewestKeptPerReport) {
    const uint64_t report = Code(9, 300);
    auto details = [&](uint16_t serious, uint8_t fill) {
        CDriveTLV b;
        std::string content(80, static_cast<char>(fill));  // longer than the 64-byte field
        b.AddTLV(_Tag_Data, content.data(), 80);
        b.AddInt(_Tag_Account, serious);
        uint16_t counts[8] = {1, 2, 3, 4, 5, 6, 7, serious};
        b.AddTLV(_Tag_Reports, counts, sizeof counts);
        b.AddChar(_Tag_Kind, 4);
        Reply(_Ins_Police_Ins_Reported, 0, b);
        CDriveTLV t;
        t.AddLargeInt(_Tag_Code, report);
        return Cmd(_Cmd_Police_Ins_Reported, User(), &t);
    };
    Answer a = details(9, 'c');
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(Tags(t), (std::vector<uint16_t>{651, 5, 651, 692}));
    EXPECT_EQ(Value(t, 651), std::string(64, 'c'));
    PeerRequest r = Only(_Ins_Police_Ins_Reported);
    CTDCode police(report);
    police.SetServer(136);
    EXPECT_EQ(r.nCode, police.GetData());

    details(11, 'd');
    Answer l = Lookup(3, report, 0);
    ASSERT_EQ(l.status, 0u);
    CDriveTLV s = l.Tlv();
    std::vector<uint16_t> counts;
    for (int ok = s.SeekTLV(_Tag_Reports); ok; ok = s.NextTLV()) counts.push_back(s.GetShort());
    EXPECT_EQ(counts, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 11}));
    EXPECT_EQ(s.SeekInt(_Tag_Count), 11u);
    EXPECT_EQ(Value(s, 651), std::string(32, 'd'));

    Answer all = Local(3);
    ASSERT_EQ(all.status, 0u);
    EXPECT_EQ(Pairs(all).size(), 1u);
}

TEST_F(PoliceTest, ReportRequestsCutTheContentAndTheStaffListGoesToTheSystem) {
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    CDriveTLV rep;
    rep.AddChar(_Tag_Type, 1);
    rep.AddTLV(_Tag_Data, std::string(100, 'x').data(), 100);
    rep.AddString(_Tag_Text, "why");  // the caller's text stays on the device
    EXPECT_EQ(Cmd(_Cmd_Chat_Set_Report, User(), &rep).status, 0u);
    PeerRequest r = Only(_Ins_Chat_Police_Report);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{662, 660, 692, 651, 32777}));
    EXPECT_EQ(Value(r.body, 651), std::string(64, 'x'));
    EXPECT_TRUE(r.bTcp);

    EXPECT_EQ(Cmd(_Cmd_Police_Ins_GetList, User()).status, 0x10068u);
    CDriveTLV staff;
    staff.AddLargeInt(_Tag_Player, 6);
    staff.AddInt(_Tag_Begin, 1);
    EXPECT_EQ(Cmd(0x1B2 | kServerBit, User(), &staff).status, 0u);
    PeerRequest s = Only(_Ins_Police_Ins_GetList);
    CTDCode system;
    system.SetServer(129);
    EXPECT_EQ(s.nCode, system.GetData());
    EXPECT_EQ(Tags(s.body), (std::vector<uint16_t>{647, 706, 51, 670}));
}

}  // namespace
