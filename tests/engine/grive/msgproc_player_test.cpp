// Person-to-person records: claims of fish gifts and player events.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

class PersonTest : public MsgProcTest {
protected:
    Csg Gift() { return Csg(Msg_Code(100), 16, 43, kUser, kPeer).Text("silver").Status(16); }
    Csg Claim(uint32_t s, uint64_t sender) {
        return Csg(Msg_Code(s), 16, 44, sender, kPeer).Linker(Gift().h.nCode).Status(16);
    }
};

TEST_F(PersonTest, ClaimMarksTheGiftOnceAndLeavesNoTrace) {
    ASSERT_EQ(1u, Recv(Gift()));
    Clear();
    EXPECT_EQ(0u, Recv(Claim(101, kPeer)));
    EXPECT_TRUE(Stored(kPeer, Msg_Code(101)).empty());
    Bytes gift = Stored(kPeer, Gift().h.nCode);
    EXPECT_EQ(1, Ext_Of(gift).SeekChar(_Tag_Taken));
    ASSERT_EQ(1u, Events(kNotify_Chat).size());
    EXPECT_EQ(gift, Events(kNotify_Chat)[0]);

    Clear();
    EXPECT_EQ(0u, Recv(Claim(102, kPeer)));
    EXPECT_TRUE(Events(kNotify_Chat).empty());
    EXPECT_EQ(gift, Stored(kPeer, Gift().h.nCode));
    EXPECT_TRUE(Stored(kPeer, Msg_Code(102)).empty());
}

TEST_F(PersonTest, OwnClaimDoesNotTouchTheGift) {
    ASSERT_EQ(1u, Recv(Gift()));
    const Bytes before = Stored(kPeer, Gift().h.nCode);
    EXPECT_EQ(0u, Recv(Claim(101, kUser)));
    EXPECT_EQ(before, Stored(kPeer, Gift().h.nCode));
    EXPECT_TRUE(Stored(kPeer, Msg_Code(101)).empty());
}

TEST_F(PersonTest, EventsAndGiftsAreNeverRevokes) {
    ASSERT_EQ(1u, Recv(Gift()));
    for (uint8_t cls : {1, 16}) {
        Csg notice = Csg(Msg_Code(110 + cls), cls, MsgTypeDelete, kUser, kPeer)
                         .Large(_Tag_Code, Gift().h.nCode)
                         .Status(16);
        EXPECT_EQ(1u, Recv(notice)) << int(cls);
        EXPECT_FALSE(Stored(kPeer, notice.h.nCode).empty());
    }
    EXPECT_EQ(43, Head_Of(Stored(kPeer, Gift().h.nCode)).Type());
}

}  // namespace
