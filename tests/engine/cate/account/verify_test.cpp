// Verification codes, registration and passwords against the peer.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class VerifyTest : public AccountEngineTest {
protected:
    std::string Sms(const std::string& phone) {
        CDriveTLV t;
        t.AddString(_Tag_Account, phone.c_str());
        EXPECT_EQ(Cmd(_Cmd_Acct_Verify, 0, &t).status, 0u);
        return accounts->Last_Code(phone);
    }
    Answer Register(const std::string& phone, const std::string& password, const std::string& code,
                    const char* device = kDevice) {
        CDriveTLV t;
        t.AddString(_Tag_Phone, phone.c_str());
        t.AddString(_Tag_NickName, "小鱼");
        t.AddString(_Tag_Password, password.c_str());
        t.AddString(_Tag_VerifyCode, code.c_str());
        t.AddLargeInt(_Tag_Issuer, 77);
        if (device) t.AddString(_Tag_Device, device);
        return Cmd(_Cmd_Acct_Register, 0, &t);
    }
};

TEST_F(VerifyTest, ANewPhoneIsVerifiedRegisteredAndLoggedIn) {
    std::string sms = Sms("13900000009");
    ASSERT_EQ(sms.size(), 6u);
    Answer r = Register("13900000009", "fresh-pw", sms);
    ASSERT_EQ(r.status, 0u);
    uint64_t code = r.Tlv().SeekLargeInt(_Tag_Code);
    EXPECT_EQ(code, accounts->Code_Of("13900000009"));
    EXPECT_EQ(Login("13900000009", "fresh-pw").status, 0u);

    // Both pre-login requests were whole blocks, checked and encrypted under the pre-login key.
    int prelogin = 0;
    for (auto& q : peer.Requests())
        if ((q.nIns & 0xFFFFFF) == 0x040007 || (q.nIns & 0xFFFFFF) == 0x040008) {
            ++prelogin;
            EXPECT_EQ(q.nParam, 1u);
            EXPECT_EQ(q.body.GetLen() % 16, 0u);
            EXPECT_TRUE(q.bTcp);
        }
    EXPECT_EQ(prelogin, 2);
}

TEST_F(VerifyTest, RegistrationNeedsTheRightCode) {
    std::string sms = Sms("13900000010");
    std::string wrong = sms == "000000" ? "111111" : "000000";
    EXPECT_EQ(Register("13900000010", "pw", wrong, nullptr).status, 89u);
    EXPECT_EQ(accounts->Code_Of("13900000010"), 0u);
}

TEST_F(VerifyTest, CodesAreCheckedAsTextOrAsProof) {
    std::string sms = Sms("13900000011");
    struct Case {
        uint32_t cmd;
        uint16_t tag;
        std::string code;
        uint32_t status;
    };
    for (const Case& c : {Case{0x107, 679, sms, 0}, Case{0x107, 679, "999999x", 89},
                          Case{0x11C, 34314, sms, 0}, Case{0x11C, 34314, "999999x", 89}}) {
        CDriveTLV t;
        t.AddString(_Tag_Phone, "13900000011");
        t.AddString(c.tag, c.code.c_str());
        EXPECT_EQ(Cmd(c.cmd, 0, &t).status, c.status) << std::hex << c.cmd << " " << c.code;
    }
}

TEST_F(VerifyTest, AForgottenPasswordIsReplacedWithAnSmsCode) {
    accounts->Add_Account("13900000012", "old");
    CDriveTLV ask;
    ask.AddString(_Tag_Account, "13900000012");
    ASSERT_EQ(Cmd(_Cmd_Acct_Request_Verify, 0, &ask).status, 0u);
    std::string sms = accounts->Last_Code("13900000012");
    CDriveTLV t;
    t.AddString(_Tag_Phone, "13900000012");
    t.AddString(_Tag_VerifyProof, sms.c_str());
    t.AddString(_Tag_Password, "new");
    ASSERT_EQ(Cmd(_Cmd_Acct_Forget_Password, 0, &t).status, 0u);
    EXPECT_EQ(Login("13900000012", "old").status, 82u);
    EXPECT_EQ(Login("13900000012", "new").status, 0u);
}

TEST_F(VerifyTest, ALoggedInUserChangesThePasswordOfTheirOwnAccount) {
    uint64_t code = accounts->Add_Account("13900000013", "before");
    ASSERT_EQ(Login("13900000013", "before").status, 0u);
    CDriveTLV t;
    t.AddString(_Tag_Password_Old, "before");
    t.AddString(_Tag_Password_New, "after");
    t.AddString(_Tag_Device, kDevice);
    ASSERT_EQ(Cmd(_Cmd_Acct_Set_Password, code, &t).status, 0u);
    for (auto& q : peer.Requests())
        if ((q.nIns & 0xFFFF) == 0x008F) {
            EXPECT_EQ(q.nCode, code);
            EXPECT_TRUE(q.bCheckOk);
        }
    EXPECT_EQ(Login("13900000013", "after").status, 0u);
}

TEST_F(VerifyTest, ReplacingThePhoneRewritesTheAccountRecordOnlyAtTheLastStep) {
    uint64_t code = accounts->Add_Account("13900000014", "pw");
    ASSERT_EQ(Login("13900000014", "pw").status, 0u);
    std::vector<CDriveTLV> bodies;
    peer.On(_Ins_Element_Ins_ReplacePhone, [&](const PeerRequest& r) {
        bodies.push_back(r.body);
        return PeerReply();
    });
    auto step = [&](uint32_t n) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, n);
        t.AddString(_Tag_Phone, "13900000014");
        t.AddString(_Tag_Name, "13900000099");
        t.AddChar(_Tag_Flag, 1);
        t.AddString(_Tag_VerifyProof, "123456");
        return Cmd(_Cmd_Element_Ins_ReplacePhone, code, &t).status;
    };
    auto name = [&] {
        CDriveTLV list = Cmd(_Cmd_Acct_Account_List, 0).Tlv();
        list.SeekTLV(_Tag_Account);
        uint32_t n = 0;
        const unsigned char* v = list.GetData(&n);
        CDriveTLV item(v, static_cast<int>(n));
        return std::string(item.SeekString(_Tag_Name));
    };
    ASSERT_EQ(step(2), 0u);
    EXPECT_EQ(name(), "13900000014");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_FALSE(bodies[0].SeekTLV(_Tag_VerifyProof));
    ASSERT_EQ(step(3), 0u);
    EXPECT_EQ(name(), "13900000099");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_TRUE(bodies[1].SeekTLV(_Tag_VerifyProof));
    EXPECT_EQ(bodies[1].SeekChar(_Tag_Flag), 1u);
}

}  // namespace
