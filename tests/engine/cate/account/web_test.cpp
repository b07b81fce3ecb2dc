// Web tokens in both directions, the bare login, and the QR-code requests.
#include <gtest/gtest.h>

#include <array>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/account/user_fixture.h"

namespace {

class WebTest : public AccountUserTest {
protected:
    static std::array<uint8_t, 16> Web_Key() {
        std::array<uint8_t, 16> k{};
        std::memcpy(k.data(), Engine_Config().webDataKey.data(), 16);
        return k;
    }
    static std::string Seal(const std::string& plain, const uint8_t key[16], bool encrypt = true) {
        std::string out(plain.size(), '\0');
        CTDCrypto c;
        if (encrypt)
            c.Encrypt(plain.data(), out.data(), static_cast<unsigned>(plain.size()), key);
        else
            c.Decrypt(plain.data(), out.data(), static_cast<unsigned>(plain.size()), key);
        return out;
    }
};

TEST_F(WebTest, DataTokenCarriesTheArgumentsTheCodeAndTheOpenedSecret) {
    const std::string secret = "0123456789abcdef";
    uint8_t zero[16] = {};  // this looper's key A
    CDriveTLV b;
    std::string sealed = Seal(secret, zero);
    b.AddTLV(_Tag_Random, sealed.data(), 16);
    Reply(_Ins_Operator_Ins_AskWebAuth, 0, b);
    CDriveTLV args;
    args.AddString(_Tag_Name, "page");
    Answer a = Cmd(_Cmd_Acct_WebData_Crypto, User(), &args);
    ASSERT_EQ(a.status, 0u);
    std::string token = Value(a.Tlv(), 651);
    ASSERT_EQ(token.size() % 16, 0u);
    auto key = Web_Key();
    std::string plain = Seal(token, key.data(), false);
    CDriveTLV t(reinterpret_cast<const unsigned char*>(plain.data()),
                static_cast<int>(plain.size()));
    std::vector<uint16_t> tags = Tags(t);
    ASSERT_GE(tags.size(), 3u);
    EXPECT_EQ(std::vector<uint16_t>(tags.begin(), tags.begin() + 3),
              (std::vector<uint16_t>{3, 5, 34313}));
    EXPECT_EQ(std::string(t.SeekString(_Tag_Name)), "page");
    EXPECT_EQ(t.SeekLargeInt(_Tag_Account), User());
    EXPECT_EQ(Value(t, 34313), secret);
    EXPECT_TRUE(Only(_Ins_Operator_Ins_AskWebAuth).body.GetLen() == 0);
}

TEST_F(WebTest, TokenLoginOpensTheSessionOfTheCodeInsideIt) {
    const uint64_t code = User(5);
    const std::string r = "RRRRRRRRRRRRRRRR", keyA = "AAAAAAAAAAAAAAAA";
    CDriveTLV token;
    token.AddLargeInt(_Tag_Account, code);
    token.AddTLV(_Tag_Random, r.data(), 16);
    token.AddString(9, "kept");
    std::string plain(reinterpret_cast<const char*>(token.GetBuf()), token.GetLen());
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    auto web = Web_Key();
    CDriveTLV args;
    std::string sealed = Seal(plain, web.data());
    args.AddTLV(_Tag_Data, sealed.data(), static_cast<uint32_t>(sealed.size()));

    CDriveTLV b;
    std::string k = Seal(keyA, reinterpret_cast<const uint8_t*>(r.data()));
    b.AddTLV(_Tag_Data, k.data(), 16);
    b.AddChar(_Tag_Start, 0x33);
    Reply(_Ins_Operator_Ins_AckWebAuth, 0, b);
    Answer a = Cmd(0x117 | kServerBit, User(), &args);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{5, 9}));

    PeerRequest req = Only(_Ins_Operator_Ins_AckWebAuth);
    EXPECT_EQ(req.nCode, code);
    EXPECT_EQ(Value(req.body, 651), Seal(r, reinterpret_cast<const uint8_t*>(r.data())));
    CEngLooper* l = CEngLooper::Find_Looper(code);
    ASSERT_NE(l, nullptr);
    uint8_t got[16], zero[16] = {};
    l->Key_A(got);
    EXPECT_EQ(Bytes(got, 16), keyA);
    l->Key_B(got);  // no tag 713 in the answer
    EXPECT_EQ(Bytes(got, 16), Bytes(zero, 16));
    EXPECT_EQ(l->Session_Byte(), 0x33);
    uint8_t rec[192];
    EXPECT_FALSE(Session(code, rec));  // not stored

    // Bytes that open to no account are refused before any request.
    CDriveTLV junk;
    junk.AddTLV(_Tag_Data, std::string(32, 'j').data(), 32);
    EXPECT_EQ(Cmd(0x117 | kServerBit, User(), &junk).status, 0x100FFu);
    EXPECT_EQ(Sent(_Ins_Operator_Ins_AckWebAuth).size(), 1u);
}

TEST_F(WebTest, BareLoginOpensTheSessionAndTouchesNoAccountState) {
    uint64_t code = accounts->Add_Account("13800000002", "pw");
    CDriveTLV t;
    t.AddString(_Tag_Account, "13800000002");
    t.AddString(_Tag_Password, "pw");
    t.AddString(_Tag_Device, kDevice);
    Answer a = Cmd(0x110 | kServerBit, 0, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), (std::vector<uint16_t>{48}));
    EXPECT_EQ(a.Tlv().SeekLargeInt(_Tag_Code), code);
    EXPECT_NE(CEngLooper::Find_Looper(code), nullptr);
    EXPECT_EQ(g_nActiveCode.load(), 0u);
    EXPECT_EQ(GTD_Public()->Account()->Select_Working(), nullptr);

    // A lookup that names no account ends the login.
    Reply(_Ins_Element_Ins_Home, 0);
    EXPECT_EQ(Cmd(0x110 | kServerBit, 0, &t).status, 523u);
}

TEST_F(WebTest, QrRequests) {
    peer.OnAny([](const PeerRequest&) {
        PeerReply r;
        r.body.AddInt(1, 1);  // status only reaches the client
        return r;
    });
    EXPECT_TRUE(Cmd(_Cmd_Operator_Ins_OtherLogout, User()).body.empty());
    EXPECT_EQ(Only(_Ins_Operator_Ins_OtherLogout).body.GetLen(), 0u);
    CDriveTLV t;
    t.AddChar(_Tag_Track, 1);
    EXPECT_EQ(Cmd(_Cmd_Operator_Ins_OtherLogout, User(), &t).status, 0u);
    EXPECT_EQ(Tags(Sent(_Ins_Operator_Ins_OtherLogout).back().body), (std::vector<uint16_t>{819}));

    const uint64_t qr = (uint64_t{1} << 63) | Code(6, 0x3FF, 77) | 0x3Fu;
    CDriveTLV q;
    q.AddLargeInt(_Tag_Code, qr);
    EXPECT_TRUE(Cmd(0x1D2 | kServerBit, User(), &q).body.empty());
    CTDCode target((uint64_t{1} << 63) | (qr & 0x3FFFFu));
    target.SetServer(129);
    EXPECT_EQ(Only(_Ins_Element_Ins_Insert_Scan).nCode, target.GetData());
    EXPECT_EQ(Cmd(_Cmd_Element_Ins_Insert_Scan, User(), &q).status, 0x10068u);
}

}  // namespace
