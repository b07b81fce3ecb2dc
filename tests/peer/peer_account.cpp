#include "tests/peer/peer_account.h"

#include <cstdio>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"

namespace {

enum : uint16_t {
    kStNoAccount = 80,
    kStSignature = 86,
    kStWrongCode = 89,
    kStExists = 90,
};

using Block = std::array<uint8_t, 16>;

// Wrong passwords a day before the account locks until the next day.
constexpr int kFailuresToLock = 6;

Block md5(const std::string& s) {
    Block d{};
    CTDCrypto c;
    c.MD5(s.data(), static_cast<unsigned>(s.size()), d.data());
    return d;
}

Block aes(const Block& key, const Block& in) {
    Block out{};
    CTDCrypto c;
    c.Encrypt(in.data(), out.data(), 16, key.data());
    return out;
}

Block aesDec(const Block& key, const uint8_t* in) {
    Block out{};
    CTDCrypto c;
    c.Decrypt(in, out.data(), 16, key.data());
    return out;
}

bool value16(CDriveTLV& t, uint16_t tag, Block& out) {
    uint32_t len = 0;
    const unsigned char* v = t.SeekData(tag, &len);
    if (!v || len != 16) return false;
    std::memcpy(out.data(), v, 16);
    return true;
}

Block randomBlock() {
    static uint64_t s = 0x9E3779B97F4A7C15ull;
    Block b{};
    for (auto& x : b) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        x = static_cast<uint8_t>(s >> 56);
    }
    return b;
}

}  // namespace

CPeerAccount::CPeerAccount(CTestPeer& peer, const Secrets& secrets, uint32_t serverValue)
    : m_peer(peer), m_secrets(secrets), m_nServer(serverValue) {
    m_peer.AddServer(serverValue, "127.0.0.1", m_peer.UdpPort(), "127.0.0.1", m_peer.UdpPort());
    auto on = [this](uint32_t ins, PeerReply (CPeerAccount::*fn)(const PeerRequest&)) {
        m_peer.On(ins, [this, fn](const PeerRequest& r) { return (this->*fn)(r); });
    };
    on(_Ins_Element_Ins_Home, &CPeerAccount::Home);
    on(_Ins_Operator_Ins_Random, &CPeerAccount::Random);
    on(_Ins_Operator_Ins_Login, &CPeerAccount::Login);
    on(_Ins_Operator_Ins_Logout, &CPeerAccount::Logout);
    on(_Ins_Operator_Ins_Ack, &CPeerAccount::SyncAck);
    on(_Ins_Element_Register_Verify, &CPeerAccount::Verify);
    on(_Ins_Element_Register_Register, &CPeerAccount::Register);
    on(_Ins_Element_Register_QueryVerifyCode, &CPeerAccount::Query_Code);
    on(_Ins_Account_Request_Verify, &CPeerAccount::Request_Code);
    on(_Ins_Element_Forget_Password, &CPeerAccount::Forget_Password);
    on(_Ins_Element_Select_Verify, &CPeerAccount::Select_Verify);
    on(_Ins_Operator_Ins_Password, &CPeerAccount::Set_Password);
    on(_Ins_Operator_Ins_ComparePassword, &CPeerAccount::Compare_Password);
    on(_Ins_Operator_Ins_CheckCode, &CPeerAccount::Check_Code);
    m_peer.On(_Ins_Tourism_Register_Tourism,
              [this](const PeerRequest& r) { return Guest_Register(r, true); });
    m_peer.On(_Ins_Tourism_Register_Verify,
              [this](const PeerRequest& r) { return Guest_Register(r, false); });
}

uint64_t CPeerAccount::New_Code() {
    CTDCode c;
    c.SetSerial(m_nNext++);
    c.SetServer(m_nServer);
    return c.GetData();
}

uint64_t CPeerAccount::Add_Account(const std::string& name, const std::string& password) {
    std::lock_guard<std::mutex> g(m_lock);
    Account a;
    a.name = name;
    a.code = New_Code();
    a.digest = md5(password);
    m_accounts[a.code] = a;
    return a.code;
}

uint64_t CPeerAccount::Add_Vice(uint64_t main) {
    std::lock_guard<std::mutex> g(m_lock);
    Account* m = Find(main);
    if (!m) return 0;
    uint64_t code = New_Code();
    m->vice.push_back(code);
    return code;
}

void CPeerAccount::Set_Needs_Code(uint64_t code, bool needs) {
    std::lock_guard<std::mutex> g(m_lock);
    if (Account* a = Find(code)) a->needsCode = needs;
}

void CPeerAccount::Set_Family(uint64_t code, uint64_t family, uint64_t issuer) {
    std::lock_guard<std::mutex> g(m_lock);
    if (Account* a = Find(code)) a->family = family, a->issuer = issuer;
}

void CPeerAccount::Set_SyncAck_Status(uint16_t status) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nSyncStatus = status;
}

void CPeerAccount::On_Code_Sent(
    std::function<void(const std::string& name, const std::string& code)> fn) {
    std::lock_guard<std::mutex> g(m_lock);
    m_onCode = std::move(fn);
}

std::string CPeerAccount::Last_Code(const std::string& name) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_codes.find(name);
    return it == m_codes.end() ? std::string() : it->second;
}

CPeerAccount::Account CPeerAccount::Get(uint64_t code) {
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(code);
    return a ? *a : Account{};
}

uint64_t CPeerAccount::Code_Of(const std::string& name) {
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find_Name(name);
    return a ? a->code : 0;
}

bool CPeerAccount::Keys(uint64_t code, std::array<uint8_t, 16>& keyA,
                        std::array<uint8_t, 16>& keyB) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_keys.find(code);
    if (it == m_keys.end()) return false;
    std::memcpy(keyA.data(), it->second.data(), 16);
    std::memcpy(keyB.data(), it->second.data() + 16, 16);
    return true;
}

CPeerAccount::Account* CPeerAccount::Find(uint64_t code) {
    auto it = m_accounts.find(code);
    return it == m_accounts.end() ? nullptr : &it->second;
}

CPeerAccount::Account* CPeerAccount::Find_Name(const std::string& name) {
    for (auto& [code, a] : m_accounts)
        if (!a.guest && a.name == name) return &a;
    return nullptr;
}

std::string CPeerAccount::Issue_Code(const std::string& name) {
    char v[8];
    std::snprintf(v, sizeof v, "%06u", 314159u + 7919u * ++m_nCodeSerial % 685840u);
    m_codes[name] = v;
    if (m_onCode) m_onCode(name, v);
    return v;
}

std::array<uint8_t, 16> CPeerAccount::Code_Proof(const std::string& v) {
    return aes(md5(v), md5(v));
}

void CPeerAccount::Address_Record(CDriveTLV& body) {
    uint8_t rec[136] = {};
    TD_Put32(rec, m_nServer >> 7);
    TD_Put16(rec + 4, m_peer.UdpPort());
    // The peer is its own acknowledgement (heartbeat) server as well.
    TD_Put16(rec + 6, m_peer.UdpPort());
    std::memcpy(rec + 8, "127.0.0.1", 9);
    std::memcpy(rec + 72, "127.0.0.1", 9);
    body.AddTLV(_Tag_Addr, rec, sizeof rec);
}

bool CPeerAccount::Open_PreLogin(const PeerRequest& r, CDriveTLV& body) {
    uint32_t len = r.body.GetLen();
    if (len == 0 || len % 16) return false;
    std::vector<uint8_t> plain(r.body.GetBuf(), r.body.GetBuf() + len);
    CTDCrypto c;
    c.Decrypt(plain.data(), plain.data(), len, m_secrets.preKey.data());
    uint8_t check[8];
    c.Make_Check(plain.data(), len, m_secrets.preKey.data(), check);
    if (std::memcmp(check, r.check.data(), 8) != 0) return false;
    body = CDriveTLV(plain.data(), static_cast<int>(len));
    return true;
}

PeerReply CPeerAccount::Home(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::string name = body.SeekString(_Tag_Phone);
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find_Name(name);
    if (!a) return PeerReply::Status(kStNoAccount);
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Account, a->code);
    // The element lookup reads the owner's code under the code tag.
    rep.body.AddLargeInt(_Tag_Code, a->code);
    Address_Record(rep.body);
    return rep;
}

PeerReply CPeerAccount::Random(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!Find(r.nCode)) return PeerReply::Status(kStNoAccount);
    Block b = randomBlock();
    m_random[r.nCode] = b;
    PeerReply rep;
    rep.body.AddTLV(_Tag_Random, b.data(), 16);
    return rep;
}

PeerReply CPeerAccount::Login(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(r.nCode);
    if (!a) return PeerReply::Status(kStNoAccount);
    auto rnd = m_random.find(r.nCode);
    if (rnd == m_random.end()) return PeerReply::Status(kStSignature);
    Block random = rnd->second;
    m_random.erase(rnd);  // one login per random
    uint32_t today = static_cast<uint32_t>(Drive_Now_Sec() / 86400);
    if (a->failDay != today) a->failures = 0, a->failDay = today;
    if (a->failures >= kFailuresToLock) return PeerReply::Status(kStatusLocked);
    Block token = aes(a->digest, random);
    uint8_t code8[8], check[8];
    TD_Put64(code8, r.nCode);
    CTDCrypto c;
    c.Make_Check(code8, 8, token.data(), check);
    Block proof{};
    if (std::memcmp(check, r.check.data(), 8) != 0 || !value16(body, _Tag_Data, proof) ||
        proof != aes(token, m_secrets.checkBlock)) {
        if (++a->failures >= kFailuresToLock) return PeerReply::Status(kStatusLocked);
        PeerReply rep = PeerReply::Status(kStatusWrongPassword);
        rep.body.AddInt(_Tag_Status_Value, static_cast<uint32_t>(a->failures));
        return rep;
    }
    a->failures = 0;
    if (a->needsCode) {
        Block sent{};
        auto v = m_codes.find(a->name);
        if (v == m_codes.end() || !value16(body, _Tag_VerifyProof, sent) ||
            sent != aes(md5(v->second), random))
            return PeerReply::Status(kStatusAbnormal);
        a->needsCode = false;
    }
    PeerReply rep;
    Block keyB = randomBlock();
    std::array<uint8_t, 32> keys{};
    std::memcpy(keys.data(), token.data(), 16);
    std::memcpy(keys.data() + 16, keyB.data(), 16);
    m_keys[a->code] = keys;
    rep.body.AddChar(_Tag_Start, a->headByte);
    Block sealed = aes(token, keyB);
    rep.body.AddTLV(_Tag_Data, sealed.data(), 16);
    for (uint64_t v : a->vice) {
        CDriveTLV e;
        e.AddLargeInt(_Tag_Code, v);
        Block vb = aes(token, randomBlock());
        e.AddTLV(_Tag_Data, vb.data(), 16);
        e.AddChar(_Tag_Start, a->headByte);
        rep.body.AddTLV(_Tag_Vice, e.GetBuf(), e.GetLen());
    }
    rep.body.AddChar(_Tag_Flag, a->logins == 0 ? 1 : 0);
    rep.body.AddLargeInt(_Tag_Family, a->family);
    rep.body.AddLargeInt(_Tag_Issuer, a->issuer);
    ++a->logins;
    a->online = true;
    m_peer.SetKeys(token.data(), keyB.data());
    return rep;
}

PeerReply CPeerAccount::Logout(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(r.nCode);
    if (!a) return PeerReply::Status(kStNoAccount);
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    ++a->logouts;
    a->online = false;
    return PeerReply();
}

PeerReply CPeerAccount::SyncAck(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    auto k = m_keys.find(r.nCode);
    if (k == m_keys.end()) return PeerReply::Status(kStatusSessionExpired);
    uint8_t code8[8], check[8];
    TD_Put64(code8, r.nCode);
    CTDCrypto c;
    c.Make_Check(code8, 8, k->second.data(), check);
    if (std::memcmp(check, r.check.data(), 8) != 0) return PeerReply::Status(kStatusSessionTaken);
    PeerReply rep = PeerReply::Status(m_nSyncStatus);
    if (m_nSyncStatus == kStatusSessionTaken) {
        rep.body.AddInt(_Tag_Time, 1700000000);
        rep.body.AddString(_Tag_DeviceName, "other phone");
    }
    return rep;
}

PeerReply CPeerAccount::Verify(const PeerRequest& r) {
    CDriveTLV body;
    if (!Open_PreLogin(r, body)) return PeerReply::Status(kStSignature);
    std::lock_guard<std::mutex> g(m_lock);
    Issue_Code(body.SeekString(_Tag_Phone));
    return PeerReply();
}

PeerReply CPeerAccount::Register(const PeerRequest& r) {
    CDriveTLV body;
    if (!Open_PreLogin(r, body)) return PeerReply::Status(kStSignature);
    std::string name = body.SeekString(_Tag_Phone);
    std::lock_guard<std::mutex> g(m_lock);
    auto v = m_codes.find(name);
    Block proof{}, sealed{};
    if (v == m_codes.end() || !value16(body, _Tag_VerifyProof, proof) ||
        proof != Code_Proof(v->second) || !value16(body, _Tag_Password, sealed))
        return PeerReply::Status(kStWrongCode);
    if (Find_Name(name)) return PeerReply::Status(kStExists);
    Account a;
    a.name = name;
    a.code = New_Code();
    a.digest = aesDec(md5(v->second), sealed.data());
    m_accounts[a.code] = a;
    m_codes.erase(v);
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Account, a.code);
    return rep;
}

PeerReply CPeerAccount::Query_Code(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto v = m_codes.find(body.SeekString(_Tag_Phone));
    return PeerReply::Status(
        v != m_codes.end() && v->second == body.SeekString(_Tag_VerifyProof) ? 0 : kStWrongCode);
}

PeerReply CPeerAccount::Request_Code(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::string name = body.SeekString(_Tag_Phone);
    std::lock_guard<std::mutex> g(m_lock);
    if (!Find_Name(name)) return PeerReply::Status(kStNoAccount);
    Issue_Code(name);
    return PeerReply();
}

PeerReply CPeerAccount::Forget_Password(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::string name = body.SeekString(_Tag_Phone);
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find_Name(name);
    auto v = m_codes.find(name);
    Block proof{}, sealed{};
    if (!a) return PeerReply::Status(kStNoAccount);
    if (v == m_codes.end() || !value16(body, _Tag_VerifyProof, proof) ||
        proof != Code_Proof(v->second) || !value16(body, _Tag_Password, sealed))
        return PeerReply::Status(kStWrongCode);
    a->digest = aesDec(md5(v->second), sealed.data());
    m_codes.erase(v);
    return PeerReply();
}

PeerReply CPeerAccount::Select_Verify(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto v = m_codes.find(body.SeekString(_Tag_Phone));
    Block proof{};
    bool ok = v != m_codes.end() && value16(body, _Tag_VerifyProof, proof) &&
              proof == Code_Proof(v->second);
    return PeerReply::Status(ok ? 0 : kStWrongCode);
}

PeerReply CPeerAccount::Set_Password(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(r.nCode);
    if (!a) return PeerReply::Status(kStNoAccount);
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    Block oldSealed{}, newSealed{};
    if (!value16(body, _Tag_Password_Old, oldSealed) ||
        !value16(body, _Tag_Password_New, newSealed) ||
        oldSealed != aes(m_secrets.checkBlock, a->digest))
        return PeerReply::Status(kStatusWrongPassword);
    a->digest = aesDec(m_secrets.checkBlock, newSealed.data());
    return PeerReply();
}

PeerReply CPeerAccount::Compare_Password(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(r.nCode);
    if (!a) return PeerReply::Status(kStNoAccount);
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    Block sealed{};
    bool ok =
        value16(body, _Tag_Password, sealed) && sealed == aes(m_secrets.checkBlock, a->digest);
    return PeerReply::Status(ok ? 0 : kStatusWrongPassword);
}

PeerReply CPeerAccount::Check_Code(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    Account* a = Find(r.nCode);
    if (!a) return PeerReply::Status(kStNoAccount);
    Issue_Code(a->name);
    return PeerReply();
}

PeerReply CPeerAccount::Guest_Register(const PeerRequest& r, bool create) {
    CDriveTLV body(r.body);
    std::string device = body.SeekString(_Tag_Name);
    if (device.empty()) return PeerReply::Status(kStSignature);
    std::lock_guard<std::mutex> g(m_lock);
    Account* found = nullptr;
    for (auto& [code, a] : m_accounts)
        if (a.guest && a.device == device) found = &a;
    if (!found) {
        if (!create) return PeerReply::Status(kStNoAccount);
        Account a;
        a.guest = true;
        a.device = device;
        a.code = New_Code();
        a.digest = md5(device.substr(0, 16));
        found = &(m_accounts[a.code] = a);
    }
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Account, found->code);
    Address_Record(rep.body);
    return rep;
}
