// The phone-book module through the engine, against the loopback peer.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/gable/gable_paper.h"
#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/friend/friend_fixture.h"

namespace {

class PhoneTest : public FriendEngineTest {
public:
    struct Entry {
        std::string phone, name;
        uint32_t index;
    };

protected:
    void SetUp() override {
        FriendEngineTest::SetUp();
        phones->Seed({{velto, "13800000001"}, {marlo, "13800000002"}});
        // The friend table knows marlo before any match.
        CDriveTLV t;
        t.AddInt(_Tag_Mode, 2);
        ASSERT_EQ(Cmd(_Cmd_Friend_List_Friend, velto, &t).status, 0u);
    }
    static CDriveTLV Book(const std::vector<Entry>& entries, uint32_t mode, uint8_t viaPlayer = 0) {
        CDriveTLV t;
        if (mode) t.AddInt(_Tag_Get_Type, mode);
        t.AddChar(_Tag_Flag, viaPlayer);
        t.AddInt(_Tag_Total, static_cast<uint32_t>(entries.size()));
        for (auto& e : entries) {
            CDriveTLV x;
            x.AddString(_Tag_Phone, e.phone.c_str());
            x.AddString(_Tag_NickName, e.name.c_str());
            x.AddInt(_Tag_Start, e.index);
            t.AddTLV(_Tag_P1, x.GetBuf(), x.GetLen());
        }
        return t;
    }
    static CDriveTLV Find(const std::vector<CDriveTLV>& elements, uint64_t number) {
        for (auto& e : elements)
            if (const_cast<CDriveTLV&>(e).SeekLargeInt(_Tag_Code) == number) return e;
        return {};
    }
};

const std::vector<PhoneTest::Entry> kBook = {{"13800000002", "马", 1}, {"13900000003", "陌生", 2}};

// The local list first; the batch match asks once for the new numbers and ends the command.
TEST_F(PhoneTest, ListThenMatchLearnsOwnersAndFriends) {
    CDriveTLV ask = Book(kBook, 4);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Phone_Phone_Get, velto, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(partial[0].Tlv().SeekInt(_Tag_Count), 0u);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Count_Ins(_Ins_Phone_Get_Collect), 1);
    auto listed = Elements(a, _Tag_Data);
    ASSERT_EQ(listed.size(), 1u) << "a number nobody owns is not listed";
    CDriveTLV m = listed[0];
    EXPECT_EQ(m.SeekLargeInt(_Tag_FriendCode), marlo);
    EXPECT_EQ(m.SeekChar(_Tag_Friend), 1u);
    EXPECT_STREQ(m.SeekString(_Tag_NickName), "马");
    EXPECT_STREQ(m.SeekString(_Tag_Phone), "13800000002");
    EXPECT_EQ(m.SeekInt(_Tag_Start), 1u);

    // Everything is stored now: the same book is answered from the device alone, finally.
    a = Cmd(_Cmd_Phone_Phone_Get, velto, &ask, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Count_Ins(_Ins_Phone_Get_Collect), 1);
    auto local = Elements(a, _Tag_Data);
    ASSERT_EQ(local.size(), 1u) << "mode 4 lists the records that are not friends";
    EXPECT_STREQ(local[0].SeekString(_Tag_NickName), "陌生");
    EXPECT_FALSE(local[0].SeekTLV(_Tag_FriendCode));

    CDriveTLV friendsOnly = Book(kBook, 1);
    auto mine = Elements(Cmd(_Cmd_Phone_Phone_Get, velto, &friendsOnly), _Tag_Data);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].SeekLargeInt(_Tag_FriendCode), marlo);
}

// Numbers without the 86 prefix are found by their key, and keep the name they came with.
TEST_F(PhoneTest, MatchFindsStoredRecordsByTheirKey) {
    phones->Seed({{marlo, "+447700900123"}});
    CDriveTLV ask = Book({{"+447700900123", "Ann", 3}}, 4);
    Answer a = Cmd(_Cmd_Phone_Phone_Get, velto, &ask);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV e = Find(Elements(a, _Tag_Data), 447700900123ull);
    EXPECT_STREQ(e.SeekString(_Tag_NickName), "Ann");
    EXPECT_EQ(e.SeekLargeInt(_Tag_FriendCode), marlo);
    EXPECT_EQ(e.SeekInt(_Tag_Start), 3u);
}

TEST_F(PhoneTest, UploadSendsChangedEntriesOrNothingWhenAllAreEqual) {
    CDriveTLV ask = Book(kBook, 4);
    ASSERT_EQ(Cmd(_Cmd_Phone_Phone_Get, velto, &ask).status, 0u);
    CDriveTLV same = Book(kBook, 0);
    EXPECT_EQ(Cmd(_Cmd_Phone_Phone_Set, velto, &same).status, kStatusPhoneUnchanged);
    EXPECT_EQ(phones->Uploads(), 0);

    CDriveTLV changed = Book({kBook[0], {"13900000003", "老友", 2}}, 0);
    ASSERT_EQ(Cmd(_Cmd_Phone_Phone_Set, velto, &changed).status, 0u);
    ASSERT_EQ(phones->Uploads(), 1);
    auto records = phones->Uploaded();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(TD_Get64(records[0].data()), 8613900000003ull);
    CDriveTLV body(Last(_Ins_Collect_Set_Phonebook).body);
    EXPECT_EQ(body.CountTag(_Tag_P1), 2u) << "every client entry goes along";
    EXPECT_EQ(body.SeekChar(_Tag_Nesw), 1u);
}

TEST_F(PhoneTest, NamesAndNumbersStayOutOfTheLog) {
    std::mutex m;
    std::vector<std::string> lines;
    Drive_Store_Log_Hook([&](const std::string& s) {
        std::lock_guard<std::mutex> g(m);
        lines.push_back(s);
    });
    phones->Seed({{marlo, "13912345678"}});
    CDriveTLV ask = Book({{"13912345678", "张三丰", 1}, {"13700000009", "李四", 2}}, 2);
    ASSERT_EQ(Cmd(_Cmd_Phone_Phone_Get, velto, &ask).status, 0u);
    CDriveTLV up = Book({{"13912345678", "张三", 1}}, 0);
    ASSERT_EQ(Cmd(_Cmd_Phone_Phone_Set, velto, &up).status, 0u);
    Drive_Store_Log_Hook(nullptr);
    std::lock_guard<std::mutex> g(m);
    ASSERT_FALSE(lines.empty());
    for (auto& l : lines)
        for (const char* secret : {"张三", "李四", "12345678", "00000009"})
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

// A register batch ends in one upload of its own records; the next batch starts empty.
TEST_F(PhoneTest, RegisterBatchUploadsItsRecordsAndStartsTheNextEmpty) {
    auto check = [&](const std::string& phone, uint32_t total) {
        Record_Phonebook r{};
        r.nNumber = Phone_To_Number(phone.c_str());
        CDriveTLV t;
        t.AddTLV(_Tag_Data, &r, sizeof r);
        t.AddString(_Tag_Phone, phone.c_str());
        t.AddInt(_Tag_Total, total);
        Engine_Cmd(_Cmd_Phone_Check_Register, t.GetBuf(), t.GetLen(), velto, 0, 0,
                   [](TDEngineAnswer&&) {});
    };
    check("13800000002", 2);
    check("13900000003", 2);
    ASSERT_TRUE(peer.Wait_For([&] { return phones->Uploads() == 1; }));
    auto first = phones->Uploaded();
    ASSERT_EQ(first.size(), 2u);
    Record_Phonebook owned{};
    for (auto& rec : first)
        if (TD_Get64(rec.data()) == 8613800000002ull) std::memcpy(&owned, rec.data(), sizeof owned);
    EXPECT_EQ(owned.nAccount, marlo);
    EXPECT_EQ(owned.nState & 2u, 2u) << "the friend check marked marlo";
    check("13900000004", 1);
    ASSERT_TRUE(peer.Wait_For([&] { return phones->Uploads() == 2; }));
    EXPECT_EQ(phones->Uploaded().size(), 3u);
}

TEST_F(PhoneTest, SingleRecordAndRoutesWithoutHandlers) {
    CDriveTLV ask = Book(kBook, 4);
    ASSERT_EQ(Cmd(_Cmd_Phone_Phone_Get, velto, &ask).status, 0u);
    auto get = [&](const char* phone, uint32_t mode) {
        CDriveTLV t;
        t.AddString(_Tag_Phone, phone);
        t.AddInt(_Tag_Get_Type, mode);
        return Cmd(_Cmd_Phone_Get, velto, &t);
    };
    Answer one = get("13800000002", 1);
    EXPECT_EQ(one.status, 0u);
    EXPECT_EQ(Elements(one, _Tag_Data).size(), 1u);
    Answer shortText = get("1380000000", 1);
    EXPECT_EQ(shortText.status, 0u);
    EXPECT_TRUE(Elements(shortText, _Tag_Data).empty());
    EXPECT_EQ(get("13800000002", 2).status, kStatusNoModule) << "no player module yet";

    EXPECT_EQ(Cmd(_Cmd_Phone_Set, velto).status, kStatusNotSupport);
    EXPECT_EQ(Cmd(_Cmd_Phone_Test, velto).status, kStatusNotSupport);
    peer.On(_Ins_Phone_Set, [](const PeerRequest&) { return PeerReply::Status(7); });
    EXPECT_EQ(Cmd(_Cmd_Phone_Set | kCmdServerBit, velto).status, 7u);
}

TEST_F(PhoneTest, RecommendationWithoutAPositionAsksForNoLandAndCrashReportsGoAsTheyCame) {
    CDriveTLV near;
    near.AddInt(_Tag_Longitude, 0);
    Answer a = Cmd(_Cmd_Ins_Land_Get_Recommend, velto, &near);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().CountTag(_Tag_Players), 2u);
    PeerRequest r = Last(_Ins_Land_Get_Recommend);
    CTDCode target(r.nCode);
    EXPECT_EQ(target.GetType(), 4u);
    EXPECT_EQ(target.GetServer(), CTDCode(velto).GetServer());
    EXPECT_EQ(target.GetCode() | target.GetSerial() | target.GetGate(), 0u);
    EXPECT_EQ(CDriveTLV(r.body).SeekLargeInt(_Tag_Land), uint64_t{0x1000000000});

    CDriveTLV crash;
    crash.AddLargeInt(_Tag_Code, velto);
    crash.AddInt(_Tag_P1, 2);
    crash.AddString(_Tag_Text, "stack");
    ASSERT_EQ(Cmd(_Cmd_Phone_Collapse, velto, &crash).status, 0u);
    EXPECT_EQ(phones->Crash_Reports(), 1);
    CDriveTLV sent(Last(_Ins_AppLog_Ins_SaveCollapse).body);
    EXPECT_STREQ(sent.SeekString(_Tag_Text), "stack");
    EXPECT_TRUE(sent.SeekTLV(_Tag_Time));
    EXPECT_STREQ(sent.SeekString(_Tag_Time), "");
}

}  // namespace

namespace {

TEST(PhoneRecords, AnswerElementShowsElevenDigitsAndOnlyAKnownOwner) {
    struct {
        uint64_t key;
        const char* shown;
    } cases[] = {{8612345678901ull, "12345678901"}, {1234567, "46338442887"}};
    for (auto& c : cases) {
        Record_Phonebook r{};
        r.nNumber = c.key;
        r.nState = (5u << 2) | (1u << 7);
        CDriveTLV out;
        CPhoneMain::Add_Phonebook_Rsp(out, r);
        uint32_t len = 0;
        const unsigned char* v = out.SeekData(_Tag_Data, &len);
        CDriveTLV e(v, static_cast<int>(len));
        EXPECT_STREQ(e.SeekString(_Tag_Phone), c.shown);
        EXPECT_EQ(e.SeekInt(_Tag_Start), 5u);
        EXPECT_EQ(e.SeekChar(649), 1u);
        EXPECT_FALSE(e.SeekTLV(_Tag_FriendCode));
    }
}

}  // namespace
