// The friend module through the engine, against the loopback peer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_mem.h"
#include "tests/engine/cate/friend/friend_fixture.h"
#include "tests/support/looper_store.h"

namespace {

using FriendTest = FriendEngineTest;

// Scores, heat and index letters as the friend elements carry them.
TEST(FriendRecords, HeatIndexLetterAndRecordKinds) {
    struct {
        uint32_t received, sent, heat;
    } heats[] = {{1000, 0, 99}, {100, 100, 20}, {0, 0, 0}, {50000, 0, 4517}};
    for (auto& h : heats) EXPECT_EQ(Friend_Heat(h.received, h.sent), h.heat) << h.received;
    EXPECT_EQ(Friend_Index_Letter("bo"), 2u);
    EXPECT_EQ(Friend_Index_Letter("Zed"), 26u);
    EXPECT_EQ(Friend_Index_Letter("9a"), 0u);
    EXPECT_EQ(Friend_Index_Letter("#"), 0u);

    uint8_t rec[64] = {};
    rec[56] = 3 | (2 << 3);  // seal week 3, type 2
    rec[60] = 7;
    CDriveTLV out;
    for (int kind : {0, 4, 7}) {
        CFriendMain::FriendRecordToTlv(out, rec, kind, 3);
        EXPECT_EQ(out.GetLen(), 0u) << kind;
    }
    CFriendMain::FriendRecordToTlv(out, rec, 1, 2);
    EXPECT_EQ(out.SeekShort(friend_tag::Seal_Week), 3u);
    EXPECT_EQ(out.SeekShort(friend_tag::Seal_Type), 2u);
    EXPECT_EQ(out.SeekInt(friend_tag::Seal_Value), 7u);
    EXPECT_FALSE(out.SeekTLV(_Tag_Code));
}

// A group name or note name that fills its field ends on a whole character.
TEST(FriendRecords, FixedTextsEndOnAWholeCharacter) {
    uint8_t rec[64] = {};
    std::string name = "鲈鱼鲈鱼鲈鱼鲈鱼鲈鱼鲈鱼鲈鱼鲈鱼";  // 24 characters, 72 bytes
    std::memcpy(rec + 32, name.data(), 32);                 // cut inside the eleventh character
    CDriveTLV out;
    CFriendMain::FriendRecordToTlv(out, rec, 5, 0);
    EXPECT_EQ(std::string(out.SeekString(_Tag_NickName)), name.substr(0, 30));
}

// Three pages: start indexes 0, 500 and 1000; the answer holds every friend but the user.
TEST_F(FriendTest, ThreePageDownloadStoresAndListsEveryFriend) {
    for (uint32_t i = 1; i <= 1000; ++i) friends->Befriend(velto, Player(i));
    size_t before = peer.Requests().size();
    std::vector<Answer> partial;
    Answer a = Friend_List(2, &partial);
    ASSERT_EQ(a.status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(Elements(a, _Tag_Friend).size(), 1001u);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Count), 3u);
    EXPECT_FALSE(a.Tlv().SeekTLV(_Tag_From_Server));
    std::vector<uint32_t> starts;
    auto requests = peer.Requests();
    for (size_t i = before; i < requests.size(); ++i)
        if (requests[i].nIns == _Ins_Friend_List_Friend)
            starts.push_back(CDriveTLV(requests[i].body).SeekInt(_Tag_Start));
    EXPECT_EQ(starts, (std::vector<uint32_t>{0, 500, 1000}));

    // From the device now: 50 at once, then the whole list.
    a = Friend_List(1, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(Elements(partial[0], _Tag_Friend).size(), 50u);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Elements(a, _Tag_Friend).size(), 1001u);
}

// Heat groups: below 11, 11-50, 51-200, and everything hotter in the last group.
TEST_F(FriendTest, HeatGroupsTakeEveryFriend) {
    struct {
        uint32_t heat;
        uint16_t tag;
    } cases[] = {{10, 696}, {11, 697}, {50, 697}, {51, 737}, {200, 737}, {500, 738}, {1001, 738}};
    uint32_t n = 30;
    for (auto& c : cases) {
        friends->Befriend(velto, Player(n));
        friends->Set_Scores(velto, Player(n++), 5 * c.heat, 5 * c.heat);
    }
    ASSERT_EQ(Friend_List(2).status, 0u);
    Answer a = Friend_List(7);
    n = 30;
    for (auto& c : cases) {
        bool found = false;
        for (auto& e : Elements(a, c.tag)) found |= e.SeekLargeInt(_Tag_Code) == Player(n);
        EXPECT_TRUE(found) << c.heat;
        ++n;
    }
}

TEST_F(FriendTest, EmptyTableAnswersAtOnceWithoutIntermediate) {
    CDriveTLV del;
    del.AddLargeInt(_Tag_Friend, marlo);
    ASSERT_EQ(Cmd(_Cmd_Friend_Del, velto, &del).status, 0u);
    std::vector<Answer> partial;
    Answer a = Friend_List(1, &partial);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(partial.empty());
    EXPECT_TRUE(Elements(a, _Tag_Friend).empty());
}

// The black list setting is sent, stored and moves the friend between the lists.
TEST_F(FriendTest, BlackListSettingMovesTheFriendToTheBlackList) {
    uint64_t tide = Player(7);
    friends->Befriend(velto, tide);
    ASSERT_EQ(Friend_List(2).status, 0u);
    ASSERT_EQ(Set(tide, 8, friend_tag::Black_Value, 1).status, 0u);
    EXPECT_EQ(friends->Get(velto, tide).flags & (1u << 16), 1u << 16);

    auto codes = [&](const Answer& a) {
        std::vector<uint64_t> out;
        for (auto& e : Elements(a, _Tag_Friend)) out.push_back(e.SeekLargeInt(_Tag_Code));
        return out;
    };
    EXPECT_EQ(codes(Friend_List(1)), std::vector<uint64_t>{marlo});
    EXPECT_EQ(codes(Friend_List(4)), std::vector<uint64_t>{tide});
    // A download lists black-listed friends no more, though it stores them.
    EXPECT_EQ(codes(Friend_List(2)), std::vector<uint64_t>{marlo});
    EXPECT_EQ(Local_Friend(tide, 1).Tlv().SeekChar(friend_tag::Black), 0u) << "element, not flag";
}

// Sound and vibration switches reach the server and the device, or are refused.
TEST_F(FriendTest, SoundAndVibrationAreSentAndStoredOrRefused) {
    ASSERT_EQ(Friend_List(2).status, 0u);
    ASSERT_EQ(Set(marlo, 5, friend_tag::Sound_Off, 1).status, 0u);
    ASSERT_EQ(Set(marlo, 6, friend_tag::Vibrate_Off, 1).status, 0u);
    EXPECT_EQ(friends->Get(velto, marlo).sound, 1);
    EXPECT_EQ(friends->Get(velto, marlo).vibrate, 1);
    Answer local = Local_Friend(marlo, 1);
    ASSERT_EQ(local.status, 0u);
    CDriveTLV element = Elements(local, _Tag_Friend).at(0);
    EXPECT_EQ(element.SeekChar(friend_tag::Sound_Off), 1u);
    EXPECT_EQ(element.SeekChar(friend_tag::Vibrate_Off), 1u);

    int sets = Count_Ins(_Ins_Friend_Set);
    // Not a friend on the device, or no value: refused before anything is sent.
    EXPECT_EQ(Set(Player(9), 5, friend_tag::Sound_Off, 1).status, kStatusNotFriend);
    EXPECT_EQ(Set(marlo, 6, 0, 0).status, kStatusFailed);
    EXPECT_EQ(Count_Ins(_Ins_Friend_Set), sets);
}

TEST_F(FriendTest, NoteNameIsStoredAndListedThenDeleted) {
    ASSERT_EQ(Friend_List(2).status, 0u);
    CDriveTLV t;
    t.AddLargeInt(_Tag_Friend, marlo);
    t.AddInt(_Tag_Mode, 2);
    t.AddString(_Tag_NickName, "老马");
    ASSERT_EQ(Cmd(_Cmd_Friend_Set, velto, &t).status, 0u);
    EXPECT_FALSE(CDriveTLV(Last(_Ins_Friend_Set).body).SeekTLV(_Tag_My))
        << "no spelling, no letter";
    EXPECT_STREQ(Elements(Friend_List(1), _Tag_Friend).at(0).SeekString(friend_tag::Note), "老马");
    EXPECT_EQ(friends->Get(velto, marlo).note, "老马");
    ASSERT_EQ(Set(marlo, 2, 0, 0).status, 0u);
    EXPECT_FALSE(Elements(Friend_List(1), _Tag_Friend).at(0).SeekTLV(friend_tag::Note));
}

TEST_F(FriendTest, RequestNeedsThePlayerModuleAndIsNeverSentToOneself) {
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Friend, Player(3));
    ask.AddString(_Tag_Detail, "你好");
    EXPECT_EQ(Cmd(_Cmd_Friend_Ask, velto, &ask).status, kStatusFriendNoPlayer);
    Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new StubPlayer(n, l); });
    Restart();
    ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);

    CDriveTLV self;
    self.AddLargeInt(_Tag_Friend, velto);
    EXPECT_EQ(Cmd(_Cmd_Friend_Ask, velto, &self).status, kStatusFailed);
    EXPECT_EQ(Count_Ins(_Ins_Friend_Ask), 0);

    ASSERT_EQ(Cmd(_Cmd_Friend_Ask, velto, &ask).status, 0u);
    EXPECT_TRUE(friends->Has_Request(velto, Player(3)));
    CDriveTLV sent(Last(_Ins_Friend_Ask).body);
    EXPECT_EQ(sent.SeekInt(_Tag_By), 22u) << "index letter of the user's spelling";
    EXPECT_STREQ(sent.SeekString(_Tag_Detail), "你好");
}

TEST_F(FriendTest, DeletionRemovesTheFriendAlsoWhenTheServerNoLongerHasIt) {
    uint64_t gone = Player(4);
    friends->Befriend(velto, gone);
    ASSERT_EQ(Friend_List(2).status, 0u);
    friends->Seed({});
    CDriveTLV del;
    del.AddLargeInt(_Tag_Friend, marlo);
    ASSERT_EQ(Cmd(_Cmd_Friend_Del, velto, &del).status, 0u);
    EXPECT_FALSE(friends->Are_Friends(marlo, velto));
    // The peer forgets the other one; its 1536 still clears the device.
    CDriveTLV again;
    again.AddLargeInt(_Tag_Friend, gone);
    ASSERT_EQ(Cmd(_Cmd_Friend_Del, velto, &again).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Friend_Del, velto, &again).status, kStatusNotFriend);
    EXPECT_EQ(Local_Friend(gone, 1).status, kStatusNotFriend);
    EXPECT_EQ(Local_Friend(marlo, 1).status, kStatusNotFriend);
}

TEST_F(FriendTest, CheckAnswersFromDeviceThenServer) {
    uint64_t fresh = Player(21);  // a friend on the server the device has not heard of
    friends->Befriend(velto, fresh);
    CDriveTLV t;
    t.AddLargeInt(_Tag_Friend, fresh);
    t.AddInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Friend_Check, velto, &t).Tlv().SeekChar(friend_tag::Relation), 2u);
    t.SetInt(_Tag_Get_Type, 3);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Friend_Check, velto, &t, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_EQ(partial[0].Tlv().SeekChar(friend_tag::Relation), 2u);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(friend_tag::Relation), 0u);
}

TEST_F(FriendTest, GroupCreatedWithMembersKeepsOnlyFriends) {
    ASSERT_EQ(Friend_List(2).status, 0u);
    CDriveTLV create;
    create.AddInt(_Tag_Mode, 1);
    create.AddString(_Tag_NickName, "钓友");
    create.AddLargeInt(_Tag_Friend, marlo);
    create.AddLargeInt(_Tag_Friend, Player(12));  // not a friend
    ASSERT_EQ(Cmd(_Cmd_Friend_Set_Team, velto, &create).status, 0u);
    EXPECT_EQ(Count_Ins(_Ins_Friend_Team_Join), 1);

    CDriveTLV list;
    list.AddInt(_Tag_Get_Type, 1);
    auto groups = Elements(Cmd(_Cmd_Friend_List_Team, velto, &list), _Tag_Friend_Team);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_STREQ(groups[0].SeekString(_Tag_NickName), "钓友");
    ASSERT_EQ(groups[0].CountTag(friend_tag::Team_Member), 1u);
    uint32_t len = 0;
    const unsigned char* m = groups[0].SeekData(friend_tag::Team_Member, &len);
    EXPECT_EQ(CDriveTLV(m, static_cast<int>(len)).SeekLargeInt(_Tag_FriendCode), marlo);

    // Without members the answer names the new group.
    CDriveTLV bare;
    bare.AddInt(_Tag_Mode, 1);
    bare.AddString(_Tag_NickName, "空");
    Answer a = Cmd(_Cmd_Friend_Set_Team, velto, &bare);
    EXPECT_EQ(a.status, 0u);
    EXPECT_NE(a.Tlv().SeekLargeInt(_Tag_Friend_Team), 0u);
}

TEST_F(FriendTest, CharmGivenRaisesTheStoredSentCountOrDownloadsTheRecords) {
    ASSERT_EQ(Friend_List(2).status, 0u);
    CDriveTLV give;
    give.AddLargeInt(_Tag_Friend, marlo);
    give.AddShort(friend_tag::Symbol_Type, 0x362);
    ASSERT_EQ(Cmd(_Cmd_Friend_Symbol, velto, &give).status, 0u);
    // Nothing was stored: the records came down (the peer counted the charm).
    ASSERT_TRUE(peer.Wait_For([&] { return Count_Ins(_Ins_Friend_List_Symbol) == 1; }));
    CDriveTLV local;
    local.AddLargeInt(_Tag_Friend, marlo);
    local.AddInt(_Tag_Get_Type, 1);
    auto sent = [&] {
        auto e = Elements(Cmd(_Cmd_Friend_List_Symbol, velto, &local), friend_tag::Flag9);
        return e.size() == 1 && e[0].SeekShort(friend_tag::Symbol_Type) == 0x362
                   ? e[0].SeekShort(friend_tag::Symbol_Sent)
                   : 0xFFFF;
    };
    ASSERT_TRUE(peer.Wait_For([&] { return sent() == 1; }));
    ASSERT_EQ(Cmd(_Cmd_Friend_Symbol, velto, &give).status, 0u);
    EXPECT_EQ(sent(), 2u);
    EXPECT_EQ(Count_Ins(_Ins_Friend_List_Symbol), 1);
}

TEST_F(FriendTest, CharmTablesAndShowListOnlyNonZeroCountsByType) {
    peer.On(_Ins_Friend_List_Symbol, [](const PeerRequest&) {
        uint16_t table[40] = {};
        table[23] = 5;
        PeerReply rep;
        rep.body.AddTLV(friend_tag::Spell, table, sizeof table);
        rep.body.AddTLV(friend_tag::Index_List, table, 10);  // short: the rest counts as 0
        return rep;
    });
    peer.On(_Ins_Friend_Symbol_Public, [](const PeerRequest&) {
        uint16_t table[40] = {};
        table[0] = 1;
        table[39] = 4;
        PeerReply rep;
        rep.body.AddTLV(friend_tag::Flag9, table, sizeof table);
        return rep;
    });
    CDriveTLV op1;
    op1.AddInt(_Tag_Mode, 1);
    Answer a = Cmd(_Cmd_Friend_List_Symbol, velto, &op1);
    auto sentCounts = Elements(a, friend_tag::Score_Sent);
    ASSERT_EQ(sentCounts.size(), 1u);
    EXPECT_EQ(sentCounts[0].SeekShort(friend_tag::Symbol_Sent), 5u);
    EXPECT_EQ(sentCounts[0].SeekShort(friend_tag::Symbol_Type), 0x373u);
    EXPECT_TRUE(Elements(a, friend_tag::Score_Received).empty());

    CDriveTLV show;
    show.AddLargeInt(_Tag_Player, marlo);
    auto shown = Elements(Cmd(_Cmd_Friend_Symbol_Public, velto, &show), friend_tag::Score_Received);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].SeekShort(friend_tag::Symbol_Type), 0x350u);
    EXPECT_EQ(shown[1].SeekShort(friend_tag::Symbol_Type), 0x389u);
}

TEST_F(FriendTest, SealTypesAboveNineAreRefusedAndASealCountsItsDigit) {
    friends->Befriend(velto, marlo);
    CDriveTLV note;
    note.AddLargeInt(_Tag_Friend, marlo);
    note.AddInt(_Tag_Mode, 2);
    note.AddString(_Tag_NickName, "马");
    ASSERT_EQ(Friend_List(2).status, 0u);
    ASSERT_EQ(Cmd(_Cmd_Friend_Set, velto, &note).status, 0u);
    ASSERT_EQ(Friend_List(2).status, 0u);  // the note flag comes with the record

    friends->Set_Seal_Counts(velto, {0, 1, 0, 0, 0, 0, 0, 0});
    CDriveTLV seal;
    seal.AddLargeInt(_Tag_Friend, marlo);
    seal.AddChar(_Tag_Type, 10);
    seal.AddChar(friend_tag::Seal_Day, 3);
    EXPECT_EQ(Cmd(_Cmd_Friend_Send_Seal, velto, &seal).status, kStatusFailed);
    EXPECT_EQ(Count_Ins(_Ins_Friend_Seal), 0);

    seal.DeleteTag(_Tag_Type);
    seal.AddChar(_Tag_Type, 2);
    ASSERT_EQ(Cmd(_Cmd_Friend_Send_Seal, velto, &seal).status, 0u);
    CDriveTLV e = Elements(Local_Friend(marlo, 2), _Tag_Friend).at(0);
    EXPECT_EQ(e.SeekShort(friend_tag::Seal_Week), 3u);
    EXPECT_EQ(e.SeekShort(friend_tag::Seal_Type), 2u);
    EXPECT_EQ(e.SeekInt(friend_tag::Seal_Value), 100u);
}

// Server answers with short or oversized elements: short ones are skipped, the rest kept.
TEST_F(FriendTest, ShortListElementsAreSkippedWithALogLine) {
    std::vector<std::string> lines;
    std::mutex m;
    Drive_Store_Log_Hook([&](const std::string& s) {
        std::lock_guard<std::mutex> g(m);
        lines.push_back(s);
    });
    peer.On(_Ins_Friend_List_Friend, [&](const PeerRequest&) {
        PeerReply rep;
        uint8_t good[80] = {};
        std::memcpy(good, &marlo, 8);
        rep.body.AddTLV(_Tag_Friend, good, 20);  // short
        rep.body.AddTLV(_Tag_Friend, good, 80);  // longer than a record: the record is cut
        uint8_t note[64] = {};
        std::memcpy(note, &marlo, 8);
        std::memset(note + 32, 'x', 32);  // a name without its NUL
        rep.body.AddTLV(friend_tag::Note, note, 64);
        rep.body.AddInt(_Tag_Count, 0);
        return rep;
    });
    Answer a = Friend_List(2);
    ASSERT_EQ(a.status, 0u);
    auto e = Elements(a, _Tag_Friend);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].SeekLargeInt(_Tag_Code), marlo);
    EXPECT_EQ(std::string(Elements(Friend_List(1), _Tag_Friend).at(0).SeekString(friend_tag::Note)),
              std::string(32, 'x'));
    std::lock_guard<std::mutex> g(m);
    bool logged = false;
    for (auto& l : lines) logged |= l.find("shorter than its record") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The friend-request message the server left in the user's request session.
struct Request_Message {
    uint64_t session, code;
};

Request_Message Store_Request(uint64_t user, uint64_t from) {
    Request_Message m{Csg_System_Code(user, 1), 1000};
    Record_Cessage h{};
    h.nCode = m.code;
    h.nFlag = (uint64_t{4} << 48) | (uint64_t{32} << 56);
    h.nSender = from;
    h.nFrom = m.session;
    CDriveTLV ext;
    ext.AddLargeInt(_Tag_Code, from);
    ext.AddInt(_Tag_Msg_Status, 16);
    std::vector<uint8_t> rec(sizeof h + ext.GetLen());
    std::memcpy(rec.data(), &h, sizeof h);
    std::memcpy(rec.data() + sizeof h, ext.GetBuf(), ext.GetLen());
    uint32_t n = static_cast<uint32_t>(rec.size());
    auto* p = static_cast<uint8_t*>(Drive_Malloc(n));
    std::memcpy(p, rec.data(), n);
    EXPECT_TRUE(
        On_Looper(user, [&](GTDMessage& store) { EXPECT_EQ(store.msgFromCsg(p, n, 1, 0), 1u); }));
    Drive_Free(p);
    return m;
}

// The reply texts {sender, text} of a stored request message.
std::vector<std::pair<uint64_t, std::string>> Reply_Texts(uint64_t user, const Request_Message& m) {
    std::vector<uint8_t> rec;
    EXPECT_TRUE(On_Looper(
        user, [&](GTDMessage& store) { store.Read_Cessage(0, m.session, m.code, 0, rec); }));
    std::vector<std::pair<uint64_t, std::string>> out;
    if (rec.size() < sizeof(Record_Cessage)) return out;
    CDriveTLV ext(rec.data() + sizeof(Record_Cessage),
                  static_cast<int>(rec.size() - sizeof(Record_Cessage)));
    for (int ok = ext.SeekTLV(_Tag_Detail); ok; ok = ext.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = ext.GetData(&n);
        CDriveTLV e(v, static_cast<int>(n));
        out.emplace_back(e.SeekLargeInt(_Tag_Code), e.SeekString(_Tag_Detail));
    }
    return out;
}

// A reply joins the request message's texts, the newest three kept; a reply to a message
// the device does not hold still answers the server's status and stores nothing.
TEST_F(FriendTest, ReplyJoinsTheTextsOfTheRequestItAnswers) {
    uint64_t asker = Player(12);
    friends->Request(asker, velto);
    Request_Message m = Store_Request(velto, asker);
    auto reply = [&](uint64_t code, const char* text) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_User, m.session);
        t.AddLargeInt(_Tag_My, code);
        t.AddLargeInt(_Tag_By, asker);
        t.AddString(_Tag_Detail, text);
        return Cmd(_Cmd_Friend_Reply, velto, &t).status;
    };
    for (const char* text : {"一", "二", "三", "稍等"}) ASSERT_EQ(reply(m.code, text), 0u);
    using Texts = std::vector<std::pair<uint64_t, std::string>>;
    EXPECT_EQ(Reply_Texts(velto, m), (Texts{{velto, "二"}, {velto, "三"}, {velto, "稍等"}}));

    EXPECT_EQ(reply(m.code + 1, "丢了"), 0u);
    EXPECT_EQ(Reply_Texts(velto, m).back().second, "稍等");
    // Without an open request the server refuses and nothing changes.
    friends->Befriend(velto, asker);
    EXPECT_NE(reply(m.code, "晚了"), 0u);
    EXPECT_EQ(Reply_Texts(velto, m).back().second, "稍等");
}

// Hiding a friend's circle (kind 7) marks that friend's circle marks deleted, and showing it
// again brings them back; other friends' marks stay.
TEST_F(FriendTest, CircleSettingHidesAndShowsTheFriendsMarks) {
    uint64_t other = Player(13);
    friends->Befriend(velto, other);
    ASSERT_EQ(Friend_List(2).status, 0u);
    uint32_t n = 0;
    ASSERT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
        for (uint64_t from : {marlo, other}) {
            Cecord_Cycle_Mark mark{};
            mark.nCode = 2000 + ++n;
            mark.nSecond = static_cast<uint32_t>(mark.nCode);
            mark.nFrom = from;
            EXPECT_EQ(store.Deal_Mark(&mark, sizeof mark, 0, 1), 1);
        }
    }));
    auto del = [&] {
        std::map<uint64_t, uint32_t> out;
        EXPECT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
            Gable_Cycle_Mark* t = store.Load_Mark_Table(0, 0, 0);
            for (uint8_t* r = t ? t->Seek_First(0) : nullptr; r; r = t->Seek_Next()) {
                t->Read_Extend();
                out[t->Cur().nFrom] = t->Cur().Del();
            }
        }));
        return out;
    };
    ASSERT_EQ(Set(marlo, 7, friend_tag::Score_Received, 3).status, 0u);
    EXPECT_EQ(friends->Get(velto, marlo).flags >> 24, 3u);
    EXPECT_EQ(del(), (std::map<uint64_t, uint32_t>{{marlo, 2}, {other, 0}}));
    ASSERT_EQ(Set(marlo, 7, friend_tag::Score_Received, 0).status, 0u);
    EXPECT_EQ(del(), (std::map<uint64_t, uint32_t>{{marlo, 0}, {other, 0}}));
}

}  // namespace
