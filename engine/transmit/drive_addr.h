// The server address list: server values to hosts and ports, learnt from the
// registration endpoint once per installation and kept in addr.dat; and the
// per-user roads record kept in roads.dat.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDriveFile;
class CTDRet;

#pragma pack(push, 1)
struct Addr_Entry {
    uint32_t nServerId;  // server value >> 7
    uint16_t nPort;
    uint16_t nPort2;
    char szHost[64];
    char szHost2[64];
    uint8_t nDeploy;  // low bit of the deployment kind that added it
    uint8_t pad[3];
};
#pragma pack(pop)
static_assert(sizeof(Addr_Entry) == 140, "address entries are 140 bytes");

class Drive_Addr {
public:
    static constexpr const char* kPath = "tidemar2.0/data/public/addr.dat";
    static constexpr uint32_t kVersion = 3;
    // More servers than any deployment has: a count beyond it is damage.
    static constexpr uint32_t kMaxEntries = 4096;

    // `kind` and `localHost` are the deployment kind and the local server host
    // kept in the public settings (6 and 7).
    Drive_Addr(const std::string& path, uint8_t kind, const std::string& localHost);
    virtual ~Drive_Addr();
    Drive_Addr(const Drive_Addr&) = delete;
    Drive_Addr& operator=(const Drive_Addr&) = delete;

    void Save();
    int Get_Center_Addr(std::string& host, unsigned short& port);
    void Set_Center_Addr(const char* host, unsigned short port);
    void Set_Local_Addr(const std::string& host, uint16_t portA, uint16_t portB, uint16_t portC);
    // Empty host when no local server is configured.
    void Get_Local_Addr(std::string& host, uint16_t& portA, uint16_t& portB, uint16_t& portC);
    void Set_Kind(uint8_t kind);
    uint8_t Get_Kind();

    bool Has_Addr(uint32_t serverId);
    // Adds a 136-byte address record unless its server is already listed; saves at once.
    void Add_Addr(const unsigned char record[136]);
    // The entry for a server value, looked up at the registration endpoint when unknown.
    bool Get_Addr(uint32_t serverValue, Addr_Entry& out);
    // The lookup exchange; 1 with `record` filled only for a well-formed answer about that server.
    int Lookup(uint32_t serverValue, unsigned char record[136]);

    uint32_t Count();
    // The address record in a lookup answer about `serverValue`: exactly 136 bytes
    // under tag 34304, the right server id, both hosts NUL-terminated.
    static int Accept_Record(CTDRet& answer, uint32_t serverValue, unsigned char record[136]);

private:
    bool Find(uint32_t serverId, Addr_Entry* out);
    void Apply_Kind();

    std::unique_ptr<CDriveFile> m_pFile;
    std::vector<Addr_Entry> m_entries;
    bool m_bDirty = false;
    std::mutex m_lock;
    std::string m_strCenterHost;
    unsigned short m_nCenterPort = 0;
    std::string m_strLocalHost;
    uint16_t m_nLocalA = 0, m_nLocalB = 0, m_nLocalC = 0;
    uint8_t m_nKind = 0;
};

// The address list of the process (made by the engine start; null before).
Drive_Addr* Drive_Addr_Get();
void Drive_Addr_Set(Drive_Addr* addr);

struct Road_Record {
    uint64_t nUserCode;  // 0 = free
    uint32_t nRoadDaily;
    uint32_t nFlags;
    uint32_t nDayStart;
    uint32_t nZero;
};
static_assert(sizeof(Road_Record) == 24, "roads records are 24 bytes");

class CDrive_Roads {
public:
    static constexpr const char* kPath = "tidemar2.0/data/public/roads.dat";
    static constexpr uint32_t kVersion = 3;
    // Users of one installation; a count beyond it is damage.
    static constexpr uint32_t kMaxRecords = 4096;

    // The one object of the process, with `currentUser` selected.
    static CDrive_Roads* Instance(uint64_t currentUser);
    static void Destroy();

    explicit CDrive_Roads(const std::string& path);
    virtual ~CDrive_Roads();

    void Select(uint64_t userCode);
    void Save();
    // The current user's record; the players module changes it in place.
    Road_Record& Current() { return m_current; }
    uint32_t Count();
    // The address record in a lookup answer about `serverValue`: exactly 136 bytes
    // under tag 34304, the right server id, both hosts NUL-terminated.
    static int Accept_Record(CTDRet& answer, uint32_t serverValue, unsigned char record[136]);

private:
    std::unique_ptr<CDriveFile> m_pFile;
    std::vector<Road_Record> m_records;
    bool m_bDirty = false;
    std::mutex m_lock;
    Road_Record m_current{};
    uint64_t m_nSelected = 0;
    bool m_bSelected = false;
};
