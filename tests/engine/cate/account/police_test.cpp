// Reports and the fish police: the report records kept on the device, the
// details of a report, and what the report requests send.
#include <gtest/gtest.h>

#include "engine/gable/gable_report.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

constexpr uint32_t kInsList = 0x4018005;
constexpr uint32_t kInsReported = 0x1058004;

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
        t.AddInt(739, kind);
        t.AddInt(682, extra);
        return Cmd(0x1B6, User(), &t);
    }
    Answer Local(uint32_t kind) {
        CDriveTLV t;
        t.AddInt(739, kind);
        return Cmd(0x1BC, User(), &t);
    }
    Answer Lookup(uint32_t kind, uint64_t code, uint64_t message) {
        CDriveTLV t;
        t.AddInt(739, kind);
        t.AddLargeInt(48, code);
        t.AddLargeInt(32786, message);
        return Cmd(0x1BD, User(), &t);
    }
    // (code, message code) pairs of a local list.
    static std::vector<std::pair<uint64_t, uint64_t>> Pairs(const Answer& a) {
        std::vector<std::pair<uint64_t, uint64_t>> out;
        CDriveTLV t = a.Tlv();
        for (int ok = t.SeekTLV(651); ok; ok = t.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = t.GetData(&len);
            CDriveTLV e(v, static_cast<int>(len));
            out.emplace_back(e.SeekLargeInt(48), e.SeekLargeInt(32786));
        }
        return out;
    }
};

TEST_F(PoliceTest, ListedRecordsAreKeptByKindAndReadBack) {
    EXPECT_EQ(Local(1).status, 0x10100u);
    Record_Chat_Report first = Record(1, 10), second = Record(2, 20);
    CDriveTLV body;
    body.AddTLV(651, &first, sizeof first);
    body.AddTLV(651, &second, sizeof second);  // only the first counts
    body.AddInt(674, 5);
    Reply(kInsList, 0, body);

    Answer a = List(3, 2);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Value(a.Tlv(), 651), Bytes(&first, sizeof first));
    EXPECT_EQ(a.Tlv().SeekInt(674), 5u);
    CDriveTLV sent(Only(kInsList).body);
    EXPECT_EQ(Tags(sent), (std::vector<uint16_t>{739, 682}));
    EXPECT_EQ(Value(sent, 682), "\x02");
    EXPECT_EQ(Only(kInsList).nParam, 3u);

    // Kind 3 lands in both tables.
    std::vector<std::pair<uint64_t, uint64_t>> one{{1, 10}};
    EXPECT_EQ(Pairs(Local(1)), one);
    EXPECT_EQ(Pairs(Local(2)), one);
    CDriveTLV whole;
    whole.AddTLV(651, &first, sizeof first);
    EXPECT_EQ(Lookup(1, 1, 10).body, Bytes(whole.GetBuf(), whole.GetLen()));
    EXPECT_EQ(Lookup(1, 1, 11).status, 0x10100u);
    EXPECT_EQ(Local(4).status, 0x10100u);

    // Kind 4 stores nothing and answers the count alone.
    body.Clear();
    Record_Chat_Report third = Record(3, 30);
    body.AddTLV(651, &third, sizeof third);
    body.AddInt(674, 1);
    Reply(kInsList, 0, body);
    Answer k4 = List(4);
    EXPECT_EQ(Tags(k4.Tlv()), (std::vector<uint16_t>{674}));
    EXPECT_EQ(Pairs(Local(1)), one);
}

TEST_F(PoliceTest, ReportDetailsAreAnsweredAndTheNewestKeptPerReport) {
    const uint64_t report = Code(9, 300);
    auto details = [&](uint16_t serious, uint8_t fill) {
        CDriveTLV b;
        std::string content(80, static_cast<char>(fill));  // longer than the 64-byte field
        b.AddTLV(651, content.data(), 80);
        b.AddInt(5, serious);
        uint16_t counts[8] = {1, 2, 3, 4, 5, 6, 7, serious};
        b.AddTLV(646, counts, sizeof counts);
        b.AddChar(692, 4);
        Reply(kInsReported, 0, b);
        CDriveTLV t;
        t.AddLargeInt(48, report);
        return Cmd(0x1B7, User(), &t);
    };
    Answer a = details(9, 'c');
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(Tags(t), (std::vector<uint16_t>{651, 5, 651, 692}));
    EXPECT_EQ(Value(t, 651), std::string(64, 'c'));
    PeerRequest r = Only(kInsReported);
    CTDCode police(report);
    police.SetServer(136);
    EXPECT_EQ(r.nCode, police.GetData());

    details(11, 'd');
    Answer l = Lookup(3, report, 0);
    ASSERT_EQ(l.status, 0u);
    CDriveTLV s = l.Tlv();
    std::vector<uint16_t> counts;
    for (int ok = s.SeekTLV(646); ok; ok = s.NextTLV()) counts.push_back(s.GetShort());
    EXPECT_EQ(counts, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 11}));
    EXPECT_EQ(s.SeekInt(669), 11u);
    EXPECT_EQ(Value(s, 651), std::string(32, 'd'));

    Answer all = Local(3);
    ASSERT_EQ(all.status, 0u);
    EXPECT_EQ(Pairs(all).size(), 1u);
}

TEST_F(PoliceTest, ReportRequestsCutTheContentAndTheStaffListGoesToTheSystem) {
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    CDriveTLV rep;
    rep.AddChar(662, 1);
    rep.AddTLV(651, std::string(100, 'x').data(), 100);
    rep.AddString(658, "why");  // the caller's text stays on the device
    EXPECT_EQ(Cmd(0x1B4, User(), &rep).status, 0u);
    PeerRequest r = Only(0x4018101);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{662, 660, 692, 651, 32777}));
    EXPECT_EQ(Value(r.body, 651), std::string(64, 'x'));
    EXPECT_TRUE(r.bTcp);

    EXPECT_EQ(Cmd(0x1B2, User()).status, 0x10068u);
    CDriveTLV staff;
    staff.AddLargeInt(51, 6);
    staff.AddInt(670, 1);
    EXPECT_EQ(Cmd(0x1B2 | kServerBit, User(), &staff).status, 0u);
    PeerRequest s = Only(0x3058003);
    CTDCode system;
    system.SetServer(129);
    EXPECT_EQ(s.nCode, system.GetData());
    EXPECT_EQ(Tags(s.body), (std::vector<uint16_t>{647, 706, 51, 670}));
}

}  // namespace
