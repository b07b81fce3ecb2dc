// Player information through the peer: the personal data road, the account number's bounded
// copy, and the lock around the shared player record.
#include <gtest/gtest.h>

#include <thread>

#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerInfoTest = PlayerTest;

CDriveTLV Info_Ask(uint32_t part, uint32_t mode, uint64_t player) {
    CDriveTLV t;
    t.AddInt(_Tag_Access, part);
    t.AddInt(_Tag_Get_Type, mode);
    t.AddLargeInt(_Tag_Code, player);
    return t;
}

TEST_F(PlayerInfoTest, BasicDataComesFromTheServerOnceThenFromTheDevice) {
    CDriveTLV ask = Info_Ask(3, 4, User());
    Answer first = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
    ASSERT_EQ(first.status, 0u);
    CDriveTLV got = first.Tlv();
    CPeerPlayer::Profile p = players->Get_Profile(User());
    EXPECT_EQ(got.SeekInt(_Tag_Birthday), p.nBirthday);
    EXPECT_EQ(got.SeekInt(_Tag_Surname), p.nSurname);
    EXPECT_EQ(got.SeekChar(_Tag_From_Server), 1u);
    EXPECT_EQ(Only(_Ins_Fish_Ins_GetInfo).nParam, 1u);

    Answer second = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
    EXPECT_EQ(second.status, 0u);
    CDriveTLV local = second.Tlv();
    EXPECT_EQ(local.SeekLargeInt(_Tag_Birthday), p.nBirthday);
    EXPECT_EQ(local.SeekInt(_Tag_Zodiac), p.nZodiac);
    EXPECT_EQ(local.SeekInt(_Tag_Gender), p.nGender);
    EXPECT_FALSE(local.SeekTLV(_Tag_From_Server));
    EXPECT_EQ(Sent(_Ins_Fish_Ins_GetInfo).size(), 1u);

    // Gender 0 is written; an absent birthday keeps the stored one.
    CDriveTLV set;
    set.AddInt(_Tag_Gender, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Set_PlayerInfo, User(), &set).status, 0u);
    Record_Player_Info r = Player_Read_Record(User());
    EXPECT_EQ((r.nFlag >> 1) & 3, 0u);
    EXPECT_EQ(r.nBirthday, p.nBirthday);
    EXPECT_EQ(r.nCode, User());
}

TEST_F(PlayerInfoTest, PersonalValueShorterThanItsRecordIsRefusedAndNothingStored) {
    for (uint32_t size : {87u, 88u}) {
        CDriveTLV body;
        std::string v = Le(20000101, 4) + Le(1, 8) + std::string(size - 12, '\0');
        body.AddTLV(_Tag_Data, v.data(), size);
        Reply(_Ins_Fish_Ins_GetInfo, 0, body);
        CDriveTLV ask;
        ask.AddInt(_Tag_Mode, 1);
        ask.AddLargeInt(_Tag_Code, User(size));
        Answer a = Cmd(_Cmd_Player_Get_PlayerInfo, User(), &ask);
        EXPECT_EQ(a.status, size == 88 ? 0u : 0x100FFu) << size;
        EXPECT_EQ(Player_Read_Record(User(size)).nBirthday, size == 88 ? 20000101u : 0u);
    }
}

// An account number longer than its field is cut on a character boundary and ends in a NUL.
TEST_F(PlayerInfoTest, AccountNumberIsCutToItsFieldOnACharacterBoundary) {
    const std::string cases[] = {
        std::string(30, 'a'),                       // 30 characters: the first 23 stay
        std::string(22, 'b') + "鱼鱼",              // a 3-byte character would cross the field
        std::string("渔夫") + std::string(3, 'c'),  // fits whole
    };
    const std::string stored[] = {std::string(23, 'a'), std::string(22, 'b'),
                                  std::string("渔夫ccc")};
    for (size_t i = 0; i < 3; ++i) {
        CDriveTLV body;
        body.AddString(_Tag_Name, cases[i].c_str());
        body.AddInt(_Tag_Time, 1700000000);
        Reply(_Ins_Operator_Ins_Public, 0, body);
        CDriveTLV ask = Info_Ask(4, 2, User(10 + i));
        Answer a = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
        ASSERT_EQ(a.status, 0u);
        EXPECT_STREQ(a.Tlv().SeekString(_Tag_Name), stored[i].c_str()) << i;
        Record_Player_Info r = Player_Read_Record(User(10 + i));
        EXPECT_EQ(Player_Field_Text(r.aAccount, sizeof r.aAccount), stored[i]) << i;
        EXPECT_EQ(r.aAccount[sizeof r.aAccount - 1], 0);
        EXPECT_EQ(r.nRegister, 1700000000u);
    }
    // The device now answers the account number without asking.
    CDriveTLV ask = Info_Ask(4, 4, User(12));
    size_t asked = Sent(_Ins_Operator_Ins_Public).size();
    EXPECT_STREQ(Cmd(_Cmd_Get_PlayerInfo, User(), &ask).Tlv().SeekString(_Tag_Name), "渔夫ccc");
    EXPECT_EQ(Sent(_Ins_Operator_Ins_Public).size(), asked);
}

TEST_F(PlayerInfoTest, PhoneAndRegionAreStoredForTheUser) {
    CDriveTLV phone = Info_Ask(5, 2, 0);
    Answer a = Cmd(_Cmd_Get_PlayerInfo, User(), &phone);
    ASSERT_EQ(a.status, 0u);
    std::string expected = players->Get_Profile(User()).strPhone;
    EXPECT_STREQ(a.Tlv().SeekString(_Tag_Phone), expected.c_str());
    EXPECT_EQ(Only(_Ins_Operator_Ins_SetInfo).nParam, 4u);

    CDriveTLV region;
    region.AddInt(_Tag_Part, 5);
    region.AddLargeInt(_Tag_Region, uint64_t{77} << 42);
    EXPECT_EQ(Cmd(_Cmd_Set_PlayerInfo, User(), &region).status, 0u);
    Record_Player_Info r = Player_Read_Record(User());
    EXPECT_EQ(r.nRegion, uint64_t{77} << 42);
    EXPECT_EQ(Player_Field_Text(r.aPhone, sizeof r.aPhone), expected);
    EXPECT_EQ(players->Get_Profile(User()).nRegion, uint64_t{77} << 42);
}

// Two loopers changing different fields of one shared record at once lose neither change.
TEST_F(PlayerInfoTest, ConcurrentChangesOfOneRecordAreAllKept) {
    Open_User();
    ASSERT_NE(GTD_Player(), nullptr);
    uint64_t code = User(40);
    std::vector<std::thread> writers;
    for (uint32_t bit = 0; bit < 8; ++bit)
        writers.emplace_back([code, bit] {
            for (int i = 0; i < 20; ++i)
                Player_Update_Record(code, [&](Record_Player_Info& r) {
                    r.n12 |= 1u << bit;
                    r.nBirthday += 1;
                });
        });
    for (auto& t : writers) t.join();
    Record_Player_Info r = Player_Read_Record(code);
    EXPECT_EQ(r.n12, 0xFFu);
    EXPECT_EQ(r.nBirthday, 160u);
}

TEST_F(PlayerInfoTest, ProfilePicturesAreWrappedInTheirOrderBeforeUpload) {
    CDriveTLV ask;
    ask.AddInt(_Tag_Part, 1);
    ask.AddTLV(_Tag_Thumb, "t", 1);
    ask.AddTLV(_Tag_Raw, "full", 4);
    ask.AddTLV(_Tag_Media, "mm", 2);
    ask.AddInt(_Tag_Type, 5);
    CEngLooper* l = Open_User();
    ASSERT_NE(l, nullptr);
    // Without a photo module the upload answers that there is none.
    EXPECT_EQ(Cmd(_Cmd_Set_PlayerInfo, User(), &ask).status, 0x10067u);

    // The looper is idle between commands; the wrapper works on the module's command data.
    auto* player = static_cast<CPlayerMain*>(l->Get_Cate(0x300));
    ASSERT_NE(player, nullptr);
    player->mAsk.SetData(ask.GetBuf(), ask.GetLen());
    player->Wrap_Photo_Data();
    std::vector<uint16_t> tags = Tags(player->mAsk);
    std::vector<uint16_t> tail(tags.end() - 3, tags.end());
    EXPECT_EQ(tail, (std::vector<uint16_t>{_Tag_Raw, _Tag_Media, _Tag_Thumb}));
    EXPECT_EQ(Value(player->mAsk, _Tag_Raw), std::string("\xF0\x01\x00\x01\x04\x00\x00\x00"
                                                         "full",
                                                         12));
    EXPECT_EQ(Value(player->mAsk, _Tag_Thumb), std::string("\xF0\x01\x00\x00\x01\x00\x00\x00"
                                                           "t",
                                                           9));
    player->mAsk.Reset();
}

}  // namespace
