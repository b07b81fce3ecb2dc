#include "client/contacts/TDXDataFriend.h"

#include <gtest/gtest.h>

#include "client/contacts/TDXFriendTags.h"
#include "client/core/TDXDataPartion.h"

using namespace friend_tags;

namespace {

std::shared_ptr<TDXDataFriend> friendOf(const TDXTLV& t) {
    return TDXData::initWithTlv<TDXDataFriend>(&t);
}

TEST(TDXDataFriendTest, ReadsAFriendElement) {
    TDXTLV t;
    t.addTagWithLargeInt(kCodeOther, 0x55);
    t.addTagWithLargeInt(kCode, 0x48);
    t.addTagWithString(kName, "渔夫");
    t.addTagWithString(kNote, "老王");
    t.addTagWithString(kSpell, "lw");
    t.addTagWithInt(kIndexLetter, 12);
    t.addTagWithShort(kSealWeek, 3);
    t.addTagWithShort(kSealType, 8);
    t.addTagWithInt(kHeat, 0x104B0);  // only the low 16 bits are the heat: 1200
    t.addTagWithInt(kCreateTime, 1765843200);
    auto f = friendOf(t);

    EXPECT_EQ(f->playerCode, 0x48u);   // tag 48 wins over 55
    EXPECT_EQ(f->nickName(), "老王");  // the note replaces the nickname
    EXPECT_EQ(f->noteName(), "老王");
    EXPECT_EQ(f->noteSpell, "lw");
    EXPECT_EQ(f->nickSpell, "lw");
    EXPECT_EQ(f->retrieval(), "L");
    EXPECT_EQ(f->dataSign->code, 0x48u);
    EXPECT_EQ(f->dataSign->signWeek, 3);
    EXPECT_EQ(f->dataSign->signType, 8);
    EXPECT_EQ(f->dataRecord->hot, 1200);
    EXPECT_EQ(f->dataRecord->createTime, 1765843200u);
    EXPECT_EQ(f->noteNameText()->showNameType, 4);
    EXPECT_EQ(f->noteNameText()->dataCode(), 0x48u);
    ASSERT_TRUE(f->settings && f->dataDaily && f->dataSymbol);

    // Without 48 the code is 55's; an empty note keeps the nickname.
    TDXTLV u;
    u.addTagWithLargeInt(kCodeOther, 0x55);
    u.addTagWithString(kName, "渔夫");
    u.addTagWithString(kNote, "");
    auto g = friendOf(u);
    EXPECT_EQ(g->playerCode, 0x55u);
    EXPECT_EQ(g->nickName(), "渔夫");
}

TEST(TDXDataFriendTest, IndexLetterAndSearchText) {
    auto f = TDXData::init<TDXDataFriend>();
    for (auto [letter, shown] : {std::pair{1u, "A"}, {26u, "Z"}, {0u, "@"}, {27u, "["}}) {
        f->firstLetter = letter;
        EXPECT_EQ(f->retrieval(), shown);
    }
    f->playerCode = 7;
    f->setNickName("first");
    auto nick = f->txtSearchNick();
    f->setNickName("second");
    EXPECT_EQ(f->txtSearchNick(), nick);  // built once, keeps the old name
    ASSERT_EQ(nick->array.size(), 1u);
    EXPECT_EQ(nick->array.front()->type, TDXDataPartion::kPlayerPlain);
    EXPECT_EQ(nick->array.front()->code, 7u);
    EXPECT_TRUE(f->txtSearch()->isEmpty());
}

TEST(TDXDataFriendTest, SubRecordsReadTheirTags) {
    TDXTLV r;
    r.addTagWithInt(kHeatValue, 70000);
    r.addTagWithByte(kNote, 1);
    r.addTagWithInt(kCreateTime, 99);
    auto rec = TDXData::initWithTlv<TDXDataFriendRecord>(&r);
    EXPECT_EQ(rec->hotValue, 4464);  // the low 16 bits of 70000
    EXPECT_EQ(rec->noteSpec, 1);     // inside a relation 269 is the note flag
    EXPECT_EQ(rec->createTime, 99u);

    TDXTLV none;
    none.addTagWithInt(9999, 1);
    auto s = TDXData::initWithTlv<TDXDataFriendSetting>(&none);
    EXPECT_EQ(s->blackFriend + s->blackMe + s->hideSendCycle + s->hideRecvCycle +
                  s->hideWarningMsg + s->hideMyCycle,
              0);
    TDXTLV set;
    set.addTagWithByte(kBlackFriend, 1);
    set.addTagWithByte(kHideRecvCycle, 1);
    s = TDXData::initWithTlv<TDXDataFriendSetting>(&set);
    EXPECT_EQ(s->blackFriend, 1);
    EXPECT_EQ(s->hideRecvCycle, 1);
    EXPECT_EQ(s->hideSendCycle, 0);

    TDXTLV d;
    d.addTagWithInt(kDayValue, 20251216);
    d.addTagWithShort(kScoreGift, 12);
    auto daily = TDXData::initWithTlv<TDXDataFriendDaily>(&d);
    EXPECT_EQ(daily->daily, 20251216u);
    EXPECT_EQ(daily->scoreGift, 12u);
}

TEST(TDXDataFriendTest, GroupMembersComeFromTheirElements) {
    TDXTLV g;
    g.addTagWithLargeInt(kCode, 31);
    g.addTagWithString(kName, "钓友");
    g.addTagWithLargeInt(kFriend, 0x100);
    for (uint64_t code : {0x100u, 0x200u}) {
        TDXTLV m;
        m.addTagWithLargeInt(kCode, code);
        g.addTagWithData(kGroupMember, m.data());
    }
    auto group = TDXData::initWithTlv<TDXDataFriendGroup>(&g);
    EXPECT_EQ(group->code, 31u);
    EXPECT_EQ(group->groupName, "钓友");
    EXPECT_EQ(group->firstCode, 0x100u);
    ASSERT_EQ(group->friends.size(), 2u);
    EXPECT_EQ(group->friends[1]->playerCode, 0x200u);
    EXPECT_FALSE(group->statusOpen);

    TDXTLV bare;
    bare.addTagWithLargeInt(kCode, 32);
    EXPECT_TRUE(TDXData::initWithTlv<TDXDataFriendGroup>(&bare)->friends.empty());
}

TEST(TDXDataFriendTest, CharmWeightTotalsDoNotWrapAt32Bits) {
    std::vector<std::shared_ptr<TDXDataSymbol>> list;
    for (uint16_t type : {848, 860, 880, 900}) {
        TDXTLV t;
        t.addTagWithShort(kCharmType, type);
        t.addTagWithShort(kCharmSent, 65535);
        t.addTagWithShort(kCharmRecv, 2);
        list.push_back(TDXData::initWithTlv<TDXDataSymbol>(&t));
    }
    EXPECT_EQ(TDXDataSymbol::weightOfType(857), 1000u);
    EXPECT_EQ(TDXDataSymbol::weightOfType(873), 10000u);
    EXPECT_EQ(TDXDataSymbol::weightOfType(889), 100000u);
    EXPECT_EQ(TDXDataSymbol::weightOfType(890), 1000000u);
    EXPECT_EQ(TDXDataSymbol::totalWeightSend(list), 65535ull * 1111000ull);
    EXPECT_GT(TDXDataSymbol::totalWeightSend(list), uint64_t(UINT32_MAX));
    EXPECT_EQ(TDXDataSymbol::totalWeightRecv(list), 2ull * 1111000ull);
}

TEST(TDXDataFriendTest, ShortListsReadMissingEntriesAsZero) {
    const std::vector<uint64_t> weekdays = {11, 12};  // a failed answer left it short
    EXPECT_EQ(TDXListEntry(weekdays, 1), 12u);
    EXPECT_EQ(TDXListEntry(weekdays, 6), 0u);
    EXPECT_EQ(TDXListEntry(std::vector<uint32_t>{}, 0), 0u);
}

TEST(TDXDataSignTest, UpdatesEveryTaggedFieldAndKeepsTheText) {
    TDXTLV t;
    t.addTagWithLargeInt(kCode, 5);
    t.addTagWithShort(kSealWeek, 2);
    t.addTagWithShort(kSealType, 6);
    t.addTagWithInt(kKickCount, 4);
    auto s = TDXData::initWithTlv<TDXDataSign>(&t);
    EXPECT_EQ(s->code, 5u);
    EXPECT_EQ(s->signType, 6);
    EXPECT_EQ(s->signKickCount, 4u);
    s->signStr = "1,2,3,0,0,0,8";

    TDXTLV later;
    later.addTagWithShort(kSealWeek, 4);
    s->updateWithTlv(&later);
    EXPECT_EQ(s->signWeek, 4);
    EXPECT_EQ(s->signType, 0);  // absent: reset
    EXPECT_EQ(s->code, 0u);
    EXPECT_EQ(s->signStr, "1,2,3,0,0,0,8");
    s->updateWithTlv(nullptr);
    EXPECT_EQ(s->signWeek, 4);
}

}  // namespace
