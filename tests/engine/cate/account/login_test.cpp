// The login over the real transport against the peer's account side.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class LoginTest : public AccountEngineTest {};

TEST_F(LoginTest, LoginMakesTheSessionAndTheNewKeySignsProtectedRequests) {
    uint64_t code = accounts->Add_Account("13800000001", "secret");
    Answer a = Login("13800000001", "secret");
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_Code), code);
    EXPECT_EQ(t.SeekShort(_Tag_Count), 1u);
    EXPECT_EQ(t.SeekChar(_Tag_Flag), 0u);
    EXPECT_EQ(t.SeekChar(_Tag_P1), 1u);
    EXPECT_EQ(t.SeekChar(_Tag_Addr), 0u);
    EXPECT_EQ(t.SeekChar(_Tag_P2), 0u);

    // The whole exchange went over TCP and carried no password.
    for (auto& r : peer.Requests()) {
        EXPECT_TRUE(r.bTcp) << std::hex << r.nIns;
        CDriveTLV body(r.body);
        EXPECT_EQ(body.SeekData(_Tag_Password, nullptr), nullptr);
    }

    std::array<uint8_t, 16> keyA{}, keyB{};
    ASSERT_TRUE(accounts->Keys(code, keyA, keyB));
    uint8_t rec[192];
    ASSERT_TRUE(Session(code, rec));
    EXPECT_EQ(std::memcmp(rec + 8, keyA.data(), 16), 0);
    EXPECT_EQ(std::memcmp(rec + 24, keyB.data(), 16), 0);
    EXPECT_EQ(rec[84], 1);
    CEngLooper* l = CEngLooper::Find_Looper(code);
    ASSERT_NE(l, nullptr);
    uint8_t key[16];
    l->Key_A(key);
    EXPECT_EQ(std::memcmp(key, keyA.data(), 16), 0);
    EXPECT_EQ(g_nMainAccountCode.load(), code);
    EXPECT_EQ(g_nActiveCode.load(), code);

    // A class-4 request of the new session: the peer checks it with key A.
    CDriveTLV cmp;
    cmp.AddString(_Tag_Password, "secret");
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_ComparePassword, code, &cmp).status, 0u);
    CDriveTLV wrong;
    wrong.AddString(_Tag_Password, "guess");
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_ComparePassword, code, &wrong).status, 82u);
    for (auto& r : peer.Requests())
        if ((r.nIns & 0xFFFF) == 0x00A2) {
            EXPECT_TRUE(r.bCheckOk);
        }
}

TEST_F(LoginTest, ASecondLoginCountsAndKeepsWhatOtherModulesStoredInTheRecord) {
    uint64_t code = accounts->Add_Account("alice", "pw1");
    ASSERT_EQ(Login("alice", "pw1").status, 0u);
    uint8_t rec[192];
    ASSERT_TRUE(Session(code, rec));
    rec[50] = 0x77;
    rec[150] = 0x66;
    rec[84] = 0;
    uint32_t at136 = 0x80000005;
    std::memcpy(rec + 136, &at136, 4);
    ASSERT_TRUE(GTD_Public()->Set_Cession(rec));

    Answer a = Login("alice", "pw1");
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    EXPECT_EQ(t.SeekShort(_Tag_Count), 2u);
    EXPECT_EQ(t.SeekChar(_Tag_P1), 0u);
    ASSERT_TRUE(Session(code, rec));
    EXPECT_EQ(rec[50], 0x77);
    EXPECT_EQ(rec[150], 0x66);
    EXPECT_EQ(rec[84], 1);
    uint32_t at128;
    std::memcpy(&at128, rec + 128, 4);
    EXPECT_EQ(at128 & 0x7FFFFFFF, 5u);
}

TEST_F(LoginTest, WrongPasswordsCountUpAndTheSixthLocksTheAccount) {
    accounts->Add_Account("cleo", "right");
    EXPECT_EQ(Login("cleo", "wrong").Tlv().SeekInt(2), 1u);
    ASSERT_EQ(Login("cleo", "right").status, 0u);  // a right one starts the count again
    for (uint32_t n = 1; n <= 5; ++n) {
        Answer a = Login("cleo", "wrong");
        EXPECT_EQ(a.status, 82u);
        EXPECT_EQ(a.Tlv().SeekInt(2), n);
    }
    EXPECT_EQ(Login("cleo", "wrong").status, 83u);
    EXPECT_EQ(Login("cleo", "right").status, 83u);
}

TEST_F(LoginTest, FailuresAnswerTheirStatusAndRecordNothing) {
    uint64_t code = accounts->Add_Account("bob", "right");
    Answer wrong = Login("bob", "wrong");
    EXPECT_EQ(wrong.status, 82u);
    EXPECT_EQ(wrong.Tlv().SeekInt(_Tag_Status_Value), 1u);  // the first failure today
    EXPECT_EQ(Login("nobody", "x").status, 80u);
    // A home answer without the account's code ends the login.
    peer.On(_Ins_Element_Ins_Home, [](const PeerRequest&) { return PeerReply(); });
    int randoms = peer.Count_Ins(_Ins_Operator_Ins_Random);
    EXPECT_EQ(Login("bob", "right").status, 0x100FFu);
    EXPECT_EQ(peer.Count_Ins(_Ins_Operator_Ins_Random), randoms);

    uint8_t rec[192];
    EXPECT_FALSE(Session(code, rec));
    Answer list = Cmd(_Cmd_Acct_Account_List, 0);
    EXPECT_EQ(list.Tlv().SeekInt(_Tag_Count), 0u);
    EXPECT_EQ(g_nMainAccountCode.load(), 0u);
}

TEST_F(LoginTest, AnAccountAnomalyIsClearedByALoginWithAnSmsCode) {
    uint64_t code = accounts->Add_Account("carol", "pw");
    accounts->Set_Needs_Code(code, true);
    Answer a = Login("carol", "pw");
    ASSERT_EQ(a.status, 84u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(_Tag_Code), code);

    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Code, code);
    ASSERT_EQ(Cmd(_Cmd_Acct_CheckCode, 0, &ask).status, 0u);
    std::string sms = accounts->Last_Code("carol");
    ASSERT_FALSE(sms.empty());
    CDriveTLV extra;
    extra.AddString(_Tag_VerifyCode, sms.c_str());
    EXPECT_EQ(Login("carol", "pw", &extra).status, 0u);
}

TEST_F(LoginTest, ViceAccountsGetTheirOwnSessionsAndLoopers) {
    uint64_t code = accounts->Add_Account("dave", "pw");
    uint64_t v1 = accounts->Add_Vice(code), v2 = accounts->Add_Vice(code);
    Answer a = Login("dave", "pw");
    ASSERT_EQ(a.status, 0u);
    uint32_t len = 0;
    CDriveTLV t = a.Tlv();
    const unsigned char* vice = t.SeekData(_Tag_Vice, &len);
    ASSERT_EQ(len, 24u);
    uint64_t codes[3];
    std::memcpy(codes, vice, 24);
    EXPECT_EQ(codes[0], v1);
    EXPECT_EQ(codes[1], v2);
    EXPECT_EQ(codes[2], 0u);
    std::array<uint8_t, 16> keyA{}, keyB{};
    ASSERT_TRUE(accounts->Keys(code, keyA, keyB));
    for (uint64_t v : {v1, v2}) {
        uint8_t rec[192];
        ASSERT_TRUE(Session(v, rec));
        EXPECT_EQ(std::memcmp(rec + 8, keyA.data(), 16), 0);  // the token is every session's key A
        EXPECT_EQ(rec[84], 0);
        EXPECT_NE(CEngLooper::Find_Looper(v), nullptr);
    }
}

TEST_F(LoginTest, AFullLooperTableFailsTheLoginBeforeAnythingIsStored) {
    for (uint64_t other : {0x1001u, 0x1002u, 0x1003u, 0x1004u}) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Account, other);
        ASSERT_EQ(Cmd(0x11B | kCmdServerBit, 0, &t).status, 0u);
    }
    uint64_t code = accounts->Add_Account("erin", "pw");
    EXPECT_EQ(Login("erin", "pw").status, 0x10070u);
    uint8_t rec[192];
    EXPECT_FALSE(Session(code, rec));
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_List, 0).Tlv().SeekInt(_Tag_Count), 0u);
    EXPECT_EQ(g_nMainAccountCode.load(), 0u);
}

TEST_F(LoginTest, ATestEndpointMarkIsIgnoredInANormalRun) {
    accounts->Add_Account("12345", "pw");
    CDriveTLV extra;
    extra.AddString(_Tag_Host, "10.0.0.9");
    Answer a = Login("12345*", "pw", &extra);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(_Tag_Addr), 0u);
    EXPECT_EQ(GTD_Public()->Select_Setting(6), 0u);
    EXPECT_EQ(GTD_Public()->Select_Setting_Str(7), "");
    CDriveTLV list = Cmd(_Cmd_Acct_Account_List, 0).Tlv();
    ASSERT_TRUE(list.SeekTLV(_Tag_Account));
    uint32_t n = 0;
    const unsigned char* v = list.GetData(&n);
    CDriveTLV item(v, static_cast<int>(n));
    EXPECT_STREQ(item.SeekString(_Tag_Name), "12345");
}

class DevelopLoginTest : public AccountEngineTest {
    std::string Extra_Config() override {
        return "develop_run = 1\nregister_host2 = 127.0.0.1\nregister_port2 = " +
               std::to_string(peer.UdpPort()) +
               "\nlocal_port_a = " + std::to_string(peer.UdpPort()) + "\n";
    }
};

TEST_F(DevelopLoginTest, ATestServerAddressTakesEffectInADevelopmentRun) {
    accounts->Add_Account("12345", "pw");
    CDriveTLV extra;
    extra.AddString(_Tag_Host, "127.0.0.1");
    Answer a = Login("12345*", "pw", &extra);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(_Tag_Addr), 2u);
    EXPECT_EQ(GTD_Public()->Select_Setting(6), 2u);
    EXPECT_EQ(GTD_Public()->Select_Setting_Str(7), "127.0.0.1");
    CDriveTLV list = Cmd(_Cmd_Acct_Account_List, 0).Tlv();
    ASSERT_TRUE(list.SeekTLV(_Tag_Account));
    uint32_t n = 0;
    const unsigned char* v = list.GetData(&n);
    CDriveTLV item(v, static_cast<int>(n));
    EXPECT_STREQ(item.SeekString(_Tag_Name), "12345*");
    for (auto& r : peer.Requests())
        if ((r.nIns & 0xFFFF) == 0x0082 && (r.nIns >> 16) == 4) {
            CDriveTLV body(r.body);
            EXPECT_STREQ(body.SeekString(_Tag_Phone), "12345");
        }
}

TEST_F(LoginTest, RootLoginProvesThePasswordWithTheServerRandom) {
    uint8_t block[16];
    Account_Check_Block(block);
    std::array<uint8_t, 16> random{};
    random.fill(0x42);
    std::vector<uint32_t> params;
    bool proofsOk = true;
    peer.On(_Ins_Role_Set_Root, [&](const PeerRequest& r) {
        params.push_back(r.nParam);
        CDriveTLV body(r.body);
        uint32_t len = 0;
        const unsigned char* proof = body.SeekData(_Tag_Data, &len);
        CTDCrypto c;
        uint8_t key[16], want[16];
        PeerReply rep;
        if (r.nParam == 0) {
            c.MD5("root", 4, key);
            rep.body.AddTLV(_Tag_Random, random.data(), 16);
        } else {
            c.MD5("toor", 4, key);
            uint8_t token[16];
            c.Encrypt(random.data(), token, 16, key);
            std::memcpy(key, token, 16);
        }
        c.Encrypt(block, want, 16, key);
        if (r.nParam <= 1)
            proofsOk = proofsOk && proof && len == 16 && std::memcmp(proof, want, 16) == 0;
        return rep;
    });
    CDriveTLV t;
    t.AddString(_Tag_Account, "root");
    t.AddString(_Tag_Password, "toor");
    EXPECT_EQ(Cmd(_Cmd_Root_Login, 0, &t).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Root_Loginout, 0).status, 0u);
    EXPECT_EQ(params, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(proofsOk);
}

}  // namespace
