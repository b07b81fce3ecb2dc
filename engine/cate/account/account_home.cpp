// Home and earth lookups: an account text to its element code and home
// server, a position to its land and lord, and the service's test lookups.
#include <string.h>

#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_table.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kHomeRecordSize = 136;

uint64_t systemCode(uint32_t server) {
    CTDCode c;
    c.SetServer(server);
    return c.GetData();
}

// The home server's address record: listed (not in mode 2) and answered as a host text.
void takeRecord(CEngRetPacket* ret, CEngRspData& rsp) {
    uint32_t len = 0;
    const unsigned char* rec = ret ? ret->SeekData(_Tag_Addr, &len) : nullptr;
    if (!rec || len < kHomeRecordSize) return;
    if (g_nEngineMode != 2)
        if (Drive_Addr* addr = Drive_Addr_Get()) addr->Add_Addr(rec);
    std::string host(reinterpret_cast<const char*>(rec + 8),
                     strnlen(reinterpret_cast<const char*>(rec + 8), 64));
    rsp.AddString(_Tag_Host, host.c_str());
}

constexpr Account_Bind kHome[] = {
    {_Cmd_Acct_Home, nullptr, nullptr, &CAccountServer::Ins_Account_Home},
    {_Cmd_Element_Ins_Home, nullptr, &CAccountMain::Cmd_Element_Ins_Home,
     &CAccountServer::Ins_Element_Ins_Home},
    {_Cmd_Acct_Earth_Get_Land, nullptr, &CAccountMain::Cmd_Earth_Get_Land,
     &CAccountServer::Ins_Earth_Get_Land},
    {_Cmd_Acct_Earth_Set_Square_Test, nullptr, nullptr, &CAccountServer::Ins_Earth_Set_Square_Test},
    {_Cmd_Earth_Get_Test, nullptr, nullptr, &CAccountServer::Ins_Earth_Get_Test},
    {_Cmd_Element_Ins_Search_Test, nullptr, nullptr, &CAccountServer::Ins_Element_Ins_Search_Test},
    {_Cmd_Land_Set_Transform_Test, nullptr, nullptr, &CAccountServer::Ins_Land_Set_Transform_Test},
};

}  // namespace

const Account_Family g_acctHome = Account_Rows(kHome);

void CAccountServer::Ins_Account_Home(const CEngRspHandler& step) {
    std::string text = mAsk.SeekString(_Tag_Account);
    if (text.size() >= 3 && text.back() == '*')
        text = text.substr(0, text.size() - 1).substr(0, 19);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Home);
    m_pAsk->Set_Code(Register_Code(text.c_str()));
    m_pAsk->AddString(_Tag_Phone, text.c_str());
    m_pAsk->AddInt(_Tag_Version, 1);
    Fill before = [this](uint32_t status, CEngRetPacket* ret) {
        if (status == 0) takeRecord(ret, mRsp);
    };
    Fill fill = [this](uint32_t status, CEngRetPacket* ret) {
        if (status == 0) mRsp.AddLargeInt(_Tag_Code, ret ? ret->SeekLargeInt(_Tag_Account) : 0);
    };
    Send_Ask(false, nullptr, Step(step, fill, before));
}

void CAccountServer::Ins_Element_Ins_Home(const CEngRspHandler& step) {
    uint32_t param = mAsk.SeekInt(_Tag_Mode);
    std::string text = mAsk.SeekString(_Tag_Name);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Element_Ins_Home);
    m_pAsk->Set_Code(Register_Code(text.c_str()));
    m_pAsk->Set_Param(param);
    m_pAsk->AddString(_Tag_Phone, text.c_str());
    m_pAsk->AddInt(_Tag_Version, 1);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Earth_Get_Land(const CEngRspHandler& step) {
    uint32_t lon = mAsk.SeekInt(_Tag_Longitude), lat = mAsk.SeekInt(_Tag_Latitude);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Earth_Get_Land);
    m_pAsk->Set_Code(Gps_To_Code(lon, lat));
    m_pAsk->AddInt(_Tag_Longitude, lon);
    m_pAsk->AddInt(_Tag_Latitude, lat);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret) return;
                 mRsp.AddLargeInt(_Tag_Land, ret->SeekLargeInt(_Tag_P1));
                 if (ret->SeekTLV(_Tag_P2)) mRsp.AddLargeInt(_Tag_Lord, ret->GetLargeInt());
             }));
}

void CAccountServer::Ins_Earth_Set_Square_Test(const CEngRspHandler& step) {
    uint32_t lon = mAsk.SeekInt(_Tag_Longitude), lat = mAsk.SeekInt(_Tag_Latitude);
    uint32_t param = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Earth_Set_Square_Test);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Code(Gps_To_Code(lon, lat));
    m_pAsk->Set_Param(param);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret) return;
                 mRsp.AddLargeInt(_Tag_Land, ret->SeekLargeInt(_Tag_P1));
                 if (ret->SeekTLV(_Tag_P2)) mRsp.AddLargeInt(_Tag_Lord, ret->GetLargeInt());
             }));
}

void CAccountServer::Ins_Earth_Get_Test(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Earth_Get_Test);
    m_pAsk->Set_Code(systemCode(129));
    Send_Ask(true, nullptr, Step(step, [](uint32_t status, CEngRetPacket* ret) {
                 if (status != 0 || !ret || !g_nLogSwitch) return;
                 uint32_t len = 0;
                 const unsigned char* v = ret->SeekData(_Tag_Data, &len);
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
    m_pAsk->Set_Ins(_Ins_Element_Ins_Search_Test);
    m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    m_pAsk->Set_Code(systemCode(129));
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0 && ret && ret->GetLen())
                     mRsp.SetData(ret->GetBuf(), ret->GetLen());
             }));
}

void CAccountServer::Ins_Land_Set_Transform_Test(const CEngRspHandler& step) {
    uint32_t param = mAsk.SeekInt(_Tag_Mode);
    if (g_nLogSwitch) TD_LOG("nCode=%lld", static_cast<long long>(mAsk.SeekLargeInt(_Tag_Code)));
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Land_Set_Transform_Test);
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
                                    if (status == 0 && ret && ret->SeekTLV(_Tag_Code))
                                        mRsp.AddLargeInt(_Tag_Code, ret->GetLargeInt());
                                    return mRsp;
                                }));
}

void CAccountMain::Cmd_Earth_Get_Land(const CEngRspHandler& step) {
    Ins_Earth_Get_Land(step);
}
