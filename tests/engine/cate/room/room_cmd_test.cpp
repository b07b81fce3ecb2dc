// Room commands through the peer: creating, inviting, removing, leaving, dissolving, the
// dispatch of both command forms, settings and the refusals made before any request.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/main/engine_ins.h"
#include "tests/engine/cate/room/room_fixture.h"

namespace {

class RoomCmdTest : public RoomTest {};

TEST_F(RoomCmdTest, DispatchAnswersUnservedCodesAndSendsDirectFormsAsTheyCame) {
    uint64_t room = rooms->Seed({User(1)});
    // Normal forms without a handler, and direct forms without a request.
    for (uint32_t code : {0xA09u, 0xA0Du, 0xA13u, 0xA15u, 0xA1Cu, 0xA0Bu | kServerBit,
                          0xA0Cu | kServerBit, 0xA13u | kServerBit})
        EXPECT_EQ(Cmd(code, User(1)).status, kStatusNotSupport) << std::hex << code;
    EXPECT_TRUE(peer.Requests().empty());

    // 0xA09 in its direct form leaves the room: a status-only answer.
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddString(_Tag_Operator_Name, "me");
    Answer a = Cmd(_Cmd_Exit_Room | kServerBit, User(1), &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    PeerRequest r = Only(_Ins_Room_Ins_Member);
    EXPECT_EQ(r.nParam, uint32_t{kRoom_Op_Leave});
    EXPECT_EQ(r.nCode, room);
    EXPECT_TRUE(rooms->Members(room).empty());

    // A direct form whose answer carries a body hands it over unchanged.
    CDriveTLV body;
    body.AddInt(_Tag_Limit, 500);
    Reply(_Ins_Room_Member_Max, 0, body);
    CDriveTLV m;
    m.AddInt(_Tag_Mode, 0);
    m.AddLargeInt(_Tag_Room, room);
    m.AddInt(_Tag_Limit, 500);
    a = Cmd(_Cmd_Room_Member_Max | kServerBit, User(1), &m);
    EXPECT_EQ(a.body, Bytes(body.GetBuf(), body.GetLen()));
    EXPECT_EQ(Only(_Ins_Room_Member_Max).nCode, room);
}

TEST_F(RoomCmdTest, CreatedRoomIsStoredJoinedWithItsNameAndListedFromTheServer) {
    uint64_t room = Create(User(1), "湖边钓友");
    ASSERT_NE(room, 0u);
    PeerRequest r = Only(_Ins_Room_Ins_Owner);
    EXPECT_EQ(r.nCode, User(1));
    EXPECT_EQ(r.nParam, 128u);
    EXPECT_EQ(Stored_Name(room), "湖边钓友");
    EXPECT_EQ(Room_Data(User(1), room).substr(0, 8), Bytes(&room, 8));
    EXPECT_EQ(rooms->Members(room), std::vector<uint64_t>{User(1)});

    // Created rooms are joined: the visited list does not show them.
    CDriveTLV visited = Cmd(_Cmd_Mark_Room_List, User(1)).Tlv();
    EXPECT_EQ(visited.SeekInt(_Tag_Count), 0u);

    // The group record arrives with the server list and is then listed locally.
    EXPECT_FALSE(Has_Group(User(1), room));
    CDriveTLV list;
    list.AddInt(_Tag_Mode, 0);
    list.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    Answer a = Cmd(_Cmd_Room_List_Room, User(1), &list);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(_Tag_From_Server), 1);
    EXPECT_TRUE(Has_Group(User(1), room));

    list.Clear();
    list.AddInt(_Tag_Mode, 0);
    list.AddInt(_Tag_Get_Type, kRoom_Get_Local);
    CDriveTLV local = Cmd(_Cmd_Room_List_Room, User(1), &list).Tlv();
    uint32_t n = 0;
    const unsigned char* v = local.SeekData(_Tag_Data, &n);
    ASSERT_TRUE(v);
    CDriveTLV item(v, static_cast<int>(n));
    EXPECT_EQ(Room_Get<uint64_t>(item.SeekData(_Tag_Group, &n), 0), room);
    EXPECT_STREQ(item.SeekString(_Tag_Room_Name), "湖边钓友");
    EXPECT_EQ(item.SeekInt(_Tag_Count), 1u);
}

TEST_F(RoomCmdTest, MembershipRequestsAndTheirLocalEffects) {
    uint64_t room = rooms->Seed({User(1), User(2), User(3), User(4)});
    Open(User(1));
    CDriveTLV data;
    data.AddLargeInt(_Tag_Room, room);
    data.AddInt(_Tag_Mode, kRoom_Want_Data | kRoom_Want_Members);
    data.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_Data, User(1), &data).status, 0u);
    ASSERT_EQ(Members(User(1), room).size(), 4u);

    // Invitations go as sent, with their count; the peer adds the members.
    EXPECT_EQ(Invite(User(1), room, kRoom_Op_Invite, {User(5), User(6)}).status, 0u);
    PeerRequest r = Only(_Ins_Room_Ins_Member);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{_Tag_Room_Name, _Tag_Ack_Record, _Tag_Player,
                                                   _Tag_Player, _Tag_Count}));
    EXPECT_EQ(r.body.SeekInt(_Tag_Count), 2u);
    EXPECT_EQ(rooms->Members(room).size(), 6u);

    // Removing deletes exactly the listed members from the local list.
    EXPECT_EQ(Invite(User(1), room, kRoom_Op_Remove, {User(2), User(4)}).status, 0u);
    std::vector<uint64_t> left;
    for (auto& m : Members(User(1), room)) left.push_back(m.nMember);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<uint64_t>{User(1), User(3)}));
    // The peer told the removed members too.
    EXPECT_EQ(rooms->Take_Pushes(User(2)).size(), 1u);

    // A bad room code is refused before any request.
    size_t before = peer.Requests().size();
    for (uint64_t bad : {uint64_t{0}, Room_Code(1, 0), Room_Code(1, 5, 0)}) {
        EXPECT_EQ(Invite(User(1), bad, kRoom_Op_Invite, {User(9)}).status,
                  uint32_t{kRoom_Bad_Code});
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, bad);
        EXPECT_EQ(Cmd(_Cmd_Enter_Room, User(1), &t).status, uint32_t{kRoom_Bad_Code});
    }
    EXPECT_EQ(peer.Requests().size(), before);

    // Leaving removes the whole local copy of the room.
    EXPECT_EQ(Invite(User(1), room, kRoom_Op_Leave, {}).status, 0u);
    EXPECT_TRUE(Room_Data(User(1), room).empty());
    EXPECT_TRUE(Members(User(1), room).empty());
    EXPECT_EQ(Stored_Name(room), "");
}

TEST_F(RoomCmdTest, DissolvingARoomTheServerNoLongerHasStillRemovesItLocally) {
    uint64_t room = Create(User(1), "gone soon");
    CDriveTLV body;
    body.AddString(_Tag_Text, "already gone");
    Reply(_Ins_Room_Ins_Owner, kRoom_Gone, body);
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Mode, 129);
    Answer a = Cmd(_Cmd_Free_Room, User(1), &t);
    EXPECT_EQ(a.status, uint32_t{kRoom_Gone});
    EXPECT_EQ(a.body, Bytes(body.GetBuf(), body.GetLen()));
    EXPECT_TRUE(Room_Data(User(1), room).empty());
    EXPECT_EQ(Stored_Name(room), "");
}

TEST_F(RoomCmdTest, TransportFailureReachesTheClientAndChangesNothing) {
    uint64_t room = Create(User(1), "kept");
    peer.On(Ins(_Ins_Chat_DonateFish), [](const PeerRequest&) { return PeerReply::Silent(); });
    CDriveTLV t;
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Fish, 30);
    Answer a = Cmd_Over_Time(_Cmd_Room_DonateFish, User(1), &t);
    EXPECT_EQ(a.status, uint32_t{kStatusNotSent});
    EXPECT_TRUE(a.body.empty());
    EXPECT_EQ(Room_Get<uint32_t>(reinterpret_cast<const uint8_t*>(Room_Data(User(1), room).data()),
                                 room_data::kDonated),
              0u);

    // A donation of nothing is refused before any request.
    size_t before = peer.Requests().size();
    t.Clear();
    t.AddLargeInt(_Tag_Room, room);
    t.AddInt(_Tag_Fish, 0);
    EXPECT_EQ(Cmd(_Cmd_Room_DonateFish, User(1), &t).status, uint32_t{kRoom_No_Fish});
    EXPECT_EQ(peer.Requests().size(), before);
}

TEST_F(RoomCmdTest, SettingsKeepWhatTheKindChangesAndNothingElse) {
    uint64_t room = Create(User(1), "settings");
    std::string before = Room_Data(User(1), room);
    auto set = [&](uint32_t kind, const CDriveTLV& extra) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, room);
        t.AddInt(_Tag_Mode, kind);
        t.SetData(std::string(reinterpret_cast<const char*>(t.GetBuf()), t.GetLen())
                      .append(reinterpret_cast<const char*>(extra.GetBuf()), extra.GetLen())
                      .data(),
                  t.GetLen() + extra.GetLen());
        return Cmd(_Cmd_Setup_Room, User(1), &t).status;
    };
    // Kinds the room data has no field for leave it as it was.
    for (uint32_t kind : {2u, 4u}) EXPECT_EQ(set(kind, CDriveTLV()), 0u);
    EXPECT_EQ(Room_Data(User(1), room), before);

    CDriveTLV v;
    v.AddChar(_Tag_Room_Silence, 6);  // only the low two bits count
    v.AddInt(_Tag_Time, 3600);
    EXPECT_EQ(set(10, v), 0u);
    std::string d = Room_Data(User(1), room);
    auto* p = reinterpret_cast<const uint8_t*>(d.data());
    EXPECT_EQ((Room_Get<uint16_t>(p, room_data::kFlags) >> 9) & 3, 2);
    EXPECT_EQ(Room_Get<uint32_t>(p, room_data::kSilence), 3600u);
    // The request carries every tag but the kind, which travels as the parameter.
    PeerRequest r = Sent(_Ins_Chat_Set_Setup).back();
    EXPECT_EQ(r.nParam, 10u);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{_Tag_Room, _Tag_Room_Silence, _Tag_Time}));

    // A name longer than the table keeps is cut on a character boundary.
    std::string longName;
    for (int i = 0; i < 20; ++i) longName += "鲤";  // 60 bytes
    CDriveTLV n;
    n.AddString(_Tag_Room_Name, longName.c_str());
    EXPECT_EQ(set(3, n), 0u);
    EXPECT_EQ(Stored_Name(room), longName.substr(0, 51));

    // Pictures need the player module's wrapping; without it nothing is sent.
    size_t sent = peer.Requests().size();
    CDriveTLV pic;
    pic.AddTLV(_Tag_Thumb, "png", 3);
    EXPECT_EQ(set(7, pic), uint32_t{kStatusFailed});
    EXPECT_EQ(peer.Requests().size(), sent);
}

TEST_F(RoomCmdTest, OwnNicknameReplacesTheWholeNameAndIsCutOnACharacterBoundary) {
    uint64_t room = rooms->Seed({User(1), User(2)});
    CDriveTLV data;
    data.AddLargeInt(_Tag_Room, room);
    data.AddInt(_Tag_Mode, kRoom_Want_Members);
    data.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_Data, User(1), &data).status, 0u);
    auto nick = [&](const std::string& name) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, room);
        t.AddInt(_Tag_Mode, 0);
        t.AddString(_Tag_NickName, name.c_str());
        EXPECT_EQ(Cmd(_Cmd_Set_Personal_Name, User(1), &t).status, 0u);
        for (auto& m : Members(User(1), room))
            if (m.nMember == User(1)) return Name_Of(m);
        return std::string("?");
    };
    EXPECT_EQ(nick("a long nickname here"), "a long nickname here");
    EXPECT_EQ(nick("ab"), "ab");
    std::string cjk;
    for (int i = 0; i < 11; ++i) cjk += "鱼";  // 33 bytes: the eleventh does not fit
    EXPECT_EQ(nick(cjk), cjk.substr(0, 30));
    // The other member heard of it.
    EXPECT_EQ(rooms->Take_Pushes(User(2)).size(), 3u);
}

}  // namespace
