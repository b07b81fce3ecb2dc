#include "client/rooms/TDXLAPIRoom.h"

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "client/rooms/TDXDataRoom.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

using RoomApiTest = RoomTest;

std::shared_ptr<TDXDataRoom> roomNamed(uint64_t code, const std::string& name) {
    auto r = TDXData::init<TDXDataRoom>();
    r->code = code;
    r->setRoomName(name);
    return r;
}

// A list entry: group record, name and count.
TDXBytes listEntry(uint64_t code, const std::string& name, uint32_t count) {
    TDXBytes g(32, 0);
    putLE<uint64_t>(g, 0, code);
    putLE<uint32_t>(g, 8, 3u << 2);
    TDXTLV e;
    e.addTagWithData(_Tag_Group, g);
    e.addTagWithString(_Tag_Room_Name, name);
    e.addTagWithInt(_Tag_Count, count);
    return e.data();
}

TEST_F(RoomApiTest, MembershipOperationsSendTheirTagsInOrder) {
    const uint64_t code = roomCodeOf(1);
    auto room = roomNamed(code, "钓友群");
    const std::vector<TDXRoomPlayer> two = {{0x1000000002, "marlo"}, {0x1000000003, ""}};

    // Agreeing to a join request goes out as an add that answers the message.
    TDXLAPIRoom::roomOprator(room, kRoomOprAgree, two, 0, 0xABC, nullptr);
    auto t = lastPosted();
    EXPECT_EQ(world.posted.back().cmd, _Cmd_Invite_Member);
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{2048, 739, 32774, 17, 257, 51, 51}));
    EXPECT_EQ(t.seekInt(_Tag_Mode), 128u);
    EXPECT_EQ(t.seekLargeInt(_Tag_User), 0xABCu);
    auto entries = valuesOf(t.data(), _Tag_Player);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].size(), 8u + 5u);
    EXPECT_EQ(std::string(entries[0].begin() + 8, entries[0].end()), "marlo");
    EXPECT_EQ(entries[1].size(), 8u);  // no name: the code alone

    // Removing sends the bare codes before the room name.
    TDXLAPIRoom::roomOprator(room, kRoomOprRemove, two, 0, 0, nullptr);
    t = lastPosted();
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{2048, 739, 51, 51, 257}));
    EXPECT_EQ(valuesOf(t.data(), _Tag_Player)[1].size(), 8u);
    EXPECT_EQ(t.seekString(_Tag_Operator_Name), "钓友群");

    // Accepting names the inviter; a room without a name sends its name text's shown text.
    auto unnamed = roomNamed(code, "");
    TDXLAPIRoom::roomOprator(unnamed, kRoomOprAccept, {}, 0x1000000009, 0x55, nullptr);
    t = lastPosted();
    EXPECT_EQ(tagsOf(t.data()), (std::vector<uint16_t>{2048, 739, 32778, 17, 257}));
    EXPECT_FALSE(unnamed->roomNameText()->showText().empty());
    EXPECT_EQ(t.seekString(_Tag_Operator_Name), unnamed->roomNameText()->showText());
}

TEST_F(RoomApiTest, SettingsSendTheValueOfTheirType) {
    auto room = roomNamed(roomCodeOf(1), "n");
    struct Case {
        const char* name;
        std::function<void(TDXDataRoom&)> set;
        uint8_t type;
        std::vector<uint16_t> tags;
    } cases[] = {
        {"silenced until a time",
         [](TDXDataRoom& r) {
             r.isForbit = 1;
             r.forbitTime = 1800000000;
         },
         kRoomSetSilence,
         {2048, 739, 2312, 656}},
        {"silenced with no end",
         [](TDXDataRoom& r) {
             r.isForbit = 1;
             r.forbitTime = 0;
         },
         kRoomSetSilence,
         {2048, 739, 2312}},
        {"not silenced",
         [](TDXDataRoom& r) { r.isForbit = 0; },
         kRoomSetSilence,
         {2048, 739, 2312}},
        {"type 13 alone", [](TDXDataRoom&) {}, 13, {2048, 739}},
        {"name", [](TDXDataRoom& r) { r.setRoomName("新"); }, kRoomSetName, {2048, 739, 2307}},
        {"bubble fish",
         [](TDXDataRoom& r) { r.bubbleFish = 5; },
         kRoomSetBubbleFish,
         {2048, 739, 2310}},
    };
    const uint8_t expectedState[] = {2, 1, 0};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].set(*room);
        TDXLAPIRoom::roomSetting(room, cases[i].type, nullptr);
        auto t = lastPosted();
        EXPECT_EQ(tagsOf(t.data()), cases[i].tags);
        EXPECT_EQ(t.seekInt(_Tag_Mode), cases[i].type);
        if (i < 3) {
            EXPECT_EQ(t.seekByte(_Tag_Room_Silence), expectedState[i]);
        }
    }
    EXPECT_EQ(lastPosted().seekByte(_Tag_Room_Bubble), 5);

    TDXLAPIRoom::roomSettingAdmin(room->code, 0x1000000002, false, nullptr);
    EXPECT_EQ(lastPosted().seekInt(_Tag_Part), 2u);
    TDXLAPIRoom::roomSettingAdmin(room->code, 0x1000000002, true, nullptr);
    EXPECT_EQ(lastPosted().seekInt(_Tag_Part), 1u);
    EXPECT_EQ(lastPosted().seekLargeInt(_Tag_Room_Single), 0x1000000002u);
}

TEST_F(RoomApiTest, ListsFilterByKindOnlyAndAnswerOncePerFetchStep) {
    TDXLAPIRoom::roomList(kRoomGetServer, 0, 0x2000000001, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 35104}));
    TDXLAPIRoom::roomListWithEntity(kRoomGetServer, 0x2000000001, nullptr);
    EXPECT_EQ(tagsOf(lastPosted().data()), (std::vector<uint16_t>{739, 662, 48, 35104}));

    TDXTLV local, server;
    local.addTagWithData(_Tag_Data, listEntry(roomCodeOf(1), "a", 2));
    server.addTagWithData(_Tag_Data, listEntry(roomCodeOf(1), "a", 2));
    server.addTagWithData(_Tag_Data, listEntry(roomCodeOf(2), "b", 3));
    world.script(_Cmd_Room_List_Room, {{0x10065, local.data()}, {0, server.data()}});
    std::vector<size_t> sizes;
    TDXLAPIRoom::roomListWithType(kRoomGetLocalThenServer, 0, [&](TDXRoomList l, auto&) {
        sizes.push_back(l ? l->size() : 0);
        if (l && l->size() == 2) {
            EXPECT_EQ(l->at(1)->roomName(), "b");
            EXPECT_EQ(l->at(1)->memberCount(), 3u);
            EXPECT_EQ(l->at(1)->roleType(), kRoomRoleOwner);
        }
    });
    world.runUntilIdle();
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 2}));
}

TEST_F(RoomApiTest, RoomOfANonMemberIsStillFetchedAndMembersNeedAnEntry) {
    const uint64_t code = roomCodeOf(6);
    TDXBytes rec(160, 0);
    putLE<uint64_t>(rec, 0, code);
    putLE<uint16_t>(rec, 16, 4);
    TDXTLV data;
    data.addTagWithData(_Tag_Room, rec);
    data.addTagWithString(_Tag_NickName, "外人群");
    world.script(_Cmd_Room_List_Room, {{1412, {}}});
    world.script(_Cmd_Room_Data, {{0, data.data()}});
    TDXRoomPtr got;
    int calls = 0;
    TDXLAPIRoom::roomWithCode(code, kRoomGetServer, [&](TDXRoomPtr r, auto&) {
        got = r;
        ++calls;
    });
    world.runUntilIdle();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->roomName(), "外人群");
    EXPECT_EQ(got->roleType(), 0u);
    EXPECT_EQ(lastPosted().seekInt(35079), 2u);

    // Another failure of the first step ends there.
    world.script(_Cmd_Room_List_Room, {{1414, {}}});
    const size_t before = world.posted.size();
    TDXLAPIRoom::roomWithCode(code, kRoomGetServer, [&](TDXRoomPtr r, auto& e) {
        EXPECT_FALSE(r);
        EXPECT_EQ(e->errStatus, 1414);
    });
    world.runUntilIdle();
    EXPECT_EQ(world.posted.size(), before + 1);

    // A member list without entries is nothing, not an empty list.
    world.script(_Cmd_Room_Data, {{0, {}}});
    bool called = false;
    TDXLAPIRoom::roomMemberList(code, 7, 1, kRoomGetServer, [&](TDXRoomMembers l, auto&) {
        called = true;
        EXPECT_FALSE(l);
    });
    world.runUntilIdle();
    EXPECT_TRUE(called);
    EXPECT_EQ(tagsOf(lastPosted().data()),
              (std::vector<uint16_t>{2048, 739, 35104, 35079, 35094, 713}));
}

TEST_F(RoomApiTest, PulledMembersReplaceTheListOnlyWhenSomeCame) {
    auto room = roomNamed(roomCodeOf(7), "r");
    TDXBytes m(64, 0);
    putLE<uint64_t>(m, 0, 0x1000000002);
    TDXTLV answer;
    answer.addTagWithData(_Tag_Room_Members, m);
    world.script(_Cmd_Room_Data, {{0, answer.data()}});
    room->pullMembers();
    world.runUntilIdle();
    ASSERT_EQ(room->mArrMember().size(), 1u);
    EXPECT_EQ(room->mArrMember()[0]->roomCode, room->code);
    EXPECT_EQ(lastPosted().seekInt(_Tag_Get_Type), kRoomGetLocalElseServer);

    world.script(_Cmd_Room_Data, {{0, {}}});
    room->pullMembers();
    world.runUntilIdle();
    EXPECT_EQ(room->mArrMember().size(), 1u);
}

TEST_F(RoomApiTest, StatusTextsByCommandAndStatus) {
    auto err = [](uint32_t cmd, int32_t status) {
        auto req = std::make_shared<TDXTLV>();
        req->setCmd(cmd);
        auto e = TDXDataError::errWithStatus(status, req);
        return TDXLAPIRoom::parseMoreError(*e);
    };
    EXPECT_EQ(err(_Cmd_Set_Personal_Name, 517), "个人昵称超长，不能超过31个字节");
    EXPECT_EQ(err(_Cmd_Room_DonateFish, 542), "账户鱼数不足");
    EXPECT_EQ(err(_Cmd_Free_Room, 547), std::nullopt);
    EXPECT_EQ(err(_Cmd_Creat_Room, 9999), std::nullopt);
}

}  // namespace
