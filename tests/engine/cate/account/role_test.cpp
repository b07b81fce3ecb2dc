// Roles: the root requests and their check, the role list kept on the
// device, and the product codes refused without a request.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gable/gable_rank.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class RoleTest : public AccountUserTest {};

TEST_F(RoleTest, GrantSendsTheShortRoleNumberAndAChecksumOverItsBody) {
    Reply(0x18000, 0);
    CDriveTLV t;
    t.AddInt(714, 0x10005);
    t.AddLargeInt(51, 42);
    EXPECT_EQ(Cmd(0x124, User(), &t).status, 0u);
    PeerRequest r = Only(0x18000);
    CTDCode system;
    system.SetServer(129);
    EXPECT_EQ(r.nCode, system.GetData());
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{714, 656, 51, 256}));
    EXPECT_EQ(Value(r.body, 714), std::string("\x05\x00", 2));
    // No login ran on this looper: the token is all zero.
    uint8_t token[16] = {}, check[8];
    CTDCrypto().Make_Check(r.body.GetBuf(), r.body.GetLen(), token, check);
    EXPECT_EQ(Bytes(r.check.data(), 8), Bytes(check, 8));
}

TEST_F(RoleTest, RoleListStoresEveryWholeRecordAndTheHandlerAnswersTheStatus) {
    CDriveTLV body;
    body.AddTLV(651, std::string(16, 'a').data(), 16);
    body.AddTLV(651, std::string(8, 'b').data(), 8);
    body.AddTLV(651, (std::string(8, 'c') + std::string(12, 'd')).data(), 20);
    Reply(0x18081, 0, body);
    Answer a = Cmd(0x126, User());
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Only(0x18081).bTcp);

    std::vector<std::string> roles;
    CEngLooper* l = CEngLooper::Find_Looper(User());
    ASSERT_TRUE(l && l->m_pUser);
    l->m_pUser->m_pRole->Select_Role(
        0, [&](const Record_Role* r) { roles.push_back(Bytes(r, sizeof *r)); });
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, (std::vector<std::string>{std::string(16, 'a'),
                                               std::string(8, 'c') + std::string(8, 'd')}));

    // The players of a role: the status through the handler, the body through the request-only
    // entry.
    Reply(0x18082, 0, body);
    EXPECT_TRUE(Cmd(0x127, User()).body.empty());
    EXPECT_EQ(Cmd(0x127 | kServerBit, User()).body, Bytes(body.GetBuf(), body.GetLen()));
}

TEST_F(RoleTest, ProductHandOverRefusesCodesFrom3073WithoutARequest) {
    Reply(0x4010101, 0);
    CDriveTLV t;
    t.AddLargeInt(48, Code(3, 3073));
    EXPECT_EQ(Cmd(0x129, User(), &t).status, 537u);
    EXPECT_TRUE(Sent(0x4010101).empty());
    t.Clear();
    t.AddLargeInt(48, Code(3, 3072));
    EXPECT_EQ(Cmd(0x129, User(), &t).status, 0u);
    EXPECT_EQ(Value(Only(0x4010101).body, 48).size(), 8u);
}

}  // namespace
