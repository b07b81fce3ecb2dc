// The local room records the rooms module keeps and hands out: visited rooms, member names,
// the items other modules read, the room assistant, and requests of the less common forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/room/room_fixture.h"
#include "tests/support/looper_store.h"

namespace {

class RoomLocalTest : public RoomTest {
protected:
    Answer Fetch(uint64_t user, uint64_t room, uint32_t want, uint32_t joined = 0,
                 uint32_t nameMode = 0) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, room);
        t.AddInt(_Tag_Mode, want);
        t.AddInt(_Tag_Get_Type, kRoom_Get_Server);
        t.AddChar(_Tag_Eg_Key, static_cast<uint8_t>(joined));
        if (nameMode) t.AddInt(_Tag_Access, nameMode);
        return Cmd(_Cmd_Room_Data, user, &t);
    }
};

TEST_F(RoomLocalTest, VisitedRoomsAreTheRoomsLookedAtButNotJoined) {
    uint64_t mine = rooms->Seed({User(1)}, "mine");
    uint64_t seen = rooms->Seed({User(2)}, "seen");
    ASSERT_EQ(Fetch(User(1), mine, kRoom_Want_Data, 1).status, 0u);
    ASSERT_EQ(Fetch(User(1), seen, kRoom_Want_Data, 0).status, 0u);
    CDriveTLV list = Cmd(_Cmd_Mark_Room_List, User(1)).Tlv();
    EXPECT_EQ(list.SeekInt(_Tag_Count), 1u);
    uint32_t n = 0;
    const unsigned char* v = list.SeekData(_Tag_Data, &n);
    ASSERT_TRUE(v);
    CDriveTLV item(v, static_cast<int>(n));
    EXPECT_EQ(item.SeekLargeInt(_Tag_Code), seen);
    EXPECT_STREQ(item.SeekString(_Tag_Room_Name), "seen");

    CDriveTLV del;
    del.AddLargeInt(_Tag_Room, seen);
    del.AddLargeInt(_Tag_Room, Room_Code(200));
    EXPECT_EQ(Cmd(_Cmd_Mark_Room_Delete, User(1), &del).Tlv().SeekInt(_Tag_Count), 1u);
    EXPECT_EQ(Cmd(_Cmd_Mark_Room_List, User(1)).Tlv().SeekInt(_Tag_Count), 0u);
}

TEST_F(RoomLocalTest, EmptyMemberNamesAreFilledByTheNameMode) {
    uint64_t room = rooms->Seed({User(1), User(2), User(3)});
    Open(User(1));
    GTDPlayer* names = GTD_Player();
    // 2 is a friend with a note; 3 a friend without one; both have names of their own.
    names->Set_Pame(1, User(2), User(2), "鲈鱼王", nullptr, nullptr);
    names->Set_Pame(1, User(2), User(1), "老同学", nullptr, nullptr);
    names->Set_Pame(1, User(3), User(3), "钓翁", nullptr, nullptr);
    uint8_t rec[64] = {};
    for (uint64_t f : {User(2), User(3)}) Store(User(1))->Insert_Friend(f, rec, 0, 1);
    auto filled = [&](uint32_t mode) {
        std::map<uint64_t, std::string> out;
        CDriveTLV ans = Fetch(User(1), room, kRoom_Want_Members, 0, mode).Tlv();
        for (int ok = ans.SeekTLV(_Tag_Room_Members); ok; ok = ans.NextTLV()) {
            Cecord_Rember r;
            std::memcpy(&r, ans.GetValue(), sizeof r);
            out[r.nMember] = Name_Of(r);
        }
        return out;
    };
    auto one = filled(1);
    EXPECT_EQ(one[User(2)], "老同学");
    EXPECT_EQ(one[User(3)], "钓翁");
    auto two = filled(2);
    EXPECT_EQ(two[User(2)], "鲈鱼王");
    EXPECT_EQ(filled(0)[User(2)], "");
    // The stored records keep the names the server sent.
    for (auto& m : Members(User(1), room)) EXPECT_EQ(Name_Of(m), "");
}

TEST_F(RoomLocalTest, OtherModulesGetRoomAndMemberItems) {
    uint64_t room = rooms->Seed({User(1), User(2)}, "item room");
    Open(User(1));
    CDriveTLV nick;
    nick.AddLargeInt(_Tag_Room, room);
    nick.AddInt(_Tag_Mode, 0);
    nick.AddString(_Tag_NickName, "boss");
    ASSERT_EQ(Cmd(_Cmd_Set_Personal_Name, User(1), &nick).status, 0u);
    ASSERT_EQ(Fetch(User(1), room, kRoom_Want_Data | kRoom_Want_Members).status, 0u);
    CDriveTLV list;
    list.AddInt(_Tag_Mode, 0);
    list.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_List_Room, User(1), &list).status, 0u);

    CDriveTLV flags;
    flags.AddInt(1, 4 | 16);
    CDriveTLV got = Cmd(kPushCmd | 1, User(1), &flags).Tlv();
    uint32_t n = 0;
    const unsigned char* v = got.SeekData(_Tag_Group, &n);
    ASSERT_EQ(n, kRoom_Item_Size);
    EXPECT_EQ(Room_Get<uint64_t>(v, 0), room);
    EXPECT_STREQ(reinterpret_cast<const char*>(v + 8), "item room");
    EXPECT_EQ(Room_Get<uint64_t>(v, 48), room);  // the room data follows
    // Only members with a name are listed.
    ASSERT_EQ(got.CountTag(_Tag_Room_Members), 1u);
    v = got.SeekData(_Tag_Room_Members, &n);
    ASSERT_EQ(n, kRoom_Member_Item_Size);
    EXPECT_EQ(Room_Get<uint64_t>(v, 0), User(1));
    EXPECT_EQ(Room_Get<uint64_t>(v, 8), room);
    EXPECT_STREQ(reinterpret_cast<const char*>(v + 16), "boss");
}

TEST_F(RoomLocalTest, MemberLookupForOtherModulesAsksTheServerOnlyForWhatIsMissing) {
    uint64_t room = rooms->Seed({User(1), User(2)});
    CDriveTLV nick;
    nick.AddLargeInt(_Tag_Room, room);
    nick.AddInt(_Tag_Mode, 0);
    nick.AddString(_Tag_NickName, "小明");
    ASSERT_EQ(Cmd(_Cmd_Set_Personal_Name, User(2), &nick).status, 0u);
    Open(User(1));
    auto lookup = [&](int mode) {
        CDriveTLV t;
        t.AddLargeInt(1, User(2));
        t.AddLargeInt(2, room);
        t.AddInt(3, static_cast<uint32_t>(mode));
        Answer a = Cmd(kPushCmd | 2, User(1), &t);
        EXPECT_EQ(a.status, 0u);
        Cecord_Rember r{};
        uint32_t n = 0;
        CDriveTLV body = a.Tlv();
        if (const unsigned char* v = body.SeekData(_Tag_Room_Single, &n))
            std::memcpy(&r, v, std::min<uint32_t>(n, sizeof r));
        return r;
    };
    // Local only: zeros when the member is not stored, and no request.
    EXPECT_EQ(lookup(1).nMember, 0u);
    EXPECT_TRUE(Sent(_Ins_Room_Ins_Data).empty());
    // Local, then the server: the server's record, which is not stored.
    Cecord_Rember r = lookup(0);
    EXPECT_EQ(r.nMember, User(2));
    EXPECT_EQ(Name_Of(r), "小明");
    EXPECT_EQ(Only(_Ins_Room_Ins_Data).nParam, uint32_t{kRoom_Want_Member});
    EXPECT_TRUE(Members(User(1), room).empty());
    // Stored with its name, the member is answered locally.
    ASSERT_EQ(Fetch(User(1), room, kRoom_Want_Members).status, 0u);
    size_t asked = Sent(_Ins_Room_Ins_Data).size();
    EXPECT_EQ(Name_Of(lookup(3)), "小明");
    EXPECT_EQ(Sent(_Ins_Room_Ins_Data).size(), asked);
}

TEST_F(RoomLocalTest, RequestsOfTheLessCommonForms) {
    for (uint32_t ins :
         {_Ins_Room_Ins_Entity_Create, _Ins_Room_Ins_Edit_SpecialRoom, _Ins_Room_Ins_Member})
        Reply(ins, 0);
    // Admins of a special room are set through the entity that owns it.
    CTDRoomCode special(Room_Code(3));
    special.SetRoomType(16);
    CDriveTLV admin;
    admin.AddLargeInt(_Tag_Room, special.GetData());
    admin.AddLargeInt(_Tag_Room_Single, User(2));
    admin.AddInt(_Tag_Mode, 131);
    EXPECT_EQ(Cmd(_Cmd_Set_Admin, User(1), &admin).status, 0u);
    PeerRequest r = Only(_Ins_Room_Ins_Entity_Create);
    EXPECT_EQ(r.nCode, Room_Owner_Entity(special.GetData()));
    EXPECT_EQ(CTDCode(r.nCode).GetType(), 2u);

    // A special room edited without a room code creates one: parameter 1, no room tag.
    CDriveTLV edit;
    edit.AddLargeInt(_Tag_Element, Code(2, 7));
    edit.AddString(_Tag_Room_Name, "new");
    EXPECT_EQ(Cmd(_Cmd_Edit_SpecialRoom | kServerBit, User(1), &edit).status, 0u);
    r = Only(_Ins_Room_Ins_Edit_SpecialRoom);
    EXPECT_EQ(r.nParam, 1u);
    EXPECT_EQ(Tags(r.body),
              (std::vector<uint16_t>{_Tag_Entry, _Tag_Room_Name, _Tag_Type, _Tag_Limit}));

    // Removed members travel as 8-byte codes however short the command stored them.
    CDriveTLV rm;
    rm.AddLargeInt(_Tag_Room, Room_Code(4));
    rm.AddInt(_Tag_Mode, kRoom_Op_Remove);
    rm.AddInt(_Tag_Player, 77);
    EXPECT_EQ(Cmd(_Cmd_Invite_Member, User(1), &rm).status, 0u);
    r = Only(_Ins_Room_Ins_Member);
    EXPECT_EQ(Value(r.body, _Tag_Player), std::string("\x4d\0\0\0\0\0\0\0", 8));
}

TEST_F(RoomLocalTest, TheLastRoomLeavingTheAssistantTakesItsConversation) {
    uint64_t a = rooms->Seed({User(1)}, "a");
    uint64_t b = rooms->Seed({User(1)}, "b");
    Open(User(1));
    CDriveTLV list;
    list.AddInt(_Tag_Mode, 0);
    list.AddInt(_Tag_Get_Type, kRoom_Get_Server);
    ASSERT_EQ(Cmd(_Cmd_Room_List_Room, User(1), &list).status, 0u);
    // The dialog table belongs to the looper's thread; the test reads and writes it there.
    auto on_dialogs = [&](const std::function<void(Gable_Dialog&)>& fn) {
        EXPECT_TRUE(On_Looper(User(1), [&](GTDMessage& store) { fn(*store.Dialog_Table()); }));
    };
    for (auto [room, secs] : {std::pair{a, 100u}, std::pair{b, 200u}}) {
        Cecord_Dialog head{};
        head.nCode = room;
        uint8_t last[56] = {};
        uint64_t code = secs;
        std::memcpy(last, &code, 8);
        CDriveTLV body;
        body.AddTLV(_Tag_Dialog_Last, last, sizeof last);
        on_dialogs([&](Gable_Dialog& d) {
            EXPECT_TRUE(d.Insert_Dialog(&head, body.GetBuf(), body.GetLen()));
        });
    }
    auto assist = [&](uint64_t room, uint8_t v) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Room, room);
        t.AddInt(_Tag_Mode, 12);
        t.AddChar(_Tag_Flag, v);
        EXPECT_EQ(Cmd(_Cmd_Setup_Room, User(1), &t).status, 0u);
    };
    auto entry = [&](uint64_t room) {
        uint32_t v = 99;
        on_dialogs([&](Gable_Dialog& d) {
            if (const uint8_t* r = d.Get_Dialog(room)) v = (Room_Get<uint32_t>(r, 8) >> 3) & 0x3F;
        });
        return v;
    };
    auto has_assistant = [&] {
        bool found = false;
        on_dialogs([&](Gable_Dialog& d) {
            found = d.Get_Dialog(Gable_Dialog::Assistant_Code()) != nullptr;
        });
        return found;
    };
    assist(a, 1);
    assist(b, 1);
    EXPECT_EQ(entry(a), 1u);
    EXPECT_EQ((Store(User(1))->Get_Group(&a)->nWord >> 5) & 1, 1u);
    ASSERT_TRUE(has_assistant());
    // b leaves; a is still inside, so the assistant stays.
    assist(b, 0);
    EXPECT_EQ(entry(b), 0u);
    EXPECT_TRUE(has_assistant());
    assist(a, 0);
    EXPECT_FALSE(has_assistant());
    EXPECT_EQ((Store(User(1))->Get_Group(&a)->nWord >> 5) & 1, 0u);
}

}  // namespace
