#include "engine/cate/account/account_server.h"

#include <string.h>

#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kRegisterServer = 129;

bool hexBytes(const std::string& hex, uint8_t out[16]) {
    if (hex.size() != 32) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (int i = 0; i < 16; ++i) {
        int h = nibble(hex[2 * i]), l = nibble(hex[2 * i + 1]);
        if (h < 0 || l < 0) return false;
        out[i] = static_cast<uint8_t>(h << 4 | l);
    }
    return true;
}

// A value of at most 16 bytes, zero-filled.
void copy16(CDriveTLV& tlv, uint16_t tag, uint8_t* out) {
    uint32_t len = 0;
    const unsigned char* v = tlv.SeekData(tag, &len);
    if (v) std::memcpy(out, v, len < 16 ? len : 16);
}

}  // namespace

bool Account_PreLogin_Key(uint8_t out[16]) {
    const EngineConfig& c = Engine_Config();
    uint8_t m1[16], m2[16], key[16];
    if (c.accountKeySource.size() != 16 || !hexBytes(c.accountKeyMask1, m1) ||
        !hexBytes(c.accountKeyMask2, m2))
        return false;
    auto* s = reinterpret_cast<const uint8_t*>(c.accountKeySource.data());
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(m1[i] & ~m2[15 - i]);
    for (int i = 8; i < 16; ++i) key[i] = static_cast<uint8_t>(m1[i] ^ m2[15 - i]);
    for (int i = 0; i < 8; ++i) key[i] = static_cast<uint8_t>(key[i] | ~s[i]);
    for (int i = 8; i < 16; ++i) key[i] = static_cast<uint8_t>(s[i] ^ ~key[i]);
    CTDCrypto crypto;
    crypto.Encrypt(s, out, 16, key);
    explicit_bzero(key, sizeof key);
    explicit_bzero(m1, sizeof m1);
    explicit_bzero(m2, sizeof m2);
    return true;
}

void Account_Check_Block(uint8_t out[16]) {
    std::memset(out, 0, 16);
    const std::string& b = Engine_Config().loginCheckBlock;
    std::memcpy(out, b.data(), b.size() < 15 ? b.size() : 15);
}

CAccountServer::CAccountServer(uint32_t number, CEngLooper* looper)
    : CAccountDriver(number, looper) {
    if (!Account_PreLogin_Key(m_aPreKey)) TD_LOG("错误：预登录密钥设置无效");
}

CAccountServer::~CAccountServer() {
    explicit_bzero(m_aPreKey, sizeof m_aPreKey);
    explicit_bzero(m_aToken, sizeof m_aToken);
    explicit_bzero(m_aRandom, sizeof m_aRandom);
}

CEngRspHandler CAccountServer::Step(const CEngRspHandler& caller, Fill fill, Fill before) {
    return [this, caller, fill, before](uint32_t status, CEngRetPacket* ret,
                                        void* user) -> CEngRspData {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (before) before(status, ret);
        if (caller) return caller(status, ret, user);
        if (fill)
            fill(status, ret);
        else if (ret && ret->GetLen())
            mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    };
}

CAccountServer::Fill CAccountServer::Status_Only() {
    return [](uint32_t, CEngRetPacket*) {};
}

void CAccountServer::Protect_PreLogin() {
    m_pAsk->Set_Param(m_nKeyNumber);
    uint32_t len = m_pAsk->GetLen();
    if (len % 16) {
        // The filler element (3 bytes of head) brings the body to whole blocks.
        uint8_t zeros[28] = {};
        m_pAsk->AddTLV(_Tag_Pull, zeros, 29 - len % 16);
    }
    Set_Check(m_pAsk->GetBuf(), m_pAsk->GetLen(), m_aPreKey);
    m_pAsk->Encrypt_Body(m_aPreKey);
}

void CAccountServer::Set_Check(const void* data, uint32_t len, const uint8_t key[16]) {
    auto* ask = dynamic_cast<CTDAsk*>(m_pAsk);
    if (!ask) return;  // the plain stand-in carries no check
    CTDCrypto crypto;
    crypto.Make_Check(data, len, key, ask->Packet_Bytes() + 4);
}

uint64_t CAccountServer::Register_Code(const char* text) {
    CTDCode c(String_To_Code(text, nullptr));
    c.SetServer(kRegisterServer);
    return c.GetData();
}

void CAccountServer::Test_Endpoint(uint16_t tag) {
    std::string text = mAsk.SeekString(tag);
    bool test = !text.empty() && text.back() == '*';
    if (test) {
        text.pop_back();
        mAsk.DeleteTag(tag);
        mAsk.AddString(tag, text.c_str());
    }
    const EngineConfig& c = Engine_Config();
    if (test && c.developRun)
        Engine_Set_Host(c.registerHost2.c_str(), c.registerPort2);
    else
        Engine_Set_Host(nullptr, 0);
}

// ---- frame ----

void CAccountServer::Ins_Account_SetWebToken(const CEngRspHandler&) {
    uint8_t rec[CEngLooper::kSessionSize] = {};
    uint64_t code = mAsk.SeekLargeInt(_Tag_Account);
    std::memcpy(rec, &code, 8);
    copy16(mAsk, _Tag_Data, rec + 8);
    copy16(mAsk, _Tag_Token, rec + 24);
    rec[81] = mAsk.SeekChar(_Tag_Start);
    CEngLooper* l = CEngLooper::Open_Looper(rec, code);
    explicit_bzero(rec, sizeof rec);
    mRsp.Reset();
    if (!l) mRsp.m_nStatus = kStatusNoLooper;
}

void CAccountServer::Ins_Account_Close(const CEngRspHandler&) {
    mRsp.Reset();
    // The last login's token and random go with the session.
    explicit_bzero(m_aToken, sizeof m_aToken);
    explicit_bzero(m_aRandom, sizeof m_aRandom);
    m_nLoginCode = 0;
    CEngLooper::Close_Loopers(1);
}
