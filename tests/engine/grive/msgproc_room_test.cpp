// Room records: fish gifts kept in step with the messages that refer to them, room events.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

const uint64_t kRoom = Room_Code(9, 5);

class RoomTest : public MsgProcTest {
protected:
    // A message of the room referring to `linked`.
    Csg Ref(uint32_t s, uint8_t type, uint64_t sender, uint64_t linked, uint64_t room = kRoom) {
        return Csg(Msg_Code(s), 16, type, sender, room).Linker(linked);
    }
    CDriveTLV StoredExt(uint64_t code, uint64_t room = kRoom) { return Ext_Of(Stored(room, code)); }
};

TEST_F(RoomTest, GrabIsMarkedByANewerClaimOfTheUser) {
    const uint64_t grab = Msg_Code(200);
    // Stored out of order: the referring messages first, as a history pull may deliver them.
    ASSERT_EQ(1u, Recv(Ref(201, 32, kPeer, grab).Large(0x123, kPeer2).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(grab, 16, 35, kPeer, kRoom).Status(16)));
    EXPECT_FALSE(StoredExt(grab).SeekTLV(_Tag_Taken));

    const uint64_t grab2 = Msg_Code(300);
    ASSERT_EQ(1u, Recv(Ref(302, 32, kPeer, grab2).Large(0x123, kUser).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(grab2, 16, 35, kPeer, kRoom).Status(16)));
    EXPECT_EQ(1, StoredExt(grab2).SeekChar(_Tag_Taken));

    // A food-fish message is taken by any newer referring message.
    const uint64_t food = Msg_Code(400);
    ASSERT_EQ(1u, Recv(Ref(401, 32, kPeer, food).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(food, 16, 45, kPeer, kRoom).Status(16)));
    EXPECT_EQ(1, StoredExt(food).SeekChar(_Tag_Taken));
}

TEST_F(RoomTest, DropTakesCountAndTimeOfTheNewestReference) {
    const uint64_t drop = Msg_Code(500);
    ASSERT_EQ(1u, Recv(Ref(501, 32, kUser, drop).Int(0x290, 11).Short(0x29D, 1).Status(16)));
    ASSERT_EQ(1u, Recv(Ref(502, 32, kPeer, drop).Int(0x290, 12).Short(0x29D, 2).Status(16)));
    ASSERT_EQ(1u, Recv(Csg(drop, 16, 36, kPeer, kRoom).Status(16)));
    CDriveTLV ext = StoredExt(drop);
    EXPECT_EQ(12u, ext.SeekInt(_Tag_Time));
    EXPECT_EQ(2, ext.SeekShort(_Tag_Count));
    EXPECT_EQ(1, ext.SeekChar(_Tag_Taken));
}

TEST_F(RoomTest, RegistrationsUpdateTheReferredGift) {
    const uint64_t gift = Msg_Code(600);
    ASSERT_EQ(1u, Recv(Csg(gift, 16, 38, kPeer, kRoom).Int(0x290, 50).Short(0x29D, 4).Status(16)));
    Clear();
    // The user's own registration, sent: one more participant whatever the times, and the
    // user took part.
    ASSERT_EQ(1u, Recv(Ref(601, 39, kUser, gift).Int(0x290, 1).Status(4096)));
    CDriveTLV ext = StoredExt(gift);
    EXPECT_EQ(5, ext.SeekShort(_Tag_Count));
    EXPECT_EQ(1, ext.SeekChar(_Tag_Taken));
    ASSERT_EQ(2u, Events(kNotify_Chat).size());
    EXPECT_EQ(gift, Head_Of(Events(kNotify_Chat)[0]).nCode);

    // A server registration older than the gift's state changes nothing; a newer one sets both.
    const Bytes before = Stored(kRoom, gift);
    ASSERT_EQ(1u, Recv(Ref(602, 40, kPeer, gift).Int(0x290, 40).Short(0x29D, 9).Status(16)));
    EXPECT_EQ(before, Stored(kRoom, gift));
    ASSERT_EQ(1u, Recv(Ref(603, 40, kPeer, gift).Int(0x290, 70).Short(0x29D, 9).Status(16)));
    ext = StoredExt(gift);
    EXPECT_EQ(9, ext.SeekShort(_Tag_Count));
    EXPECT_EQ(70u, ext.SeekInt(_Tag_Time));
}

TEST_F(RoomTest, ClaimMarksTheGiftOnce) {
    const uint64_t gift = Msg_Code(700);
    ASSERT_EQ(1u, Recv(Csg(gift, 16, 41, kPeer, kRoom).Status(16)));
    Clear();
    EXPECT_EQ(1u, Recv(Ref(701, 46, kPeer2, gift).Status(16)));
    EXPECT_EQ(1, StoredExt(gift).SeekChar(_Tag_Taken));
    EXPECT_EQ(2u, Events(kNotify_Chat).size());  // the gift, then the claim itself
    Clear();
    EXPECT_EQ(1u, Recv(Ref(702, 46, kPeer2, gift).Status(16)));
    EXPECT_EQ(1u, Events(kNotify_Chat).size());
    EXPECT_EQ(1u, StoredExt(gift).CountTag(_Tag_Taken));
}

TEST_F(RoomTest, RoomsOfTypeSixUseOneTableThroughout) {
    const uint64_t room6 = Room_Code(3, 6);
    const uint64_t gift = Msg_Code(800);
    ASSERT_EQ(1u, Recv(Csg(gift, 16, 41, kPeer, room6).Status(16)));
    ASSERT_EQ(1u, Recv(Ref(801, 46, kPeer2, gift, room6).Status(16)));
    EXPECT_EQ(1, StoredExt(gift, room6).SeekChar(_Tag_Taken));

    Record_Cessage h{};
    h.nFrom = room6;
    std::unique_ptr<TDMsg> p(store_->New_Msg(&h, sizeof h));
    EXPECT_EQ(2u, p->loadMsg(0, 2, 20));
    EXPECT_EQ(2u, store_->Delete_DialogAndCessage(room6, 1));
    EXPECT_EQ(0u, p->loadMsg(0, 2, 20));
}

TEST_F(RoomTest, EventsKeepNoNamesAndInvitationsMarkTheNotice) {
    // The user's room-notice conversation holds an invitation request of class 4, type 32.
    const uint64_t notices = Csg_System_Code(kUser, 32);
    Csg invite = Csg(Msg_Code(900), 4, 32, kPeer, notices).Status(16);
    ASSERT_EQ(1u, Recv(invite));
    Clear();
    Csg event = Csg(Msg_Code(900), 200, 50, kPeer, kRoom).Status(16);
    ASSERT_EQ(1u, Recv(event));
    EXPECT_EQ(1, Ext_Of(Stored(notices, invite.h.nCode)).SeekChar(_Tag_Flag));
    ASSERT_EQ(2u, Events(kNotify_Chat).size());
    EXPECT_EQ(invite.h.nCode, Head_Of(Events(kNotify_Chat)[0]).nCode);

    // Class 200 type 43 and other classes take the base path: a revoke of another class works.
    Csg text = Csg(Msg_Code(901), 100, 32, kPeer, kRoom).Text("x").Status(16);
    ASSERT_EQ(1u, Recv(text));
    EXPECT_EQ(0u, Recv(Csg(Msg_Code(902), 100, MsgTypeDelete, kPeer, kRoom)
                           .Large(_Tag_Code, text.h.nCode)
                           .Status(16)));
    EXPECT_EQ(MsgTypeDelete, Head_Of(Stored(kRoom, text.h.nCode)).Type());
}

}  // namespace
