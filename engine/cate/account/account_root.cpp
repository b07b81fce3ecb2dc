// Root operator login: a server random and a password proof with one
// instruction whose parameter word selects the operation. The token it makes
// keys the root role requests; no session record and no looper are made.
#include <string.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr Account_Bind kRoot[] = {
    {_Cmd_Root_Random, &CAccountMain::Cmd_Root_Random, nullptr, &CAccountServer::Ins_Root_Random},
    {_Cmd_Root_Login, &CAccountMain::Cmd_Root_Login, nullptr, &CAccountServer::Ins_Root_Login},
    {_Cmd_Root_Loginout, &CAccountMain::Cmd_Root_Loginout, nullptr,
     &CAccountServer::Ins_Root_Loginout},
};

uint64_t registerTarget() {
    CTDCode c;
    c.SetServer(129);
    return c.GetData();
}

void md5(const std::string& s, uint8_t out[16]) {
    CTDCrypto c;
    c.MD5(s.data(), static_cast<unsigned>(s.size()), out);
}

}  // namespace

const Account_Family g_acctRoot = Account_Rows(kRoot);

void CAccountServer::Ins_Root_Random(const CEngRspHandler& step) {
    std::string name = mAsk.SeekString(_Tag_Account);
    uint8_t key[16], proof[16];
    md5(name, key);
    Account_Check_Block(proof);
    CTDCrypto c;
    c.Encrypt(proof, proof, 16, key);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Role_Set_Root);
    m_pAsk->Set_Code(registerTarget());
    m_pAsk->Set_Param(0);
    m_pAsk->Set_Flags((m_pAsk->Get_Flags() & ~0x1Cu) | (2u << 2));
    m_pAsk->AddTLV(_Tag_Data, proof, 16);
    Fill keep = [this](uint32_t status, CEngRetPacket* ret) {
        uint32_t len = 0;
        const unsigned char* v = status == 0 && ret ? ret->SeekData(_Tag_Random, &len) : nullptr;
        if (v && len >= 16) std::memcpy(m_aRandom, v, 16);
    };
    Send_Ask(true, nullptr, Step(step, Status_Only(), keep));
}

void CAccountServer::Ins_Root_Login(const CEngRspHandler& step) {
    std::string password = mAsk.SeekString(_Tag_Password);
    uint8_t key[16], proof[16];
    md5(password, key);
    explicit_bzero(password.data(), password.size());
    CTDCrypto c;
    c.Encrypt(m_aRandom, m_aToken, 16, key);
    explicit_bzero(key, sizeof key);
    Account_Check_Block(proof);
    c.Encrypt(proof, proof, 16, m_aToken);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Role_Set_Root);
    m_pAsk->Set_Code(registerTarget());
    m_pAsk->Set_Param(1);
    m_pAsk->AddTLV(_Tag_Data, proof, 16);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Root_Loginout(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Role_Set_Root);
    m_pAsk->Set_Code(registerTarget());
    m_pAsk->Set_Param(2);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountMain::Cmd_Root_Random() {
    Ins_Root_Random(nullptr);
}

void CAccountMain::Cmd_Root_Login() {
    auto args = std::make_shared<Account_Login_Args>();
    args->args = mAsk;
    Ins_Root_Random([this, args](uint32_t status, CEngRetPacket*, void*) -> CEngRspData {
        if (status != 0) {
            args->Wipe();
            return mRsp;
        }
        mRsp.m_bPost = 0;
        mAsk = args->args;
        args->Wipe();
        Ins_Root_Login(nullptr);
        Account_Wipe(mAsk);
        return mRsp;
    });
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}

void CAccountMain::Cmd_Root_Loginout() {
    Ins_Root_Loginout(nullptr);
}
