#include "tests/peer/peer_phone.h"

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_bytes.h"

namespace {

// The server's mark on a number whose owner does not want to be found by it: such owners are
// neither offered for adding nor reported findable by the number search.
constexpr uint64_t kHiddenBit = uint64_t{1} << 48;
constexpr uint16_t kStatusNoOwner = 80;

}  // namespace

CPeerPhone::CPeerPhone(CTestPeer& peer) {
    peer.On(_Ins_Phone_Get_Collect, [this](const PeerRequest& r) { return Collect(r); });
    peer.On(_Ins_Phone_Get_PhoneBook_SearchByPhone,
            [this](const PeerRequest& r) { return Search(r); });
    peer.On(_Ins_Collect_Set_Phonebook, [this](const PeerRequest& r) {
        if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
        return Upload(r);
    });
    peer.On(_Ins_Land_Get_Recommend, [this](const PeerRequest& r) { return Recommend(r); });
    peer.On(_Ins_AppLog_Ins_SaveCollapse, [this](const PeerRequest& r) { return Crash(r); });
}

void CPeerPhone::Seed(const std::vector<std::pair<uint64_t, std::string>>& owners) {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& [account, phone] : owners) m_owner[Phone_To_Number(phone.c_str())] = account;
}

void CPeerPhone::Set_Allow_Search(uint64_t number, bool allow) {
    std::lock_guard<std::mutex> g(m_lock);
    m_hidden[number] = !allow;
}

std::vector<std::vector<uint8_t>> CPeerPhone::Uploaded() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_uploaded;
}

int CPeerPhone::Uploads() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nUploads;
}

int CPeerPhone::Crash_Reports() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nCrashes;
}

// One 16-byte item per asked number that an account owns: the key with the owner's
// allow-search bit, then the owner.
PeerReply CPeerPhone::Collect(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t len = 0;
    const unsigned char* keys = body.SeekData(_Tag_Phone, &len);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (uint32_t i = 0; keys && i + 8 <= len; i += 8) {
        uint64_t key = TD_Get64(keys + i);
        auto it = m_owner.find(key);
        if (it == m_owner.end()) continue;
        uint8_t item[16];
        TD_Put64(item, key | (m_hidden[key] ? kHiddenBit : 0));
        TD_Put64(item + 8, it->second);
        rep.body.AddTLV(_Tag_P1, item, sizeof item);
    }
    return rep;
}

PeerReply CPeerPhone::Search(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t key = body.SeekLargeInt(_Tag_Phone);
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_owner.find(key);
    if (it == m_owner.end()) return PeerReply::Status(kStatusNoOwner);
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Code, it->second);
    rep.body.AddChar(_Tag_VerifyCode, m_hidden[key] ? 1 : 0);
    return rep;
}

PeerReply CPeerPhone::Upload(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    ++m_nUploads;
    for (int ok = body.SeekTLV(_Tag_Data); ok; ok = body.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = body.GetData(&len);
        if (v) m_uploaded.emplace_back(v, v + len);
    }
    return {};
}

// The accounts that own a number, as the recommended players near anywhere.
PeerReply CPeerPhone::Recommend(const PeerRequest&) {
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (auto& [key, account] : m_owner) rep.body.AddLargeInt(_Tag_Players, account);
    return rep;
}

PeerReply CPeerPhone::Crash(const PeerRequest&) {
    std::lock_guard<std::mutex> g(m_lock);
    ++m_nCrashes;
    return {};
}
