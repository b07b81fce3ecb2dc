// Verification codes, registration and passwords. Passwords and codes travel
// only as MD5 digests under AES keys derived from a code or the login check
// block; the requests made before any session exists are protected with the
// pre-login key.
#include <string.h>

#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr Account_Bind kVerify[] = {
    {_Cmd_Acct_Verify, &CAccountMain::Cmd_Acct_Verify, nullptr,
     &CAccountServer::Ins_Account_Verify},
    {_Cmd_Acct_Register, &CAccountMain::Cmd_Acct_Register, nullptr,
     &CAccountServer::Ins_Account_Register},
    {_Cmd_Acct_QueryVerifyCode, &CAccountMain::Cmd_Acct_QueryVerifyCode, nullptr,
     &CAccountServer::Ins_Account_QueryVerifyCode},
    {_Cmd_Acct_Request_Verify, &CAccountMain::Cmd_Acct_Request_Verify, nullptr,
     &CAccountServer::Ins_Account_Request_Verify},
    {_Cmd_Acct_Set_Password, &CAccountMain::Cmd_Acct_Set_Password, nullptr,
     &CAccountServer::Ins_Account_Set_Password},
    {_Cmd_Acct_Forget_Password, &CAccountMain::Cmd_Acct_Forget_Password, nullptr,
     &CAccountServer::Ins_Account_Forget_Password},
    {_Cmd_Acct_Select_Verify, &CAccountMain::Cmd_Acct_Select_Verify, nullptr,
     &CAccountServer::Ins_Account_Select_Verify},
    {_Cmd_Acct_CheckCode, nullptr, &CAccountServer::Ins_Account_CheckCode,
     &CAccountServer::Ins_Account_CheckCode},
    {_Cmd_Operator_Ins_ComparePassword, &CAccountMain::Cmd_Operator_Ins_ComparePassword, nullptr,
     &CAccountServer::Ins_Operator_Ins_ComparePassword},
    {_Cmd_Element_Ins_ReplacePhone, &CAccountMain::Cmd_Element_Ins_ReplacePhone, nullptr,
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
    std::string a = mAsk.SeekString(_Tag_Account);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Register_Verify);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    Protect_PreLogin();
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Register(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(_Tag_Phone);
    std::string p = mAsk.SeekString(_Tag_Password);
    std::string v = mAsk.SeekString(_Tag_VerifyCode);
    std::string device = mAsk.SeekString(_Tag_Device);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Register_Register);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    Sealed password, proof;
    sealWithCode(p, v, password);
    sealWithCode(v, v, proof);
    wipe(p);
    wipe(v);
    m_pAsk->AddTLV(_Tag_Password, password.b, 16);
    m_pAsk->AddTLV(_Tag_VerifyProof, proof.b, 16);
    m_pAsk->AddChar(_Tag_Flag, 1);
    m_pAsk->AddLargeInt(_Tag_Issuer, mAsk.SeekLargeInt(_Tag_Issuer));
    if (mAsk.SeekTLV(_Tag_Addr)) m_pAsk->AddInt(_Tag_Addr, mAsk.GetInt());
    if (!device.empty()) m_pAsk->AddString(_Tag_Device, device.c_str());
    Protect_PreLogin();
    Send_Ask(false, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0 && ret)
                     mRsp.AddLargeInt(_Tag_Code, ret->SeekLargeInt(_Tag_Account));
             }));
}

void CAccountServer::Ins_Account_QueryVerifyCode(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(_Tag_Phone);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Register_QueryVerifyCode);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    m_pAsk->AddString(_Tag_VerifyProof, mAsk.SeekString(_Tag_VerifyCode));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Request_Verify(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(_Tag_Account);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Account_Request_Verify);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Set_Password(const CEngRspHandler& step) {
    std::string p = mAsk.SeekString(_Tag_Password_Old), p2 = mAsk.SeekString(_Tag_Password_New);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    std::string device = mAsk.SeekString(_Tag_Device);
    uint8_t block[16];
    Account_Check_Block(block);
    Sealed oldP, newP;
    sealDigest(p, block, oldP);
    sealDigest(p2, block, newP);
    wipe(p);
    wipe(p2);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Password);
    m_pAsk->Set_Code(code);
    m_pAsk->AddTLV(_Tag_Password_Old, oldP.b, 16);
    m_pAsk->AddTLV(_Tag_Password_New, newP.b, 16);
    m_pAsk->AddLargeInt(_Tag_Device, String_To_Code(device.c_str(), nullptr));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Forget_Password(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(_Tag_Phone);
    std::string v = mAsk.SeekString(_Tag_VerifyProof);
    std::string p = mAsk.SeekString(_Tag_Password);
    Sealed password, proof;
    sealWithCode(p, v, password);
    sealWithCode(v, v, proof);
    wipe(p);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Forget_Password);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    m_pAsk->AddTLV(_Tag_Password, password.b, 16);
    m_pAsk->AddTLV(_Tag_VerifyProof, proof.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_Select_Verify(const CEngRspHandler& step) {
    std::string a = mAsk.SeekString(_Tag_Phone);
    std::string v = mAsk.SeekString(_Tag_VerifyProof);
    Sealed proof;
    sealWithCode(v, v, proof);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Select_Verify);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->AddString(_Tag_Phone, a.c_str());
    m_pAsk->AddTLV(_Tag_VerifyProof, proof.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Account_CheckCode(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_CheckCode);
    m_pAsk->Set_Code(code);
    m_pAsk->Set_From(code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_ComparePassword(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    std::string p = mAsk.SeekString(_Tag_Password);
    uint8_t block[16];
    Account_Check_Block(block);
    Sealed sealed;
    sealDigest(p, block, sealed);
    wipe(p);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_ComparePassword);
    m_pAsk->Set_Code(code);
    m_pAsk->AddTLV(_Tag_Password, sealed.b, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_ReplacePhone(const CEngRspHandler& step) {
    uint32_t n = mAsk.SeekInt(_Tag_Mode);
    std::string a = mAsk.SeekString(_Tag_Phone), name = mAsk.SeekString(_Tag_Name);
    std::string v = mAsk.SeekString(_Tag_VerifyProof);
    uint8_t flag = mAsk.SeekChar(_Tag_Flag);
    Sealed proof;
    sealWithCode(v, v, proof);
    wipe(v);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_ReplacePhone);
    m_pAsk->Set_Code(Register_Code(a.c_str()));
    m_pAsk->Set_Param(n);
    if (n >= 1 && n <= 3) {
        m_pAsk->AddString(_Tag_Phone, a.c_str());
        m_pAsk->AddString(_Tag_Name, name.c_str());
    }
    if (n == 3) {
        m_pAsk->AddTLV(_Tag_VerifyProof, proof.b, 16);
        m_pAsk->AddChar(_Tag_Flag, flag);
    }
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountMain::Cmd_Acct_Verify() {
    Test_Endpoint(_Tag_Account);
    Ins_Account_Verify(nullptr);
}

void CAccountMain::Cmd_Acct_Register() {
    Test_Endpoint(_Tag_Phone);
    Ins_Account_Register(nullptr);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Acct_QueryVerifyCode() {
    Test_Endpoint(_Tag_Phone);
    Ins_Account_QueryVerifyCode(nullptr);
}

void CAccountMain::Cmd_Acct_Request_Verify() {
    Ins_Account_Request_Verify(nullptr);
}

void CAccountMain::Cmd_Acct_Set_Password() {
    mAsk.AddLargeInt(_Tag_Code, Looper()->Code());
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
    uint32_t n = mAsk.SeekInt(_Tag_Mode);
    std::string name = mAsk.SeekString(_Tag_Name);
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
