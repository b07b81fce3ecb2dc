#include "engine/transmit/drive_addr.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/eng_exchange.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_config.h"
#include "engine/transmit/transmit_env.h"
#include "platform/base/files.h"
#include "share/drive/drive_file.h"

namespace {

constexpr uint64_t kRegisterTarget = uint64_t(129) << 39;

bool terminated(const unsigned char* field, size_t n) {
    return std::memchr(field, 0, n) != nullptr;
}

// Moves a damaged file out of the way and opens a fresh, empty one in its place.
void Drive_Set_Aside(std::unique_ptr<CDriveFile>& file, const char* what) {
    std::string rel = file->Path();
    file.reset();
    pf::setAsideDamaged(Drive_Full_Path(rel), what);
    file = std::make_unique<CDriveFile>(rel, false);
    if (file->IsOpen()) file->Truncate(0);
}

Drive_Addr* g_addr = nullptr;
std::mutex g_addrLock;

}  // namespace

Drive_Addr* Drive_Addr_Get() {
    std::lock_guard<std::mutex> g(g_addrLock);
    return g_addr;
}

void Drive_Addr_Set(Drive_Addr* addr) {
    std::lock_guard<std::mutex> g(g_addrLock);
    g_addr = addr;
}

Drive_Addr::Drive_Addr(const std::string& path, uint8_t kind, const std::string& localHost)
    : m_pFile(std::make_unique<CDriveFile>(path, false)) {
    uint32_t head[2] = {0, 0};
    uint64_t size = m_pFile->IsOpen() ? m_pFile->Size() : 0;
    if (size >= 8) m_pFile->Read(0, head, 8);
    if (size == 0) {
        m_bDirty = true;
    } else if (head[0] != kVersion || head[1] > kMaxEntries ||
               size != 8 + uint64_t(head[1]) * sizeof(Addr_Entry)) {
        // Entries are learnt again from the registration endpoint, one lookup each.
        TRANS_LOG("addr.dat damaged (%llu bytes), starting empty",
                  static_cast<unsigned long long>(size));
        Drive_Set_Aside(m_pFile, "the address list");
        m_bDirty = true;
    } else {
        m_entries.resize(head[1]);
        if (head[1])
            m_pFile->Read(8, m_entries.data(),
                          static_cast<uint32_t>(m_entries.size() * sizeof(Addr_Entry)));
        for (Addr_Entry& e : m_entries) {
            e.szHost[63] = 0;
            e.szHost2[63] = 0;
        }
    }
    m_nKind = kind;
    Apply_Kind();
    if (kind == 2) {
        if (localHost.empty()) TRANS_LOG("错误：没有本地服务器的IP地址");
        m_strLocalHost = localHost;
        m_nLocalA = Transmit_Get_Config().nLocalPortA;
    }
}

Drive_Addr::~Drive_Addr() {
    Save();
}

void Drive_Addr::Apply_Kind() {
    Transmit_Config c = Transmit_Get_Config();
    if (m_nKind == 0) {
        m_strCenterHost = c.strRegisterHost;
        m_nCenterPort = c.nRegisterPort;
    } else {
        m_strCenterHost = c.strRegisterHost2;
        m_nCenterPort = c.nRegisterPort2;
    }
    if (m_nKind != 2) {
        m_strLocalHost.clear();
        m_nLocalA = m_nLocalB = m_nLocalC = 0;
    }
}

void Drive_Addr::Set_Kind(uint8_t kind) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nKind = kind;
    Apply_Kind();
}

uint8_t Drive_Addr::Get_Kind() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nKind;
}

void Drive_Addr::Save() {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_bDirty || !m_pFile->IsOpen()) return;
    uint32_t head[2] = {kVersion, static_cast<uint32_t>(m_entries.size())};
    m_pFile->Write(0, head, 8);
    if (!m_entries.empty())
        m_pFile->Write(8, m_entries.data(),
                       static_cast<uint32_t>(m_entries.size() * sizeof(Addr_Entry)));
    m_pFile->Truncate(8 + m_entries.size() * sizeof(Addr_Entry));
    m_bDirty = false;
}

int Drive_Addr::Get_Center_Addr(std::string& host, unsigned short& port) {
    std::lock_guard<std::mutex> g(m_lock);
    host = m_strCenterHost;
    port = m_nCenterPort;
    return 1;
}

void Drive_Addr::Set_Center_Addr(const char* host, unsigned short port) {
    std::lock_guard<std::mutex> g(m_lock);
    if (host && *host) {
        m_strCenterHost = host;
        m_nCenterPort = port;
    } else {
        Transmit_Config c = Transmit_Get_Config();
        m_strCenterHost = c.strRegisterHost;
        m_nCenterPort = c.nRegisterPort;
    }
}

void Drive_Addr::Set_Local_Addr(const std::string& host, uint16_t portA, uint16_t portB,
                                uint16_t portC) {
    std::lock_guard<std::mutex> g(m_lock);
    m_strLocalHost = host;
    m_nLocalA = portA;
    m_nLocalB = portB;
    m_nLocalC = portC;
}

void Drive_Addr::Get_Local_Addr(std::string& host, uint16_t& portA, uint16_t& portB,
                                uint16_t& portC) {
    std::lock_guard<std::mutex> g(m_lock);
    host = m_strLocalHost;
    portA = m_nLocalA;
    portB = m_nLocalB;
    portC = m_nLocalC;
}

// Entries match by server id and the deployment's low bit, the flag they were
// stored with; so a kind-2 deployment finds its own entries instead of adding
// the same server again on every lookup.
bool Drive_Addr::Find(uint32_t serverId, Addr_Entry* out) {
    for (const Addr_Entry& e : m_entries) {
        if (e.nServerId == serverId && e.nDeploy == (m_nKind & 1)) {
            if (out) *out = e;
            return true;
        }
    }
    return false;
}

bool Drive_Addr::Has_Addr(uint32_t serverId) {
    std::lock_guard<std::mutex> g(m_lock);
    return Find(serverId, nullptr);
}

void Drive_Addr::Add_Addr(const unsigned char record[136]) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        Addr_Entry e{};
        std::memcpy(&e, record, 136);
        if (Find(e.nServerId, nullptr)) return;
        e.szHost[63] = 0;
        e.szHost2[63] = 0;
        e.nDeploy = m_nKind & 1;
        m_entries.push_back(e);
        m_bDirty = true;
    }
    Save();
}

uint32_t Drive_Addr::Count() {
    std::lock_guard<std::mutex> g(m_lock);
    return static_cast<uint32_t>(m_entries.size());
}

bool Drive_Addr::Get_Addr(uint32_t serverValue, Addr_Entry& out) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (Find(serverValue >> 7, &out)) return true;
    }
    unsigned char record[136];
    if (!Lookup(serverValue, record)) return false;
    Add_Addr(record);
    std::lock_guard<std::mutex> g(m_lock);
    return Find(serverValue >> 7, &out);
}

int Drive_Addr::Lookup(uint32_t serverValue, unsigned char record[136]) {
    CTDAsk ask;
    ask.Set_Ins(_Ins_Server_Data_Public);
    ask.Set_Code(kRegisterTarget);
    ask.AddInt(_Tag_Addr_Server, serverValue);
    ask.AddInt(_Tag_Version, 1);
    CTDRet ret;
    std::string host;
    unsigned short port = 0;
    Get_Center_Addr(host, port);
    CEngExchange ex(&ask, &ret);
    ex.Set_Addr(host, port);
    if (!ex.Exchange()) return 0;
    return Accept_Record(ret, serverValue, record);
}

int Drive_Addr::Accept_Record(CTDRet& ret, uint32_t serverValue, unsigned char record[136]) {
    uint32_t len = 0;
    const unsigned char* v = ret.SeekData(_Tag_Addr, &len);
    if (!v || len != 136) return 0;
    // An answer about another server, or with hosts that do not end, is not an address.
    if (TD_Get32(v) != serverValue >> 7 || !terminated(v + 8, 64) || !terminated(v + 72, 64))
        return 0;
    std::memcpy(record, v, 136);
    return 1;
}

namespace {

CDrive_Roads* g_roads = nullptr;
std::mutex g_roadsLock;

}  // namespace

CDrive_Roads* CDrive_Roads::Instance(uint64_t currentUser) {
    std::lock_guard<std::mutex> g(g_roadsLock);
    if (!g_roads) g_roads = new CDrive_Roads(kPath);
    if (!g_roads->m_bSelected || g_roads->m_nSelected != currentUser) g_roads->Select(currentUser);
    return g_roads;
}

void CDrive_Roads::Destroy() {
    std::lock_guard<std::mutex> g(g_roadsLock);
    delete g_roads;
    g_roads = nullptr;
}

CDrive_Roads::CDrive_Roads(const std::string& path)
    : m_pFile(std::make_unique<CDriveFile>(path, false)) {
    uint32_t head[2] = {0, 0};
    uint64_t size = m_pFile->IsOpen() ? m_pFile->Size() : 0;
    if (size >= 8) m_pFile->Read(0, head, 8);
    if (size != 0 && (head[0] != kVersion || head[1] == 0 || head[1] > kMaxRecords ||
                      size < 8 + uint64_t(head[1]) * sizeof(Road_Record))) {
        TRANS_LOG("roads.dat damaged (%llu bytes), starting empty",
                  static_cast<unsigned long long>(size));
        Drive_Set_Aside(m_pFile, "the roads record");
        size = 0;
    }
    if (size == 0) {
        m_records.assign(1, Road_Record{});
        m_bDirty = true;
    } else {
        m_records.resize(head[1]);
        m_pFile->Read(8, m_records.data(),
                      static_cast<uint32_t>(m_records.size() * sizeof(Road_Record)));
    }
}

CDrive_Roads::~CDrive_Roads() {
    if (m_bDirty) Save();
}

uint32_t CDrive_Roads::Count() {
    std::lock_guard<std::mutex> g(m_lock);
    return static_cast<uint32_t>(m_records.size());
}

void CDrive_Roads::Select(uint64_t userCode) {
    TRANS_LOG("\n\n ** 初始化DriveRoads, nCount = %d\n", static_cast<int>(m_records.size()));
    m_nSelected = userCode;
    m_bSelected = true;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (Road_Record& r : m_records) {
            if (r.nUserCode == userCode && userCode != 0) {
                r.nFlags &= ~1u;
                m_current = r;
                return;
            }
        }
        m_current = Road_Record{userCode, 0, 0, 0, 0};
        bool placed = false;
        for (Road_Record& r : m_records) {
            if (r.nUserCode == 0) {
                r = m_current;
                placed = true;
                break;
            }
        }
        if (!placed) m_records.push_back(m_current);
    }
    Save();
}

void CDrive_Roads::Save() {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_pFile->IsOpen()) return;
    for (Road_Record& r : m_records)
        if (r.nUserCode == m_current.nUserCode && r.nUserCode != 0) r = m_current;
    uint32_t head[2] = {kVersion, static_cast<uint32_t>(m_records.size())};
    m_pFile->Write(0, head, 8);
    m_pFile->Write(8, m_records.data(),
                   static_cast<uint32_t>(m_records.size() * sizeof(Road_Record)));
    m_bDirty = false;
}
