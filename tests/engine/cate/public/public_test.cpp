// The public-data module through the engine, against the loopback peer.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_user.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_public.h"

namespace {

// Stands in for the modules the public-data module posts to or leans on; keeps the commands
// it gets.
class Stub_Cate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        std::lock_guard<std::mutex> g(lock);
        got.push_back(mAsk.m_nCmd);
    }
    static std::vector<uint32_t> Got() {
        std::lock_guard<std::mutex> g(lock);
        return got;
    }
    static inline std::mutex lock;
    static inline std::vector<uint32_t> got;
};

constexpr uint32_t kStubs[] = {8, 15, 19};

class PublicTest : public AccountUserTest {
protected:
    void SetUp() override {
        Public_Install();
        AccountUserTest::SetUp();
        publicData = std::make_unique<CPeerPublic>(peer);
        {
            std::lock_guard<std::mutex> g(Stub_Cate::lock);
            Stub_Cate::got.clear();
        }
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        for (uint32_t n : {0u, 9u, 8u, 15u, 19u}) Engine_Register_Cate(n, nullptr);
    }
    static void Install_Stubs() {
        for (uint32_t n : kStubs)
            Engine_Register_Cate(n,
                                 [](uint32_t num, CEngLooper* l) { return new Stub_Cate(num, l); });
    }
    // The user store of an open looper; the looper is idle between commands.
    GTDUser* User_Store(uint64_t user) {
        CEngLooper* l = CEngLooper::Find_Looper(user);
        return l ? l->m_pUser : nullptr;
    }
    static std::vector<CDriveTLV> Elements(const CDriveTLV& t, uint16_t tag) {
        CDriveTLV all = t;
        std::vector<CDriveTLV> out;
        for (int ok = all.SeekTLV(tag); ok; ok = all.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = all.GetData(&len);
            out.emplace_back(v, static_cast<int>(v ? len : 0));
        }
        return out;
    }
    static CDriveTLV Setting(uint32_t key, uint32_t kind, const std::string& text, uint64_t n) {
        CDriveTLV e;
        e.AddInt(35079, key);
        e.AddInt(739, kind);
        if (kind == 1)
            e.AddString(35080, text.c_str());
        else
            e.AddLargeInt(35080, n);
        return e;
    }
    std::unique_ptr<CPeerPublic> publicData;
};

TEST_F(PublicTest, SettingsAreWrittenAndReadByKindAndScope) {
    uint64_t code = accounts->Add_Account("pia", "pw");
    ASSERT_EQ(Login("pia", "pw").status, 0u);
    CDriveTLV write;
    write.AddChar(662, 0);
    write.AddChar(35094, 0);
    for (const CDriveTLV& e :
         {Setting(901, 1, "鱼塘", 0), Setting(902, 0, "", 77), Setting(0, 0, "", 5)})
        write.AddTLV(651, e.GetBuf(), e.GetLen());
    ASSERT_EQ(Cmd(_Cmd_Public_Setting, code, &write).status, 0u);
    EXPECT_EQ(GTD_Public()->Select_Setting(902), 77u);

    auto read = [&](uint8_t scope) {
        CDriveTLV r;
        r.AddChar(662, scope);
        r.AddChar(35094, 1);
        for (uint32_t key : {901u, 902u, 903u}) {
            CDriveTLV e;
            e.AddInt(35079, key);
            r.AddTLV(651, e.GetBuf(), e.GetLen());
        }
        Answer a = Cmd(_Cmd_Public_Setting, code, &r);
        EXPECT_EQ(a.status, 0u);
        return a.Tlv();
    };
    CDriveTLV shared = read(0);
    ASSERT_EQ(shared.CountTag(651), 2u);  // nothing for a key that was never written
    uint32_t len = 0;
    const unsigned char* v = shared.SeekData(651, &len);
    CDriveTLV first(v, static_cast<int>(len));
    EXPECT_STREQ(first.SeekString(35080), "鱼塘");
    EXPECT_EQ(first.SeekInt(739), 1u);
    ASSERT_TRUE(shared.NextTLV());
    v = shared.GetData(&len);
    CDriveTLV second(v, static_cast<int>(len));
    EXPECT_EQ(second.SeekLargeInt(35080), 77u);
    EXPECT_EQ(second.SeekInt(739), 0u);
    // The user's own store is another store.
    EXPECT_EQ(read(1).CountTag(651), 0u);
}

// Names found on the device go out at once; only the missing ones are asked for.
TEST_F(PublicTest, SurnamesByIndexAnswerLocalFirstThenTheServer) {
    Cecord_Surname_Item wang{1, "王"};
    ASSERT_TRUE(GTD_Public()->Insert_Surname(&wang));
    CDriveTLV ask;
    ask.AddInt(739, 1);
    ask.AddInt(647, 1);
    ask.AddInt(647, 3);
    std::vector<Answer> partial;
    Answer last = Cmd(_Cmd_Public_Down_Surname_Name, 0, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(partial[0].Tlv().CountTag(651), 1u);
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().CountTag(651), 1u);
    int asked = 0;
    for (auto& r : peer.Requests()) {
        if (r.nIns != _Ins_Down_Surname_Name) continue;
        ++asked;
        CDriveTLV body(r.body);
        EXPECT_EQ(body.CountTag(647), 1u);
        EXPECT_EQ(body.SeekInt(647), 3u);
    }
    EXPECT_EQ(asked, 1);
    Cecord_Surname_Item zhang{3, ""};
    ASSERT_TRUE(GTD_Public()->Get_Surname(&zhang));
    EXPECT_STREQ(zhang.aName, "张");
}

std::string Name_Of(const CDriveTLV& record) {
    const char* name = reinterpret_cast<const char*>(record.GetBuf()) + 44;
    return std::string(name, strnlen(name, 52));
}

// A list may mix players, merchants and people: each brief is read by its own code.
TEST_F(PublicTest, BriefsAreTypedByEachElementsOwnCode) {
    uint64_t user = User(1);
    uint64_t player = Code(3, 21), shop = Code(2, 22), person = Code(0, 23);
    publicData->Seed({{player, "渔夫"}, {shop, "鱼店"}, {person, "阿明"}});
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 2);
    for (uint64_t c : {player, shop, person}) ask.AddLargeInt(_Tag_Code, c);
    Answer a = Cmd(_Cmd_Public_Brief_Download, user, &ask);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    auto players = Elements(t, _Tag_Product), shops = Elements(t, _Tag_Entity),
         others = Elements(t, _Tag_Data);
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(shops.size(), 1u);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(players[0].GetLen(), 184u);
    EXPECT_EQ(shops[0].GetLen(), 104u);
    EXPECT_EQ(Name_Of(players[0]), "渔夫");
    EXPECT_EQ(Name_Of(shops[0]), "鱼店");
    EXPECT_EQ(Name_Of(others[0]), "阿明");
    EXPECT_EQ(t.SeekInt(_Tag_Count), 3u);
    EXPECT_EQ(t.SeekChar(_Tag_From_Server), 1);
    // One element with the three codes in order.
    std::string codes = Value(Only(_Ins_Brief_Ins_Data).body, _Tag_Data);
    ASSERT_EQ(codes.size(), 24u);
    EXPECT_EQ(codes.substr(0, 8), Bytes(&player, 8));
    EXPECT_EQ(codes.substr(16, 8), Bytes(&person, 8));

    // Each in its own table: all three are found locally now.
    ask.DeleteTag(_Tag_Get_Type);
    ask.AddInt(_Tag_Get_Type, 1);
    Answer local = Cmd(_Cmd_Public_Brief_Download, user, &ask);
    EXPECT_EQ(local.Tlv().SeekInt(_Tag_Count), 3u);
    EXPECT_EQ(Sent(_Ins_Brief_Ins_Data).size(), 1u);

    // Mode 3: the stored briefs first, then the server's.
    ask.DeleteTag(_Tag_Get_Type);
    ask.AddInt(_Tag_Get_Type, 3);
    std::vector<Answer> partial;
    Answer last = Cmd(_Cmd_Public_Brief_Download, user, &ask, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(partial[0].Tlv().SeekInt(_Tag_Count), 3u);
    EXPECT_EQ(last.Tlv().SeekChar(_Tag_From_Server), 1);
}

// The final answer goes out once, whether the follow-ups report at once or over the network.
TEST_F(PublicTest, CommonFishesAnswerOnceAfterEveryFollowUp) {
    Photo_Install();
    CPeerPhoto photos(peer);
    peer.AddServer(258, "127.0.0.1", peer.UdpPort());
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "all stored" : "downloads");
        uint64_t user = User(stored ? 2 : 1);
        if (stored) {
            for (uint32_t n : {101u, 102u, 103u}) {
                CTDCode fish(n + 16384);
                fish.SetServer(258);
                fish.SetType(3);
                CTDPhotoCode photo(fish.GetData() & 0x7FFFFF800003FFFFull);
                photo.SetIndex(1);
                photo.SetType(30);
                ASSERT_TRUE(GTD_Photo()->Set_Photo(photo.GetData(), 0, "12345678png", 11));
            }
        }
        size_t before = Sent(_Ins_Photo_Get_System).size();
        std::vector<Answer> partial;
        Answer a = Cmd(_Cmd_Public_Down_CommonFishs, user, nullptr, &partial);
        EXPECT_TRUE(partial.empty());
        EXPECT_EQ(a.status, 0u);
        // The briefs of the first run are stored, so the second run asks for nothing.
        EXPECT_EQ(Sent(_Ins_Photo_Get_System).size() - before, stored ? 0u : 3u);
        EXPECT_EQ(Sent(_Ins_Brief_Ins_Data).size(), 1u);
    }
    std::vector<std::pair<uint32_t, uint32_t>> fishes;
    GTD_Public()->Select_CommonFishs([&](const Cecord_CommonFishs* f) {
        fishes.emplace_back(static_cast<uint32_t>(f->nCode), f->nValue);
        return 1;
    });
    EXPECT_EQ(fishes, (std::vector<std::pair<uint32_t, uint32_t>>{{101, 3}, {102, 2}, {103, 1}}));
    EXPECT_NE(GTD_Public()->Select_Setting(11), 0u);
}

TEST_F(PublicTest, RankingNeedsTheFriendsModuleAndChecksTheTypeAgainstTheRows) {
    uint64_t user = User(1);
    CDriveTLV ask;
    ask.AddInt(_Tag_Start, 2);
    EXPECT_EQ(Cmd(_Cmd_Rank_GetData, user, &ask).status, kStatusNoModule);
    Install_Stubs();
    Answer none = Cmd(_Cmd_Rank_GetData, user, &ask);
    EXPECT_EQ(none.status, 0u);
    EXPECT_TRUE(none.body.empty());
    EXPECT_TRUE(Sent(_Ins_Rank_Get_Data).empty());

    uint8_t rec[512] = {};  // a friend record, zeroed
    ASSERT_TRUE(User_Store(user)->Insert_Friend(Code(0, 50), rec, 0, 1));
    ASSERT_TRUE(User_Store(user)->Insert_Friend(Code(0, 51), rec, 0, 1));
    CDriveTLV rows;
    std::vector<int32_t> ranks;
    std::vector<int64_t> sites;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t i = 0; i < 11; ++i) ranks.push_back(row * 100 + i);
        for (int64_t i = 0; i < 10; ++i) sites.push_back(row * 1000 + i);
    }
    int32_t counts[3] = {7, 8, 9};
    rows.AddTLV(_Tag_Data, ranks.data(), static_cast<uint32_t>(ranks.size() * 4));
    rows.AddTLV(_Tag_P1, sites.data(), static_cast<uint32_t>(sites.size() * 8));
    rows.AddTLV(_Tag_P2, counts, sizeof counts);
    Reply(_Ins_Rank_Get_Data, 0, rows);
    Answer a = Cmd(_Cmd_Rank_GetData, user, &ask);
    ASSERT_EQ(a.status, 0u);
    auto rank = Elements(a.Tlv(), _Tag_Data);
    ASSERT_EQ(rank.size(), 11u);
    EXPECT_EQ(rank[0].GetLen(), 4u);
    EXPECT_EQ(Value(a.Tlv(), _Tag_Data), Bytes(&ranks[22], 4));
    EXPECT_EQ(Elements(a.Tlv(), _Tag_P1).size(), 10u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_P2), 9u);
    EXPECT_EQ(Value(Only(_Ins_Rank_Get_Data).body, _Tag_Data).size(), 16u);

    CDriveTLV beyond;
    beyond.AddInt(_Tag_Start, 3);
    Answer b = Cmd(_Cmd_Rank_GetData, user, &beyond);
    EXPECT_EQ(b.status, kStatusFailed);
    EXPECT_TRUE(b.body.empty());
}

TEST_F(PublicTest, GridDataWithAnUnknownModeSendsNothing) {
    CDriveTLV odd;
    odd.AddInt(_Tag_Mode, 2);
    EXPECT_EQ(Cmd(_Cmd_Public_Grid_Data | kServerBit, User(1), &odd).status, kStatusNotSupport);
    CDriveTLV fuzzy;
    fuzzy.AddInt(_Tag_Mode, 1);
    fuzzy.AddInt(_Tag_Start, 4);
    fuzzy.AddInt(_Tag_Limit, 20);
    fuzzy.AddInt(_Tag_P3, 1);  // without its partner 738: not sent
    // The command path does not handle grid data at all.
    EXPECT_EQ(Cmd(_Cmd_Public_Grid_Data, User(1), &fuzzy).status, kStatusNotSupport);
    EXPECT_TRUE(Sent(_Ins_Topic_Grid_Data).empty());
    EXPECT_TRUE(Sent(_Ins_Topic_Grid_MatchData).empty());
    Reply(_Ins_Topic_Grid_MatchData, 0);
    EXPECT_EQ(Cmd(_Cmd_Public_Grid_Data | kServerBit, User(1), &fuzzy).status, 0u);
    EXPECT_EQ(Tags(Only(_Ins_Topic_Grid_MatchData).body),
              (std::vector<uint16_t>{_Tag_Start, _Tag_Limit}));
}

TEST_F(PublicTest, GridSearchIsCachedByPlaceAndBand) {
    uint64_t user = User(1);
    std::string entry(24, 'g');
    CDriveTLV found;
    found.AddTLV(_Tag_Data, entry.data(), 24);
    Reply(_Ins_Topic_Grid_Search, 0, found);
    auto search = [&](uint32_t mode, uint32_t lat, uint32_t range) {
        CDriveTLV t;
        t.AddInt(_Tag_Get_Type, mode);
        t.AddInt(_Tag_Longitude, 121500000);
        t.AddInt(_Tag_Latitude, lat);
        t.AddInt(_Tag_P1, range);
        return Cmd(_Cmd_Public_Grid_Search, user, &t);
    };
    constexpr uint32_t kHere = 31200000, kFar = kHere + 18000;  // about 2 km north
    Answer server = search(2, kHere, 100);
    EXPECT_EQ(Value(server.Tlv(), _Tag_Data), entry);
    EXPECT_EQ(server.Tlv().SeekChar(_Tag_From_Server), 1);
    Answer near = search(1, kHere, 300);  // the same band, 12 to 500
    EXPECT_EQ(near.status, 0u);
    EXPECT_EQ(near.Tlv().SeekInt(_Tag_Count), 1u);
    EXPECT_EQ(Value(near.Tlv(), _Tag_Data), entry);
    EXPECT_EQ(search(1, kFar, 300).status, kStatusNoData);  // and the stale records go
    EXPECT_EQ(search(1, kHere, 300).status, kStatusNoData);
    EXPECT_EQ(Sent(_Ins_Topic_Grid_Search).size(), 1u);
    EXPECT_EQ(search(4, kHere, 300).status, 0u);  // nothing local: the server
    EXPECT_EQ(Sent(_Ins_Topic_Grid_Search).size(), 2u);
}

TEST_F(PublicTest, KnowledgeDownloadsOnceWhenAnEntryIsMissing) {
    uint64_t user = User(1);
    std::string table(149, '\0');  // two entries and a cut third
    table[0] = 1;
    std::memcpy(&table[2], "鲫鱼", strlen("鲫鱼"));
    table[50] = 2;
    table[51] = 5;
    std::memcpy(&table[52], "淡水", strlen("淡水"));
    CDriveTLV body;
    body.AddTLV(_Tag_Data, table.data(), static_cast<uint32_t>(table.size()));
    Reply(_Ins_Down_Ins_Knowledge, 0, body);
    auto ask = [&](uint32_t kind, uint32_t id) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, kind);
        t.AddInt(_Tag_Start, id);
        return Cmd(_Cmd_Public_Down_Knowledge, user, &t);
    };
    Answer one = ask(1, 1);
    EXPECT_EQ(one.status, 0u);
    std::string got = Value(one.Tlv(), _Tag_Data);
    ASSERT_EQ(got.size(), 50u);
    EXPECT_STREQ(got.c_str() + 2, "鲫鱼");
    EXPECT_EQ(ask(1, 1).status, 0u);
    EXPECT_EQ(Sent(_Ins_Down_Ins_Knowledge).size(), 1u);
    EXPECT_EQ(ask(1, 9).status, kPublic_Knowledge_Missing);
    EXPECT_EQ(Sent(_Ins_Down_Ins_Knowledge).size(), 2u);
    EXPECT_EQ(ask(5, 5).Tlv().CountTag(_Tag_Data), 1u);
    // Kind 0 lists the server's table as it is.
    EXPECT_EQ(ask(0, 0).Tlv().CountTag(_Tag_Data), 2u);
}

TEST_F(PublicTest, SmallCommandsAnswerAtOnce) {
    uint64_t user = User(1);
    for (uint32_t cmd : {0x05u, 0x00u, 0x52u})
        EXPECT_EQ(Cmd(cmd, user).status, kStatusNotSupport) << cmd;
    CDriveTLV reset;
    reset.AddInt(_Tag_Eg_Key, 4242);
    EXPECT_EQ(Cmd(_Cmd_Public_Clean_RedDot, user, &reset).status, kPublic_No_Setting);

    // A cached network matches kilometres away; without one, a position 50 m away does.
    CDriveTLV set;
    set.AddString(_Tag_Bssid, "aa:bb:cc");
    set.AddInt(_Tag_Latitude, 31200000);
    set.AddInt(_Tag_Longitude, 121500000);
    set.AddString(_Tag_City, "上海");
    EXPECT_EQ(Cmd(_Cmd_Public_Set_LocalGps_Address, user, &set).status, 0u);
    CDriveTLV far;
    far.AddString(_Tag_Bssid, "aa:bb:cc");
    far.AddInt(_Tag_Latitude, 30000000);
    far.AddInt(_Tag_Longitude, 120000000);
    EXPECT_STREQ(Cmd(_Cmd_Public_Get_LocalGps_Address, user, &far).Tlv().SeekString(_Tag_City),
                 "上海");
    CDriveTLV near;
    near.AddInt(_Tag_Latitude, 31200450);
    near.AddInt(_Tag_Longitude, 121500000);
    EXPECT_STREQ(Cmd(_Cmd_Public_Get_LocalGps_Address, user, &near).Tlv().SeekString(_Tag_City),
                 "上海");

    CDriveTLV time;
    time.AddLargeInt(_Tag_MicroTime, 1);
    Answer t = Cmd(_Cmd_Public_Get_SystemTime, user, &time);
    EXPECT_EQ(t.status, 0u);
    EXPECT_GT(t.Tlv().SeekLargeInt(_Tag_MicroTime), 1u);
}

// The status is the one the answer brought; the store keeps what the server sent.
TEST_F(PublicTest, GeographyAnswersTheDeliveredStatus) {
    Reply(_Ins_Down_Ins_Geography, 7);
    EXPECT_EQ(Cmd(_Cmd_Public_Down_Geography, User(1)).status, 7u);
    std::string element(48, '\0');
    uint64_t code = 3101, value = 9;
    std::memcpy(&element[0], &code, 8);
    std::memcpy(&element[32], &value, 8);
    element.replace(40, 6, "浦东");
    CDriveTLV body;
    body.AddTLV(_Tag_Data, element.data(), static_cast<uint32_t>(element.size()));
    Reply(_Ins_Down_Ins_Geography, 0, body);
    Answer a = Cmd(_Cmd_Public_Down_Geography, User(1));
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    std::string name;
    GTD_Public()->Select_Geography(code, 1, [&](const Record_Geography* g) {
        name = g->aName;
        return 0;
    });
    EXPECT_EQ(name, "浦东");
}

TEST_F(PublicTest, CleanUpRunsOncePerDayAndRearmsItself) {
    Install_Stubs();
    // The day is remembered per code for the whole process: a code no other test uses.
    uint64_t user = User(77);
    // The first command opens the looper, which starts the clean-up.
    EXPECT_EQ(Cmd(0x05, user).status, kStatusNotSupport);
    ASSERT_TRUE(peer.Wait_For([&] { return Stub_Cate::Got().size() >= 8; }));
    std::vector<uint32_t> posted = Stub_Cate::Got();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), uint32_t{_Cmd_Msg_Msg_Obsolete}), 5);
    for (uint32_t work : {_Cmd_Work_Timer_ClearData, _Cmd_Work_Timer_ClearTaskData,
                          _Cmd_Work_Timer_ClearWrkTgtData})
        EXPECT_EQ(std::count(posted.begin(), posted.end(), work), 1) << std::hex << work;
    // Again the same day: nothing more is posted, and the task is armed once.
    CDriveTLV again;
    again.AddLargeInt(_Tag_Interval, 3600000);
    again.AddInt(_Tag_Time, 172800);
    Engine_Post_Cmd(_Cmd_Public_Timer_ClearData, again.GetBuf(), again.GetLen(), user);
    EXPECT_EQ(Cmd(0x05, user).status, kStatusNotSupport);
    EXPECT_EQ(Cmd(0x05, user).status, kStatusNotSupport);
    EXPECT_EQ(Stub_Cate::Got().size(), posted.size());
    EXPECT_EQ(CEngLooper::Find_Looper(user)->Timers()->count(), 1u);
}

}  // namespace
