// Links to the service's web side and other channels: the bare login, web
// tokens in both directions, and QR-code login and logout of other channels.
#include <string.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/cate/account/account_main.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t _Ins_Operator_Ins_AskWebAuth = 0x041B0094;
constexpr uint32_t _Ins_Operator_Ins_AckWebAuth = 0x001B0095;
constexpr uint32_t _Ins_Operator_Ins_Scan = 0x041B009E;
constexpr uint32_t _Ins_Element_Ins_Insert_Scan = 0x0004008E;
constexpr uint32_t _Ins_Element_Ins_Get_Scan = 0x0004008F;
constexpr uint32_t _Ins_Operator_Ins_OtherLogout = 0x041B00A0;

constexpr uint16_t kTagSecret = 34313;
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
    {0x110, nullptr, nullptr, &CAccountServer::Ins_Account_LoginWeb},
    {0x117, nullptr, nullptr, &CAccountServer::Ins_Account_WebAddToken},
    {0x118, &CAccountMain::Cmd_Acct_WebData_Crypto, nullptr,
     &CAccountServer::Ins_Account_WebData_Crypto},
    {0x1D1, nullptr, &CAccountServer::Ins_Operator_Ins_Scan,
     &CAccountServer::Ins_Operator_Ins_Scan},
    {0x1D2, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Insert_Scan},
    {0x1D3, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Get_Scan},
    {0x1D4, nullptr, &CAccountServer::Ins_Operator_Ins_OtherLogout,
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
        if (st == 0) m->mRsp.AddLargeInt(48, args->SeekLargeInt(48));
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
        uint64_t code = st == 0 && ret ? ret->SeekLargeInt(5) : 0;
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st != 0) return m->mRsp;
        if (code == 0) {
            m->mRsp.m_nStatus = kStatusNoAccount;
            return m->mRsp;
        }
        args->DeleteTag(48);
        args->AddLargeInt(48, code);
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
            token.AddLargeInt(5, m->Looper()->Code());
            uint8_t keyA[16], secret[16];
            m->Looper()->Key_A(keyA);
            if (ret && Decrypt16(*ret, kTagSecret, keyA, secret))
                token.AddTLV(kTagSecret, secret, sizeof secret);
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
            a.AddTLV(651, sealed.data(), static_cast<uint32_t>(sealed.size()));
        }
        if (step) step(0, nullptr, nullptr);
        return a;
    });
}

// ---- web token login: a session for the code inside a token made by the web side ----

void CAccountServer::Ins_Account_WebAddToken(const CEngRspHandler& step) {
    uint32_t len = 0;
    const unsigned char* v = Acct_Value(mAsk, 651, &len);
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
    uint64_t code = token->SeekLargeInt(5);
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
    if (Acct_Field(*token, kTagSecret, secret->data(), 16)) {
        uint8_t proof[16];
        CTDCrypto crypto;
        crypto.Encrypt(secret->data(), proof, 16, secret->data());
        m_pAsk->AddTLV(651, proof, sizeof proof);
    }
    CAccountServer* m = this;
    Send_Ask(true, nullptr, [m, token, secret, code, step](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        a.Reset();
        a.m_nStatus = st;
        if (st == 0 && ret) {
            uint8_t rec[CEngLooper::kSessionSize] = {};
            std::memcpy(rec, &code, 8);
            Decrypt16(*ret, 651, secret->data(), rec + 8);
            Decrypt16(*ret, 713, secret->data(), rec + 24);
            if (ret->SeekTLV(647)) rec[81] = static_cast<uint8_t>(ret->GetLargeInt());
            CEngLooper* l = CEngLooper::Open_Looper(rec, code);
            explicit_bzero(rec, sizeof rec);
            if (l) {
                CDriveTLV answer(*token);
                answer.DeleteTag(kTagSecret);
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
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_Insert_Scan(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(48);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Insert_Scan);
    m_pAsk->Set_Code(Scan_Target(code));
    m_pAsk->AddLargeInt(48, code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Element_Ins_Get_Scan(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(48);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Get_Scan);
    m_pAsk->Set_Code(Scan_Target(code));
    m_pAsk->AddLargeInt(48, code);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_OtherLogout(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_OtherLogout);
    if (mAsk.SeekTLV(819)) m_pAsk->AddChar(819, mAsk.GetChar());
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}
