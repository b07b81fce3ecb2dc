#include "client/rooms/TDXDataRoom.h"

#include <gtest/gtest.h>

#include "RoomFixture.h"
#include "client/core/TDXCode.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

using RoomRecordTest = RoomTest;

TDXTLV groupTlv(uint64_t code, uint32_t flags, uint32_t token, const std::string& name,
                uint32_t count) {
    TDXBytes g;
    putLE<uint64_t>(g, 0, code);
    putLE<uint32_t>(g, 8, flags);
    putLE<uint32_t>(g, 12, token);
    g.resize(32, 0);
    TDXTLV t;
    t.addTagWithData(_Tag_Group, g);
    t.addTagWithString(_Tag_Room_Name, name);
    t.addTagWithInt(_Tag_Count, count);
    return t;
}

TDXBytes memberRecord(uint64_t player, uint32_t flags, const std::string& name,
                      const std::string& spell, uint32_t token = 0) {
    TDXBytes m(72, 0);
    putLE<uint64_t>(m, 0, player);
    putLE<uint32_t>(m, 8, flags);
    putLE<uint32_t>(m, 20, token);
    std::copy(name.begin(), name.end(), m.begin() + 32);
    std::copy(spell.begin(), spell.end(), m.begin() + 64);
    return m;
}

TEST_F(RoomRecordTest, GroupRecordGivesRoleHelperAndNoticeWithNameAndCount) {
    const uint64_t code = roomCodeOf(3);
    auto t = groupTlv(code, 0x2000 | 0x0C | 0x20, 77, "钓友群", 5);
    auto g = TDXData::initWithTlv<TDXDataRoom>(&t);
    EXPECT_EQ(g->code, code);
    EXPECT_EQ(g->roleType(), kRoomRoleOwner);
    EXPECT_TRUE(g->isRoomHelp);
    EXPECT_EQ(g->msgNotice, 1);
    EXPECT_EQ(g->token(), 77u);
    EXPECT_EQ(g->roomName(), "钓友群");
    EXPECT_EQ(g->memberCount(), 5u);
    EXPECT_FALSE(g->isPulled);

    // Without a group record nothing changes.
    TDXTLV other;
    other.addTagWithString(_Tag_Room_Name, "x");
    g->updateWithTlv(&other);
    EXPECT_EQ(g->roomName(), "钓友群");
}

TEST_F(RoomRecordTest, RoomRecordFieldsSilenceStatesAndShortOrLongRecords) {
    const uint64_t code = roomCodeOf(4, kRoomKindTask);
    TDXBytes r(170, 0xEE);  // longer than the record: cut
    std::fill(r.begin(), r.begin() + 160, 0);
    putLE<uint64_t>(r, 0, code);
    putLE<uint16_t>(r, 8, 0x0400 | 0x02 | 0x80);
    putLE<uint16_t>(r, 16, 9);
    r[19] = 20;
    putLE<uint64_t>(r, 40, 0x2000000055);
    putLE<uint32_t>(r, 52, 1500);
    putLE<uint32_t>(r, 72, 1);
    putLE<uint16_t>(r, 96, 11);
    putLE<uint16_t>(r, 122, 4);
    putLE<uint32_t>(r, 124, 1800000000);
    TDXTLV t;
    t.addTagWithData(_Tag_Room, r);
    t.addTagWithString(_Tag_NickName, "船队");
    t.addTagWithString(_Tag_Sign, "签名");
    auto room = TDXData::initWithTlv<TDXDataRoom>(&t);
    EXPECT_TRUE(room->isPulled);
    EXPECT_EQ(room->code, code);
    EXPECT_EQ(room->freeEntry, 1);
    EXPECT_TRUE(room->isNoGiftWalk);
    EXPECT_EQ(room->isForbit, 1);
    EXPECT_EQ(room->forbitTime, 1800000000u);
    EXPECT_EQ(room->memberCount(), 9u);
    EXPECT_EQ(room->bubbleFish, 20);
    EXPECT_EQ(room->donateFish, 1500u);
    EXPECT_TRUE(room->isTaskEnd);
    EXPECT_EQ(room->reportCount, 4u);
    ASSERT_EQ(room->mArrScene.size(), 13u);
    EXPECT_EQ(room->mArrScene[0], 11);
    EXPECT_EQ(room->roomName(), "船队");
    EXPECT_EQ(room->roomSign, "签名");
    // A task room belongs to its sponsor.
    EXPECT_EQ(room->entityCode(), 0x2000000055u);

    // State 3 is not a silence.
    putLE<uint16_t>(r, 8, 0x0600);
    TDXTLV t3;
    t3.addTagWithData(_Tag_Room, r);
    EXPECT_EQ(TDXData::initWithTlv<TDXDataRoom>(&t3)->isForbit, 0);

    // Eight bytes: the code and zeros; no name tag 0x100 leaves the name empty even with 0x903.
    TDXTLV shortT;
    shortT.addTagWithData(_Tag_Room, TDXBytes(r.begin(), r.begin() + 8));
    shortT.addTagWithString(_Tag_Room_Name, "list name");
    auto s = TDXData::initWithTlv<TDXDataRoom>(&shortT);
    EXPECT_EQ(s->code, code);
    EXPECT_EQ(s->memberCount(), 0u);
    EXPECT_EQ(s->forbitTime, 0u);
    EXPECT_EQ(s->roomName(), "");
}

TEST_F(RoomRecordTest, EntityKindAndInviteRights) {
    auto room = TDXData::init<TDXDataRoom>();
    room->code = roomCodeOf(8, kRoomKindEntity);
    room->sponsorCode = 99;
    EXPECT_EQ(room->roomType(), kRoomKindEntity);
    EXPECT_EQ(room->entityCode(), TDXCodeRoom::getCodeWithVeltoType(kRoomKindEntity, room->code));
    EXPECT_NE(room->entityCode(), 99u);

    struct Case {
        uint16_t freeEntry;
        uint32_t role;
        bool can;
    } cases[] = {{1, kRoomRoleMember, true},
                 {0, kRoomRoleAdmin, true},
                 {0, kRoomRoleMember, false},
                 {0, kRoomRoleOwner, true}};
    for (auto c : cases) {
        room->freeEntry = c.freeEntry;
        room->setRoleType(c.role);
        EXPECT_EQ(room->canInvate(), c.can) << c.freeEntry << " " << c.role;
    }
}

TEST_F(RoomRecordTest, GroupTakesCountsFromTheRoomItsNameTextPulled) {
    auto group = TDXData::init<TDXDataGroup>();
    group->code = roomCodeOf(5);
    EXPECT_EQ(group->memberCount(), 0u);
    auto pulled = TDXData::init<TDXDataRoom>();
    pulled->setMemberCount(12);
    pulled->setToken(34);
    group->roomNameText()->dataPulled = pulled;
    EXPECT_EQ(group->memberCount(), 12u);
    EXPECT_EQ(group->token(), 34u);

    // Renaming rebuilds the text and keeps its icon.
    group->roomNameText()->dataIcon = std::make_shared<const TDXBytes>(TDXBytes{1, 2});
    group->setRoomName("新名");
    EXPECT_EQ(group->roomNameText()->showText(), "新名");
    ASSERT_TRUE(group->roomNameText()->dataIcon);
    EXPECT_EQ(group->roomNameText()->dataIcon->size(), 2u);
}

TEST_F(RoomRecordTest, MemberRecordReadsFlagsAndFullWidthNames) {
    const std::string name31(31, 'n');
    const uint32_t flags = (1u << 2) | (2u << 3) | (7u << 6) | (9u << 14) | (1u << 22);
    TDXTLV t;
    t.addTagWithData(_Tag_Room_Single, memberRecord(0x1000000002, flags, name31, "abcdefgh", 55));
    auto m = TDXData::initWithTlv<TDXDataRoomMember>(&t);
    EXPECT_EQ(m->playerCode, 0x1000000002u);
    EXPECT_TRUE(m->isVisitor);
    EXPECT_EQ(m->roleType, kRoomRoleAdmin);
    EXPECT_EQ(m->number, 7u);
    EXPECT_EQ(m->roleEx, 9);
    EXPECT_TRUE(m->hasCleanMsg);
    EXPECT_EQ(m->token, 55u);
    EXPECT_EQ(m->memberName(), name31);
    EXPECT_EQ(m->nickSpell, "abcdefgh");
    ASSERT_TRUE(m->tlvData);

    // A name that fills its field without a NUL stops at the field's end.
    TDXBytes full = memberRecord(1, 0, "", "");
    std::fill(full.begin() + 32, full.begin() + 64, 'x');
    TDXTLV f;
    f.addTagWithData(_Tag_Room_Single, full);
    EXPECT_EQ(TDXData::initWithTlv<TDXDataRoomMember>(&f)->memberName(), std::string(32, 'x'));

    // The name text pulls within the room with the member's token.
    m->roomCode = roomCodeOf(2);
    auto text = m->memberNameText();
    EXPECT_EQ(m->pType, 32u);
    EXPECT_EQ(text->elementCode, m->roomCode);
    EXPECT_EQ(text->roomToken, 55u);
}

}  // namespace
