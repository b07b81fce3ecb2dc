// Room events pushed to members, and two users of one engine sharing a room through the peer.
#include <gtest/gtest.h>

#include "engine/main/engine_ins.h"
#include "tests/engine/cate/room/room_fixture.h"

namespace {

class RoomEventTest : public RoomTest {
protected:
    // User 1 and 2 in one room, each with the room data and member list stored.
    uint64_t Shared_Room() {
        uint64_t room = rooms->Seed({User(1), User(2)});
        for (uint64_t u : {User(1), User(2)}) {
            Open(u);
            CDriveTLV t;
            t.AddLargeInt(_Tag_Room, room);
            t.AddInt(_Tag_Mode, kRoom_Want_Data | kRoom_Want_Members);
            t.AddInt(_Tag_Get_Type, kRoom_Get_Server);
            EXPECT_EQ(Cmd(_Cmd_Room_Data, u, &t).status, 0u);
        }
        return room;
    }
    const uint8_t* Data(const std::string& d) { return reinterpret_cast<const uint8_t*>(d.data()); }
};

TEST_F(RoomEventTest, ChangesByOneMemberReachTheOtherMembersRecords) {
    uint64_t room = Shared_Room();
    // A room list from the server gives user 2 its group record.
    CDriveTLV list;
    list.AddInt(_Tag_Mode, 0);
    list.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_List_Room, User(2), &list).status, 0u);

    // Owner 1 silences the room, makes 2 an admin, renames itself and donates.
    CDriveTLV s;
    s.AddLargeInt(_Tag_Room, room);
    s.AddInt(_Tag_Mode, 10);
    s.AddChar(_Tag_Room_Silence, 1);
    s.AddInt(_Tag_Time, 600);
    ASSERT_EQ(Cmd(_Cmd_Setup_Room, User(1), &s).status, 0u);
    CDriveTLV admin;
    admin.AddLargeInt(_Tag_Room, room);
    admin.AddLargeInt(_Tag_Room_Single, User(2));
    admin.AddInt(_Tag_Mode, 131);
    admin.AddInt(_Tag_Part, 2);
    ASSERT_EQ(Cmd(_Cmd_Set_Admin, User(1), &admin).status, 0u);
    CDriveTLV nick;
    nick.AddLargeInt(_Tag_Room, room);
    nick.AddInt(_Tag_Mode, 0);
    nick.AddString(_Tag_NickName, "船长");
    ASSERT_EQ(Cmd(_Cmd_Set_Personal_Name, User(1), &nick).status, 0u);
    CDriveTLV fish;
    fish.AddLargeInt(_Tag_Room, room);
    fish.AddInt(_Tag_Fish, 250);
    ASSERT_EQ(Cmd(_Cmd_Room_DonateFish, User(1), &fish).status, 0u);
    EXPECT_EQ(Room_Get<uint32_t>(Data(Room_Data(User(1), room)), room_data::kDonated), 250u);

    EXPECT_EQ(Deliver(User(2)), 4u);
    std::string d = Room_Data(User(2), room);
    EXPECT_EQ((Room_Get<uint16_t>(Data(d), room_data::kFlags) >> 9) & 3, 1);
    EXPECT_EQ(Room_Get<uint32_t>(Data(d), room_data::kSilence), 600u);
    EXPECT_EQ(Room_Get<uint32_t>(Data(d), room_data::kDonated), 250u);
    for (auto& m : Members(User(2), room)) {
        if (m.nMember == User(1)) {
            EXPECT_EQ(Name_Of(m), "船长");
        } else {
            EXPECT_EQ((m.nWord >> 3) & 7, 2u);
        }
    }
    GTDUser* s2 = Store(User(2));
    ASSERT_TRUE(s2 && s2->Get_Group(&room));
    EXPECT_EQ((s2->Get_Group(&room)->nWord >> 2) & 3, 2u);

    // 2 leaves: 1 drops it from the member list; 2 has no copy of the room left.
    ASSERT_EQ(Invite(User(2), room, kRoom_Op_Leave, {}).status, 0u);
    EXPECT_TRUE(Room_Data(User(2), room).empty());
    EXPECT_FALSE(Has_Group(User(2), room));
    EXPECT_EQ(Deliver(User(1)), 1u);
    ASSERT_EQ(Members(User(1), room).size(), 1u);
    EXPECT_EQ(Members(User(1), room).front().nMember, User(1));
}

TEST_F(RoomEventTest, EventsAreReadOnlyWithinTheirRecordAndIgnoredOtherwise) {
    uint64_t room = Shared_Room();
    std::string before = Room_Data(User(2), room);

    // Not ours, too short, or of a type without a meaning: nothing changes.
    CDriveTLV don;
    don.AddInt(_Tag_Fish, 7);
    Push(User(2), kRoom_Event_Donate, room, User(1), don, 0, 201);
    Push(User(2), 99, room, User(1), don);
    Cmd(kPushCmd, User(2), &don);  // a few bytes, not a record
    // A donation announced with the user as sender was counted when it was made.
    Push(User(2), kRoom_Event_Donate, room, User(2), don);
    // A signature is kept as the room's note; the room data stays.
    CDriveTLV sign;
    sign.AddString(_Tag_Sign, "only carp");
    sign.AddChar(_Tag_Room_Free, 1);
    Push(User(2), kRoom_Event_Setup, room, User(1), sign);
    EXPECT_EQ(Room_Data(User(2), room), before);
    uint8_t card[kPame_Out_Size] = {};
    GTD_Player()->Get_Pame(0, room, room, card);
    EXPECT_STREQ(reinterpret_cast<const char*>(card + 52), "only carp");

    // A cub's record longer than its 160 bytes is read no further.
    CDriveTLV cub;
    std::string big(400, 'c');
    cub.AddTLV(_Tag_Gift, big.data(), static_cast<uint32_t>(big.size()));
    Push(User(2), kRoom_Event_Cub, room, User(1), cub);

    // A nickname longer than the record keeps is cut on a character boundary.
    CDriveTLV nick;
    std::string name;
    for (int i = 0; i < 12; ++i) name += "虾";
    nick.AddString(_Tag_NickName, name.c_str());
    Push(User(2), kRoom_Event_Nick, room, User(1), nick);
    for (auto& m : Members(User(2), room)) {
        if (m.nMember == User(1)) {
            EXPECT_EQ(Name_Of(m), name.substr(0, 30));
        }
    }

    // Another member leaving takes only that member; a room gone takes everything.
    CDriveTLV left;
    left.AddLargeInt(_Tag_Player, User(1));
    left.AddLargeInt(_Tag_Room, room);
    Push(User(2), kRoom_Event_Left, room, User(1), left);
    ASSERT_EQ(Members(User(2), room).size(), 1u);
    EXPECT_FALSE(Room_Data(User(2), room).empty());
    Push(User(2), kRoom_Event_Gone, 0, Room_Code(77, 0), CDriveTLV());  // not a room code
    EXPECT_FALSE(Room_Data(User(2), room).empty());
    Push(User(2), kRoom_Event_Gone, 0, room, CDriveTLV());
    EXPECT_TRUE(Room_Data(User(2), room).empty());
    EXPECT_TRUE(Members(User(2), room).empty());
}

TEST_F(RoomEventTest, ServerRecordsAreCutOrFilledToTheirSize) {
    uint64_t room = Room_Code(9);
    CDriveTLV body;
    std::string data(200, 'd');
    std::memcpy(data.data(), &room, 8);
    body.AddTLV(_Tag_Room, data.data(), static_cast<uint32_t>(data.size()));
    std::string shortMember(10, 's');
    uint64_t member = User(3);
    std::memcpy(shortMember.data(), &member, 8);
    body.AddTLV(_Tag_Room_Members, shortMember.data(), static_cast<uint32_t>(shortMember.size()));
    std::string longMember(100, 'L');
    body.AddTLV(_Tag_Room_Members, longMember.data(), static_cast<uint32_t>(longMember.size()));
    Reply(_Ins_Room_Ins_Data, 0, body);
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Mode, kRoom_Want_Data | kRoom_Want_Members);
    t.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    Answer a = Cmd(_Cmd_Room_Data, User(1), &t);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV ans = a.Tlv();
    uint32_t n = 0;
    ans.SeekData(_Tag_Room, &n);
    EXPECT_EQ(n, kRoom_Record_Size);
    EXPECT_EQ(Room_Data(User(1), room), data.substr(0, kRoom_Record_Size));
    std::vector<std::string> got;
    for (int ok = ans.SeekTLV(_Tag_Room_Members); ok; ok = ans.NextTLV())
        got.emplace_back(reinterpret_cast<const char*>(ans.GetValue()), ans.GetTagLen());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], shortMember + std::string(62, '\0'));
    // A name without its NUL keeps 31 bytes and gets one.
    EXPECT_EQ(got[1].substr(0, 64), longMember.substr(0, 63) + std::string(1, '\0'));
    EXPECT_EQ(got[1].size(), 72u);
}

TEST_F(RoomEventTest, RoomDataModesAnswerLocallyFirstAndAskOnlyForWhatIsMissing) {
    uint64_t room = rooms->Seed({User(1), User(2)});
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Mode, kRoom_Want_Data);
    t.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_Data, User(1), &t).status, 0u);

    // Room data stored, members not: only the members are asked for.
    t.Clear();
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Mode, kRoom_Want_Data | kRoom_Want_Members);
    t.AddInt(_Tag_Get_Type, kRoom_Get_Missing);
    Answer a = Cmd(_Cmd_Room_Data, User(1), &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Sent(_Ins_Room_Ins_Data).back().nParam, uint32_t{kRoom_Want_Members});
    CDriveTLV ans = a.Tlv();
    EXPECT_EQ(Tags(ans).front(), _Tag_Room);
    EXPECT_EQ(ans.CountTag(_Tag_Room_Members), 2u);
    EXPECT_EQ(ans.SeekChar(_Tag_From_Server), 1);

    // Everything stored: no request at all.
    size_t before = Sent(_Ins_Room_Ins_Data).size();
    EXPECT_EQ(Cmd(_Cmd_Room_Data, User(1), &t).status, 0u);
    EXPECT_EQ(Sent(_Ins_Room_Ins_Data).size(), before);

    // Any other mode: the local answer first, then the server's.
    t.DeleteTag(_Tag_Get_Type);
    t.AddInt(_Tag_Get_Type, 3);
    std::vector<Answer> partial;
    a = Cmd(_Cmd_Room_Data, User(1), &t, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
    EXPECT_EQ(partial[0].Tlv().SeekChar(_Tag_From_Server), 0);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(_Tag_From_Server), 1);

    // Nothing asked for is refused locally.
    t.DeleteTag(_Tag_Mode);
    t.DeleteTag(_Tag_Get_Type);
    t.AddInt(_Tag_Get_Type, kRoom_Get_Local);
    EXPECT_EQ(Cmd(_Cmd_Room_Data, User(1), &t).status, uint32_t{kRoom_Bad_Param});
}

TEST_F(RoomEventTest, ServerListPagesUntilTheLastAndOnlyThenKeepsTheListTime) {
    int calls = 0;
    std::vector<uint32_t> skips;
    peer.On(Ins(_Ins_Chat_Room_List), [&](const PeerRequest& r) {
        CDriveTLV body = r.body;
        skips.push_back(body.SeekInt(_Tag_Start));
        PeerReply rep;
        uint8_t group[32] = {};
        uint64_t room = Room_Code(static_cast<uint32_t>(10 + calls));
        std::memcpy(group, &room, 8);
        rep.body.AddTLV(_Tag_Group, group, sizeof group);
        rep.body.AddInt(_Tag_Count, calls < 2 ? 1 : 0);
        rep.body.AddInt(_Tag_Time, 5000 + calls);
        ++calls;
        return rep;
    });
    CDriveTLV t;
    t.AddInt(_Tag_Mode, 0);
    t.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    std::vector<Answer> partial;
    Answer a = Cmd(_Cmd_Room_List_Room, User(1), &t, &partial);
    EXPECT_EQ(a.status, 0u);
    ASSERT_EQ(partial.size(), 2u);
    for (auto& p : partial) {
        EXPECT_EQ(p.status, uint32_t{kStatusLocal});
        EXPECT_EQ(p.Tlv().CountTag(_Tag_Data), 1u);
    }
    EXPECT_EQ(skips, (std::vector<uint32_t>{0, 1000, 2000}));
    EXPECT_EQ(CEngLooper::Find_Looper(User(1))->Room_List_Time(), 5002u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(Has_Group(User(1), Room_Code(10 + i)));

    // The local list skips by count; a negative count skips none.
    for (auto [skip, want] : {std::pair{2, 1u}, std::pair{-1, 3u}}) {
        CDriveTLV l;
        l.AddInt(_Tag_Mode, 0);
        l.AddInt(_Tag_Start, static_cast<uint32_t>(skip));
        l.AddInt(_Tag_Get_Type, kRoom_Get_Local);
        EXPECT_EQ(Cmd(_Cmd_Room_List_Room, User(1), &l).Tlv().CountTag(_Tag_Data), want) << skip;
    }
}

TEST_F(RoomEventTest, AnApplicationToAClosedRoomWaitsAndIsTakenInWhenAgreed) {
    uint64_t room = rooms->Seed({User(1)});
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddString(_Tag_Detail, "let me in");
    EXPECT_EQ(Cmd(_Cmd_Enter_Room, User(2), &t).status, uint32_t{kRoom_Apply_Wait});
    EXPECT_EQ(rooms->Members(room).size(), 1u);
    // The owner agrees: the applicant becomes a member and can list the room.
    CDriveTLV agree;
    agree.AddLargeInt(_Tag_Room, room);
    agree.AddInt(_Tag_Mode, kRoom_Op_Invite);
    agree.AddChar(_Tag_Ack_Record, 1);
    agree.AddLargeInt(_Tag_Player, User(2));
    EXPECT_EQ(Cmd(_Cmd_Invite_Member, User(1), &agree).status, 0u);
    CDriveTLV one;
    one.AddInt(_Tag_Mode, 1);
    one.AddLargeInt(_Tag_Room, room);
    one.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    EXPECT_EQ(Cmd(_Cmd_Room_List_Room, User(2), &one).status, 0u);
    EXPECT_TRUE(Has_Group(User(2), room));
    // Applying again as a member is answered as such.
    EXPECT_EQ(Cmd(_Cmd_Enter_Room, User(2), &t).status, uint32_t{kRoom_Is_Member});
}

}  // namespace
