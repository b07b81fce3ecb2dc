#include "engine/grive/grive_public.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/crypto.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_store_log.h"

namespace {

std::mutex g_keyLock;
std::function<bool(GTDPublic::Device_Key&)>& keyRef() {
    static std::function<bool(GTDPublic::Device_Key&)> fn;
    return fn;
}

// The two 16-byte packet-key slots of a session record.
constexpr uint32_t kKeysAt = 8;
constexpr uint32_t kKeysLen = 32;

bool Device_Key_Now(GTDPublic::Device_Key& key) {
    std::lock_guard<std::mutex> g(g_keyLock);
    GTDPublic::Device_Key k{};
    if (!keyRef() || !keyRef()(k)) return false;
    std::memcpy(key.data(), k.data(), 16);
    pf::secureZero(k.data(), k.size());
    return true;
}

}  // namespace

void GTDPublic::Set_Device_Key_Provider(std::function<bool(Device_Key&)> provider) {
    std::lock_guard<std::mutex> g(g_keyLock);
    keyRef() = std::move(provider);
}

bool GTDPublic::Load_Device_Key(Device_Key& out) {
    Device_Key key;
    if (!Device_Key_Now(key)) return false;
    std::memcpy(out.data(), key.data(), out.size());
    pf::secureZero(key.data(), key.size());
    return true;
}

GTDPublic::GTDPublic(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("public", 0, 0, kGTD_Cell_Version, Drive_Sync::kEach);
    Drive_Cell* c = m_pCell[0];
    m_pAccount = new Gable_Account(c, 1);
    m_pGeography = new Gable_Geography(c, 2);
    m_pGata = new Gable_Gata(c, 4, &m_bExpired, 0);
    m_pSetting = new Gable_Setting(c, 5);
    m_pSurname = new Gable_Surname(c, 6);
    m_pBrief = new Gable_Brief(c, 9);
    m_peBrief = new Gable_eBrief(c, 15);
    m_ppBrief = new Gable_pBrief(c, 16);
    m_pKnowledge = new Gable_Knowledge(c, 10);
    m_pRank = new Gable_Rank(c, 11);
    m_pFishing = new Gable_Fishing(c, 12);
    m_pMap0 = new Gable_FishNum_Map(c, 13);
    m_pMap1 = new Gable_FishNum_Map(c, 14);
    m_pGps = new Gable_GpsAddrInfo(c, 17);
    m_pCommonFishs = new Gable_CommonFishs(c, 18);
    m_pVariable = new Gable_VariableSetting(c, 19);
}

GTDPublic::~GTDPublic() {
    delete m_pAccount;
    delete m_pGeography;
    delete m_pGata;
    delete m_pSetting;
    delete m_pSurname;
    delete m_pBrief;
    delete m_peBrief;
    delete m_ppBrief;
    delete m_pKnowledge;
    delete m_pRank;
    delete m_pFishing;
    delete m_pMap0;
    delete m_pMap1;
    delete m_pGps;
    delete m_pCommonFishs;
    delete m_pVariable;
}

int GTDPublic::Get_Cession(uint8_t* pRecord) {
    if (!pRecord) return 0;
    uint64_t nCode;
    std::memcpy(&nCode, pRecord, 8);
    CTDAutoLock lock(m_mutex[0]);
    if (!m_pGata->Find(nCode, 1, 1)) {
        DRIVE_LOG("选择cession失败");
        return 0;
    }
    uint32_t n = m_pGata->Load_Blob();
    if (n == 0) {
        DRIVE_LOG("读取cession失败");
        return 0;
    }
    uint8_t rec[kCession_Size] = {};
    std::memcpy(rec, m_pGata->Blob().data(), std::min<uint32_t>(n, kCession_Size));
    Device_Key key;
    if (!Device_Key_Now(key)) {
        DRIVE_LOG("读取cession失败");
        return 0;
    }
    bool bOk = CTDCrypto().Decrypt(rec + kKeysAt, rec + kKeysAt, kKeysLen, key.data());
    pf::secureZero(key.data(), key.size());
    if (!bOk) return 0;
    std::memcpy(pRecord, rec, std::min<uint32_t>(n, kCession_Size));
    pf::secureZero(rec, sizeof rec);
    return 1;
}

int GTDPublic::Set_Cession(const uint8_t* pRecord) {
    if (!pRecord) return 0;
    uint8_t rec[kCession_Size];
    std::memcpy(rec, pRecord, kCession_Size);
    Device_Key key;
    if (!Device_Key_Now(key)) {
        DRIVE_LOG("写入cession失败");
        return 0;
    }
    bool bOk = CTDCrypto().Encrypt(rec + kKeysAt, rec + kKeysAt, kKeysLen, key.data());
    pf::secureZero(key.data(), key.size());
    if (!bOk) return 0;
    uint64_t nCode;
    std::memcpy(&nCode, rec, 8);
    CTDAutoLock lock(m_mutex[0]);
    if (!m_pGata->Touch(nCode, 1, 1)) {
        DRIVE_LOG("插入cession失败");
        return 0;
    }
    if (!m_pGata->Save_Data(rec, kCession_Size, 1, 1)) {
        DRIVE_LOG("写入cession失败");
        return 0;
    }
    return 1;
}

int GTDPublic::Delete_Cession(uint64_t nCode) {
    CTDAutoLock lock(m_mutex[0]);
    m_pGata->Delete_Data(nCode, 1, 1);
    return 1;
}

int GTDPublic::Insert_Setting(const Cecord_Setting* pSetting) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pSetting->Insert_Setting(pSetting);
}

int GTDPublic::Set_Setting(uint64_t nKey, uint32_t nKind, const void* value, uint32_t nLen) {
    Cecord_Setting s{};
    s.nKey = nKey;
    s.nFlag = (nKind & 7) << 1;
    if (value) std::memcpy(s.aValue, value, std::min<uint32_t>(nLen, 64));
    if (nKind != 0) s.aValue[63] = 0;
    CTDAutoLock lock(m_mutex[0]);
    return m_pSetting->Insert_Setting(&s);
}

int GTDPublic::Get_Setting(uint64_t nKey, CDriveTLV* pTlv) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pSetting->Get_Setting(nKey, pTlv);
}

uint64_t GTDPublic::Select_Setting(uint64_t nKey) {
    CDriveTLV tlv;
    if (!Get_Setting(nKey, &tlv)) {
        DRIVE_LOG("提示：Select_Setting，没有这个key存在");
        return 0;
    }
    if (tlv.SeekLargeInt(_Tag_Eg_Key) != nKey || tlv.SeekInt(_Tag_Mode) != 0) return 0;
    return tlv.SeekLargeInt(_Tag_Eg_Value);
}

std::string GTDPublic::Select_Setting_Str(uint64_t nKey) {
    CDriveTLV tlv;
    if (!Get_Setting(nKey, &tlv)) {
        DRIVE_LOG("提示：Select_Setting，没有这个key存在");
        return {};
    }
    if (tlv.SeekLargeInt(_Tag_Eg_Key) != nKey || tlv.SeekInt(_Tag_Mode) != 1) return {};
    return tlv.SeekString(_Tag_Eg_Value);
}

uint32_t GTDPublic::Select_Geography(uint64_t nCode, int bExact,
                                     const std::function<int(const Record_Geography*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pGeography->Select_Geography(nCode, bExact, callback);
}

int GTDPublic::Insert_Geography(const Record_Geography* pRecord) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pGeography->Insert_Geography(pRecord);
}

int GTDPublic::Insert_Surname(const Cecord_Surname_Item* pItem) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pSurname->Insert_Surname(pItem);
}

int GTDPublic::Get_Surname(Cecord_Surname_Item* pItem) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pSurname->Get_Surname(pItem);
}

int GTDPublic::Insert_Knowledge(const uint8_t* pItem) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pKnowledge->Insert_Knowledge(pItem);
}

int GTDPublic::Select_Knowledge(const std::function<int(const Record_Public_Surname*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pKnowledge->Select_Knowledge(callback);
}

int GTDPublic::Find_Brief(int nMode, uint64_t nCode, uint8_t* pOut) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pBrief->Find_Brief(nMode, nCode, pOut);
}
int GTDPublic::Insert_Brief(const Cecord_Data_Brief* pRecord) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pBrief->Insert_Brief(pRecord);
}
uint32_t GTDPublic::Select_Brief(uint32_t nType,
                                 const std::function<int(const Cecord_Data_Brief*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pBrief->Select_Brief(nType, callback);
}
int GTDPublic::Update_Brief(uint64_t nCode,
                            const std::function<void(Cecord_Data_Brief*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pBrief->Update_Brief(nCode, callback);
}
uint32_t GTDPublic::Delete_Brief(uint64_t nCode, uint32_t nType) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pBrief->Delete_Brief(nCode, nType);
}
int GTDPublic::Find_eBrief(int nMode, uint64_t nCode, uint8_t* pOut) {
    CTDAutoLock lock(m_mutex[0]);
    return m_peBrief->Find_Brief(nMode, nCode, pOut);
}
int GTDPublic::Insert_eBrief(const Cecord_Data_eBrief* pRecord) {
    CTDAutoLock lock(m_mutex[0]);
    return m_peBrief->Insert_Brief(pRecord);
}
uint32_t GTDPublic::Select_eBrief(uint32_t nType,
                                  const std::function<int(const Cecord_Data_eBrief*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_peBrief->Select_Brief(nType, callback);
}
int GTDPublic::Update_eBrief(uint64_t nCode,
                             const std::function<void(Cecord_Data_eBrief*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_peBrief->Update_Brief(nCode, callback);
}
int GTDPublic::Find_pBrief(int nMode, uint64_t nCode, uint8_t* pOut) {
    CTDAutoLock lock(m_mutex[0]);
    return m_ppBrief->Find_Brief(nMode, nCode, pOut);
}
int GTDPublic::Insert_pBrief(const Cecord_Data_pBrief* pRecord) {
    CTDAutoLock lock(m_mutex[0]);
    return m_ppBrief->Insert_Brief(pRecord);
}
uint32_t GTDPublic::Select_pBrief(uint32_t nType,
                                  const std::function<int(const Cecord_Data_pBrief*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_ppBrief->Select_Brief(nType, callback);
}

std::string GTDPublic::Get_Brief_Name(uint64_t nCode) {
    uint8_t out[sizeof(Cecord_Data_Brief)] = {};
    CTDAutoLock lock(m_mutex[0]);
    if (!m_pBrief->Find_Brief(1, nCode, out)) return {};
    return std::string(reinterpret_cast<char*>(out + 44),
                       Gable_Str_Len(reinterpret_cast<char*>(out + 44), 104 - 44));
}

int GTDPublic::Select_Rank(uint64_t nPond, const std::function<void(const uint8_t*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pRank->Select_Rank(nPond, callback);
}
int GTDPublic::Insert_Fishing(uint64_t nPond, const uint8_t* pHook) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pFishing->Insert_Fishing(nPond, pHook);
}
int GTDPublic::Select_Fishing(uint64_t nPond, const std::function<int(const uint8_t*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pFishing->Get_Fishing(nPond, callback);
}

int GTDPublic::Insert_FishNum_Map(uint64_t nKey, uint64_t nValue, int nSelector) {
    if (nSelector != 0 && nSelector != 1) return 0;
    CTDAutoLock lock(m_mutex[0]);
    return (nSelector ? m_pMap1 : m_pMap0)->Set_FishNum(nKey, &nValue);
}

uint64_t GTDPublic::Get_FishNum_Map(uint64_t nKey, int nSelector) {
    if (nSelector != 0 && nSelector != 1) return 0;
    CTDAutoLock lock(m_mutex[0]);
    const uint64_t* v = (nSelector ? m_pMap1 : m_pMap0)->Get_FishNum(nKey);
    return v ? *v : 0;
}

double GTDPublic::Distance(double lat1, double lng1, double lat2, double lng2) {
    auto rad = [](double d) { return d * M_PI / 180.0; };
    double a = rad(lat1), b = rad(lat2);
    double dLat = a - b, dLng = rad(lng1) - rad(lng2);
    double s =
        2 * std::asin(std::sqrt(std::pow(std::sin(dLat / 2), 2) +
                                std::cos(a) * std::cos(b) * std::pow(std::sin(dLng / 2), 2)));
    s = s * 6378.137;
    s = std::round(s * 10000) / 10000;
    return s * 1000;
}

int GTDPublic::Get_LocalGps_Address(const char* bssid, int64_t nLatitude, int64_t nLongitude,
                                    CDriveTLV* pTlv) {
    if (!pTlv) return 0;
    char want[32] = {};
    size_t nBssid = bssid ? std::min<size_t>(std::strlen(bssid), 32) : 0;
    if (nBssid) std::memcpy(want, bssid, nBssid);
    uint32_t now = Drive_Now_Sec();
    int nFound = 0;
    CTDAutoLock lock(m_mutex[0]);
    m_pGps->Select_Addr([&](uint8_t stage, Cecord_GpsAddrInfo* r, uint32_t) -> int {
        if (stage == 0) {
            int64_t age = static_cast<int64_t>(now) - static_cast<int64_t>(r->nTime);
            if (age > 2592000 || age < -2592000) {
                DRIVE_LOG("地址已经超过1个月了，引擎清楚掉，UI重新获取");
                m_pGps->Erase();
                return 0;
            }
            if (nBssid) {
                if (std::memcmp(r->aBssid, want, 32) != 0) return 0;
                DRIVE_LOG("通过bssid找到了符合的地址");
                return 1;
            }
            if (nLatitude == 0 || nLongitude == 0) return 0;
            double d = Distance(nLatitude / 1e6, nLongitude / 1e6, r->nLatitude / 1e6,
                                r->nLongitude / 1e6);
            if (d > 100) return 0;
            DRIVE_LOG("通过经纬度找到了符合的地址");
            return 1;
        }
        auto text = [](const char* f, size_t n) { return std::string(f, Gable_Str_Len(f, n)); };
        std::string t1 = text(r->aText1, 40), t2 = text(r->aText2, 40), t3 = text(r->aText3, 40),
                    t4 = text(r->aText4, 256);
        pTlv->AddString(_Tag_Country, t1.c_str());
        pTlv->AddString(_Tag_Province, t2.c_str());
        pTlv->AddString(_Tag_City, t3.c_str());
        pTlv->AddString(_Tag_Address, t4.c_str());
        pTlv->AddLargeInt(_Tag_Latitude, static_cast<uint64_t>(r->nLatitude));
        pTlv->AddLargeInt(_Tag_Longitude, static_cast<uint64_t>(r->nLongitude));
        DRIVE_LOG("获取到了地址了：%s%s%s%s", t1.c_str(), t2.c_str(), t3.c_str(), t4.c_str());
        ++nFound;
        return 0;
    });
    return nFound ? 1 : 0;
}

int GTDPublic::Set_LocalGps_Address(const char* bssid, int64_t nLatitude, int64_t nLongitude,
                                    const char* t1, const char* t2, const char* t3,
                                    const char* t4) {
    Cecord_GpsAddrInfo r{};
    r.nLatitude = nLatitude;
    r.nFlag = 1;
    r.nTime = Drive_Now_Sec();
    r.nLongitude = nLongitude;
    if (bssid) std::memcpy(r.aBssid, bssid, std::min<size_t>(std::strlen(bssid), 32));
    Gable_Copy_Str(r.aText1, sizeof r.aText1, t1);
    Gable_Copy_Str(r.aText2, sizeof r.aText2, t2);
    Gable_Copy_Str(r.aText3, sizeof r.aText3, t3);
    Gable_Copy_Str(r.aText4, sizeof r.aText4, t4);
    CTDAutoLock lock(m_mutex[0]);
    return m_pGps->Insert_Addr(&r);
}

uint32_t GTDPublic::Insert_Account(uint64_t nCode, const char* name, const uint8_t* pData24) {
    Cecord_Account a{};
    a.nCode = nCode;
    Gable_Copy_Str(a.aName, sizeof a.aName, name);
    if (pData24) std::memcpy(a.aData, pData24, sizeof a.aData);
    CTDAutoLock lock(m_mutex[0]);
    return m_pAccount->Set_Working(&a);
}

int GTDPublic::Insert_CommonFishs(const Cecord_CommonFishs* pItem) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pCommonFishs ? m_pCommonFishs->Insert_CommonFishs(pItem) : 0;
}

int GTDPublic::Select_CommonFishs(const std::function<int(const Cecord_CommonFishs*)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pCommonFishs ? m_pCommonFishs->Select_CommonFishs(callback) : 0;
}

int GTDPublic::Set_VariableSetting(const Cecord_Setting_Variable* pSetting, const uint8_t* data) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pVariable ? m_pVariable->Set_VariableSetting(pSetting, data) : 0;
}

int GTDPublic::Get_VariableSetting(
    uint64_t nKey, const std::function<void(Cecord_Setting_Variable*, void*, int)>& callback) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pVariable ? m_pVariable->Get_VariableSetting(nKey, callback) : 0;
}
