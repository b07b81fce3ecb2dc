// Verification codes, registration and passwords. Passwords and codes travel
// only as MD5 digests under AES keys derived from a code or the login check
// block; the requests made before any session exists are protected with the
// pre-login key.
#include <string.h>

#include <string>

#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr uint32_t kInsVerify = 0x00040007;
constexpr uint32_t kInsRegister = 0x00040008;
constexpr uint32_t kInsQueryCode = 0x00040009;
constexpr uint32_t kInsRequestCode = 0x0004000A;
constexpr uint32_t kInsForget = 0x0004000C;
constexpr uint32_t kInsSelectVerify = 0x0004000D;
constexpr uint32_t kInsSetPassword = 0x041B008F;
constexpr uint32_t kInsCompare = 0x041B00A2;
constexpr uint32_t kInsCheckCode = 0x001B009B;
constexpr uint32_t kInsReplacePhone = 0x01040087;

constexpr uint16_t kTagNew = 3;
constexpr uint16_t kTagSent = 4;
constexpr uint16_t kTagAccount = 5;
constexpr uint16_t kTagDevice = 7;
constexpr uint16_t kTagCode = 48;
constexpr uint16_t kTagPassword = 125;
constexpr uint16_t kTagOld = 126;
constexpr uint16_t kTagNewPassword = 127;
constexpr uint16_t kTagNickname = 256;
constexpr uint16_t kTagFlag = 660;
constexpr uint16_t kTagVerify = 679;
constexpr uint16_t kTagStep = 739;
constexpr uint16_t kTagIssuer = 815;
constexpr uint16_t kTagKind = 34304;
constexpr uint16_t kTagProof = 34314;

constexpr Account_Bind kVerify[] = {
    {0x101, &CAccountMain::Cmd_Acct_Verify, nullptr, &CAccountServer::Ins_Account_Verify},
    {0x102, &CAccountMain::Cmd_Acct_Register, nullptr, &CAccountServer::Ins_Account_Register},
    {0x107, &CAccountMain::Cmd_Acct_QueryVerifyCode, nullptr,
     &CAccountServer::Ins_Account_QueryVerifyCode},
    {0x113, &CAccountMain::Cmd_Acct_Request_Verify, nullptr,
     &CAccountServer::Ins_Account_Request_Verify},
    {0x115, &CAccountMain::Cmd_Acct_Set_Password, nullptr,
     &CAccountServer::Ins_Account_Set_Password},
    {0x119, &CAccountMain::Cmd_Acct_Forget_Password, nullptr,
     &CAccountServer::Ins_Account_Forget_Password},
    {0x11C, &CAccountMain::Cmd_Acct_Select_Verify, nullptr,
     &CAccountServer::Ins_Account_Select_Verify},
    {0x11F, nullptr, &CAccountServer::Ins_Account_CheckCode,
     &CAccountServer::Ins_Account_CheckCode},
    {0x1D5, &CAccountMain::Cmd_Operator_Ins_ComparePassword, nullptr,
     &CAccountServer::Ins_Operator_Ins_ComparePassword},
    {0x1D6, &CAccountMain::Cmd_Element_Ins_ReplacePhone, nullptr,
     &CAccountServer::Ins_Element_Ins_ReplacePhone},
};

// A 16-byte value derived from secrets, wiped when it goes.
struct Sealed {
    uint8_t b[16] = {};
    ~Sealed() { explicit_bzero(b, sizeof b); }
};

void md5(const std::string& s, uint8_t out[16]) {
    CTDCrypto c;
    c.MD5(s.data(), static_cast<unsigned>(s.size()), out);
}

// AES_key(MD5(text)).
void sealDigest(const std::string& text, const uint8_t key[16], Sealed& out) {
    CTDCrypto c;
    md5(text, out.b);
    c.Encrypt(out.b, out.b, 16, key);
}

// AES_MD5(code)(MD5(text)).
void sealWithCode(const std::string& text, const std::string& code, Sealed& out) {
    Sealed k;
    md5(code, k.b);
    sealDigest(text, k.b, out);
}

void wipe(std::string& s) {
    explicit_bzero(s.data(), s.size());
}

}  // namespace

const Account_Family g_acctVerify = Account_Rows(kVerify);

void CAccountServer::Ins_Account_Verify(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagAccount);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsVerify);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(kTagSent, a.c_str());
    Protect_PreLogin();
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Register(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagSent);
    std::string p = mAsk.SeekString(kTagPassword);
    std::string v = mAsk.SeekString(kTagVerify);
    std::string device = mAsk.SeekString(kTagDevice);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsRegister);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(kTagSent, a.c_str());
    m_pAsk->AddString(kTagNickname, mAsk.SeekString(kTagNickname));
    Sealed password, proof;
    sealWithCode(p, v, password);
    sealWithCode(v, v, proof);
    wipe(p);
    wipe(v);
    m_pAsk->AddTLV(kTagPassword, password.b, 16);
    m_pAsk->AddTLV(kTagProof, proof.b, 16);
    m_pAsk->AddChar(kTagFlag, 1);
    m_pAsk->AddLargeInt(kTagIssuer, mAsk.SeekLargeInt(kTagIssuer));
    if (mAsk.SeekTLV(kTagKind)) m_pAsk->AddInt(kTagKind, mAsk.GetInt());
    if (!device.empty()) m_pAsk->AddString(kTagDevice, device.c_str());
    Protect_PreLogin();
    Send_Ask(false, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0 && ret) mRsp.AddLargeInt(kTagCode, ret->SeekLargeInt(kTagAccount));
             }));
}

void CAccountServer::Ins_Account_QueryVerifyCode(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagSent);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsQueryCode);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->Set_Param(mAsk.SeekInt(kTagStep));
    m_pAsk->AddString(kTagSent, a.c_str());
    m_pAsk->AddString(kTagProof, mAsk.SeekString(kTagVerify));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Request_Verify(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagAccount);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsRequestCode);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(kTagSent, a.c_str());
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Set_Password(const CEngRspHandler& step) {
    std::string p = mAsk.SeekString(kTagOld), p2 = mAsk.SeekString(kTagNewPassword);
    uint64_t code = mAsk.SeekLargeInt(kTagCode);
    std::string device = mAsk.SeekString(kTagDevice);
    uint8_t block[16];
    Account_Check_Block(block);
    Sealed oldP, newP;
    sealDigest(p, block, oldP);
    sealDigest(p2, block, newP);
    wipe(p);
    wipe(p2);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsSetPassword);
    m_pAsk->Set_Code(code);
    m_pAsk->AddTLV(kTagOld, oldP.b, 16);
    m_pAsk->AddTLV(kTagNewPassword, newP.b, 16);
    m_pAsk->AddLargeInt(kTagDevice, String_To_Code(device.c_str(), nullptr));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Forget_Password(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagSent);
    std::string v = mAsk.SeekString(kTagProof);
    std::string p = mAsk.SeekString(kTagPassword);
    Sealed password, proof;
    sealWithCode(p, v, password);
    sealWithCode(v, v, proof);
    wipe(p);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsForget);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(kTagSent, a.c_str());
    m_pAsk->AddTLV(kTagPassword, password.b, 16);
    m_pAsk->AddTLV(kTagProof, proof.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Select_Verify(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(kTagSent);
    std::string v = mAsk.SeekString(kTagProof);
    Sealed proof;
    sealWithCode(v, v, proof);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsSelectVerify);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(kTagSent, a.c_str());
    m_pAsk->AddTLV(kTagProof, proof.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_CheckCode(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(kTagCode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsCheckCode);
    m_pAsk->Set_Code(code);
    m_pAsk->Set_From(code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_ComparePassword(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(kTagCode);
    std::string p = mAsk.SeekString(kTagPassword);
    uint8_t block[16];
    Account_Check_Block(block);
    Sealed sealed;
    sealDigest(p, block, sealed);
    wipe(p);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsCompare);
    m_pAsk->Set_Code(code);
    m_pAsk->AddTLV(kTagPassword, sealed.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_ReplacePhone(const CEngRspHandler& step) {
    uint32_t n = mAsk.SeekInt(kTagStep);
    std::string a = mAsk.SeekString(kTagSent), name = mAsk.SeekString(kTagNew);
    std::string v = mAsk.SeekString(kTagProof);
    uint8_t flag = mAsk.SeekChar(kTagFlag);
    Sealed proof;
    sealWithCode(v, v, proof);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsReplacePhone);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->Set_Param(n);
    if (n >= 1 && n <= 3) {
        m_pAsk->AddString(kTagSent, a.c_str());
        m_pAsk->AddString(kTagNew, name.c_str());
    }
    if (n == 3) {
        m_pAsk->AddTLV(kTagProof, proof.b, 16);
        m_pAsk->AddChar(kTagFlag, flag);
    }
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountMain::Cmd_Acct_Verify() {
    Test_Endpoint(kTagAccount);
    Ins_Account_Verify(nullptr);
}

void CAccountMain::Cmd_Acct_Register() {
    Test_Endpoint(kTagSent);
    Ins_Account_Register(nullptr);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Acct_QueryVerifyCode() {
    Test_Endpoint(kTagSent);
    Ins_Account_QueryVerifyCode(nullptr);
}

void CAccountMain::Cmd_Acct_Request_Verify() {
    Ins_Account_Request_Verify(nullptr);
}

void CAccountMain::Cmd_Acct_Set_Password() {
    mAsk.AddLargeInt(kTagCode, Looper()->Code());
    Ins_Account_Set_Password(nullptr);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Acct_Forget_Password() {
    Ins_Account_Forget_Password(nullptr);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Acct_Select_Verify() {
    Ins_Account_Select_Verify(nullptr);
}

void CAccountMain::Cmd_Operator_Ins_ComparePassword() {
    Ins_Operator_Ins_ComparePassword(nullptr);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Element_Ins_ReplacePhone() {
    uint32_t n = mAsk.SeekInt(kTagStep);
    std::string name = mAsk.SeekString(kTagNew);
    uint64_t user = Looper()->Code();
    Ins_Element_Ins_ReplacePhone([this, n, name, user](uint32_t status, CEngRetPacket*, void*) {
        if (status == 0 && n == 3) {
            if (GTDPublic* pub = GTD_Public()) {
                std::string text = acnt::Address_Mode() != 0 ? name + "*" : name;
                pub->Insert_Account(user, text.c_str(), nullptr);
            }
        }
        return mRsp;
    });
}
