// Roles and licences through the peer: what is stored, what is handed over, what a later
// local read answers, and elements shorter than their record.
#include <gtest/gtest.h>

#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerRoleTest = PlayerTest;

CDriveTLV Mode(uint32_t mode) {
    CDriveTLV t;
    t.AddInt(_Tag_Get_Type, mode);
    return t;
}

std::vector<uint64_t> Links(const Answer& a) {
    std::vector<uint64_t> out;
    CDriveTLV t = a.Tlv();
    for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = t.GetData(&len);
        uint64_t link = 0;
        if (len >= 32) std::memcpy(&link, v + 24, 8);
        out.push_back(link);
    }
    return out;
}

TEST_F(PlayerRoleTest, RoleDownloadStoresHandsOverAndTheLocalListFollowsTheLatest) {
    uint64_t company = Code(2, 11), land = Code(4, 12), shop = Code(2, 13);
    CPeerPlayer::Profile p = players->Get_Profile(User());
    p.roles = {Role(User(), 3u << 16, 0, company),
               Role(User(), 1u << 16, 1, shop),  // expired long ago: stored, not handed
               Role(User(), 1u << 16, 0, land),
               Role(User(), 0x61u << 16, 1, land),  // later entry of one residence wins
               std::string(20, 'x')};               // shorter than a role: skipped
    players->Set_Profile(User(), p);
    Answer a = Cmd(_Cmd_Player_Get_PlayerEntityRole, User());
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Only(_Ins_Operator_Ins_OperatorRole).bTcp);
    EXPECT_EQ(Companies(), (std::vector<uint64_t>{company}));
    EXPECT_EQ(Residents(), (std::vector<std::pair<uint64_t, uint32_t>>{{land, 18}}));

    CDriveTLV local = Mode(1);
    Answer listed = Cmd(_Cmd_Player_Get_MyBusinessList, User(), &local);
    ASSERT_EQ(listed.status, 0u);
    EXPECT_EQ(Links(listed).size(), 4u);

    // A later download without the shop: it stays stored but is no longer the user's.
    clock->advance(std::chrono::seconds(5));
    p.roles = {Role(User(), 3u << 16, 0, company)};
    players->Set_Profile(User(), p);
    CDriveTLV server = Mode(2);
    Answer fresh = Cmd(_Cmd_Player_Get_MyBusinessList, User(), &server);
    EXPECT_EQ(Links(fresh), (std::vector<uint64_t>{company}));
    EXPECT_EQ(Links(Cmd(_Cmd_Player_Get_MyBusinessList, User(), &local)),
              (std::vector<uint64_t>{company}));

    // An empty download leaves the roles and their mark alone.
    p.roles.clear();
    players->Set_Profile(User(), p);
    EXPECT_EQ(Cmd(_Cmd_Player_Get_PlayerEntityRole, User()).status, 0u);
    EXPECT_EQ(Links(Cmd(_Cmd_Player_Get_MyBusinessList, User(), &local)),
              (std::vector<uint64_t>{company}));
}

TEST_F(PlayerRoleTest, LicencesShorterThanTheirRecordAreNotStoredButPassedOn) {
    CPeerPlayer::Profile p = players->Get_Profile(User());
    p.licences.push_back(std::string(40, 'y'));
    players->Set_Profile(User(), p);
    CDriveTLV empty;
    empty.AddChar(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Player_Licenselist, User(), &empty).status, 0x10100u);

    Answer server = Cmd(_Cmd_Player_Get_License, User());
    ASSERT_EQ(server.status, 0u);
    EXPECT_EQ(server.Tlv().CountTag(_Tag_Data), 2u);

    std::vector<Answer> partial;
    CDriveTLV both;
    both.AddChar(_Tag_Get_Type, 3);
    Answer last = Cmd(_Cmd_Player_Licenselist, User(), &both, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, 0x10065u);
    EXPECT_EQ(partial[0].Tlv().CountTag(_Tag_Data), 1u);  // only the whole licence was stored
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().CountTag(_Tag_Data), 2u);
}

TEST_F(PlayerRoleTest, RequestsSendTheirTagsEvenWhenTheCommandLacksThem) {
    Reply(_Ins_Operator_Ins_SetLicense, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_SetLicense | kServerBit, User()).status, 0u);
    EXPECT_EQ(Tags(Only(_Ins_Operator_Ins_SetLicense).body),
              (std::vector<uint16_t>{_Tag_Time, 692, _Tag_Code, _Tag_Player}));

    // The system-role list takes the client's own kind first.
    Reply(_Ins_Collect_Get_List, 0);
    CDriveTLV kind;
    kind.AddInt(_Tag_Mode, 9);
    EXPECT_EQ(Cmd(_Cmd_Player_Eg_GetSystemRoles, User(), &kind).status, 0u);
    EXPECT_EQ(Only(_Ins_Collect_Get_List).nParam, 9u);
}

}  // namespace

namespace {

// The account module asks for roles and licences at the first login, as internal commands
// whose answers reach no client: the player module stores them all the same.
TEST_F(PlayerRoleTest, FirstLoginStoresTheAccountsRolesAndLicences) {
    uint64_t code = accounts->Add_Account("velto2026", "tide2026");
    players->Seed({code});
    ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);
    CDriveTLV local;
    local.AddInt(_Tag_Get_Type, 1);
    // The login's internal commands run behind the answer: each read is one more round trip.
    Answer a;
    for (int i = 0; i < 5000 && Links(a).empty(); ++i)
        a = Cmd(_Cmd_Player_Get_MyBusinessList, code, &local);
    EXPECT_EQ(Links(a).size(), 1u);
    CDriveTLV licences;
    licences.AddChar(_Tag_Get_Type, 1);
    Answer l;
    for (int i = 0; i < 5000 && l.Tlv().CountTag(_Tag_Data) == 0; ++i)
        l = Cmd(_Cmd_Player_Licenselist, code, &licences);
    EXPECT_EQ(l.Tlv().CountTag(_Tag_Data), 1u);
}

}  // namespace
