// Home and earth lookups: an account text to its element code and home
// server, a position to its land and lord, and the service's test lookups.
#include <string.h>

#include <cstring>
#include <string>

#include "engine/cate/account/account_table.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kInsHome = 0x00040082;
constexpr uint32_t kInsSearchTest = 0x00040086;
constexpr uint32_t kInsEarthLand = 0x00028001;
constexpr uint32_t kInsEarthTest = 0x00028002;
constexpr uint32_t kInsSquareTest = 0x00028082;
constexpr uint32_t kInsTransformTest = 0x00100086;

constexpr uint16_t kTagName = 3;
constexpr uint16_t kTagSent = 4;
constexpr uint16_t kTagAccount = 5;
constexpr uint16_t kTagCode = 48;
constexpr uint16_t kTagLongitude = 177;
constexpr uint16_t kTagLatitude = 178;
constexpr uint16_t kTagLand = 338;
constexpr uint16_t kTagDefaults = 651;
constexpr uint16_t kTagOne = 663;
constexpr uint16_t kTagLord = 665;
constexpr uint16_t kTagServerLand = 696;
constexpr uint16_t kTagServerLord = 697;
constexpr uint16_t kTagParam = 739;
constexpr uint16_t kTagRecord = 34304;
constexpr uint16_t kTagHost = 34311;
constexpr uint32_t kRecordSize = 136;

uint64_t systemCode(uint32_t server) {
    CTDCode c;
    c.SetServer(server);
    return c.GetData();
}

// The home server's address record: listed (not in mode 2) and answered as a host text.
void takeRecord(CEngRetPacket* ret, CEngRspData& rsp) {
    uint32_t len = 0;
    const unsigned char* rec = ret ? ret->SeekData(kTagRecord, &len) : nullptr;
    if (!rec || len < kRecordSize) return;
    if (g_nEngineMode != 2)
        if (Drive_Addr* addr = Drive_Addr_Get()) addr->Add_Addr(rec);
    std::string host(reinterpret_cast<const char*>(rec + 8),
                     strnlen(reinterpret_cast<const char*>(rec + 8), 64));
    rsp.AddString(kTagHost, host.c_str());
}

constexpr Account_Bind kHome[] = {
    {0x105, nullptr, nullptr, &CAccountServer::Ins_Account_Home},
    {0x131, nullptr, &CAccountMain::Cmd_Element_Ins_Home, &CAccountServer::Ins_Element_Ins_Home},
    {0x161, nullptr, &CAccountMain::Cmd_Earth_Get_Land, &CAccountServer::Ins_Earth_Get_Land},
    {0x162, nullptr, nullptr, &CAccountServer::Ins_Earth_Set_Square_Test},
    {0x163, nullptr, nullptr, &CAccountServer::Ins_Earth_Get_Test},
    {0x13E, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Search_Test},
    {0x13F, nullptr, nullptr, &CAccountServer::Ins_Land_Set_Transform_Test},
};

}  // namespace

const Account_Family g_acctHome = Account_Rows(kHome);

void CAccountServer::Ins_Account_Home(const CEngRspHandler& step) {
    std::string text = mAsk.SeekString(kTagAccount);
    if (text.size() >= 3 && text.back() == '*')
        text = text.substr(0, text.size() - 1).substr(0, 19);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsHome);
    m_pAsk->Set_Code(Register_Code(text.c_str()));
    m_pAsk->AddString(kTagSent, text.c_str());
    m_pAsk->AddInt(kTagOne, 1);
    Fill before = [this](uint32_t status, CEngRetPacket* ret) {
        if (status == 0) takeRecord(ret, mRsp);
    };
    Fill fill = [this](uint32_t status, CEngRetPacket* ret) {
        if (status == 0) mRsp.AddLargeInt(kTagCode, ret ? ret->SeekLargeInt(kTagAccount) : 0);
    };
    Send_Ask(false, nullptr, Step(step, fill, before));
}

void CAccountServer::Ins_Element_Ins_Home(const CEngRspHandler& step) {
    uint32_t param = mAsk.SeekInt(kTagParam);
    std::string text = mAsk.SeekString(kTagName);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsHome);
    m_pAsk->Set_Code(Register_Code(text.c_str()));
    m_pAsk->Set_Param(param);
    m_pAsk->AddString(kTagSent, text.c_str());
    m_pAsk->AddInt(kTagOne, 1);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Earth_Get_Land(const CEngRspHandler& step) {
    uint32_t lon = mAsk.SeekInt(kTagLongitude), lat = mAsk.SeekInt(kTagLatitude);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsEarthLand);
    m_pAsk->Set_Code(Gps_To_Code(lon, lat));
    m_pAsk->AddInt(kTagLongitude, lon);
    m_pAsk->AddInt(kTagLatitude, lat);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret) return;
                 mRsp.AddLargeInt(kTagLand, ret->SeekLargeInt(kTagServerLand));
                 if (ret->SeekTLV(kTagServerLord)) mRsp.AddLargeInt(kTagLord, ret->GetLargeInt());
             }));
}

void CAccountServer::Ins_Earth_Set_Square_Test(const CEngRspHandler& step) {
    uint32_t lon = mAsk.SeekInt(kTagLongitude), lat = mAsk.SeekInt(kTagLatitude);
    uint32_t param = mAsk.SeekInt(kTagParam);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsSquareTest);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Code(Gps_To_Code(lon, lat));
    m_pAsk->Set_Param(param);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret) return;
                 mRsp.AddLargeInt(kTagLand, ret->SeekLargeInt(kTagServerLand));
                 if (ret->SeekTLV(kTagServerLord)) mRsp.AddLargeInt(kTagLord, ret->GetLargeInt());
             }));
}

void CAccountServer::Ins_Earth_Get_Test(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsEarthTest);
    m_pAsk->Set_Code(systemCode(129));
    Send_Ask(true, nullptr, Step(step, [](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret || !g_nLogSwitch) return;
                 uint32_t len = 0;
                 const unsigned char* v = ret->SeekData(kTagDefaults, &len);
                 if (!v) return;
                 for (uint32_t i = 0; i < len / 24; ++i) {
                     uint64_t land;
                     int32_t lon, lat;
                     std::memcpy(&land, v + 24 * i, 8);
                     if (land == 0) break;
                     std::memcpy(&lon, v + 24 * i + 16, 4);
                     std::memcpy(&lat, v + 24 * i + 20, 4);
                     TD_LOG(
                         "nIdx=%d, pDefault[nIdx].nLand=%lld, pDefault[nIdx].nLongitude=%d, "
                         "pDefault[nIdx].nLatitude=%d",
                         static_cast<int>(i), static_cast<long long>(land), lon, lat);
                 }
             }));
}

void CAccountServer::Ins_Element_Ins_Search_Test(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsSearchTest);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Code(systemCode(129));
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0 && ret && ret->GetLen())
                     mRsp.SetData(ret->GetBuf(), ret->GetLen());
             }));
}

void CAccountServer::Ins_Land_Set_Transform_Test(const CEngRspHandler& step) {
    uint32_t param = mAsk.SeekInt(kTagParam);
    if (g_nLogSwitch) TD_LOG("nCode=%lld", static_cast<long long>(mAsk.SeekLargeInt(kTagCode)));
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsTransformTest);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Code(systemCode(259));
    m_pAsk->Set_Param(param);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0 && ret && ret->GetLen())
                     mRsp.SetData(ret->GetBuf(), ret->GetLen());
             }));
}

void CAccountMain::Cmd_Account_Home(const CEngRspHandler& step) {
    Ins_Account_Home(step);
}

void CAccountMain::Cmd_Element_Ins_Home(const CEngRspHandler& step) {
    // The client gets the element code; a module calling in gets the raw answer.
    Ins_Element_Ins_Home(step ? step
                              : CEngRspHandler([this](uint32_t status, CEngRetPacket* ret, void*) {
                                    if (status == 0 && ret && ret->SeekTLV(kTagCode))
                                        mRsp.AddLargeInt(kTagCode, ret->GetLargeInt());
                                    return mRsp;
                                }));
}

void CAccountMain::Cmd_Earth_Get_Land(const CEngRspHandler& step) {
    Ins_Earth_Get_Land(step);
}
