// Links to the service's web side and other channels: the bare login, web
// tokens in both directions, and QR-code login and logout of other channels.
#include <string.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kStatusNoAccount = 523;

void Web_Key(uint8_t key[16]) {
    std::memset(key, 0, 16);
    const std::string& k = Engine_Config().webDataKey;
    std::memcpy(key, k.data(), k.size() < 16 ? k.size() : 16);
}

// A 16-byte value of `tag` decrypted with `key`; false when the tag is absent.
bool Decrypt16(CDriveTLV& t, uint16_t tag, const uint8_t key[16], uint8_t out[16]) {
    uint8_t in[16];
    if (!Acct_Field(t, tag, in, sizeof in)) return false;
    CTDCrypto crypto;
    crypto.Decrypt(in, out, 16, key);
    return true;
}

constexpr Account_Bind kWeb[] = {
    {_Cmd_Acct_LoginWeb, nullptr, nullptr, &CAccountServer::Ins_Account_LoginWeb},
    {_Cmd_Acct_WebAddToken, nullptr, nullptr, &CAccountServer::Ins_Account_WebAddToken},
    {_Cmd_Acct_WebData_Crypto, &CAccountMain::Cmd_Acct_WebData_Crypto, nullptr,
     &CAccountServer::Ins_Account_WebData_Crypto},
    {_Cmd_Operator_Ins_Scan, nullptr, &CAccountServer::Ins_Operator_Ins_Scan,
     &CAccountServer::Ins_Operator_Ins_Scan},
    {_Cmd_Element_Ins_Insert_Scan, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Insert_Scan},
    {_Cmd_Element_Ins_Get_Scan, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Get_Scan},
    {_Cmd_Operator_Ins_OtherLogout, nullptr, &CAccountServer::Ins_Operator_Ins_OtherLogout,
     &CAccountServer::Ins_Operator_Ins_OtherLogout},
};

}  // namespace

const Account_Family g_acctWeb = Account_Rows(kWeb);

// ---- bare login: home lookup, random, login, and nothing of the device's bookkeeping ----

void CAccountServer::Ins_Account_LoginWeb(const CEngRspHandler&) {
    auto args = std::make_shared<CEngAskData>(mAsk);
    CAccountServer* m = this;
    CEngRspHandler login = [m, args](uint32_t st, CEngRetPacket*, void*) {
        TD_LOG("Ins_Account_Login :%d", st);
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st == 0) m->mRsp.AddLargeInt(_Tag_Code, args->SeekLargeInt(_Tag_Code));
        return m->mRsp;
    };
    CEngRspHandler random = [m, args, login](uint32_t st, CEngRetPacket*, void*) {
        TD_LOG("Ins_Account_Random :%d", st);
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st != 0) return m->mRsp;
        m->mAsk = *args;
        m->Ins_Account_Login(login);
        return m->mRsp;
    };
    Ins_Account_Home([m, args, random](uint32_t st, CEngRetPacket* ret, void*) {
        TD_LOG("Ins_Account_Home :%d", st);
        // The account's element code, as the lookup answers it.
        uint64_t code = st == 0 && ret ? ret->SeekLargeInt(_Tag_Account) : 0;
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st != 0) return m->mRsp;
        if (code == 0) {
            m->mRsp.m_nStatus = kStatusNoAccount;
            return m->mRsp;
        }
        args->DeleteTag(_Tag_Code);
        args->AddLargeInt(_Tag_Code, code);
        m->mAsk = *args;
        m->Ins_Account_Random(random);
        return m->mRsp;
    });
}

// ---- web data token: the user's code and a fresh server secret for a web page ----

void CAccountMain::Cmd_Acct_WebData_Crypto() {
    Ins_Account_WebData_Crypto(CEngRspHandler());
}

void CAccountServer::Ins_Account_WebData_Crypto(const CEngRspHandler& step) {
    auto args = std::make_shared<CDriveTLV>(mAsk);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AskWebAuth);
    CAccountServer* m = this;
    Send_Ask(true, nullptr, [m, args, step](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        a.Reset();
        a.m_nStatus = st;
        TD_LOG("Ins_Account_WebData_Crypto ret :%d", st);
        if (st == 0) {
            CDriveTLV token(*args);
            token.AddLargeInt(_Tag_Account, m->Looper()->Code());
            uint8_t keyA[16], secret[16];
            m->Looper()->Key_A(keyA);
            if (ret && Decrypt16(*ret, _Tag_Random, keyA, secret))
                token.AddTLV(_Tag_Random, secret, sizeof secret);
            explicit_bzero(keyA, sizeof keyA);
            explicit_bzero(secret, sizeof secret);
            std::vector<uint8_t> plain(token.GetBuf(), token.GetBuf() + token.GetLen());
            plain.resize((plain.size() + 15) / 16 * 16, 0);
            std::vector<uint8_t> sealed(plain.size());
            uint8_t key[16];
            Web_Key(key);
            CTDCrypto crypto;
            crypto.Encrypt(plain.data(), sealed.data(), static_cast<unsigned>(plain.size()), key);
            explicit_bzero(key, sizeof key);
            if (!plain.empty()) explicit_bzero(plain.data(), plain.size());
            a.AddTLV(_Tag_Data, sealed.data(), static_cast<uint32_t>(sealed.size()));
        }
        if (step) step(0, nullptr, nullptr);
        return a;
    });
}

// ---- web token login: a session for the code inside a token made by the web side ----

void CAccountServer::Ins_Account_WebAddToken(const CEngRspHandler& step) {
    uint32_t len = 0;
    const unsigned char* v = Acct_Value(mAsk, _Tag_Data, &len);
    std::vector<uint8_t> plain(v ? v : nullptr, v ? v + len : nullptr);
    // Only whole blocks can be opened; anything else is read as it stands.
    if (!plain.empty() && plain.size() % 16 == 0) {
        uint8_t key[16];
        Web_Key(key);
        CTDCrypto crypto;
        crypto.Decrypt(plain.data(), plain.data(), static_cast<unsigned>(plain.size()), key);
        explicit_bzero(key, sizeof key);
    }
    // The web side pads the token with zeros to whole blocks.
    uint32_t whole = Acct_Whole_Length(plain.data(), static_cast<uint32_t>(plain.size()));
    auto token = std::make_shared<CDriveTLV>(plain.data(), static_cast<int>(whole));
    if (!plain.empty()) explicit_bzero(plain.data(), plain.size());
    uint64_t code = token->SeekLargeInt(_Tag_Account);
    if (code == 0) {
        // Not a token of this service (or not one at all): no session to open.
        TD_LOG("错误：网页令牌中没有账号");
        mRsp.Reset();
        mRsp.m_nStatus = kStatusFailed;
        if (step) step(0, nullptr, nullptr);
        return;
    }

    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AckWebAuth);
    m_pAsk->Set_Code(code);
    auto secret = std::make_shared<std::array<uint8_t, 16>>();
    if (Acct_Field(*token, _Tag_Random, secret->data(), 16)) {
        uint8_t proof[16];
        CTDCrypto crypto;
        crypto.Encrypt(secret->data(), proof, 16, secret->data());
        m_pAsk->AddTLV(_Tag_Data, proof, sizeof proof);
    }
    CAccountServer* m = this;
    Send_Ask(true, nullptr, [m, token, secret, code, step](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        a.Reset();
        a.m_nStatus = st;
        if (st == 0 && ret) {
            uint8_t rec[CEngLooper::kSessionSize] = {};
            std::memcpy(rec, &code, 8);
            Decrypt16(*ret, _Tag_Data, secret->data(), rec + 8);
            Decrypt16(*ret, _Tag_Token, secret->data(), rec + 24);
            if (ret->SeekTLV(_Tag_Start)) rec[81] = static_cast<uint8_t>(ret->GetLargeInt());
            CEngLooper* l = CEngLooper::Open_Looper(rec, code);
            explicit_bzero(rec, sizeof rec);
            if (l) {
                CDriveTLV answer(*token);
                answer.DeleteTag(_Tag_Random);
                if (answer.GetLen()) a.SetData(answer.GetBuf(), answer.GetLen());
            } else {
                a.m_nStatus = kStatusNoLooper;
            }
        }
        explicit_bzero(secret->data(), secret->size());
        if (step) step(0, nullptr, nullptr);
        return a;
    });
}

// ---- QR-code login and logout of other channels ----

namespace {

// A QR code's own code with the registration server's field.
uint64_t Scan_Target(uint64_t code) {
    CTDCode c(code & ((uint64_t{1} << 63) | 0x3FFFFu));
    c.SetServer(kAcctSystemServer);
    return c.GetData();
}

}  // namespace

void CAccountServer::Ins_Operator_Ins_Scan(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Scan);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_Insert_Scan(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Insert_Scan);
    m_pAsk->Set_Code(Scan_Target(code));
    m_pAsk->AddLargeInt(_Tag_Code, code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_Get_Scan(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Get_Scan);
    m_pAsk->Set_Code(Scan_Target(code));
    m_pAsk->AddLargeInt(_Tag_Code, code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_OtherLogout(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_OtherLogout);
    if (mAsk.SeekTLV(_Tag_Track)) m_pAsk->AddChar(_Tag_Track, mAsk.GetChar());
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}
