// Roles: the root requests and their check, the role list kept on the
// device, and the product codes refused without a request.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_rank.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class RoleTest : public AccountUserTest {};

TEST_F(RoleTest, GrantSendsTheShortRoleNumberAndAChecksumOverItsBody) {
    Reply(_Ins_Role_Set_Authorize, 0);
    CDriveTLV t;
    t.AddInt(_Tag_Role, 0x10005);
    t.AddLargeInt(_Tag_Player, 42);
    EXPECT_EQ(Cmd(_Cmd_Role_Set_Authorize, User(), &t).status, 0u);
    PeerRequest r = Only(_Ins_Role_Set_Authorize);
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
    body.AddTLV(_Tag_Data, std::string(16, 'a').data(), 16);
    body.AddTLV(_Tag_Data, std::string(8, 'b').data(), 8);
    body.AddTLV(_Tag_Data, (std::string(8, 'c') + std::string(12, 'd')).data(), 20);
    Reply(_Ins_Role_Get_Player, 0, body);
    Answer a = Cmd(_Cmd_Role_Get_Player, User());
    EXPECT_EQ(a.status, 0u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Only(_Ins_Role_Get_Player).bTcp);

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
    Reply(_Ins_Role_Get_Role, 0, body);
    EXPECT_TRUE(Cmd(_Cmd_Role_Get_Role, User()).body.empty());
    EXPECT_EQ(Cmd(0x127 | kServerBit, User()).body, Bytes(body.GetBuf(), body.GetLen()));
}

TEST_F(RoleTest, ProductHandOverRefusesCodesFrom3073WithoutARequest) {
    Reply(_Ins_Collect_Role_AdminDelivery, 0);
    CDriveTLV t;
    t.AddLargeInt(_Tag_Code, Code(3, 3073));
    EXPECT_EQ(Cmd(_Cmd_Role_AdminDelivery, User(), &t).status, 537u);
    EXPECT_TRUE(Sent(_Ins_Collect_Role_AdminDelivery).empty());
    t.Clear();
    t.AddLargeInt(_Tag_Code, Code(3, 3072));
    EXPECT_EQ(Cmd(_Cmd_Role_AdminDelivery, User(), &t).status, 0u);
    EXPECT_EQ(Value(Only(_Ins_Collect_Role_AdminDelivery).body, 48).size(), 8u);
}

}  // namespace
