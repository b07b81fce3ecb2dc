// The player record's two TLV forms, its name and seal texts, equality across record kinds, and
// the reference records and tables beside it.
#include "client/core/TDXDataPlayer.h"

#include <gtest/gtest.h>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/players/TDXPlayerInfoHelper.h"
#include "client/core/TDXDataRegion.h"

namespace {

TDXBytes sealList(std::initializer_list<uint32_t> values) {
    TDXTLV inner;
    for (uint32_t v : values) inner.addTagWithInt(706, v);
    return inner.data();
}

std::shared_ptr<TDXDataPlayer> filledPlayer() {
    TDXTLV t;
    t.addTagWithString(256, "海风");
    t.addTagWithString(259, "今天出海");
    t.addTagWithString(3, "haifeng");
    t.addTagWithInt(267, 19900101);
    t.addTagWithInt(268, 0x102);  // only the low byte is the gender
    t.addTagWithInt(19, 5);
    t.addTagWithInt(20, 12);
    t.addTagWithInt(18, 33);
    t.addTagWithLargeInt(144, 110100);
    t.addTagWithString(35095, "haifeng");
    t.addTagWithData(1287, sealList({3, 8}));
    auto p = TDXData::initWithTlv<TDXDataPlayer>(&t);
    p->playerCode = 0x1000000002;
    return p;
}

TEST(PlayerRecord, BasicFormReadsEveryFieldAndOverwritesOnTheNextRead) {
    auto p = filledPlayer();
    EXPECT_EQ(p->nickName(), "海风");
    EXPECT_EQ(p->signature, "今天出海");
    EXPECT_EQ(p->tidemarID, "haifeng");
    EXPECT_EQ(p->birthday, 19900101u);
    EXPECT_EQ(p->gender, 2);
    EXPECT_EQ(p->zodiac, 5u);
    EXPECT_EQ(p->horoscope, 12u);
    EXPECT_EQ(p->surname()->surIndex, 33u);
    EXPECT_EQ(p->city()->regionCode, 110100u);
    EXPECT_EQ(p->signs, (std::vector<uint32_t>{3, 8}));

    // Only the phone: everything else of the basic form is cleared, the seals stay.
    TDXTLV phoneOnly;
    phoneOnly.addTagWithString(4, "13800000000");
    p->updateWithTlv(&phoneOnly);
    EXPECT_EQ(p->phone, "13800000000");
    EXPECT_EQ(p->nickName(), "");
    EXPECT_EQ(p->signature, "");
    EXPECT_EQ(p->tidemarID, "");
    EXPECT_EQ(p->birthday, 0u);
    EXPECT_EQ(p->city()->regionCode, 0u);
    EXPECT_EQ(p->signs, (std::vector<uint32_t>{3, 8}));
    EXPECT_EQ(p->playerCode, 0x1000000002u);  // never read from a TLV

    // A seal element without values empties the list.
    TDXTLV emptySeals;
    emptySeals.addTagWithData(1287, sealList({}));
    p->updateWithTlv(&emptySeals);
    EXPECT_TRUE(p->signs.empty());
}

TEST(PlayerRecord, AccountStateFormLeavesTheRecordAndIsAppliedOnlyWhenAsked) {
    for (uint8_t form : {2, 3, 6, 7}) {
        SCOPED_TRACE(form);
        auto p = filledPlayer();
        TDXTLV t;
        t.addTagWithByte(739, form);
        t.addTagWithString(256, "别人");
        t.addTagWithShort(4736, 9);
        t.addTagWithByte(19, 1);
        p->updateWithTlv(&t);
        EXPECT_EQ(p->nickName(), "海风");
        EXPECT_EQ(p->zodiac, 5u);
        EXPECT_EQ(p->bill, 0u);  // the record is not the account's: nothing applied
        EXPECT_TRUE(TDXDataPlayer::isAccountStateForm(&t));

        p->updateAccountStateWithTlv(&t);
        EXPECT_EQ(p->bill, 9u);
        EXPECT_EQ(p->isHonor, 1u);
        EXPECT_EQ(p->nickName(), "海风");
    }
    for (uint8_t form : {1, 4}) {
        TDXTLV t;
        t.addTagWithByte(739, form);
        t.addTagWithString(256, "基本");
        EXPECT_FALSE(TDXDataPlayer::isAccountStateForm(&t));
        EXPECT_EQ(TDXData::initWithTlv<TDXDataPlayer>(&t)->nickName(), "基本");
    }
}

TEST(PlayerRecord, RenamingKeepsTheIconAndTheNameTextFollowsThePartType) {
    auto p = filledPlayer();
    auto icon = std::make_shared<const TDXBytes>(TDXBytes{1, 2, 3});
    p->nickNameText()->dataIcon = icon;
    p->setNickName("新名字");
    EXPECT_EQ(p->nickNameText()->dataIcon, icon);
    EXPECT_EQ(p->nickNameText()->showText(), "新名字");

    auto member = TDXData::init<TDXDataPlayer>();
    member->playerCode = 0x1000000003;
    member->pType = TDXDataPartion::kRoomMember;
    member->elementCode = 0x77;
    ASSERT_EQ(member->nickNameText()->array.size(), 1u);
    EXPECT_EQ(member->nickNameText()->array[0]->type, TDXDataPartion::kRoomMember);
    EXPECT_EQ(member->nickNameText()->array[0]->elementCode, 0x77u);
}

TEST(PlayerRecord, PlayersAreEqualByCodeAcrossRecordKinds) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = 0x1000000002;
    auto p = filledPlayer();
    EXPECT_TRUE(p->isEqual(f.get()));
    EXPECT_TRUE(p->isEqual(static_cast<const TDXData*>(f.get())));
    auto other = filledPlayer();
    other->playerCode = 0x1000000009;
    EXPECT_FALSE(p->isEqual(other.get()));
}

TEST(PlayerRecord, SealAndCharmNames) {
    EXPECT_EQ(TDXDataPlayer::getSignNameWithType(0), "空章");
    EXPECT_EQ(TDXDataPlayer::getSignNameWithType(8), "鱼帝章");
    EXPECT_EQ(TDXDataPlayer::getSignNameWithType(9), "");
    const struct {
        uint16_t type;
        const char* name;
        std::optional<TDXColor> color;
    } cases[] = {
        {848, "漂亮符", 0xFFFF7573}, {873, "有为符", 0xFF59D7A9}, {862, "", 0xFF59D7A9},
        {905, "贵人符", 0xFF43C6F3}, {906, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::optional<TDXColor> color = 0x1;
        EXPECT_EQ(TDXDataPlayer::getSymbolNameWithType(c.type, &color), c.name);
        EXPECT_EQ(color, c.color);
    }
}

TDXBytes surnameEntry(int32_t index, const std::string& name, size_t size = 68) {
    TDXBytes b(size, 0);
    for (int k = 0; k < 4; ++k) b[static_cast<size_t>(k)] = static_cast<uint8_t>(index >> (8 * k));
    for (size_t i = 0; i < name.size() && 4 + i < size; ++i) b[4 + i] = uint8_t(name[i]);
    return b;
}

TEST(Surnames, EntriesKeepTheLastNameAndAreCutToTheirRecord) {
    TDXTLV t;
    t.addTagWithData(651, surnameEntry(3, "王"));
    t.addTagWithData(651, surnameEntry(7, ""));
    auto s = TDXData::initWithTlv<TDXDataSurname>(&t);
    EXPECT_EQ(s->surIndex, 7u);
    EXPECT_EQ(s->surName, "王");
    ASSERT_EQ(s->surNames.size(), 2u);
    EXPECT_EQ(s->surNames[1]->surName, "王");
    EXPECT_EQ(s->surNames[1]->surIndex, 7u);

    // 64 name bytes without a NUL end at the record's end; bytes beyond 68 are not read.
    TDXTLV longEntry;
    longEntry.addTagWithData(651, surnameEntry(9, std::string(70, 'a'), 80));
    auto l = TDXData::initWithTlv<TDXDataSurname>(&longEntry);
    EXPECT_EQ(l->surName, std::string(64, 'a'));
}

TEST(Regions, RegionReadsNameAndCode) {
    TDXTLV t;
    t.addTagWithString(256, "浙江");
    t.addTagWithLargeInt(48, 330000);
    auto r = TDXData::initWithTlv<TDXdataRegion>(&t);
    EXPECT_EQ(r->reginName, "浙江");
    EXPECT_EQ(r->regionCode, 330000u);
    auto empty = TDXData::initWithTlv<TDXdataRegion>(static_cast<const TDXTLV*>(nullptr));
    EXPECT_EQ(empty->reginName, "");
}

TEST(PersonalTables, IndexesAndTexts) {
    EXPECT_EQ(TDXPlayerInfoHelper::getPersonSexWithIndex(2), "女");
    EXPECT_EQ(TDXPlayerInfoHelper::getPersonSexWithIndex(3), std::nullopt);
    EXPECT_EQ(TDXPlayerInfoHelper::getHorosCopeIndex("双鱼座"), 12u);
    EXPECT_EQ(TDXPlayerInfoHelper::getPersonAnimalWithIndex(1), "鼠");
    EXPECT_EQ(TDXPlayerInfoHelper::getPersonAnimalIndex("猫"), std::nullopt);
    EXPECT_EQ(TDXPlayerInfoHelper::getHorosCopeWithIndex(0), "");
}

}  // namespace
